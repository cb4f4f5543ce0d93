/*
 * Builds a four-column list row and writes a quantity record into it. The labels are created with
 * the heading texts, so a row that is never given a record serves as the heading line of the list.
 * The constructor must build the tree before it looks up the labels by name, and SetItem depends
 * on the pointers found that way.
 */
#include "views/QuantityRowView.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Grid.h"
#include "platform/forms/PropertyDefinition.h"
#include "views/ViewSupport.h"

#include <string>

using namespace Platform::Forms;
using KVAR::ApiModels::KvarRecord07;

// Reading Item before any record is set gives this empty record, while the labels still show the
// headings.
FORMS_DEFINE_NAMED_PROPERTY(QuantityRowView, Item, Texts::RowItemPropertyName, std::shared_ptr<KvarRecord07>,
                            std::make_shared<KvarRecord07>())

QuantityRowView::QuantityRowView() {
    SetBindingContext(ObjectRef(*this));
    BuildTree(*this, &QuantityRowView::BuildElementTree);
    LeadLabel = FindNamedElement<Label>(*this, Texts::LeadLabelName);
    AmountLabel1 = FindNamedElement<Label>(*this, Texts::AmountLabel1Name);
    AmountLabel2 = FindNamedElement<Label>(*this, Texts::AmountLabel2Name);
    AmountLabel3 = FindNamedElement<Label>(*this, Texts::AmountLabel3Name);
}

void QuantityRowView::BuildElementTree() {
    auto grid = std::make_shared<Grid>();
    Theme::SetZeroSpacing(*grid);
    Theme::AddRows(*grid, {Texts::ListRowTextHeight, Texts::SeparatorRowHeight});
    // The same width text is used for columns 1 and 2.
    Theme::AddColumns(*grid, {Texts::MainColumnWidth, Texts::ValueColumnWidth, Texts::ValueColumnWidth,
                              Texts::NarrowColumnWidth});

    using ViewSupport::MakeLabel;
    grid->Add(Named(MakeLabel(Texts::LabelStyleStrong, Texts::QuantityNumberHeading), Texts::LeadLabelName), 0, 0);
    grid->Add(Named(MakeLabel(Texts::LabelStyleValue, Texts::QuantityFirstHeading), Texts::AmountLabel1Name), 1, 0);
    grid->Add(Named(MakeLabel(Texts::LabelStyleValue, Texts::QuantitySecondHeading), Texts::AmountLabel2Name), 2, 0);
    grid->Add(Named(MakeLabel(Texts::LabelStyleValue, Texts::QuantityThirdHeading), Texts::AmountLabel3Name), 3, 0);
    // The last argument is the column span: 4 covers every column of row 1 and must grow with the
    // column list above.
    grid->Add(ViewSupport::MakeSeparator(), 0, 1, 4);

    SetContent(grid);
}

void QuantityRowView::SetItem(std::shared_ptr<KvarRecord07> value) {
    // Stored before the null check, so that Item also gives back a null that was set.
    SetValue(ItemProperty(), value);
    if (!value)
        return;

    // The number is written as plain digits, without grouping: 1200 becomes "1200".
    LeadLabel->SetText(std::to_string(value->Number));
    AmountLabel1->SetText(value->FirstValue.ToString());
    AmountLabel2->SetText(value->SecondValue.ToString());
    AmountLabel3->SetText(value->ThirdValue.ToString());
}

