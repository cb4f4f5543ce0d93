/*
 * Defines the tap recognizer's property and event, and passes a tap on to the handlers of Tapped
 * with the view as sender.
 */
#include "platform/forms/GestureRecognizer.h"

#include "platform/forms/PropertyDefinition.h"
#include "platform/forms/View.h"

namespace Platform::Forms {
namespace {

// The check reads the value as an int: 1 passes, 0 and negative counts do not.
BindableProperty::Callbacks AtLeastOneTap() {
    BindableProperty::Callbacks callbacks;
    callbacks.ValidateValue = [](BindableObject&, const Value& value) { return value.Get<int>() >= 1; };
    return callbacks;
}

} // namespace

TapGestureRecognizer::TapGestureRecognizer() = default;

FORMS_DEFINE_PROPERTY(TapGestureRecognizer, NumberOfTapsRequired, int, 1, BindingMode::OneWay, AtLeastOneTap())

void TapGestureRecognizer::SendTapped(View& view) { Tapped.Raise(view, TappedEventArgs()); }

FORMS_DEFINE_EVENT(TapGestureRecognizer, Tapped)

} // namespace Platform::Forms
