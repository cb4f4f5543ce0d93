/*
 * Lays two texts and two buttons over one another's rows in a single-column grid and passes button
 * clicks on as events of the view. The view is its own binding context: a text set on it is stored
 * in one of its two properties, and the label bound to that property's name shows it. The
 * properties are created in the initializer list because the tree built in the constructor body
 * already needs them.
 */
#include "views/ScannerOverlayView.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "platform/forms/Button.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Label.h"
#include "platform/forms/MemberRegistry.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/markup/MarkupHandlers.h"

using namespace Platform::Forms;

namespace {

// Each call makes a new property, so two overlays never share one, even though the names and
// default texts are the same.
std::shared_ptr<const BindableProperty> CreateTextProperty(std::string_view name, std::string_view defaultText) {
    return BindableProperty::Create<std::string>(std::string(name), "ScannerOverlayView", std::string(defaultText),
                                                 BindingMode::OneWay);
}

// The binding holds only the property's name, not the property itself. It finds its value through
// the binding context, which the constructor sets to the overlay.
std::shared_ptr<Label> OverlayText(const BindableProperty& property) {
    auto label = std::make_shared<Label>();
    label->SetBinding(Label::TextProperty(), Binding(property.Name(), BindingMode::OneWay));
    label->SetHorizontalTextAlignment(Theme::Centred());
    label->SetVerticalTextAlignment(Theme::Centred());
    label->SetTextColor(Theme::Colour(Texts::NamedWhite));
    return label;
}

} // namespace

ScannerOverlayView::ScannerOverlayView()
    : TopTextProperty(CreateTextProperty(Texts::TopTextPropertyName, Texts::ScannerOverlayDefaultTopText)),
      BottomTextProperty(CreateTextProperty(Texts::BottomTextPropertyName, Texts::ScannerOverlayDefaultBottomText)) {
    SetBindingContext(ObjectRef(*this));
    MarkupHandlers handlers;
    // The names must match those passed to Connect in BuildElementTree, and both handlers have to
    // be added before the tree is built with them.
    handlers.Add("OnFirstButtonClicked", *this, &ScannerOverlayView::OnFirstButtonClicked)
        .Add("OnSecondButtonClicked", *this, &ScannerOverlayView::OnSecondButtonClicked);
    BuildTree(*this, handlers, &ScannerOverlayView::BuildElementTree);
    TopRow = FindNamedElement<RowDefinition>(*this, Texts::TopRowName);
}

// Its two text properties are made per view, so they cannot be registered with the class.
const BindableProperty* ScannerOverlayView::FindProperty(std::string_view name) const {
    // The view's own two names are tried first, and any other name goes to the base class. The
    // returned raw pointer is owned by the view's shared pointer, so a caller that keeps it longer
    // needs a copy of that shared pointer.
    if (name == TopTextProperty->Name())
        return TopTextProperty.get();
    if (name == BottomTextProperty->Name())
        return BottomTextProperty.get();
    return ContentView::FindProperty(name);
}

void ScannerOverlayView::BuildElementTree(const MarkupHandlers& handlers) {
    auto grid = std::make_shared<Grid>();
    auto gridOptions = Theme::Options(Texts::ScannerOverlayGridLayoutOption);
    grid->SetHorizontalOptions(gridOptions);
    grid->SetVerticalOptions(gridOptions);
    grid->SetRowSpacing(0);
    grid->SetColumnSpacing(0);
    // Five rows: the buttons are in row 1, the upper text in row 2 and the lower text in row 4.
    // Rows 0 and 3 hold no element and only take up space. The column width texts serve as row
    // heights here.
    Theme::AddRows(*grid, {Texts::FieldRowHeight, Texts::FieldRowHeight, Texts::NarrowColumnWidth,
                                 Texts::MainColumnWidth, Texts::NarrowColumnWidth});
    Theme::AddColumns(*grid, {Texts::MainColumnWidth});
    // Possible only after AddRows has created the rows; the constructor finds TopRow by this name.
    grid->RowDefinitions()[0]->SetName(Texts::TopRowName);

    auto buttons = std::make_shared<StackLayout>();
    buttons->SetOrientation(StackOrientation::Horizontal);
    // 15 units at the left and right, none above or below.
    buttons->SetMargin(Thickness(15, 0, 15, 0));
    buttons->SetPadding(Thickness(0));
    auto first = std::make_shared<Button>();
    first->SetText(Texts::BackText);
    first->SetWidthRequest(120);
    handlers.Connect(*first, "Clicked", "OnFirstButtonClicked");
    buttons->Children().Add(first);
    auto second = std::make_shared<Button>();
    second->SetText(Texts::TorchCaption);
    second->SetHorizontalOptions(Theme::Options(Texts::TorchButtonLayoutOption));
    second->SetWidthRequest(120);
    handlers.Connect(*second, "Clicked", "OnSecondButtonClicked");
    buttons->Children().Add(second);
    grid->Add(buttons, 0, 1);

    grid->Add(OverlayText(*TopTextProperty), 0, 2);
    grid->Add(OverlayText(*BottomTextProperty), 0, 4);

    SetContent(grid);
}

// The button that was clicked is dropped as sender, while its arguments are passed on unchanged.
// Without subscribers a click does nothing.
void ScannerOverlayView::OnFirstButtonClicked(BindableObject&, const EventArgs& args) {
    if (FirstButtonClicked.HasSubscribers())
        FirstButtonClicked.Raise(*this, args);
}

// Works like the first handler; the torch itself is not switched here.
void ScannerOverlayView::OnSecondButtonClicked(BindableObject&, const EventArgs& args) {
    if (SecondButtonClicked.HasSubscribers())
        SecondButtonClicked.Raise(*this, args);
}

FORMS_DEFINE_EVENT(ScannerOverlayView, FirstButtonClicked)
FORMS_DEFINE_EVENT(ScannerOverlayView, SecondButtonClicked)
