/*
 * Shows one record as a fixed grid of captions and bound values. The view is its own binding
 * context, and each value label binds to a path that begins with the Item property, so setting
 * Item is enough to refresh the texts. Caption and ItemValue make the labels, BuildElementTree
 * places them, and the constructor runs it once through BuildTree.
 */
#include "views/DetailGridView.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Label.h"
#include "platform/forms/PropertyDefinition.h"
#include "views/ViewSupport.h"

using namespace Platform::Forms;
using KVAR::ApiModels::ItemRecord;

FORMS_DEFINE_NAMED_PROPERTY(DetailGridView, Item, Texts::DetailItemPropertyName, std::shared_ptr<ItemRecord>,
                            std::make_shared<ItemRecord>())

DetailGridView::DetailGridView() {
    SetBindingContext(ObjectRef(*this));
    BuildTree(*this, &DetailGridView::BuildElementTree);
}

namespace {

std::shared_ptr<Label> Caption(std::string_view text, const Thickness& margin) {
    auto label = ViewSupport::MakeLabel(Texts::LabelStyleStrong, text);
    label->SetMargin(margin);
    return label;
}

// A value bound to one property of the item.
std::shared_ptr<Label> ItemValue(std::string_view property, const Thickness& margin, std::string format = {}) {
    auto label = ViewSupport::MakeLabel(Texts::LabelStyleValue);
    // For Number the path is the Item property's name, a dot and Number. Taking the name from the
    // property keeps the paths right if its text changes.
    auto path = DetailGridView::ItemProperty().Name() + "." + std::string(property);
    label->SetBinding(Label::TextProperty(), Binding(std::move(path), BindingMode::OneWay, std::move(format)));
    label->SetMargin(margin);
    return label;
}

} // namespace

void DetailGridView::BuildElementTree() {
    auto grid = std::make_shared<Grid>();
    Theme::SetZeroSpacing(*grid);
    Theme::AddRows(*grid, {Texts::DetailGridRowHeight, Texts::DetailGridRowHeight, Texts::DetailGridRowHeight,
                                 Texts::SeparatorRowHeight});
    // The last width borrows HeaderRowHeight, so a change to that text also resizes this column.
    Theme::AddColumns(*grid, {Texts::DetailGridCaptionColumnWidth, Texts::MainColumnWidth,
                                    Texts::DetailGridColumn2Width, Texts::HeaderRowHeight});

    grid->Add(Caption(Texts::DetailGridNumberCaption, Thickness(2, 2, 0, 0)), 0, 0);
    grid->Add(ItemValue("Number", Thickness(0, 2, 0, 0)), 1, 0);
    auto caption2 = Caption(Texts::DetailGridCreatedCaption, Thickness(0, 2, 0, 0));
    caption2->SetHorizontalTextAlignment(TextAlignment::End);
    grid->Add(caption2, 2, 0);
    auto value2 =
        ItemValue("CreatedAt", Thickness(0, 2, 2, 0), ViewSupport::ValueFormat(Texts::DetailGridCreatedFormat));
    value2->SetHorizontalTextAlignment(TextAlignment::End);
    grid->Add(value2, 3, 0);
    grid->Add(Caption(Texts::DetailGridNameCaption, Thickness(2, 0, 0, 0)), 0, 1);
    // A span of 3 from column 1 reaches column 3, so the name and the location use the space that
    // row 0 gives to its second caption and value.
    grid->Add(ItemValue("Name", Thickness()), 1, 1, 3);
    grid->Add(Caption(Texts::DetailGridLocationCaption, Thickness(2, 0, 0, 0)), 0, 2);
    grid->Add(ItemValue("Location", Thickness()), 1, 2, 3);
    grid->Add(ViewSupport::MakeSeparator(), 0, 3, 4);

    SetContent(grid);
}
