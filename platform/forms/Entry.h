#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/Enums.h"
#include "platform/forms/TextElement.h"
#include "platform/forms/View.h"

#include <string>

namespace Platform::Forms {

struct TextChangedEventArgs : EventArgs {
    TextChangedEventArgs(std::string oldTextValue, std::string newTextValue)
        : OldTextValue(std::move(oldTextValue)), NewTextValue(std::move(newTextValue)) {}
    std::string OldTextValue;
    std::string NewTextValue;
};

// A one-line text input. Its Text binds two-way by default. User input arrives through Focus/Unfocus,
// SendTextEdited (what the user's typing made of the text) and SendCompleted (the return key).
class Entry : public View {
public:
    void Accept(ControlVisitor& visitor) override;

    Entry() = default;

    static const BindableProperty& TextProperty();
    static const BindableProperty& PlaceholderProperty();
    static const BindableProperty& IsPasswordProperty();
    static const BindableProperty& KeyboardProperty();
    static const BindableProperty& FontSizeProperty();
    static const BindableProperty& TextColorProperty() { return TextElement::TextColorProperty(); }
    static const BindableProperty& FontFamilyProperty() { return TextElement::FontFamilyProperty(); }
    static const BindableProperty& HorizontalTextAlignmentProperty() {
        return TextElement::HorizontalTextAlignmentProperty();
    }

    std::string Text() const { return GetValue<std::string>(TextProperty()); }
    void SetText(std::string value) { SetValue(TextProperty(), std::move(value)); }
    std::string Placeholder() const { return GetValue<std::string>(PlaceholderProperty()); }
    void SetPlaceholder(std::string value) { SetValue(PlaceholderProperty(), std::move(value)); }
    // A password entry shows its text masked.
    bool IsPassword() const { return GetValue<bool>(IsPasswordProperty()); }
    void SetIsPassword(bool value) { SetValue(IsPasswordProperty(), value); }
    Forms::Keyboard Keyboard() const { return GetValue<Forms::Keyboard>(KeyboardProperty()); }
    void SetKeyboard(Forms::Keyboard value) { SetValue(KeyboardProperty(), value); }
    Color TextColor() const { return GetValue<Color>(TextColorProperty()); }
    void SetTextColor(Color value) { SetValue(TextColorProperty(), value); }
    std::string FontFamily() const { return GetValue<std::string>(FontFamilyProperty()); }
    void SetFontFamily(std::string value) { SetValue(FontFamilyProperty(), std::move(value)); }
    double FontSize() const { return GetValue<double>(FontSizeProperty()); }
    void SetFontSize(double value) { SetValue(FontSizeProperty(), value); }
    TextAlignment HorizontalTextAlignment() const { return GetValue<TextAlignment>(HorizontalTextAlignmentProperty()); }
    void SetHorizontalTextAlignment(TextAlignment value) { SetValue(HorizontalTextAlignmentProperty(), value); }

    // Raised for every change of Text, whoever made it.
    Event<TextChangedEventArgs> TextChanged;
    // The user ended the entry with the return key.
    Event<EventArgs> Completed;

    // User input; ignored while the entry is disabled.
    void SendTextEdited(std::string text);
    void SendCompleted();
};

} // namespace Platform::Forms
