#include "platform/forms/Button.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void Button::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(Button, Text, std::string, std::string())
FORMS_DEFINE_PROPERTY(Button, FontSize, double, 15.0, BindingMode::OneWay, TextElement::FontSizeCallbacks())
FORMS_DEFINE_PROPERTY(Button, BorderWidth, double, -1.0)
FORMS_DEFINE_PROPERTY(Button, BorderColor, Color, Color::Default())
FORMS_DEFINE_PROPERTY(Button, CornerRadius, int, -1)

void Button::SendClicked() {
    if (IsEnabled())
        Clicked.Raise(*this);
}

void Button::SendPressed() {
    if (IsEnabled())
        Pressed.Raise(*this);
}

void Button::SendReleased() {
    if (IsEnabled())
        Released.Raise(*this);
}

FORMS_REGISTER_PROPERTY(Button, TextColor)
FORMS_REGISTER_PROPERTY(Button, FontFamily)
FORMS_REGISTER_PROPERTY(Button, FontAttributes)
FORMS_DEFINE_EVENT(Button, Clicked)
FORMS_DEFINE_EVENT(Button, Pressed)
FORMS_DEFINE_EVENT(Button, Released)

} // namespace Platform::Forms
