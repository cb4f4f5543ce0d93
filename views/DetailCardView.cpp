/*
 * Shows one record as a card and runs the action its button offers. The constructor builds the
 * grid and then looks up the two controls that later code changes. SetItem stores the record,
 * which the data labels read through bindings, and sets the rest by hand: the button's visibility
 * and the line labels. OnActionClicked is a coroutine that goes through its checks one after
 * another and changes the card only after the send has succeeded.
 */
#include "views/DetailCardView.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "platform/forms/Application.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Label.h"
#include "platform/forms/PropertyDefinition.h"
#include "platform/forms/Page.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "services/ItemService.h"
#include "services/PrimaryApiClient.h"
#include "views/ViewSupport.h"

#include <optional>
#include <stdexcept>

using namespace Platform::Forms;
using KVAR::ApiModels::KvarRecord04;

FORMS_DEFINE_NAMED_PROPERTY(DetailCardView, Item, Texts::DetailItemPropertyName, std::shared_ptr<KvarRecord04>,
                            std::make_shared<KvarRecord04>())
FORMS_DEFINE_NAMED_PROPERTY(DetailCardView, CardColor, Texts::CardColorPropertyName, Color,
                            Theme::Colour(Texts::NamedWhite))

DetailCardView::DetailCardView() {
    // Binding paths in the tree start at the card itself, which is why they name the card's own
    // properties and not fields of the record.
    SetBindingContext(ObjectRef(*this));
    MarkupHandlers handlers;
    // The handler has to be registered before BuildTree runs, because BuildElementTree connects
    // the button to it by this name and gets the table as const.
    handlers.Add("OnActionClicked", *this, &DetailCardView::OnActionClicked);
    BuildTree(*this, handlers, &DetailCardView::BuildElementTree);
    // Named elements exist only once the tree is built. SetItem and OnActionClicked rely on these
    // pointers.
    LinesLayout = FindNamedElement<StackLayout>(*this, Texts::CardLinesLayoutName);
    ActionButton = FindNamedElement<Button>(*this, Texts::CardActionButtonName);
}

namespace {

// A label bound to one property of the entry; Format is a value format ("yyyy-MM-dd"), empty for none.
struct DataLabel {
    int Column;
    int Row;
    int ColumnSpan;
    std::string_view StyleKey;
    std::string_view Property;
    std::string_view Format;
    std::optional<TextAlignment> Alignment;
    Thickness Margin;
};

} // namespace

void DetailCardView::BuildElementTree(const MarkupHandlers& handlers) {
    SetBinding(VisualElement::BackgroundColorProperty(), Binding(CardColorProperty().Name(), BindingMode::OneWay));

    auto grid = std::make_shared<Grid>();
    Theme::SetZeroSpacing(*grid);
    // Nine rows: 0 to 5 hold the data labels, 6 the line texts, 7 the button and 8 the separator.
    // The row indexes passed to grid->Add below depend on this order.
    Theme::AddRows(*grid, {Texts::ShortRowHeight, Texts::ShortRowHeight, Texts::CardBodyRowHeight,
                                 Texts::CardBodyRowHeight, Texts::CardBodyRowHeight, Texts::CardBodyRowHeight,
                                 Texts::HeaderRowHeight, Texts::HeaderRowHeight, Texts::SeparatorRowHeight});
    Theme::AddColumns(*grid, {Texts::TileAndCardSideLength, Texts::MainColumnWidth, Texts::TileAndCardSideLength});

    // Each entry starts with column, row and column span. In row 1 Category covers columns 0 and 1
    // and Unit columns 1 and 2, so they share the middle column, with Unit aligned to its end.
    const DataLabel labels[] = {
        {0, 0, 1, Texts::LabelStyleStrong, "Reference", {}, {}, Thickness(2, 2, 0, 0)},
        {1, 0, 1, Texts::LabelStyleStrong, "Date", Texts::CardDateTimeFormat, Theme::Centred(),
         Thickness(0, 2, 0, 0)},
        {2, 0, 1, Texts::LabelStyleStrong, "Status", {}, TextAlignment::End, Thickness(0, 2, 2, 0)},
        {0, 1, 2, Texts::LabelStyleCard, "Category", {}, {}, Thickness(0, 2, 2, 0)},
        {1, 1, 2, Texts::LabelStyleCard, "Unit", {}, TextAlignment::End, Thickness(0, 2, 2, 0)},
        {0, 2, 3, Texts::LabelStyleValue, "Name", {}, {}, Thickness(2, 0, 0, 0)},
        {0, 3, 3, Texts::LabelStyleValue, "Description", {}, {}, Thickness(2, 0, 0, 0)},
        {0, 4, 3, Texts::LabelStyleValue, "Address", {}, {}, Thickness(2, 0, 0, 0)},
        {0, 5, 3, Texts::LabelStyleValue, "Note", {}, {}, Thickness(2, 0, 0, 0)},
    };
    for (const auto& data : labels) {
        auto label = ViewSupport::MakeLabel(data.StyleKey);
        auto format = data.Format.empty() ? std::string() : ViewSupport::ValueFormat(data.Format);
        // The path joins the name of the Item property and the record's field with a dot. The
        // field names are plain strings, so the compiler does not notice when a field is renamed
        // in the record.
        label->SetBinding(Label::TextProperty(), Binding(ItemProperty().Name() + "." + std::string(data.Property),
                                                         BindingMode::OneWay, std::move(format)));
        if (data.Alignment)
            label->SetHorizontalTextAlignment(*data.Alignment);
        label->SetMargin(data.Margin);
        grid->Add(label, data.Column, data.Row, data.ColumnSpan);
    }

    auto lines = Named(std::make_shared<StackLayout>(), Texts::CardLinesLayoutName);
    lines->SetMargin(Thickness(20, 10, 2, 10));
    grid->Add(lines, 0, 6, 3);

    auto action = Named(std::make_shared<Button>(), Texts::CardActionButtonName);
    action->SetText(Texts::CardActionButtonText);
    action->SetHorizontalOptions(Theme::Options(Texts::CardActionButtonLayoutOption));
    handlers.Connect(*action, "Clicked", "OnActionClicked");
    grid->Add(action, 0, 7, 3);

    grid->Add(ViewSupport::MakeSeparator(), 0, 8, 3);

    SetContent(grid);
}

void DetailCardView::SetItem(std::shared_ptr<KvarRecord04> value) {
    SetValue(ItemProperty(), value);
    // A null record is stored too, but the button and the lines then keep their state, and
    // ParentRecord is not needed.
    if (!value)
        return;
    if (!parentRecord_)
        throw std::logic_error("DetailCardView: ParentRecord must be set before Item");

    // Either flag alone hides the button; it shows only when both are false.
    ActionButton->SetIsVisible(!parentRecord_->HideActions && !value->HideAction);

    if (!value->Lines)
        return;
    for (const auto& line : *value->Lines) {
        auto label = std::make_shared<Label>();
        // A missing text counts as empty while both separators stay, so a line with only a value
        // still ends in them.
        label->SetText(line.Value.ToString() + Texts::CardLineValueSeparator + line.FirstText.value_or("") +
                       Texts::CardLineTextSeparator + line.SecondText.value_or(""));
        label->SetStyle(Theme::StyleOf(Texts::LabelStyleLine));
        LinesLayout->Children().Add(label);
    }
}

Platform::FireAndForget DetailCardView::OnActionClicked(BindableObject&, const EventArgs&) {
    // The frame holds the card while the action runs (see FireAndForget.h): the screen may drop its cards when
    // it reloads.
    auto* application = Application::Current();
    auto mainPage = application ? application->MainPage() : nullptr;
    if (!mainPage)
        throw std::logic_error("DetailCardView: the confirmation needs the application's main page");

    const auto confirmation =
        mainPage->DisplayAlert(Texts::ConfirmationTitle, Texts::CardActionQuestion, Texts::YesText, Texts::NoText);
    if (!co_await confirmation)
        co_return;
    const auto reachable = PrimaryApiClient::IsServerReachableAsync();
    if (!co_await reachable)
        co_return;
    // The status goes into the entry whose action was sent, even if the entry changed meanwhile.
    auto entry = Item();
    // SetItem accepts null, so there may be no record to send the action for.
    if (!entry)
        co_return;
    const auto sent = ItemService::PostActionOneAsync(entry->Id);
    if (!co_await sent)
        co_return;

    // Reached only after a successful send, so after a refusal or a failed send the button stays
    // and the user can try again.
    ActionButton->SetIsVisible(false);
    entry->Status = Texts::CardDoneStatusText;
}
