#include "ViewTestSupport.h"

#include "platform/core/Decimal.h"
#include "platform/forms/Label.h"
#include "views/DetailCardView.h"
#include "app/Texts.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace ViewTests {
namespace {

using namespace Platform::Forms;
using KVAR::ApiModels::ItemRecord;
using KVAR::ApiModels::KvarRecord04;
using KVAR::ApiModels::KvarRecord05;

class DetailCardViewTest : public ViewTest {
protected:
    DetailCardViewTest() { card = std::make_shared<DetailCardView>(); }

    std::vector<std::string> LineTexts() const {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < card->LinesLayout->Children().Count(); ++i)
            texts.push_back(std::static_pointer_cast<Label>(card->LinesLayout->Children()[i])->Text());
        return texts;
    }

    std::shared_ptr<DetailCardView> card;
};

TEST_F(DetailCardViewTest, ActionButtonShowsOnlyWhenNeitherItemNorEntryHidesActions) {
    struct Case {
        bool itemHides;
        bool entryHides;
        bool visible;
    };
    for (auto [itemHides, entryHides, visible] : {Case{false, false, true}, Case{true, false, false},
                                                   Case{false, true, false}, Case{true, true, false}}) {
        auto view = std::make_shared<DetailCardView>();
        auto item = std::make_shared<ItemRecord>();
        item->HideActions = itemHides;
        auto entry = std::make_shared<KvarRecord04>();
        entry->HideAction = entryHides;
        view->SetParentRecord(item);
        view->SetItem(entry);
        EXPECT_EQ(view->ActionButton->IsVisible(), visible) << "item hides " << itemHides << ", entry hides " << entryHides;
    }
}

TEST_F(DetailCardViewTest, LinesBecomeOneLabelEachInListOrderWithTheLineStyle) {
    auto entry = std::make_shared<KvarRecord04>();
    entry->Lines = std::vector<KvarRecord05>{
        {Platform::Decimal::Parse("2.50"), "kg", "cement"},
        {Platform::Decimal::Parse("10"), "m", std::nullopt},
        {Platform::Decimal::Parse("0.125"), std::nullopt, "sand"},
    };
    card->SetParentRecord(std::make_shared<ItemRecord>());
    card->SetItem(entry);

    auto first = std::string(Texts::CardLineValueSeparator);
    auto second = std::string(Texts::CardLineTextSeparator);
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"2,50" + first + "kg" + second + "cement", "10" + first + "m" + second,
                                                     "0,125" + first + second + "sand"}));
    for (std::size_t i = 0; i < card->LinesLayout->Children().Count(); ++i)
        EXPECT_EQ(std::static_pointer_cast<Label>(card->LinesLayout->Children()[i])->TextColor(),
                  Color::FromRgb(1, 29, 73));
}

TEST_F(DetailCardViewTest, EntryWithoutLinesLeavesTheLinesEmpty) {
    for (auto lines : {std::optional<std::vector<KvarRecord05>>(), std::optional(std::vector<KvarRecord05>())}) {
        auto view = std::make_shared<DetailCardView>();
        auto entry = std::make_shared<KvarRecord04>();
        entry->Lines = lines;
        view->SetParentRecord(std::make_shared<ItemRecord>());
        view->SetItem(entry);
        EXPECT_EQ(view->LinesLayout->Children().Count(), 0u);
    }
}

TEST_F(DetailCardViewTest, CardWithoutAnEntryShowsADefaultEntryOnWhiteWithItsButton) {
    Show(card);
    EXPECT_EQ(card->BackgroundColor(), Color::White());
    EXPECT_TRUE(card->ActionButton->IsVisible());
    EXPECT_EQ(card->ActionButton->Text(), Texts::CardActionButtonText);
    auto labels = driver.FindAll<Label>();
    ASSERT_EQ(labels.size(), 9u);
    EXPECT_EQ(labels[1]->Text(), KvarRecord04().Date.ToString(Texts::CardDateTimeFormat))
        << "the date of a default entry, in the card's format";
    for (std::size_t i : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
        EXPECT_EQ(labels[i]->Text(), "") << "label " << i + 1;
}

TEST_F(DetailCardViewTest, LabelsAndColourFollowTheEntryAndCardColour) {
    Show(card);
    auto entry = std::make_shared<KvarRecord04>();
    entry->Reference = "R-9";
    entry->Status = "open";
    entry->Name = "Gate valve";
    card->SetParentRecord(std::make_shared<ItemRecord>());
    card->SetItem(entry);
    card->SetCardColor(Color::FromRgb(255, 236, 179));

    auto labels = driver.FindAll<Label>();
    EXPECT_EQ(labels[0]->Text(), "R-9");
    EXPECT_EQ(labels[2]->Text(), "open");
    EXPECT_EQ(labels[5]->Text(), "Gate valve");
    EXPECT_EQ(card->BackgroundColor(), Color::FromRgb(255, 236, 179));
}

TEST_F(DetailCardViewTest, EntryBeforeItsItemIsAClearError) {
    EXPECT_THROW(card->SetItem(std::make_shared<KvarRecord04>()), std::logic_error);
}

} // namespace
} // namespace ViewTests
