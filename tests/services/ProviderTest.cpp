// The first fetch of the shared clients, when the provider yields no client. Its own process: the shared
// clients are set up once per process.

#include "services/PrimaryApiClient.h"
#include "services/SecondaryApiClient.h"
#include "tests/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

using namespace ServicesTest;
using namespace Platform::Http;

namespace {

class NoClientProvider : public HttpClientProvider {
public:
    std::shared_ptr<HttpClient> CreateClient() override {
        ++calls;
        return nullptr;
    }
    int calls = 0;
};

TEST(ProviderTest, AProviderWithoutAClientStillGivesADecompressingSharedClient) {
    TestSandbox();
    auto provider = std::make_shared<NoClientProvider>();
    RegisterProvider(provider);
    const auto client = PrimaryApiClient::GetClient();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(provider->calls, 1);
    EXPECT_EQ(client->Handler().AutomaticDecompression, DecompressionMethods::GZip | DecompressionMethods::Deflate);
    EXPECT_TRUE(PrimaryApiClient::IsServerReachableAsync().Result());
    EXPECT_EQ(OnlyRequest(TestSandbox().Kvar()).Header("Accept-Encoding"), "gzip, deflate");
    PrimaryApiClient::GetClient();
    EXPECT_EQ(provider->calls, 1); // asked only at the first fetch

    // No provider registered at all: the same fallback.
    RegisterProvider(nullptr);
    EXPECT_EQ(SecondaryApiClient::GetClient()->Handler().AutomaticDecompression,
              DecompressionMethods::GZip | DecompressionMethods::Deflate);
}

} // namespace
