/*
 * Declares the text view's properties through macros. One that is Label's own needs a matching
 * define line in Label.cpp, one carried by TextElement a register line.
 */
#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/Enums.h"
#include "platform/forms/PropertyAccessors.h"
#include "platform/forms/TextElement.h"
#include "platform/forms/View.h"

#include <string>

namespace Platform::Forms {

// Shows a text.
class Label : public View {
public:
    void Accept(ControlVisitor& visitor) override;

    Label() = default;

    // Forms:: is spelled out for the type of FontAttributes, since the property has the same name.
    FORMS_PROPERTY(std::string, Text)
    FORMS_PROPERTY(double, FontSize)
    FORMS_CARRIED_PROPERTY(TextElement, Color, TextColor)
    FORMS_CARRIED_PROPERTY(TextElement, std::string, FontFamily)
    FORMS_CARRIED_PROPERTY(TextElement, Forms::FontAttributes, FontAttributes)
    FORMS_CARRIED_PROPERTY(TextElement, TextAlignment, HorizontalTextAlignment)
    FORMS_PROPERTY(TextAlignment, VerticalTextAlignment)
};

} // namespace Platform::Forms
