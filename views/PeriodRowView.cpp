/*
 * Builds one list row in code and fills it from a period request. The constructor builds the
 * element tree first and then finds the three labels by the names given to them there; SetItem
 * writes through those pointers, so it relies on both steps being done. Until a record is set, the
 * labels show their placeholder texts.
 */
#include "views/PeriodRowView.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Grid.h"
#include "platform/forms/PropertyDefinition.h"
#include "views/ViewSupport.h"

using namespace Platform::Forms;
using KVAR::ApiModels::PeriodRequest;

// The default is an empty record rather than null, but it does not reach the labels, since only
// SetItem writes them.
FORMS_DEFINE_NAMED_PROPERTY(PeriodRowView, Item, Texts::RowItemPropertyName, std::shared_ptr<PeriodRequest>,
                            std::make_shared<PeriodRequest>())

PeriodRowView::PeriodRowView() {
    SetBindingContext(ObjectRef(*this));
    BuildTree(*this, &PeriodRowView::BuildElementTree);
    LeadLabel = FindNamedElement<Label>(*this, Texts::LeadLabelName);
    AmountLabel = FindNamedElement<Label>(*this, Texts::AmountLabelName);
    TextLabel = FindNamedElement<Label>(*this, Texts::TextLabelName);
}

void PeriodRowView::BuildElementTree() {
    auto grid = std::make_shared<Grid>();
    Theme::SetZeroSpacing(*grid);
    Theme::AddRows(*grid, {Texts::ListRowTextHeight, Texts::SeparatorRowHeight});
    Theme::AddColumns(*grid, {Texts::PeriodRangeColumnWidth, Texts::PeriodAmountColumnWidth, Texts::MainColumnWidth});

    using ViewSupport::MakeLabel;
    grid->Add(Named(MakeLabel(Texts::LabelStyleStrong, Texts::PeriodLeadPlaceholder), Texts::LeadLabelName), 0, 0);
    grid->Add(Named(MakeLabel(Texts::LabelStyleValue, Texts::PeriodAmountPlaceholder), Texts::AmountLabelName), 1, 0);
    grid->Add(Named(MakeLabel(Texts::LabelStyleValue, Texts::PeriodTextPlaceholder), Texts::TextLabelName), 2, 0);
    // Column 0 of row 1, spanning 3 columns, so the line runs under all the texts; a further
    // column needs a larger span.
    grid->Add(ViewSupport::MakeSeparator(), 0, 1, 3);

    SetContent(grid);
}

void PeriodRowView::SetItem(std::shared_ptr<PeriodRequest> value) {
    SetValue(ItemProperty(), value);
    if (!value)
        return;

    auto lead = value->Start.ToString(Texts::PeriodStartDateFormat);
    // End is read only for a range; otherwise the lead is the start date alone.
    if (value->IsRange)
        lead += Texts::PeriodRangeSeparator + value->End.ToString(Texts::PeriodEndDateFormat);
    LeadLabel->SetText(std::move(lead));
    AmountLabel->SetText(value->Amount.ToString(Texts::PeriodAmountFormat));
    // A request without a text clears the label, so the placeholder does not stay visible.
    TextLabel->SetText(value->Text.value_or(""));
    // Never reset: a row shows one record for its whole life.
    if (!value->StateFlag)
        SetBackgroundColor(Theme::Colour(Texts::PeriodHighlightColourHex));
}

