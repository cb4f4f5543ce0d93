// Every KVAR operation against the sandbox: verb, path, body, result, and its error behaviour.

#include "platform/http/HttpExceptions.h"
#include "platform/json/JsonException.h"
#include "services/AccountService.h"
#include "services/ItemService.h"
#include "services/PeriodService.h"
#include "tests/sandbox/SandboxFixture.h"
#include "tests/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

using namespace ServicesTest;
using Sandbox::Fault;

namespace {

// Base set-up empties the properties, so the token goes in afterwards; KvarToken also wipes the
// log of its own login request. Each test therefore starts signed in and with no recorded
// requests.
class KvarServicesTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        StoreLoginToken(KvarToken());
    }
};

TEST_F(KvarServicesTest, ReadOperationsGetTheirPathAndReadTheList) {
    const auto items = ItemService::GetItemsAsync().Result();
    ASSERT_TRUE(items.has_value());
    // Asserted rather than expected, because indexing an empty list below would be undefined
    // behaviour.
    ASSERT_GE(items->size(), 2u);
    EXPECT_EQ((*items)[0].Id, 1001);
    ASSERT_TRUE((*items)[0].Entries.has_value());
    EXPECT_EQ((*(*items)[0].Entries)[0].Id, 5001);
    auto request = OnlyRequest(Kvar());
    EXPECT_EQ(request.Method, "GET");
    EXPECT_EQ(request.Target, "/api/items");
    EXPECT_EQ(request.Body, "");
    // The answer came gzip-coded because the shared client offered it, and was decoded on the way in.
    EXPECT_EQ(request.Header("Accept-Encoding"), "gzip, deflate");

    // OnlyRequest demands exactly one recorded request, so the log is emptied before each further
    // call whose target is checked.
    Kvar().ClearRequests();
    EXPECT_FALSE(PeriodService::GetQuantitiesAsync().Result()->empty());
    EXPECT_EQ(OnlyRequest(Kvar()).Target, "/api/quantities");
    Kvar().ClearRequests();
    EXPECT_FALSE(PeriodService::GetPeriodsAsync().Result()->empty());
    EXPECT_EQ(OnlyRequest(Kvar()).Target, "/api/periods");
}

TEST_F(KvarServicesTest, GetItemAppendsTheIdAsDecimalText) {
    const auto item = ItemService::GetItemAsync(1002).Result();
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->Id, 1002);
    EXPECT_EQ(OnlyRequest(Kvar()).Target, "/api/items/1002");

    // Ids that match no item are still sent as written, sign included: -5 becomes /api/items/-5
    // and is not turned down before the request.
    for (const auto& [id, target] : {std::pair{0, "/api/items/0"}, std::pair{-5, "/api/items/-5"}}) {
        Kvar().ClearRequests();
        EXPECT_FALSE(ItemService::GetItemAsync(id).Result().has_value()); // 404: nothing
        EXPECT_EQ(OnlyRequest(Kvar()).Target, target);
    }
}

TEST_F(KvarServicesTest, NonSuccessGivesNothingAndErrorsFailTheTask) {
    // Undoes the token stored by the fixture; the missing Authorization header then shows that no
    // empty or stale one is sent.
    ClearProperties(); // no token: the sandbox answers 401
    EXPECT_FALSE(ItemService::GetItemsAsync().Result().has_value());
    EXPECT_EQ(OnlyRequest(Kvar()).Header("Authorization"), std::nullopt);

    StoreLoginToken(KvarToken());
    Kvar().SetFault("GET", "/api/periods", Fault::WithStatus(500));
    EXPECT_FALSE(PeriodService::GetPeriodsAsync().Result().has_value());

    // From here the failure is not a status, so it is not folded into an empty result: the
    // exception leaves through Result(). Unparseable JSON, a body that is not JSON and a lost
    // connection each have their own exception type, which callers can tell apart.
    Kvar().SetFault("GET", "/api/items", Fault::WithBody(Fault::BodyKind::Malformed));
    EXPECT_THROW(ItemService::GetItemsAsync().Result(), Platform::Json::JsonException);
    Kvar().SetFault("GET", "/api/items", Fault::WithBody(Fault::BodyKind::NonJson));
    EXPECT_THROW(ItemService::GetItemsAsync().Result(), Platform::Http::UnsupportedMediaTypeException);
    Kvar().SetFault("GET", "/api/quantities", Fault::Dropped());
    EXPECT_THROW(PeriodService::GetQuantitiesAsync().Result(), Platform::Http::HttpRequestException);
}

TEST_F(KvarServicesTest, ActionsPostWithoutContent) {
    EXPECT_TRUE(ItemService::PostActionOneAsync(5001).Result());
    auto request = OnlyRequest(Kvar());
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Target, "/api/actions/one/5001");
    EXPECT_EQ(request.Body, "");
    EXPECT_FALSE(request.Header("Content-Type").has_value());

    Kvar().ClearRequests();
    EXPECT_TRUE(ItemService::PostActionTwoAsync(1001).Result());
    EXPECT_EQ(OnlyRequest(Kvar()).Target, "/api/actions/two/1001");

    EXPECT_FALSE(ItemService::PostActionOneAsync(-1).Result()); // 404
    // A false result has two sources: the 404 above, and here a body holding the JSON value false.
    // The body is therefore read, and one that cannot be parsed throws instead of counting as
    // false.
    Kvar().SetFault("POST", "/api/actions/two/1001", Fault::WithJsonBody("false"));
    EXPECT_FALSE(ItemService::PostActionTwoAsync(1001).Result());
    Kvar().SetFault("POST", "/api/actions/two/1001", Fault::WithBody(Fault::BodyKind::Malformed));
    EXPECT_THROW(ItemService::PostActionTwoAsync(1001).Result(), Platform::Json::JsonException);
}

TEST_F(KvarServicesTest, SubmitPeriodPutsTheRecordAsJson) {
    // IsRange and StateFlag are left unset, yet the expected body has both as false: unset flags
    // are written out, not omitted.
    KVAR::ApiModels::PeriodRequest period;
    period.Start = Platform::DateTime(2024, 8, 5);
    period.End = Platform::DateTime(2024, 8, 9);
    period.Text = "Late summer";
    period.Amount = Platform::Decimal::Parse("4.5");
    EXPECT_TRUE(PeriodService::SubmitPeriodAsync(period).Result());
    const auto request = OnlyRequest(Kvar());
    EXPECT_EQ(request.Method, "PUT");
    EXPECT_EQ(request.Target, "/api/periods/request");
    EXPECT_EQ(request.Header("Content-Type"), "application/json; charset=utf-8");
    // Compared as exact text, which also fixes the member order. Dates carry midnight and no zone
    // suffix, and the amount is a bare number: Parse("4.5") gives 4.5 without quotes.
    EXPECT_EQ(request.Body, R"({"Start":"2024-08-05T00:00:00","End":"2024-08-09T00:00:00","IsRange":false,)"
                            R"("Text":"Late summer","Amount":4.5,"StateFlag":false})");

    // Unlike the reads, which give nothing, a failed status here is plain false, the same result
    // as the false body below.
    Kvar().SetFault("PUT", "/api/periods/request", Fault::WithStatus(500));
    EXPECT_FALSE(PeriodService::SubmitPeriodAsync(period).Result());
    Kvar().SetFault("PUT", "/api/periods/request", Fault::WithJsonBody("false"));
    EXPECT_FALSE(PeriodService::SubmitPeriodAsync(period).Result());
}

TEST_F(KvarServicesTest, LoginPostsTheUserAndReadsTheTokenAndDisplayText) {
    ClearProperties();
    const auto login = AccountService::LoginAsync(SandboxTest::UserName, SandboxTest::Password).Result();
    ASSERT_TRUE(login.has_value());
    // FirstText and SecondText carry user name and password on the way out, but token and display
    // text on the way back.
    EXPECT_EQ(login->FirstText->size(), 64u);
    EXPECT_EQ(login->SecondText, SandboxTest::DisplayText);
    const auto request = OnlyRequest(Kvar());
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Target, "/api/account/login");
    EXPECT_EQ(request.Body, std::string(R"({"FirstText":")") + SandboxTest::UserName + R"(","SecondText":")" +
                                SandboxTest::Password + R"("})");

    EXPECT_FALSE(AccountService::LoginAsync(SandboxTest::UserName, "wrong").Result().has_value());
}

TEST_F(KvarServicesTest, SendUserNameLeavesThePasswordNull) {
    ClearProperties();
    EXPECT_TRUE(AccountService::SendUserNameAsync(SandboxTest::UserName).Result());
    const auto request = OnlyRequest(Kvar());
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Target, "/api/account/username");
    // The unset password is written as an explicit null; a body without SecondText would fail this
    // comparison.
    EXPECT_EQ(request.Body, std::string(R"({"FirstText":")") + SandboxTest::UserName + R"(","SecondText":null})");
    EXPECT_FALSE(AccountService::SendUserNameAsync("nobody").Result());
}

} // namespace
