// The shipped sample data speaks the records' language: every member is a member of its record, and every file
// reads into its records.

#include "contracts/cargomind/CodeLookupResult.h"
#include "contracts/cargomind/RecordEntry.h"
#include "contracts/kvar/ItemRecord.h"
#include "contracts/kvar/KvarRecord07.h"
#include "contracts/kvar/PeriodRequest.h"
#include "platform/json/JsonReader.h"
#include "sandbox/SampleData.h"
#include "sandbox/SandboxHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

using nlohmann::json;
using Platform::Json::FieldKind;
using Platform::Json::FieldTable;
using Platform::Json::TableOf;

namespace {

// A file that can't be opened gives an empty text, not an error here; json::parse then throws on
// it and fails the calling test.
std::string ReadData(const char* name) {
    std::ifstream in(Sandbox::SandboxOptions::DefaultDataFolder() / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every member of the object has a writable field of the same name, and nested lists name known members too.
void ExpectMembersOf(const json& object, const FieldTable& table, const std::string& where) {
    // A failed ASSERT leaves just this call, so the caller goes on to the next object and one run
    // can report several bad ones.
    ASSERT_TRUE(object.is_object()) << where;
    for (const auto& [name, value] : object.items()) {
        const auto* field = table.Find(name);
        // Must stop here on an unknown name, because the lines below dereference the field.
        ASSERT_NE(field, nullptr) << where << ": " << table.RecordName() << " has no member " << name;
        EXPECT_FALSE(field->IsReadOnly()) << where << "." << name;
        // Descends when the field is a list of records and the value really is an array; a null
        // list is passed over. The path grows on the way down, as in "items[0].Entries[2]", so a
        // failure names its exact place. Values of other kinds are not checked here but when the
        // files are read into records.
        if (field->Kind() == FieldKind::RecordList && value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i)
                ExpectMembersOf(value[i], *field->ElementTable(), where + "." + name + "[" + std::to_string(i) + "]");
        }
    }
}

void ExpectList(const json& list, const FieldTable& table, const std::string& where) {
    ASSERT_TRUE(list.is_array()) << where;
    for (std::size_t i = 0; i < list.size(); ++i)
        ExpectMembersOf(list[i], table, where + "[" + std::to_string(i) + "]");
}

TEST(SampleDataTest, EveryMemberBelongsToItsRecord) {
    ExpectList(json::parse(ReadData("items.json")), TableOf<KVAR::ApiModels::ItemRecord>(), "items");
    ExpectList(json::parse(ReadData("quantities.json")), TableOf<KVAR::ApiModels::KvarRecord07>(), "quantities");
    ExpectList(json::parse(ReadData("periods.json")), TableOf<KVAR::ApiModels::PeriodRequest>(), "periods");
    // Unlike the three files above, this one is an object: its keys are numbers and each value is
    // a list of its own.
    const json records = json::parse(ReadData("records.json"));
    for (const auto& [number, list] : records.items())
        ExpectList(list, TableOf<Cargomind::ApiModels::RecordEntry>(), "records " + number);
    // Also an object, but with one result per code instead of a list, so the members are checked
    // directly.
    const json codes = json::parse(ReadData("codes.json"));
    for (const auto& [code, result] : codes.items())
        ExpectMembersOf(result, TableOf<Cargomind::ApiModels::CodeLookupResult>(), "codes " + code);
}

TEST(SampleDataTest, FilesReadIntoRecords) {
    const auto items = Platform::Json::ReadList<KVAR::ApiModels::ItemRecord>(ReadData("items.json"));
    // Fatal, because the next line indexes the first item.
    ASSERT_GE(items.size(), 2u);
    // The order matters: each optional is tested before the step that reads through it.
    EXPECT_TRUE(items[0].Entries && !items[0].Entries->empty() && (*items[0].Entries)[0].Lines);
    EXPECT_FALSE(Platform::Json::ReadList<KVAR::ApiModels::KvarRecord07>(ReadData("quantities.json")).empty());
    EXPECT_FALSE(Platform::Json::ReadList<KVAR::ApiModels::PeriodRequest>(ReadData("periods.json")).empty());

    const auto records = json::parse(ReadData("records.json"));
    EXPECT_EQ(records.size(), 2u); // the two record lists of the secondary menu's picker
    // The list is turned back into text because ReadList takes text. The result is dropped, since
    // reading without an exception is the whole check.
    for (const auto& [number, list] : records.items())
        Platform::Json::ReadList<Cargomind::ApiModels::RecordEntry>(list.dump());

    // The samples must show both outcomes of a lookup, so a codes file with hits alone, or misses
    // alone, fails below.
    int found = 0, notFound = 0;
    const json codes = json::parse(ReadData("codes.json"));
    for (const auto& [code, result] : codes.items()) {
        EXPECT_EQ(code.size(), 18u) << code;
        const auto lookup = Platform::Json::Read<Cargomind::ApiModels::CodeLookupResult>(result.dump());
        (lookup.Found ? found : notFound) += 1;
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(notFound, 0);
}

TEST(SampleDataTest, GeneratedItemsAreDistinctRecordsInIdOrder) {
    Sandbox::SampleData data(Sandbox::SandboxOptions::DefaultDataFolder());
    // Read before GenerateItems, which replaces the items that data holds; afterwards the samples
    // could no longer be compared.
    const auto samples = Platform::Json::ReadList<KVAR::ApiModels::ItemRecord>(data.Items());

    data.GenerateItems(1000);
    const auto items = Platform::Json::ReadList<KVAR::ApiModels::ItemRecord>(data.Items());
    ASSERT_EQ(items.size(), 1000u);
    std::set<std::int32_t> entryIds;
    std::size_t entryCount = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const auto& item = items[k];
        // Ids start at 1, not 0: k = 0 is item 1 with number "G-1", and the last of the thousand
        // is 1000.
        ASSERT_EQ(item.Id, static_cast<std::int32_t>(k + 1));
        EXPECT_EQ(item.Number, "G-" + std::to_string(k + 1));
        // The samples are reused in turn: with three of them, k = 4 takes its name from
        // samples[1]. The remainder needs at least one sample.
        EXPECT_EQ(item.Name, samples[k % samples.size()].Name) << "the rest is the sample item's";
        // An item without a list counts as having no entries. The temporary vector lives until the
        // loop ends.
        for (const auto& entry : item.Entries.value_or(std::vector<KVAR::ApiModels::KvarRecord04>{})) {
            entryIds.insert(entry.Id);
            ++entryCount;
        }
    }
    // The set drops repeated ids, so equal sizes prove that none occurs twice. The next check
    // keeps this from passing as 0 == 0.
    EXPECT_EQ(entryIds.size(), entryCount) << "entry ids are unique across the items";
    EXPECT_GT(entryCount, 0u);

    // The single-item route and the action checks know the generated items, and only them.
    const auto item = Platform::Json::Read<KVAR::ApiModels::ItemRecord>(data.Item(1000).value());
    // value() throws if the item is missing, which fails the test at this point. 1000 is the last
    // valid id and 1001 the first one past it.
    EXPECT_EQ(item.Id, 1000);
    EXPECT_TRUE(data.HasItem(1));
    EXPECT_FALSE(data.HasItem(1001));
    EXPECT_TRUE(data.HasEntry(*entryIds.begin()));
    // Holds as long as the first sample's own id lies outside 1 to 1000, so keep that in mind when
    // editing items.json.
    EXPECT_FALSE(data.HasItem(samples[0].Id)) << "the sample ids are gone";

    // Zero is a valid count that leaves an empty list and does not bring the samples back; a
    // negative count throws.
    data.GenerateItems(0);
    EXPECT_EQ(data.Items(), "[]");
    EXPECT_THROW(data.GenerateItems(-1), std::invalid_argument);
}

} // namespace
