#pragma once

#include "platform/forms/ObservableCollection.h"
#include "platform/forms/View.h"

#include <optional>
#include <string>
#include <vector>

namespace Platform::Forms {

// Lets the user choose one text of a list. The list is Items, or the texts of ItemsSource when that is set
// (Items then mirrors it). SelectedIndex (-1: nothing chosen) always lies within the list, and binds two-way
// by default; SelectedItem follows it. The user's choice arrives through SendItemSelected.
class Picker : public View {
public:
    void Accept(ControlVisitor& visitor) override;

    Picker();

    static const BindableProperty& TitleProperty();
    static const BindableProperty& ItemsSourceProperty();
    static const BindableProperty& SelectedIndexProperty();
    static const BindableProperty& SelectedItemProperty();

    std::string Title() const { return GetValue<std::string>(TitleProperty()); }
    void SetTitle(std::string value) { SetValue(TitleProperty(), std::move(value)); }

    ObservableCollection<std::string>& Items() { return items_; }
    const ObservableCollection<std::string>& Items() const { return items_; }

    std::optional<std::vector<std::string>> ItemsSource() const {
        return GetValue<std::optional<std::vector<std::string>>>(ItemsSourceProperty());
    }
    void SetItemsSource(std::optional<std::vector<std::string>> value) { SetValue(ItemsSourceProperty(), std::move(value)); }

    int SelectedIndex() const { return GetValue<int>(SelectedIndexProperty()); }
    void SetSelectedIndex(int value) { SetValue(SelectedIndexProperty(), value); }
    // The chosen text, or nothing.
    std::optional<std::string> SelectedItem() const { return GetValue<std::optional<std::string>>(SelectedItemProperty()); }
    void SetSelectedItem(std::optional<std::string> value) { SetValue(SelectedItemProperty(), std::move(value)); }

    // Raised whenever SelectedIndex changes, also when the list shrinks under it.
    Event<EventArgs> SelectedIndexChanged;

    // User input: the user chose the item at index. Ignored while the picker is disabled; std::out_of_range
    // for an index outside the list.
    void SendItemSelected(int index);

private:
    static BindableProperty::Callbacks ItemsSourceCallbacks();
    static BindableProperty::Callbacks SelectedIndexCallbacks();
    static BindableProperty::Callbacks SelectedItemCallbacks();

    void ClampSelectedIndex();
    void UpdateSelectedItem();

    ObservableCollection<std::string> items_;
};

} // namespace Platform::Forms
