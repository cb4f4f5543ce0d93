// Both roots point at loopback ports where nobody listens.

#include "contracts/kvar/KvarRecord01.h"
#include "platform/http/HttpExceptions.h"
#include "platform/storage/TemporaryDataDirectory.h"
#include "services/AccountService.h"
#include "services/CodeLookupService.h"
#include "services/ItemService.h"
#include "services/PrimaryApiClient.h"
#include "services/RecordService.h"
#include "services/SecondaryAccountService.h"
#include "services/SecondaryApiClient.h"
#include "tests/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

using namespace ServicesTest;
using Platform::Http::HttpRequestException;

namespace {

class UnreachableTest : public testing::Test {
protected:
    static void SetUpTestSuite() { PointAtClosedPorts(); }
};

TEST_F(UnreachableTest, ChecksAndUploadsGiveFalse) {
    EXPECT_FALSE(PrimaryApiClient::IsServerReachableAsync().Result());
    EXPECT_FALSE(SecondaryApiClient::IsServerReachableAsync().Result());
    EXPECT_FALSE(SecondaryApiClient::IsAlternatePathReachableAsync().Result());
    Platform::Storage::TemporaryDataDirectory data;
    EXPECT_FALSE(PrimaryApiClient::UploadFileAsync((data.Path() / "none.jpg").string(), "a", "b", "c").Result());
}

TEST_F(UnreachableTest, LookupsGiveNothing) {
    EXPECT_FALSE(CodeLookupService::GetByCodeAsync("340123450000000017").Result().has_value());
    EXPECT_FALSE(CodeLookupService::GetByCodeAlternateAsync("340123450000000017").Result().has_value());
}

TEST_F(UnreachableTest, OtherOperationsFailWithTheError) {
    EXPECT_THROW(AccountService::LoginAsync("u", "p").Result(), HttpRequestException);
    EXPECT_THROW(SecondaryAccountService::LoginAsync("u", "p").Result(), HttpRequestException);
    EXPECT_THROW(ItemService::GetItemsAsync().Result(), HttpRequestException);
    EXPECT_THROW(RecordService::GetRecordsAsync(1).Result(), HttpRequestException);
    EXPECT_THROW(RecordService::UploadPhotoAsync(1, JpegBytes()).Result(), HttpRequestException);
    // The JSON send hands back a task that fails when awaited.
    auto sent = PrimaryApiClient::PostJsonAsync("account/login", KVAR::ApiModels::KvarRecord01{});
    EXPECT_THROW(sent.Result(), HttpRequestException);
}

} // namespace
