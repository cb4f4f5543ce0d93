#pragma once

#include "platform/core/DateTime.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Entry.h"
#include "platform/forms/Picker.h"
#include "platform/forms/PropertyAccessors.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Three one-line form rows: a caption on the left and an input control on the right. Each binds its
// controls to its own bindable properties.

// A date field.
class DateFieldView : public Platform::Forms::ContentView {
public:
    DateFieldView();

    FORMS_PROPERTY(std::string, Label)

    // The date chosen in ValuePicker; today until the user chooses another.
    Platform::DateTime Date() const { return ValuePicker->Date(); }

    std::shared_ptr<Platform::Forms::DatePicker> ValuePicker;

private:
    void BuildElementTree();
};

// A text field whose entry and Text follow each other both ways.
class TextFieldView : public Platform::Forms::ContentView {
public:
    TextFieldView();

    FORMS_PROPERTY(std::string, Label)
    FORMS_PROPERTY(std::string, Text)

    std::shared_ptr<Platform::Forms::Entry> ValueEntry;

private:
    void BuildElementTree();
};

// A text field that turns into a picker of fixed options once Options is set, and tells ValueCallback the
// value the user entered or chose.
class InputFieldView : public Platform::Forms::ContentView {
public:
    using Callback = std::function<void(const std::string& value)>;

    InputFieldView();

    FORMS_PROPERTY(std::string, Label)
    FORMS_PROPERTY(std::string, Text)
    FORMS_PROPERTY(bool, IsEditable)
    FORMS_PROPERTY(int, SelectedIndex)

    // Until the first SetOptions, every view holds the one empty list created with the property.
    FORMS_PROPERTY_READER(std::vector<std::string>, Options)
    // Switches to the picker for good, offers the options, and selects the current Text among them (-1 when it
    // is not one of them); with an empty Text the selection is left to the picker.
    void SetOptions(std::vector<std::string> value);

    // Told the entry's text when the user ends the entry or it gains focus, and the chosen option when the
    // user picks one. Not told anything when the picker's selection becomes empty.
    Callback ValueCallback;

    std::shared_ptr<Platform::Forms::Entry> ValueEntry;
    std::shared_ptr<Platform::Forms::Picker> ValuePicker;

private:
    void BuildElementTree();
    void OnEntryCompleted(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void OnEntryFocused(Platform::Forms::BindableObject& sender, const Platform::Forms::FocusEventArgs& args);
    void OnPickerSelectionChanged(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
};
