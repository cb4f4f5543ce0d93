#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/Enums.h"
#include "platform/forms/PropertyAccessors.h"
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

    FORMS_PROPERTY(std::string, Text)
    FORMS_PROPERTY(double, FontSize)
    FORMS_CARRIED_PROPERTY(TextElement, Color, TextColor)
    FORMS_CARRIED_PROPERTY(TextElement, std::string, FontFamily)
    FORMS_CARRIED_PROPERTY(TextElement, Forms::FontAttributes, FontAttributes)
    // -1: the platform's default.
    FORMS_PROPERTY(double, BorderWidth)
    FORMS_PROPERTY(Color, BorderColor)
    FORMS_PROPERTY(int, CornerRadius)

    Event<EventArgs> Clicked;
    Event<EventArgs> Pressed;
    Event<EventArgs> Released;

    // User input, from the renderer or the test driver.
    void SendClicked();
    void SendPressed();
    void SendReleased();
};

} // namespace Platform::Forms
