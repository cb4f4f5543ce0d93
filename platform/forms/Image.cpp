#include "platform/forms/Image.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void Image::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(Image, Source, ImageSource, ImageSource())
FORMS_DEFINE_PROPERTY(Image, Aspect, Forms::Aspect, Forms::Aspect::AspectFit)

const BindableProperty* Image::FindProperty(std::string_view name) const {
    static const BindableProperty* const properties[] = {&SourceProperty(), &AspectProperty()};
    if (auto* property = BindableProperty::FindByName(properties, name))
        return property;
    return View::FindProperty(name);
}

} // namespace Platform::Forms
