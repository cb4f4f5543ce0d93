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

const BindableProperty* Button::FindProperty(std::string_view name) const {
    static const BindableProperty* const properties[] = {
        &TextProperty(),        &FontSizeProperty(),   &BorderWidthProperty(),  &BorderColorProperty(),
        &CornerRadiusProperty(), &TextColorProperty(), &FontFamilyProperty(),   &FontAttributesProperty()};
    if (auto* property = BindableProperty::FindByName(properties, name))
        return property;
    return View::FindProperty(name);
}

IEvent* Button::FindEvent(std::string_view name) {
    if (name == "Clicked")
        return &Clicked;
    if (name == "Pressed")
        return &Pressed;
    if (name == "Released")
        return &Released;
    return View::FindEvent(name);
}

} // namespace Platform::Forms
