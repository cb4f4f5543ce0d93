#include "platform/forms/BoxView.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void BoxView::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(BoxView, Color, Forms::Color, Forms::Color::Default())

const BindableProperty* BoxView::FindProperty(std::string_view name) const {
    if (name == ColorProperty().Name())
        return &ColorProperty();
    return View::FindProperty(name);
}

} // namespace Platform::Forms
