#pragma once

#include "platform/forms/BindableProperty.h"

namespace Platform::Forms {

// The text properties that labels, buttons and entries share: one property object each, so a style or
// markup addresses them by the same name on all three. Font sizes differ per control (their defaults do)
// and live with each control.
class TextElement {
public:
    static const BindableProperty& TextColorProperty();
    static const BindableProperty& FontFamilyProperty();
    static const BindableProperty& FontAttributesProperty();
    static const BindableProperty& HorizontalTextAlignmentProperty();

    // Reads a font size from markup for its target: a named size or a number.
    static BindableProperty::Callbacks FontSizeCallbacks();
};

} // namespace Platform::Forms
