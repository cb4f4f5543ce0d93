#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/Enums.h"
#include "platform/forms/PropertyAccessors.h"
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

    FORMS_PROPERTY(std::string, Text)
    FORMS_PROPERTY(std::string, Placeholder)
    // A password entry shows its text masked.
    FORMS_PROPERTY(bool, IsPassword)
    FORMS_PROPERTY(Forms::Keyboard, Keyboard)
    FORMS_PROPERTY(double, FontSize)
    FORMS_CARRIED_PROPERTY(TextElement, Color, TextColor)
    FORMS_CARRIED_PROPERTY(TextElement, std::string, FontFamily)
    FORMS_CARRIED_PROPERTY(TextElement, TextAlignment, HorizontalTextAlignment)

    // Raised for every change of Text, whoever made it.
    Event<TextChangedEventArgs> TextChanged;
    // The user ended the entry with the return key.
    Event<EventArgs> Completed;

    // User input; ignored while the entry is disabled.
    void SendTextEdited(std::string text);
    void SendCompleted();
};

} // namespace Platform::Forms
