#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/Enums.h"
#include "platform/forms/TextElement.h"
#include "platform/forms/View.h"

#include <string>

namespace Platform::Forms {

// Shows a text.
class Label : public View {
public:
    void Accept(ControlVisitor& visitor) override;

    Label() = default;

    static const BindableProperty& TextProperty();
    static const BindableProperty& FontSizeProperty();
    static const BindableProperty& VerticalTextAlignmentProperty();
    static const BindableProperty& TextColorProperty() { return TextElement::TextColorProperty(); }
    static const BindableProperty& FontFamilyProperty() { return TextElement::FontFamilyProperty(); }
    static const BindableProperty& FontAttributesProperty() { return TextElement::FontAttributesProperty(); }
    static const BindableProperty& HorizontalTextAlignmentProperty() {
        return TextElement::HorizontalTextAlignmentProperty();
    }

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
    TextAlignment HorizontalTextAlignment() const { return GetValue<TextAlignment>(HorizontalTextAlignmentProperty()); }
    void SetHorizontalTextAlignment(TextAlignment value) { SetValue(HorizontalTextAlignmentProperty(), value); }
    TextAlignment VerticalTextAlignment() const { return GetValue<TextAlignment>(VerticalTextAlignmentProperty()); }
    void SetVerticalTextAlignment(TextAlignment value) { SetValue(VerticalTextAlignmentProperty(), value); }
};

} // namespace Platform::Forms
