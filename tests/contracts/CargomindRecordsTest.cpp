#include "contracts/cargomind/CargomindRecord01.h"
#include "contracts/cargomind/CargomindRecord02.h"
#include "contracts/cargomind/CargomindRecord03.h"
#include "contracts/cargomind/CargomindRecord04.h"
#include "contracts/cargomind/CargomindRecord05.h"
#include "contracts/cargomind/CargomindRecord06.h"
#include "contracts/cargomind/CargomindRecord07.h"
#include "contracts/cargomind/CargomindRecord08.h"
#include "contracts/cargomind/CargomindRecord09.h"
#include "contracts/cargomind/CargomindRecord10.h"
#include "contracts/cargomind/CargomindRecord11.h"
#include "contracts/cargomind/CargomindRecord12.h"
#include "contracts/cargomind/CargomindRecord13.h"
#include "contracts/cargomind/CargomindRecord15.h"
#include "contracts/cargomind/CargomindRecord16.h"
#include "contracts/cargomind/CargomindRecord17.h"
#include "contracts/cargomind/CargomindRecord18.h"
#include "contracts/cargomind/CargomindRecord19.h"
#include "contracts/cargomind/CodeLookupResult.h"
#include "contracts/cargomind/RecordEntry.h"

#include "platform/core/Culture.h"

#include "RecordChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Cargomind::ApiModels;
using Platform::Json::FieldTable;
using Platform::Json::TableOf;

namespace {

// Only the kinds, in order: the names of these members are ours.
std::string KindsOf(const FieldTable& table) {
    std::string kinds;
    std::string description = RecordChecks::Describe(table);
    for (std::size_t colon = description.find(':'); colon != std::string::npos;
         colon = description.find(':', colon + 1)) {
        if (!kinds.empty())
            kinds += ", ";
        kinds += description[colon + 1];
    }
    return kinds;
}

TEST(CargomindRecordsTest, MembersKindsAndOrder) {
    EXPECT_EQ(RecordChecks::Describe(TableOf<RecordEntry>()), "Id:I FirstText:T SecondText:T ThirdText:T");
    EXPECT_EQ(RecordChecks::Describe(TableOf<CodeLookupResult>()),
              "Found:B Key:T Description:T Quantity:I Weight:M Volume:M Location:T Status:T Reference:T Remark:T "
              "IsBlocked:B");
    EXPECT_EQ(RecordChecks::Describe(TableOf<CargomindRecord10>()), "FirstText:T SecondText:T");
    EXPECT_EQ(RecordChecks::Describe(TableOf<CargomindRecord16>()), "FirstText:T SecondText:T");
    EXPECT_EQ(RecordChecks::Describe(TableOf<CargomindRecord02>()),
              "Id:I Text02:T Number03:I Date04:D Number05:I Number06:I Number07:I Amount08:M Amount09:M Text10:T "
              "Amount11:M Number12:I Flag13:B");

    struct Case {
        const FieldTable& Table;
        const char* Kinds;
    };
    const std::vector<Case> cases = {
        {TableOf<CargomindRecord01>(), "I, T, T, I"},
        {TableOf<CargomindRecord02>(), "I, T, I, D, I, I, I, M, M, T, M, I, B"},
        {TableOf<CargomindRecord03>(), "I, I, T, T, T, T, T, T, T, M, M, I, I, I, T, T"},
        {TableOf<CargomindRecord04>(), "I, B, I, I, I, I, I, M, M, M, M, M, T, D, T, T, T, T, B, B, B, I, T"},
        {TableOf<CargomindRecord05>(), "I, I, B, M, I, M, M, I, T, T, D, T, T, T, T"},
        {TableOf<CargomindRecord06>(), "I, T, D, I, I, I, I, M, M, B, T, B, I, B, I, M"},
        {TableOf<CargomindRecord07>(), "I, M, M, M, I, T"},
        {TableOf<CargomindRecord08>(), "I, T, T"},
        {TableOf<CargomindRecord09>(), "I, M, M, I, I, T"},
        {TableOf<CargomindRecord11>(), "M, M, I, I"},
        {TableOf<CargomindRecord12>(), "T, B, T"},
        {TableOf<CargomindRecord13>(), "T, T, I"},
        {TableOf<CargomindRecord15>(), "I, T"},
        {TableOf<CargomindRecord17>(), "T, T, T"},
        {TableOf<CargomindRecord18>(), "T, T, T"},
        {TableOf<CargomindRecord19>(), "T, T, T"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KindsOf(c.Table), c.Kinds) << c.Table.RecordName();
}

template <class R>
class CargomindRoundTrip : public ::testing::Test {};
using CargomindTypes =
    ::testing::Types<RecordEntry, CodeLookupResult, CargomindRecord10, CargomindRecord16, CargomindRecord01,
                     CargomindRecord02, CargomindRecord03, CargomindRecord04, CargomindRecord05, CargomindRecord06,
                     CargomindRecord07, CargomindRecord08, CargomindRecord09, CargomindRecord11, CargomindRecord12,
                     CargomindRecord13, CargomindRecord15, CargomindRecord17, CargomindRecord18, CargomindRecord19>;
TYPED_TEST_SUITE(CargomindRoundTrip, CargomindTypes);

TYPED_TEST(CargomindRoundTrip, EveryMemberSurvivesJson) { RecordChecks::ExpectRoundTrip<TypeParam>(); }
TYPED_TEST(CargomindRoundTrip, NewRecordsStartEmpty) { RecordChecks::ExpectNew<TypeParam>(); }

TEST(CargomindRecordsTest, LookupWithoutFoundMemberIsNotFound) {
    auto result = Platform::Json::Read<CodeLookupResult>(R"({"Key":"K-1","Weight":12.500})");
    EXPECT_FALSE(result.Found);
    EXPECT_EQ(result.Key, "K-1");
    EXPECT_EQ(result.Weight.ToString(Platform::Culture::Invariant()), "12.500");
}

TEST(CargomindRecordsTest, EmptyArrayIsAnEmptyRecordList) {
    EXPECT_TRUE(Platform::Json::ReadList<RecordEntry>("[]").empty());
    auto entries = Platform::Json::ReadList<RecordEntry>(R"([{"Id":3,"FirstText":"a","SecondText":"b"}])");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Id, 3);
    EXPECT_FALSE(entries[0].ThirdText.has_value());
}

TEST(CargomindRecordsTest, LoginRequestAndResponse) {
    CargomindRecord10 request;
    request.FirstText = "user";
    request.SecondText = "secret";
    EXPECT_EQ(Platform::Json::Write(request), R"({"FirstText":"user","SecondText":"secret"})");
    auto response = Platform::Json::ReadOptional<CargomindRecord16>(R"({"FirstText":"tok","SecondText":"User U."})");
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->FirstText, "tok");
    EXPECT_FALSE(Platform::Json::ReadOptional<CargomindRecord16>("null").has_value());
}

} // namespace
