#include "platform/forms/TextElement.h"

#include "platform/forms/Color.h"
#include "platform/forms/Device.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

FORMS_DEFINE_PROPERTY(TextElement, TextColor, Color, Color::Default())
FORMS_DEFINE_PROPERTY(TextElement, FontFamily, std::string, std::string())
FORMS_DEFINE_PROPERTY(TextElement, FontAttributes, FontAttributes, FontAttributes::None)
FORMS_DEFINE_PROPERTY(TextElement, HorizontalTextAlignment, TextAlignment, TextAlignment::Start)

BindableProperty::Callbacks TextElement::FontSizeCallbacks() {
    BindableProperty::Callbacks callbacks;
    callbacks.FromText = [](std::string_view text, const BindableObject* target) {
        return Value(Device::ParseFontSize(text, target));
    };
    return callbacks;
}

} // namespace Platform::Forms
