#include "ViewTestSupport.h"

#include "platform/core/Decimal.h"
#include "app/Texts.h"
#include "views/PeriodRowView.h"
#include "views/QuantityRowView.h"

#include <string>

namespace ViewTests {
namespace {

using namespace Platform::Forms;
using KVAR::ApiModels::KvarRecord07;
using KVAR::ApiModels::PeriodRequest;
using Platform::DateTime;
using Platform::Decimal;

using RowViewsTest = ViewTest;

TEST_F(RowViewsTest, PeriodRowShowsTheRangeOnlyWhenTheRequestIsOne) {
    const auto start = DateTime(2024, 5, 6, 8, 0);
    const auto sameDay = DateTime(2024, 5, 6, 17, 0);
    const auto later = DateTime(2024, 5, 10);
    const auto startText = start.ToString(Texts::PeriodStartDateFormat);
    const auto separator = std::string(Texts::PeriodRangeSeparator);
    struct Case {
        const char* name;
        DateTime end;
        bool isRange;
        std::string lead;
    };
    for (const auto& [name, end, isRange, lead] :
         {Case{"range", later, true, startText + separator + later.ToString(Texts::PeriodEndDateFormat)},
          Case{"range within a day", sameDay, true, startText + separator + sameDay.ToString(Texts::PeriodEndDateFormat)},
          Case{"single day", later, false, startText}, Case{"single day, no end", DateTime(), false, startText}}) {
        auto row = std::make_shared<PeriodRowView>();
        auto request = std::make_shared<PeriodRequest>();
        request->Start = start;
        request->End = end;
        request->IsRange = isRange;
        row->SetItem(request);
        EXPECT_EQ(row->LeadLabel->Text(), lead) << name;
    }
}

TEST_F(RowViewsTest, PeriodRowFormatsAmountAndTextAndHighlightsAnUnsetStateFlag) {
    struct Case {
        bool stateFlag;
        std::optional<std::string> text;
        std::string shownText;
        Color background;
    };
    for (const auto& [stateFlag, text, shownText, background] :
         {Case{false, "Holiday", "Holiday", Color::FromHex(Texts::PeriodHighlightColourHex)},
          Case{true, std::nullopt, "", Color::Default()}}) {
        auto row = std::make_shared<PeriodRowView>();
        auto request = std::make_shared<PeriodRequest>();
        request->Amount = Decimal::Parse("1234.5");
        request->Text = text;
        request->StateFlag = stateFlag;
        row->SetItem(request);
        EXPECT_EQ(row->AmountLabel->Text(), request->Amount.ToString(Texts::PeriodAmountFormat));
        EXPECT_EQ(row->TextLabel->Text(), shownText);
        EXPECT_EQ(row->BackgroundColor(), background) << "state flag " << stateFlag;
        EXPECT_EQ(row->Item(), request);
    }
}

TEST_F(RowViewsTest, QuantityRowWithoutARecordIsTheHeadingRowOverTheSharedDefault) {
    auto heading = std::make_shared<QuantityRowView>();
    auto other = std::make_shared<QuantityRowView>();
    Show(heading);
    EXPECT_EQ(heading->LeadLabel->Text(), Texts::QuantityNumberHeading);
    EXPECT_EQ(heading->AmountLabel1->Text(), Texts::QuantityFirstHeading);
    EXPECT_EQ(heading->AmountLabel2->Text(), Texts::QuantitySecondHeading);
    EXPECT_EQ(heading->AmountLabel3->Text(), Texts::QuantityThirdHeading);
    ASSERT_TRUE(heading->Item());
    EXPECT_EQ(heading->Item(), other->Item()) << "one default record for every row";
    EXPECT_EQ(driver.Find<Label>(Texts::LeadLabelName), heading->LeadLabel);
}

TEST_F(RowViewsTest, QuantityRowKeepsEveryDigitOfTheDecimalsScale) {
    auto row = std::make_shared<QuantityRowView>();
    auto record = std::make_shared<KvarRecord07>();
    record->Number = 1207;
    record->FirstValue = Decimal::Parse("12.50");
    record->SecondValue = Decimal::Parse("3");
    record->ThirdValue = Decimal::Parse("-0.000");
    row->SetItem(record);
    EXPECT_EQ(row->LeadLabel->Text(), "1207");
    EXPECT_EQ(row->AmountLabel1->Text(), "12,50") << "the current culture's separator, both decimals kept";
    EXPECT_EQ(row->AmountLabel2->Text(), "3");
    EXPECT_EQ(row->AmountLabel3->Text(), Decimal::Parse("-0.000").ToString());

    record->SecondValue = Decimal::Parse("4.0");
    row->SetItem(record);
    EXPECT_EQ(row->AmountLabel2->Text(), "4,0") << "setting the same record again rewrites the labels";
}

} // namespace
} // namespace ViewTests
