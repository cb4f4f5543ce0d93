#include "platform/forms/GestureRecognizer.h"

#include "platform/forms/PropertyDefinition.h"
#include "platform/forms/View.h"

namespace Platform::Forms {
namespace {

BindableProperty::Callbacks AtLeastOneTap() {
    BindableProperty::Callbacks callbacks;
    callbacks.ValidateValue = [](BindableObject&, const Value& value) { return value.Get<int>() >= 1; };
    return callbacks;
}

} // namespace

FORMS_DEFINE_PROPERTY(TapGestureRecognizer, NumberOfTapsRequired, int, 1, BindingMode::OneWay, AtLeastOneTap())

void TapGestureRecognizer::SendTapped(View& view) { Tapped.Raise(view, TappedEventArgs()); }

const BindableProperty* TapGestureRecognizer::FindProperty(std::string_view name) const {
    if (name == NumberOfTapsRequiredProperty().Name())
        return &NumberOfTapsRequiredProperty();
    return GestureRecognizer::FindProperty(name);
}

IEvent* TapGestureRecognizer::FindEvent(std::string_view name) {
    if (name == "Tapped")
        return &Tapped;
    return GestureRecognizer::FindEvent(name);
}

} // namespace Platform::Forms
