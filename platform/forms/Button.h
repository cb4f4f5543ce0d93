#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/Enums.h"
#include "platform/forms/TextElement.h"
#include "platform/forms/View.h"

#include <string>

namespace Platform::Forms {

// A button. A tap raises Pressed when the finger goes down, then Released and Clicked when it lifts; the
// renderer and the test driver send them through SendPressed, SendReleased and SendClicked. A disabled
// button raises nothing.
class Button : public View {
public:
    void Accept(ControlVisitor& visitor) override;

    Button() = default;

    static const BindableProperty& TextProperty();
    static const BindableProperty& FontSizeProperty();
    static const BindableProperty& BorderWidthProperty();
    static const BindableProperty& BorderColorProperty();
    static const BindableProperty& CornerRadiusProperty();
    static const BindableProperty& TextColorProperty() { return TextElement::TextColorProperty(); }
    static const BindableProperty& FontFamilyProperty() { return TextElement::FontFamilyProperty(); }
    static const BindableProperty& FontAttributesProperty() { return TextElement::FontAttributesProperty(); }

    std::string Text() const { return GetValue<std::string>(TextProperty()); }
    void SetText(std::string value) { SetValue(TextProperty(), std::move(value)); }
    Color TextColor() const { return GetValue<Color>(TextColorProperty()); }
    void SetTextColor(Color value) { SetValue(TextColorProperty(), value); }
    std::string FontFamily() const { return GetValue<std::string>(FontFamilyProperty()); }
    void SetFontFamily(std::string value) { SetValue(FontFamilyProperty(), std::move(value)); }
    double FontSize() const { return GetValue<double>(FontSizeProperty()); }
    void SetFontSize(double value) { SetValue(FontSizeProperty(), value); }
    Forms::FontAttributes FontAttributes() const { return GetValue<Forms::FontAttributes>(FontAttributesProperty()); }
    void SetFontAttributes(Forms::FontAttributes value) { SetValue(FontAttributesProperty(), value); }
    // -1: the platform's default.
    double BorderWidth() const { return GetValue<double>(BorderWidthProperty()); }
    void SetBorderWidth(double value) { SetValue(BorderWidthProperty(), value); }
    Color BorderColor() const { return GetValue<Color>(BorderColorProperty()); }
    void SetBorderColor(Color value) { SetValue(BorderColorProperty(), value); }
    int CornerRadius() const { return GetValue<int>(CornerRadiusProperty()); }
    void SetCornerRadius(int value) { SetValue(CornerRadiusProperty(), value); }

    Event<EventArgs> Clicked;
    Event<EventArgs> Pressed;
    Event<EventArgs> Released;

    // User input, from the renderer or the test driver.
    void SendClicked();
    void SendPressed();
    void SendReleased();
};

} // namespace Platform::Forms
