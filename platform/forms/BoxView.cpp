#include "platform/forms/BoxView.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void BoxView::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(BoxView, Color, Forms::Color, Forms::Color::Default())

} // namespace Platform::Forms
