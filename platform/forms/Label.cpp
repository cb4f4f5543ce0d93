/*
 * Defines the properties that belong to the label itself, with defaults such as a font size of 17,
 * and registers for Label the four that its header declares as carried by TextElement.
 */
#include "platform/forms/Label.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void Label::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(Label, Text, std::string, std::string())
FORMS_DEFINE_PROPERTY(Label, FontSize, double, 17.0, BindingMode::OneWay, TextElement::FontSizeCallbacks())
FORMS_DEFINE_PROPERTY(Label, VerticalTextAlignment, TextAlignment, TextAlignment::Start)

FORMS_REGISTER_PROPERTY(Label, TextColor)
FORMS_REGISTER_PROPERTY(Label, FontFamily)
FORMS_REGISTER_PROPERTY(Label, FontAttributes)
FORMS_REGISTER_PROPERTY(Label, HorizontalTextAlignment)

} // namespace Platform::Forms
