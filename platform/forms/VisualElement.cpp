/*
 * Defines the visual properties with their defaults, the rules for changing a style, and the
 * switching of focus. Focus and Unfocus raise nothing when the state already matches; otherwise
 * they set IsFocused first and raise the event after it, so a handler that reads the property sees
 * the new state.
 */
#include "platform/forms/VisualElement.h"

#include "platform/forms/PropertyDefinition.h"
#include "platform/forms/Style.h"

namespace Platform::Forms {
namespace {

BindableProperty::Callbacks StyleCallbacks() {
    BindableProperty::Callbacks callbacks;
    // Throws for a style whose target type does not fit the object; a null style passes.
    callbacks.CoerceValue = [](BindableObject& object, const Value& value) {
        if (auto style = value.Get<std::shared_ptr<Style>>(); style && !style->CanApplyTo(object))
            throw ValueTypeError("a style for " + style->TargetTypeName() + " cannot be applied to " + object.ToString());
        return value;
    };
    // The old style is taken off before the new one goes on, so that undoing it cannot wipe what
    // the new one sets. Either may be null.
    callbacks.PropertyChanged = [](BindableObject& object, const Value& oldValue, const Value& newValue) {
        if (auto old = oldValue.Get<std::shared_ptr<Style>>())
            old->UnApplyFrom(object);
        if (auto style = newValue.Get<std::shared_ptr<Style>>())
            style->ApplyTo(object);
    };
    return callbacks;
}

} // namespace

VisualElement::VisualElement() = default;

FORMS_DEFINE_PROPERTY(VisualElement, IsVisible, bool, true)
FORMS_DEFINE_PROPERTY(VisualElement, IsEnabled, bool, true)
FORMS_DEFINE_PROPERTY(VisualElement, BackgroundColor, Color, Color::Default())
FORMS_DEFINE_PROPERTY(VisualElement, HeightRequest, double, -1.0)
FORMS_DEFINE_PROPERTY(VisualElement, WidthRequest, double, -1.0)
FORMS_DEFINE_PROPERTY(VisualElement, InputTransparent, bool, false)
FORMS_DEFINE_PROPERTY(VisualElement, Style, std::shared_ptr<Forms::Style>, nullptr, BindingMode::OneWay, StyleCallbacks())
FORMS_DEFINE_PROPERTY(VisualElement, IsFocused, bool, false)
FORMS_DEFINE_PROPERTY(VisualElement, Bounds, Rectangle, Rectangle(0, 0, -1, -1))

bool VisualElement::Focus() {
    if (IsFocused())
        return true;
    // Only gaining focus has this condition: Unfocus works on a disabled or hidden element too.
    if (!IsEnabled() || !IsVisible())
        return false;
    SetValue(IsFocusedProperty(), true);
    Focused.Raise(*this, FocusEventArgs(*this, true));
    return true;
}

void VisualElement::Unfocus() {
    if (!IsFocused())
        return;
    SetValue(IsFocusedProperty(), false);
    Unfocused.Raise(*this, FocusEventArgs(*this, false));
}

FORMS_DEFINE_EVENT(VisualElement, Focused)
FORMS_DEFINE_EVENT(VisualElement, Unfocused)

} // namespace Platform::Forms
