/*
 * Builds three form rows that share one layout from FieldGrid, a bound caption on the left and the
 * input on the right. Each constructor makes the view its own binding context, builds the tree and
 * then looks up its named input controls. TextFieldView and InputFieldView keep their text in step
 * with the entry through a binding. InputFieldView also holds a picker, which SetOptions brings
 * forward in place of the entry, and hands user input from both controls to ValueCallback.
 */
#include "views/FormFieldViews.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Label.h"
#include "platform/forms/PropertyDefinition.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "views/ViewSupport.h"

#include <algorithm>

using namespace Platform::Forms;

namespace {

// The grid of every field: one row, the caption bound to the caption property in column 0; the caller puts
// its controls into column 1.
std::shared_ptr<Grid> FieldGrid(const BindableProperty& captionProperty, std::string_view column1Width) {
    // The caller passes its own caption property, since each view class defines a separate Label
    // property. Only the name goes into the binding, which is resolved against the view.
    auto grid = std::make_shared<Grid>();
    grid->SetBackgroundColor(Theme::Colour(Texts::NamedWhite));
    grid->SetMargin(Thickness(0));
    Theme::SetZeroSpacing(*grid);
    Theme::AddRows(*grid, {Texts::FieldRowHeight});
    // A caller that passes MainColumnWidth gives both columns the same setting, so caption and
    // input share the row equally.
    Theme::AddColumns(*grid, {Texts::MainColumnWidth, column1Width});

    auto caption = ViewSupport::MakeLabel(Texts::LabelStyleStrong);
    caption->SetBinding(Label::TextProperty(), Binding(captionProperty.Name(), BindingMode::OneWay));
    caption->SetVerticalTextAlignment(Theme::Centred());
    grid->Add(caption, 0, 0);
    return grid;
}

} // namespace

// DateFieldView

FORMS_DEFINE_NAMED_PROPERTY(DateFieldView, Label, Texts::FieldLabelPropertyName, std::string,
                            std::string(Texts::DateFieldDefaultCaption))

DateFieldView::DateFieldView() {
    SetBindingContext(ObjectRef(*this));
    BuildTree(*this, &DateFieldView::BuildElementTree);
    ValuePicker = FindNamedElement<DatePicker>(*this, Texts::ValuePickerName);
}

void DateFieldView::BuildElementTree() {
    auto grid = FieldGrid(LabelProperty(), Texts::MainColumnWidth);
    auto picker = Named(std::make_shared<DatePicker>(), Texts::ValuePickerName);
    picker->SetFormat(Texts::DateFieldFormat);
    grid->Add(picker, 1, 0);
    SetContent(grid);
}

// TextFieldView

FORMS_DEFINE_NAMED_PROPERTY(TextFieldView, Label, Texts::FieldLabelPropertyName, std::string,
                            std::string(Texts::FieldDefaultCaption))
FORMS_DEFINE_NAMED_PROPERTY(TextFieldView, Text, Texts::FieldTextPropertyName, std::string, std::string())

TextFieldView::TextFieldView() {
    SetBindingContext(ObjectRef(*this));
    BuildTree(*this, &TextFieldView::BuildElementTree);
    ValueEntry = FindNamedElement<Entry>(*this, Texts::ValueEntryName);
}

void TextFieldView::BuildElementTree() {
    auto grid = FieldGrid(LabelProperty(), Texts::ValueColumnWidth);
    auto entry = Named(std::make_shared<Entry>(), Texts::ValueEntryName);
    // No mode is given, so the default of the entry's text property applies, which carries changes
    // both ways.
    entry->SetBinding(Entry::TextProperty(), Binding(TextProperty().Name()));
    // The keyboard is chosen by name, so the text has to name a Keyboard value.
    entry->SetKeyboard(ParseEnum<Keyboard>(Texts::TextFieldKeyboardName));
    grid->Add(entry, 1, 0);
    SetContent(grid);
}

// InputFieldView

FORMS_DEFINE_NAMED_PROPERTY(InputFieldView, Label, Texts::FieldLabelPropertyName, std::string,
                            std::string(Texts::FieldDefaultCaption))
FORMS_DEFINE_NAMED_PROPERTY(InputFieldView, Text, Texts::FieldTextPropertyName, std::string, std::string())
FORMS_DEFINE_NAMED_PROPERTY(InputFieldView, IsEditable, Texts::IsEditablePropertyName, bool, true)
FORMS_DEFINE_NAMED_PROPERTY(InputFieldView, Options, Texts::OptionsPropertyName, std::vector<std::string>,
                            std::vector<std::string>())
FORMS_DEFINE_NAMED_PROPERTY(InputFieldView, SelectedIndex, Texts::SelectedIndexPropertyName, int, 0)

InputFieldView::InputFieldView() {
    SetBindingContext(ObjectRef(*this));
    BuildTree(*this, &InputFieldView::BuildElementTree);
    ValueEntry = FindNamedElement<Entry>(*this, Texts::ValueEntryName);
    ValuePicker = FindNamedElement<Picker>(*this, Texts::ValuePickerName);

    // The value callback follows both trees' controls, whichever the markup or the code built.
    MarkupHandlers handlers;
    // Connect finds a handler by its name, so the names are registered first and the strings in
    // Add and Connect have to match.
    handlers.Add("OnEntryCompleted", *this, &InputFieldView::OnEntryCompleted)
        .Add("OnEntryFocused", *this, &InputFieldView::OnEntryFocused)
        .Add("OnPickerSelectionChanged", *this, &InputFieldView::OnPickerSelectionChanged);
    handlers.Connect(*ValueEntry, "Completed", "OnEntryCompleted");
    handlers.Connect(*ValueEntry, "Focused", "OnEntryFocused");
    handlers.Connect(*ValuePicker, "SelectedIndexChanged", "OnPickerSelectionChanged");
}

void InputFieldView::BuildElementTree() {
    auto grid = FieldGrid(LabelProperty(), Texts::MainColumnWidth);

    auto entry = Named(std::make_shared<Entry>(), Texts::ValueEntryName);
    entry->SetBinding(Entry::TextProperty(), Binding(TextProperty().Name()));
    entry->SetBinding(VisualElement::IsEnabledProperty(), Binding(IsEditableProperty().Name(), BindingMode::OneWay));
    grid->Add(entry, 1, 0);

    auto picker = Named(std::make_shared<Picker>(), Texts::ValuePickerName);
    picker->SetBinding(Picker::ItemsSourceProperty(), Binding(OptionsProperty().Name(), BindingMode::OneWay));
    picker->SetBinding(Picker::SelectedIndexProperty(), Binding(SelectedIndexProperty().Name()));
    // Entry and picker occupy the same cell, so only one of them may show at a time. The picker
    // stays hidden until SetOptions swaps them.
    picker->SetIsVisible(false);
    grid->Add(picker, 1, 0);

    SetContent(grid);
}

void InputFieldView::SetOptions(std::vector<std::string> value) {
    ValueEntry->SetIsVisible(false);
    ValuePicker->SetIsVisible(true);
    // The list is stored before the index is set, so the picker has its items when the selection
    // arrives. The value is not moved here, because the search below still reads it.
    SetValue(OptionsProperty(), value);

    auto text = Text();
    if (text.empty())
        return;
    auto found = std::find(value.begin(), value.end(), text);
    // The first match wins: with options A, B, B and the text B the index is 1, and the text C
    // gives -1. The comparison is exact, so a difference in case counts as no match.
    SetSelectedIndex(found == value.end() ? -1 : static_cast<int>(found - value.begin()));
}

void InputFieldView::OnEntryCompleted(BindableObject&, const EventArgs&) {
    if (ValueCallback)
        ValueCallback(ValueEntry->Text());
}

void InputFieldView::OnEntryFocused(BindableObject&, const FocusEventArgs& args) {
    // The arguments can also report a loss of focus; the IsFocused test keeps that from reaching
    // the callback.
    if (args.IsFocused && ValueCallback)
        ValueCallback(ValueEntry->Text());
}

void InputFieldView::OnPickerSelectionChanged(BindableObject&, const EventArgs&) {
    if (!ValueCallback)
        return;
    // With a selected index of -1 there is no selected item, so the callback is not called.
    if (auto selected = ValuePicker->SelectedItem())
        ValueCallback(*selected);
}
