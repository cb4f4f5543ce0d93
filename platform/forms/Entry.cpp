/*
 * Defines the entry's properties and events and the two ways user input comes in. Typed text goes
 * through the ordinary Text setter, so the property's change callback raises TextChanged for it
 * just as for a change made in code or by a binding.
 */
#include "platform/forms/Entry.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void Entry::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }
namespace {

// The event is raised from the property's callback rather than from SendTextEdited, which
// therefore must not raise it too. The cast relies on Text being set on Entry objects.
BindableProperty::Callbacks TextCallbacks() {
    BindableProperty::Callbacks callbacks;
    callbacks.PropertyChanged = [](BindableObject& object, const Value& oldValue, const Value& newValue) {
        auto& entry = static_cast<Entry&>(object);
        entry.TextChanged.Raise(entry, TextChangedEventArgs(oldValue.Get<std::string>(), newValue.Get<std::string>()));
    };
    return callbacks;
}

} // namespace

FORMS_DEFINE_PROPERTY(Entry, Text, std::string, std::string(), BindingMode::TwoWay, TextCallbacks())
FORMS_DEFINE_PROPERTY(Entry, Placeholder, std::string, std::string())
FORMS_DEFINE_PROPERTY(Entry, IsPassword, bool, false)
FORMS_DEFINE_PROPERTY(Entry, Keyboard, Forms::Keyboard, Forms::Keyboard::Default)
FORMS_DEFINE_PROPERTY(Entry, FontSize, double, 17.0, BindingMode::OneWay, TextElement::FontSizeCallbacks())

void Entry::SendTextEdited(std::string text) {
    if (IsEnabled())
        SetText(std::move(text));
}

void Entry::SendCompleted() {
    if (IsEnabled())
        Completed.Raise(*this);
}

FORMS_REGISTER_PROPERTY(Entry, TextColor)
FORMS_REGISTER_PROPERTY(Entry, FontFamily)
FORMS_REGISTER_PROPERTY(Entry, HorizontalTextAlignment)
FORMS_DEFINE_EVENT(Entry, TextChanged)
FORMS_DEFINE_EVENT(Entry, Completed)

} // namespace Platform::Forms
