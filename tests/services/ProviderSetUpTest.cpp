// The first fetch of the shared clients with a registered provider: its client is the one used, and a set-up
// that failed is tried again. Its own process: the shared clients are set up once per process.

#include "services/ApiConstants.h"
#include "services/PrimaryApiClient.h"
#include "services/SecondaryApiClient.h"
#include "tests/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ServicesTest;
using namespace Platform::Http;

namespace {

// Hands out the client it made, after failing as often as it is told to.
class CountingProvider : public HttpClientProvider {
public:
    std::shared_ptr<HttpClient> CreateClient() override {
        ++calls;
        if (failures > 0) {
            --failures;
            throw std::runtime_error("no client today");
        }
        made = HttpClientProvider::CreateClient();
        return made;
    }
    int failures = 0;
    int calls = 0;
    std::shared_ptr<HttpClient> made;
};

TEST(ProviderSetUpTest, TheProvidersClientIsTheSharedClientAndAFailedSetUpIsTriedAgain) {
    TestSandbox();
    EXPECT_EQ(PrimaryApiClient::SharedClient.Client(), nullptr);
    EXPECT_EQ(SecondaryApiClient::SharedClient.Client(), nullptr);

    auto provider = std::make_shared<CountingProvider>();
    provider->failures = 2;
    RegisterProvider(provider);
    EXPECT_THROW(PrimaryApiClient::GetClient(), std::runtime_error);
    EXPECT_EQ(PrimaryApiClient::SharedClient.Client(), nullptr); // nothing half set up is kept
    EXPECT_FALSE(PrimaryApiClient::IsServerReachableAsync().Result()); // fails the same way, swallowed
    EXPECT_EQ(provider->calls, 2);

    const auto client = PrimaryApiClient::GetClient();
    EXPECT_EQ(provider->calls, 3);
    ASSERT_NE(provider->made, nullptr);
    EXPECT_EQ(client, provider->made);
    EXPECT_EQ(PrimaryApiClient::SharedClient.Client(), client);
    EXPECT_EQ(SecondaryApiClient::SharedClient.Client(), nullptr); // each class holds its own

    // Decompression on: the sandbox answers gzip-coded, the services read plain JSON.
    auto& kvar = TestSandbox().Kvar();
    kvar.ClearRequests();
    const auto response = client->GetAsync(ApiConstants::ReachabilityPath).Result();
    EXPECT_TRUE(response->IsSuccessStatusCode());
    EXPECT_EQ(OnlyRequest(kvar).Header("Accept-Encoding"), "gzip, deflate");
    EXPECT_EQ(response->Content().ReadAsStringAsync().Result(), "true");
    EXPECT_EQ(PrimaryApiClient::GetClient(), client);
    EXPECT_EQ(provider->calls, 3);
}

} // namespace
