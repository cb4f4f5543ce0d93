#include "views/FormFieldViews.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Label.h"
#include "platform/forms/MemberRegistry.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "views/ViewSupport.h"

#include <algorithm>

using namespace Platform::Forms;

namespace {

// The grid of every field: one row, the caption bound to the caption property in column 0; the caller puts
// its controls into column 1.
std::shared_ptr<Grid> FieldGrid(const BindableProperty& captionProperty, std::string_view column1Width) {
    auto grid = std::make_shared<Grid>();
    grid->SetBackgroundColor(Theme::Colour(Texts::NamedWhite));
    grid->SetMargin(Thickness(0));
    Theme::SetZeroSpacing(*grid);
    Theme::AddRows(*grid, {Texts::FieldRowHeight});
    Theme::AddColumns(*grid, {Texts::MainColumnWidth, column1Width});

    auto caption = ViewSupport::MakeLabel(Texts::LabelStyleStrong);
    caption->SetBinding(Label::TextProperty(), Binding(captionProperty.Name(), BindingMode::OneWay));
    caption->SetVerticalTextAlignment(Theme::Centred());
    grid->Add(caption, 0, 0);
    return grid;
}

template <class T>
std::shared_ptr<const BindableProperty> CreateProperty(std::string_view name, std::string_view owner, T defaultValue) {
    return BindableProperty::Create<T>(std::string(name), std::string(owner), std::move(defaultValue));
}

} // namespace

// DateFieldView

const BindableProperty& DateFieldView::LabelProperty() {
    static const auto property = CreateProperty(Texts::FieldLabelPropertyName, "DateFieldView",
                                                std::string(Texts::DateFieldDefaultCaption));
    return *property;
}
FORMS_REGISTER_PROPERTY(DateFieldView, Label)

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

const BindableProperty& TextFieldView::LabelProperty() {
    static const auto property =
        CreateProperty(Texts::FieldLabelPropertyName, "TextFieldView", std::string(Texts::FieldDefaultCaption));
    return *property;
}
FORMS_REGISTER_PROPERTY(TextFieldView, Label)

const BindableProperty& TextFieldView::TextProperty() {
    static const auto property = CreateProperty(Texts::FieldTextPropertyName, "TextFieldView", std::string());
    return *property;
}
FORMS_REGISTER_PROPERTY(TextFieldView, Text)

TextFieldView::TextFieldView() {
    SetBindingContext(ObjectRef(*this));
    BuildTree(*this, &TextFieldView::BuildElementTree);
    ValueEntry = FindNamedElement<Entry>(*this, Texts::ValueEntryName);
}

void TextFieldView::BuildElementTree() {
    auto grid = FieldGrid(LabelProperty(), Texts::ValueColumnWidth);
    auto entry = Named(std::make_shared<Entry>(), Texts::ValueEntryName);
    entry->SetBinding(Entry::TextProperty(), Binding(TextProperty().Name()));
    entry->SetKeyboard(ParseEnum<Keyboard>(Texts::TextFieldKeyboardName));
    grid->Add(entry, 1, 0);
    SetContent(grid);
}

// InputFieldView

const BindableProperty& InputFieldView::LabelProperty() {
    static const auto property =
        CreateProperty(Texts::FieldLabelPropertyName, "InputFieldView", std::string(Texts::FieldDefaultCaption));
    return *property;
}
FORMS_REGISTER_PROPERTY(InputFieldView, Label)

const BindableProperty& InputFieldView::TextProperty() {
    static const auto property = CreateProperty(Texts::FieldTextPropertyName, "InputFieldView", std::string());
    return *property;
}
FORMS_REGISTER_PROPERTY(InputFieldView, Text)

const BindableProperty& InputFieldView::IsEditableProperty() {
    static const auto property = CreateProperty(Texts::IsEditablePropertyName, "InputFieldView", true);
    return *property;
}
FORMS_REGISTER_PROPERTY(InputFieldView, IsEditable)

const BindableProperty& InputFieldView::OptionsProperty() {
    static const auto property = CreateProperty(Texts::OptionsPropertyName, "InputFieldView", std::vector<std::string>());
    return *property;
}
FORMS_REGISTER_PROPERTY(InputFieldView, Options)

const BindableProperty& InputFieldView::SelectedIndexProperty() {
    static const auto property = CreateProperty(Texts::SelectedIndexPropertyName, "InputFieldView", 0);
    return *property;
}
FORMS_REGISTER_PROPERTY(InputFieldView, SelectedIndex)

InputFieldView::InputFieldView() {
    SetBindingContext(ObjectRef(*this));
    BuildTree(*this, &InputFieldView::BuildElementTree);
    ValueEntry = FindNamedElement<Entry>(*this, Texts::ValueEntryName);
    ValuePicker = FindNamedElement<Picker>(*this, Texts::ValuePickerName);

    // The value callback follows both trees' controls, whichever the markup or the code built.
    MarkupHandlers handlers;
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
    picker->SetIsVisible(false);
    grid->Add(picker, 1, 0);

    SetContent(grid);
}

void InputFieldView::SetOptions(std::vector<std::string> value) {
    ValueEntry->SetIsVisible(false);
    ValuePicker->SetIsVisible(true);
    SetValue(OptionsProperty(), value);

    auto text = Text();
    if (text.empty())
        return;
    auto found = std::find(value.begin(), value.end(), text);
    SetSelectedIndex(found == value.end() ? -1 : static_cast<int>(found - value.begin()));
}

void InputFieldView::OnEntryCompleted(BindableObject&, const EventArgs&) {
    if (ValueCallback)
        ValueCallback(ValueEntry->Text());
}

void InputFieldView::OnEntryFocused(BindableObject&, const FocusEventArgs& args) {
    if (args.IsFocused && ValueCallback)
        ValueCallback(ValueEntry->Text());
}

void InputFieldView::OnPickerSelectionChanged(BindableObject&, const EventArgs&) {
    if (!ValueCallback)
        return;
    if (auto selected = ValuePicker->SelectedItem())
        ValueCallback(*selected);
}
