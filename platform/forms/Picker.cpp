/*
 * Keeps three things in step: the item list, the chosen index and the chosen text. A change to the
 * list first clamps the index and then refreshes the text; a new index refreshes the text; a new
 * text looks up its index. These paths call each other through the property callbacks, and the
 * circle ends because the helpers set a property only when its value differs.
 */
#include "platform/forms/Picker.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

#include <algorithm>
#include <stdexcept>

namespace Platform::Forms {

void Picker::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(Picker, Title, std::string, std::string())
FORMS_DEFINE_PROPERTY(Picker, ItemsSource, std::optional<std::vector<std::string>>, std::nullopt, BindingMode::OneWay,
                      Picker::ItemsSourceCallbacks())
FORMS_DEFINE_PROPERTY(Picker, SelectedIndex, int, -1, BindingMode::TwoWay, Picker::SelectedIndexCallbacks())
FORMS_DEFINE_PROPERTY(Picker, SelectedItem, std::optional<std::string>, std::nullopt, BindingMode::TwoWay,
                      Picker::SelectedItemCallbacks())

Picker::Picker() : items_(*this) {
    items_.CollectionChanged.Subscribe([this](BindableObject&, const NotifyCollectionChangedEventArgs&) {
        // The clamp comes first so that the text is read at a valid index. The second call is
        // still needed when the index stays put: with index 1 and a new item inserted at the
        // front, position 1 now holds another text.
        ClampSelectedIndex();
        UpdateSelectedItem();
    });
}

BindableProperty::Callbacks Picker::ItemsSourceCallbacks() {
    BindableProperty::Callbacks callbacks;
    callbacks.PropertyChanged = [](BindableObject& object, const Value&, const Value& newValue) {
        auto& picker = static_cast<Picker&>(object);
        // A null source leaves the present items as they are; an empty list clears them.
        const auto& source = newValue.Get<std::optional<std::vector<std::string>>>();
        if (!source)
            return;
        picker.items_.Clear();
        for (const auto& item : *source)
            picker.items_.Add(item);
    };
    return callbacks;
}

BindableProperty::Callbacks Picker::SelectedIndexCallbacks() {
    BindableProperty::Callbacks callbacks;
    callbacks.CoerceValue = [](BindableObject& object, const Value& value) -> Value {
        auto& picker = static_cast<Picker&>(object);
        // With 3 items last is 2, so 7 becomes 2 and -5 becomes -1. An empty list gives last = -1,
        // which still satisfies std::clamp's rule that the low bound may not exceed the high one.
        auto last = static_cast<int>(picker.items_.Count()) - 1;
        return std::clamp(value.Get<int>(), -1, last);
    };
    callbacks.PropertyChanged = [](BindableObject& object, const Value&, const Value&) {
        auto& picker = static_cast<Picker&>(object);
        // Runs before the event so that handlers reading SelectedItem see the text of the new
        // index.
        picker.UpdateSelectedItem();
        picker.SelectedIndexChanged.Raise(picker);
    };
    return callbacks;
}

BindableProperty::Callbacks Picker::SelectedItemCallbacks() {
    BindableProperty::Callbacks callbacks;
    callbacks.PropertyChanged = [](BindableObject& object, const Value&, const Value& newValue) {
        auto& picker = static_cast<Picker&>(object);
        const auto& item = newValue.Get<std::optional<std::string>>();
        // For "A", "B", "A" with index 2, setting "A" returns early and keeps 2.
        auto index = picker.SelectedIndex();
        // With equal texts in the list, keep the chosen one rather than the first.
        if (item && index >= 0 && picker.items_[static_cast<std::size_t>(index)] == *item)
            return;
        picker.SetSelectedIndex(item ? picker.items_.IndexOf(*item) : -1);
    };
    return callbacks;
}

void Picker::ClampSelectedIndex() {
    auto last = static_cast<int>(items_.Count()) - 1;
    auto clamped = std::clamp(SelectedIndex(), -1, last);
    if (clamped != SelectedIndex())
        SetSelectedIndex(clamped);
}

void Picker::UpdateSelectedItem() {
    auto index = SelectedIndex();
    std::optional<std::string> item;
    if (index >= 0 && static_cast<std::size_t>(index) < items_.Count())
        item = items_[static_cast<std::size_t>(index)];
    if (item != SelectedItem())
        SetSelectedItem(std::move(item));
}

void Picker::SendItemSelected(int index) {
    // The check precedes the enabled test, so a bad index throws even on a disabled picker; -1 is
    // accepted and clears the choice.
    if (index < -1 || index >= static_cast<int>(items_.Count()))
        throw std::out_of_range("Picker::SendItemSelected: no item " + std::to_string(index));
    if (IsEnabled())
        SetSelectedIndex(index);
}

FORMS_DEFINE_EVENT(Picker, SelectedIndexChanged)

} // namespace Platform::Forms
