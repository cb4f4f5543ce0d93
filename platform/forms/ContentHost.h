#pragma once

#include "platform/forms/BindableProperty.h"
#include "platform/forms/Forward.h"

namespace Platform::Forms {

// The behaviour shared by the Content properties of the content view, the scroll view and the content page:
// the element owns its content, adopting the new one and letting the old one go.
class ContentHost {
public:
    static BindableProperty::Callbacks Callbacks();
};

} // namespace Platform::Forms
