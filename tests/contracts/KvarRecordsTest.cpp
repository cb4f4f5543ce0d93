/*
 * Pins the JSON contract of the record types by walking their field tables, so members need not be
 * named one at a time. One test compares a compact text of the seven tables, and two typed tests
 * run the shared RecordChecks helpers over the same seven types, so a new record type needs a
 * place in both. The remaining tests build records by hand or read them from JSON literals, to
 * cover what a generic walk cannot see: computed texts, the fallback text, nested lists and exact
 * output. Each test makes its own records, so no order between tests matters.
 */
#include "contracts/kvar/ItemRecord.h"
#include "contracts/kvar/KvarRecord01.h"
#include "contracts/kvar/KvarRecord02.h"
#include "contracts/kvar/KvarRecord04.h"
#include "contracts/kvar/KvarRecord05.h"
#include "contracts/kvar/KvarRecord07.h"
#include "contracts/kvar/PeriodRequest.h"

#include "platform/core/Culture.h"

#include "RecordChecks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace KVAR::ApiModels;
using Platform::Json::TableOf;

namespace {

// Describe follows the table's own order, so moving, renaming or retyping a member changes the
// text here, even when the JSON could still be read.
TEST(KvarRecordsTest, MembersKindsAndOrder) {
    EXPECT_EQ(RecordChecks::Describe(TableOf<KvarRecord01>()), "FirstText:T SecondText:T");
    EXPECT_EQ(RecordChecks::Describe(TableOf<KvarRecord02>()), "FirstText:T SecondText:T");
    EXPECT_EQ(RecordChecks::Describe(TableOf<ItemRecord>()),
              "Id:I IsActive:B Number:T Category:T ListText:T Description:T Name:T IsUrgent:B Location:T "
              "DefaultedText:T Code:T Owner:T Contact:T Remark:T CreatedAt:D HideActions:B DisplayText:T(r) "
              "FirstListItem:T(r) LastListItem:T(r) Entries:L");
    EXPECT_EQ(RecordChecks::Describe(TableOf<KvarRecord04>()),
              "Id:I Status:T Date:D Reference:T Name:T Category:T Description:T Location:T Address:T Contact:T "
              "Phone:T Unit:T Note:T Remark:T HideAction:B Lines:L");
    EXPECT_EQ(RecordChecks::Describe(TableOf<KvarRecord05>()), "Value:M FirstText:T SecondText:T");
    EXPECT_EQ(RecordChecks::Describe(TableOf<PeriodRequest>()),
              "Start:D End:D IsRange:B Text:T Amount:M StateFlag:B");
    EXPECT_EQ(RecordChecks::Describe(TableOf<KvarRecord07>()),
              "Number:I FirstValue:M SecondValue:M Unit:T ThirdValue:M");
    // The letter L says that a member is a list but not of what, so the element type is compared
    // by address. This holds because TableOf hands out the same table object on each call.
    EXPECT_EQ(TableOf<ItemRecord>().Find("Entries")->ElementTable(), &TableOf<KvarRecord04>());
    EXPECT_EQ(TableOf<KvarRecord04>().Find("Lines")->ElementTable(), &TableOf<KvarRecord05>());
}

// Has no state; it exists so that the two typed tests can be instantiated for the seven types, 14
// tests in total.
template <class R>
class KvarRoundTrip : public ::testing::Test {};
using KvarTypes = ::testing::Types<KvarRecord01, KvarRecord02, ItemRecord, KvarRecord04, KvarRecord05,
                                   PeriodRequest, KvarRecord07>;
TYPED_TEST_SUITE(KvarRoundTrip, KvarTypes);

// Compares the JSON text before and after reading, so the record types need no equality operator
// of their own.
TYPED_TEST(KvarRoundTrip, EveryMemberSurvivesJson) { RecordChecks::ExpectRoundTrip<TypeParam>(); }

TYPED_TEST(KvarRoundTrip, NewRecordsStartEmpty) {
    // A new ItemRecord has four texts that are not absent: the fallback "n/a" and the three
    // computed from other members. They are named here so the check for absent texts skips them;
    // their values are covered by the tests below.
    if constexpr (std::is_same_v<TypeParam, ItemRecord>)
        RecordChecks::ExpectNew<ItemRecord>({"DefaultedText", "DisplayText", "FirstListItem", "LastListItem"});
    else
        RecordChecks::ExpectNew<TypeParam>();
}

TEST(ItemRecordTest, DefaultedTextFallsBackOnlyWhenAbsent) {
    ItemRecord item;
    EXPECT_EQ(item.DefaultedText(), "n/a");
    item.SetDefaultedText("own");
    EXPECT_EQ(item.DefaultedText(), "own");
    // Clearing the text brings the fallback back. Together with the first check this also fixes
    // ItemDefaultText as "n/a".
    item.SetDefaultedText(std::nullopt);
    EXPECT_EQ(item.DefaultedText(), ItemDefaultText);
    // An empty text counts as a value of its own and must not trigger the fallback.
    item.SetDefaultedText("");
    EXPECT_EQ(item.DefaultedText(), "");

    using Platform::Json::Read;
    // A missing member and an explicit null end in the same state, while "" is kept as it was
    // sent.
    EXPECT_EQ(Read<ItemRecord>(R"({"Id":1})").DefaultedText(), ItemDefaultText);
    EXPECT_EQ(Read<ItemRecord>(R"({"DefaultedText":null})").DefaultedText(), ItemDefaultText);
    EXPECT_EQ(Read<ItemRecord>(R"({"DefaultedText":""})").DefaultedText(), "");
    EXPECT_EQ(Read<ItemRecord>(R"({"DefaultedText":"x"})").DefaultedText(), "x");
    // Written from its getter, so never null.
    EXPECT_NE(Platform::Json::Write(item).find(R"("DefaultedText":"")"), std::string::npos);
    // Until here the item still holds the "" set above. Once cleared, the fallback itself goes
    // into the JSON, so a receiver cannot tell it from a text that was set to "n/a".
    item.SetDefaultedText(std::nullopt);
    EXPECT_NE(Platform::Json::Write(item).find(R"("DefaultedText":"n/a")"), std::string::npos);
}

// The first item is what stands before the first comma and the last is what stands after the last
// one, with no trimming and no skipping of empty parts.
TEST(ItemRecordTest, FirstAndLastListItems) {
    struct Case {
        std::optional<std::string> ListText;
        std::string First;
        std::string Last;
    };
    // With ",B" the first comma is at the very start, which leaves "" and "B"; with no comma, as
    // in "A", the whole text is both items. An empty list text gives "", but an absent one gives
    // "n/a".
    const std::vector<Case> cases = {
        {"A,B,C", "A", "C"},
        {"A", "A", "A"},
        {"", "", ""},
        {",B", "", "B"},
        {"A,", "A", ""},
        {",", "", ""},
        {" A , B ", " A ", " B "},
        {std::nullopt, "n/a", "n/a"},
    };
    for (const auto& c : cases) {
        ItemRecord item;
        item.ListText = c.ListText;
        EXPECT_EQ(item.FirstListItem(), c.First) << c.ListText.value_or("(absent)");
        EXPECT_EQ(item.LastListItem(), c.Last) << c.ListText.value_or("(absent)");
    }
}

// The text is Code, " - ", Name, a space and DefaultedText, with white space then cut from the
// end. An absent Code or Name counts as empty: "A17", nothing and "" give "A17 - " plus a space,
// trimmed to "A17 -".
TEST(ItemRecordTest, DisplayTextJoinsThePartsAndTrimsTheEnd) {
    struct Case {
        std::optional<std::string> Code;
        std::optional<std::string> Name;
        std::optional<std::string> Defaulted;
        std::string Expected;
    };
    // The trim has to know Unicode white space such as U+00A0 and U+3000, yet must work on whole
    // characters: the two UTF-8 bytes of U+00E4 have to stay together.
    const std::vector<Case> cases = {
        {"A17", "Pump", std::nullopt, "A17 - Pump n/a"},
        {"A17", "Pump", "open", "A17 - Pump open"},
        {"A17", "Pump", "", "A17 - Pump"},
        {"A17", std::nullopt, "", "A17 -"},
        {std::nullopt, std::nullopt, "", " -"}, // the start keeps its white space
        {" A17", "Pump", "open \t\n", " A17 - Pump open"},
        {"A17", "Pump", "open\u00A0\u3000", "A17 - Pump open"},
        {"A17", "Pump", "\u00E4", "A17 - Pump \u00E4"},
    };
    for (const auto& c : cases) {
        ItemRecord item;
        item.Code = c.Code;
        item.Name = c.Name;
        item.SetDefaultedText(c.Defaulted);
        EXPECT_EQ(item.DisplayText(), c.Expected);
    }
}

TEST(ItemRecordTest, ComputedTextsAreWrittenButNeverRead) {
    ItemRecord item;
    item.Code = "C";
    item.Name = "N";
    item.ListText = "x,y";
    std::string json = Platform::Json::Write(item);
    // The three members are searched for as one string, so they must also stand next to each other
    // in this order.
    EXPECT_NE(json.find(R"("DisplayText":"C - N n/a","FirstListItem":"x","LastListItem":"y")"), std::string::npos);
    ItemRecord back = Platform::Json::Read<ItemRecord>(
        R"({"DisplayText":"other","FirstListItem":"p","LastListItem":"q","ListText":"a,b"})");
    // The incoming "other" is ignored without an error. Code and Name are absent, so the two
    // spaces are the one after the dash and the one before the fallback.
    EXPECT_EQ(back.DisplayText(), " -  n/a");
    EXPECT_EQ(back.FirstListItem(), "a");
    EXPECT_EQ(back.LastListItem(), "b");
}

TEST(ItemRecordTest, ItemWithEntriesAndLinesFromServerJson) {
    // Covers three levels of nesting, with members left out at each level; those keep the values
    // of a new record.
    auto items = Platform::Json::ReadList<ItemRecord>(R"([
        {"Id":12,"Code":"A17","Name":"Pump","HideActions":true,"CreatedAt":"2024-03-01T08:15:00",
         "Entries":[{"Id":5,"Status":"Open","Reference":"R-1/2","Name":"First","HideAction":false,
                     "Lines":[{"Value":1.50,"FirstText":"kg","SecondText":"steel"},{"Value":-0.5}]},
                    {"Id":6,"Lines":null}]},
        {"Id":13,"Entries":[]}
    ])");
    ASSERT_EQ(items.size(), 2u);
    const auto& entries = *items[0].Entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(items[0].HideActions);
    EXPECT_EQ(items[0].CreatedAt, Platform::DateTime(2024, 3, 1, 8, 15, 0));
    EXPECT_EQ(entries[0].Reference, "R-1/2");
    // Compared as text because decimal equality ignores scale: 1.50 must not come back as 1.5.
    EXPECT_EQ((*entries[0].Lines)[0].Value.ToString(Platform::Culture::Invariant()), "1.50");
    EXPECT_EQ((*entries[0].Lines)[1].Value.ToString(Platform::Culture::Invariant()), "-0.5");
    EXPECT_FALSE((*entries[0].Lines)[1].FirstText.has_value());
    // A null list has no value, whereas the empty array of the second item gives a list that is
    // present and has no elements.
    EXPECT_FALSE(entries[1].Lines.has_value());
    EXPECT_TRUE(items[1].Entries->empty());
}

TEST(PeriodRequestTest, AFormBuiltRequestCarriesAllSixMembers) {
    PeriodRequest request;
    request.Start = Platform::DateTime(2024, 3, 1);
    request.End = Platform::DateTime(2024, 3, 15);
    request.Text = "Holiday";
    request.Amount = Platform::Decimal::Parse("2.50");
    // The whole text is compared, so this also fixes member order, midnight for a bare date, an
    // unquoted amount with its trailing zero, and false for the two flags left unset.
    EXPECT_EQ(Platform::Json::Write(request),
              R"({"Start":"2024-03-01T00:00:00","End":"2024-03-15T00:00:00","IsRange":false,"Text":"Holiday",)"
              R"("Amount":2.50,"StateFlag":false})");
}

TEST(LoginRecordsTest, SendingOnlyAUserNameWritesNullForThePassword) {
    KvarRecord01 request;
    request.FirstText = "anna";
    // An absent text is written as null; the member is not left out.
    EXPECT_EQ(Platform::Json::Write(request), R"({"FirstText":"anna","SecondText":null})");
    auto response = Platform::Json::Read<KvarRecord02>(R"({"FirstText":"token","SecondText":"Anna A."})");
    EXPECT_EQ(response.FirstText, "token");
    EXPECT_EQ(response.SecondText, "Anna A.");
}

} // namespace
