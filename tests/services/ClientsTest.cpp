// The shared and upload clients of both servers: set-up once, headers on the wire, the login token.

#include "services/ApiConstants.h"
#include "services/ApiSettings.h"
#include "services/PrimaryApiClient.h"
#include "services/SecondaryApiClient.h"
#include "tests/services/ServicesTestSupport.h"

#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/StorageFolder.h"
#include "platform/storage/TemporaryDataDirectory.h"
#include "platform/tasks/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace ServicesTest;
using namespace Platform::Http;

namespace {

// Checks how the shared and upload clients of the two servers are built, handed out and kept in
// step with the stored login token. A fetch returns a long-lived client after refreshing its
// Authorization header from the property dictionary, so a changed token takes effect at the next
// fetch. Some tests look at the client objects, others at the requests the sandbox recorded. The
// later ones run fetches, header reads and token changes on several threads at once. Tests begin
// with no token stored, and those that need one store it themselves.
class ClientsTest : public ServicesFixture {};

// Compares pointers, so equal settings on two separate clients would not pass. The shared and
// upload clients must differ, as must the clients of the two servers.
TEST_F(ClientsTest, EachFetchGivesTheSameClientSetUpOnce) {
    auto first = PrimaryApiClient::GetClient();
    auto second = PrimaryApiClient::GetClient();
    EXPECT_EQ(first, second);
    EXPECT_EQ(PrimaryApiClient::GetPlainClient(), PrimaryApiClient::GetPlainClient());
    EXPECT_NE(PrimaryApiClient::GetClient(), SecondaryApiClient::GetClient());
    EXPECT_NE(PrimaryApiClient::GetClient(), PrimaryApiClient::GetPlainClient());

    const auto& headers = second->DefaultRequestHeaders();
    EXPECT_EQ(headers.GetValues("Accept"), std::vector<std::string>{"application/json"});
    // Looks at the client after its second fetch. Were the set-up repeated on each fetch, the
    // added values would pile up and the count would exceed one.
    EXPECT_EQ(headers.GetValues(ApiConstants::ServerHeaderName).size(), 1u);
    EXPECT_EQ(headers.GetValues(ApiConstants::CommonHeaderName).size(), 1u);
    // The trailing slash matters under the usual URI rules: without it, a relative path would
    // replace the last segment of the base instead of following it.
    EXPECT_EQ(second->BaseAddress(), TestSandbox().KvarRoot() + "/");
    EXPECT_EQ(SecondaryApiClient::GetPlainClient()->BaseAddress(), TestSandbox().CargomindRoot() + "/");
}

TEST_F(ClientsTest, TimeOutsAndDecompression) {
    EXPECT_EQ(PrimaryApiClient::GetClient()->Timeout(), std::chrono::minutes(2));
    EXPECT_EQ(SecondaryApiClient::GetClient()->Timeout(), std::chrono::minutes(2));
    // The upload client keeps the library's own time-out and asks for no compression, unlike the
    // shared one.
    EXPECT_EQ(PrimaryApiClient::GetPlainClient()->Timeout(), HttpClient::DefaultTimeout);
    // The two flags are combined, which shows on the wire as "gzip, deflate" in Accept-Encoding.
    EXPECT_EQ(PrimaryApiClient::GetClient()->Handler().AutomaticDecompression,
              DecompressionMethods::GZip | DecompressionMethods::Deflate);
    EXPECT_EQ(PrimaryApiClient::GetPlainClient()->Handler().AutomaticDecompression, DecompressionMethods::None);
}

TEST_F(ClientsTest, SharedClientHeadersOnTheWire) {
    ASSERT_TRUE(PrimaryApiClient::IsServerReachableAsync().Result());
    auto request = OnlyRequest(Kvar());
    EXPECT_EQ(request.Target, "/api/ping");
    EXPECT_EQ(request.Header("Accept"), "application/json");
    EXPECT_EQ(request.Header("X-Field-Server"), "kvar");
    EXPECT_EQ(request.Header("X-Field-Client"), "field-app/1");
    EXPECT_EQ(request.Header("Accept-Encoding"), "gzip, deflate");
    // Nothing has been stored yet, so the header must be missing altogether, not sent with an
    // empty value.
    EXPECT_FALSE(request.Header("Authorization").has_value());

    ASSERT_TRUE(SecondaryApiClient::IsServerReachableAsync().Result());
    request = OnlyRequest(Cargomind());
    EXPECT_EQ(request.Header("X-Field-Server"), "cargomind");
    EXPECT_EQ(request.Header("X-Field-Client"), "field-app/1");
}

TEST_F(ClientsTest, UploadClientSendsOnlyTheServerHeaderAndTheToken) {
    // Created before LocalStorage is asked for, and alive until the test ends, because the upload
    // reads the file by its path.
    Platform::Storage::TemporaryDataDirectory data;
    const auto folder = Platform::Storage::FileSystem::Current().LocalStorage();
    const auto file = folder->CreateFileAsync("p.jpg", Platform::Storage::CreationCollisionOption::ReplaceExisting).Result();
    const auto bytes = JpegBytes();
    // The stream is a temporary that goes away at the end of this statement, so the test no longer
    // holds the file open when the upload starts.
    file->OpenAsync(Platform::Storage::FileAccess::ReadAndWrite).Result()->Write(bytes);

    StoreLoginToken(KvarToken());
    ASSERT_TRUE(PrimaryApiClient::UploadFileAsync(file->Path(), "a", "b", "").Result());
    const auto request = OnlyRequest(Kvar());
    EXPECT_EQ(request.Header("X-Field-Server"), "kvar");
    EXPECT_TRUE(request.Header("Authorization")->starts_with("Bearer "));
    // These belong to the shared client's set-up. One of them turning up here would mean that the
    // upload client had been given the shared configuration.
    for (const char* absent : {"Accept", "X-Field-Client", "Accept-Encoding"})
        EXPECT_FALSE(request.Header(absent).has_value()) << absent;
}

TEST_F(ClientsTest, AuthorizationFollowsTheStoredToken) {
    // No token: no header, and the protected route refuses.
    EXPECT_FALSE(PrimaryApiClient::GetClient()->DefaultRequestHeaders().Authorization().has_value());

    const std::string token = KvarToken();
    StoreLoginToken(token);
    // The reply itself is not examined; the call is made for the header that the sandbox records.
    PrimaryApiClient::GetClient()->GetAsync(ApiConstants::ItemsPath).Result();
    EXPECT_EQ(OnlyRequest(Kvar()).Header("Authorization"), "Bearer " + token);

    // One stored token serves both servers' clients.
    SecondaryApiClient::GetClient()->GetAsync(ApiConstants::ReachabilityPath).Result();
    EXPECT_EQ(OnlyRequest(Cargomind()).Header("Authorization"), "Bearer " + token);
    // Reads the raw header values, which shows that the upload client carries the token exactly
    // once.
    EXPECT_EQ(SecondaryApiClient::GetPlainClient()->DefaultRequestHeaders().GetValues("Authorization"),
              std::vector<std::string>{"Bearer " + token});

    // Logout clears the dictionary: the next fetch sends none.
    ClearProperties();
    // The earlier request carried a token, so it has to leave the log before the signed-out one is
    // examined.
    Kvar().ClearRequests();
    PrimaryApiClient::GetClient()->GetAsync(ApiConstants::ItemsPath).Result();
    const auto request = OnlyRequest(Kvar());
    EXPECT_FALSE(request.Header("Authorization").has_value());
    // The client is the same object that held the token before, so a fetch must remove the old
    // header and not merely skip adding one.
    EXPECT_FALSE(PrimaryApiClient::GetPlainClient()->DefaultRequestHeaders().Authorization().has_value());
}

// A carriage return and line feed inside a header value would end that header and let the rest
// pass as another one. The fetch must throw, and must not fall back to the earlier token.
TEST_F(ClientsTest, ATokenThatCouldSplitAHeaderFailsTheFetchAndLeavesNoHeader) {
    StoreLoginToken("good");
    // Kept so that the headers can be inspected later without another fetch, which would throw
    // while the bad token is stored.
    const auto client = PrimaryApiClient::GetClient();
    ASSERT_TRUE(client->DefaultRequestHeaders().Authorization().has_value());

    StoreLoginToken("bad\r\nX-Injected: 1");
    EXPECT_THROW(PrimaryApiClient::GetClient(), HeaderFormatException);
    EXPECT_FALSE(client->DefaultRequestHeaders().Authorization().has_value()); // the earlier token is gone too
    EXPECT_FALSE(PrimaryApiClient::IsServerReachableAsync().Result());         // the check swallows it
    // The reachability check fails while fetching its client, so no request leaves at all.
    EXPECT_TRUE(Kvar().Requests().empty());

    ClearProperties();
    // The failure does not stick: once the bad token is gone, the same client can be fetched
    // again.
    EXPECT_NO_THROW(PrimaryApiClient::GetClient());
}

TEST_F(ClientsTest, FetchesFromManyThreadsShareOneSetUp) {
    StoreLoginToken("t0k3n");
    // Sized up front, and each thread writes just its own index, so the vectors need no lock and
    // never reallocate while the threads run.
    std::vector<std::shared_ptr<HttpClient>> shared(8), upload(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < shared.size(); ++i) {
        // The index is captured by value, since the loop goes on changing its own copy while the
        // thread runs.
        threads.emplace_back([&, i] {
            shared[i] = SecondaryApiClient::GetClient();
            upload[i] = SecondaryApiClient::GetPlainClient();
        });
    }
    // All threads must finish before the slots are read below.
    for (auto& thread : threads)
        thread.join();
    for (std::size_t i = 1; i < shared.size(); ++i) {
        EXPECT_EQ(shared[i], shared[0]);
        EXPECT_EQ(upload[i], upload[0]);
    }
    for (const auto& client : {shared[0], upload[0]}) {
        const auto& headers = client->DefaultRequestHeaders();
        EXPECT_EQ(headers.GetValues(ApiConstants::ServerHeaderName).size(), 1u);
        // Each client was fetched eight times and each fetch refreshed the token, yet one value
        // remains: a refresh has to replace the header, not append to it.
        EXPECT_EQ(headers.GetValues("Authorization"), std::vector<std::string>{"Bearer t0k3n"});
    }
}

TEST_F(ClientsTest, AnEmptyTokenEntryCountsAsNone) {
    // A real token goes first, so the empty entry has to take an existing header away. Starting
    // from none would pass even if the refresh did nothing.
    StoreLoginToken("t0k3n");
    ASSERT_TRUE(PrimaryApiClient::GetPlainClient()->DefaultRequestHeaders().Authorization().has_value());
    StoreLoginToken("");
    PrimaryApiClient::GetClient()->GetAsync(ApiConstants::ItemsPath).Result();
    EXPECT_FALSE(OnlyRequest(Kvar()).Header("Authorization").has_value());
    EXPECT_FALSE(PrimaryApiClient::GetPlainClient()->DefaultRequestHeaders().Authorization().has_value());
}

TEST_F(ClientsTest, EachClientTakesItsDefaultHeaderValueFromItsOwnSettings) {
    // Both clients request the same path, so the recorded requests can be compared on their
    // headers alone.
    PrimaryApiClient::GetClient()->GetAsync(ApiConstants::ReachabilityPath).Result();
    SecondaryApiClient::GetClient()->GetAsync(ApiConstants::ReachabilityPath).Result();
    EXPECT_EQ(OnlyRequest(Kvar()).Header(ApiConstants::CommonHeaderName), PrimaryApiSettings::DefaultHeaderValue);
    EXPECT_EQ(OnlyRequest(Cargomind()).Header(ApiConstants::CommonHeaderName), SecondaryApiSettings::DefaultHeaderValue);
    // Each class holds its own two clients, as its fetches hand them out.
    EXPECT_EQ(PrimaryApiClient::SharedClient.Client(), PrimaryApiClient::GetClient());
    // What GetPlainClient returns is the client held in UploadClient; the two names mean one
    // object.
    EXPECT_EQ(PrimaryApiClient::UploadClient.Client(), PrimaryApiClient::GetPlainClient());
    EXPECT_EQ(SecondaryApiClient::SharedClient.Client(), SecondaryApiClient::GetClient());
    EXPECT_EQ(SecondaryApiClient::UploadClient.Client(), SecondaryApiClient::GetPlainClient());
}

// Every fetch refreshes the header, so fetches on one thread meet requests on another all the time: while a
// token is stored, no request may ever go out without it.
TEST_F(ClientsTest, ARefreshNeverLeavesTheHeaderOutForAnotherThread) {
    StoreLoginToken("t0k3n");
    // Held for the whole test, so that the looks below read the headers without triggering a
    // refresh of their own.
    const auto client = PrimaryApiClient::GetClient();
    std::atomic<bool> done{false};
    std::atomic<int> refreshes{0};
    // Does nothing but fetch, and each fetch rewrites the header with the same token. A refresh
    // that removed the header and then added it again would open the gap this test hunts for.
    std::thread refresher([&] {
        while (!done.load()) {
            PrimaryApiClient::GetClient();
            refreshes.fetch_add(1);
        }
    });
    // The loop ends when both targets are met: 200000 looks with 500 refreshes still goes on until
    // 2000 refreshes are reached, so a slow refresher can't make the test pass without real
    // overlap. Misses are counted and judged once at the end.
    int looks = 0;
    int without = 0;
    // A request copies the default headers under their lock, as this look does.
    while (looks < 200000 || refreshes.load() < 2000) {
        ++looks;
        if (!client->DefaultRequestHeaders().TryGetValue("Authorization"))
            ++without;
    }
    done.store(true);
    // Joined before the check, so the refresh count in the message is final and the thread no
    // longer uses the locals it captured.
    refresher.join();
    EXPECT_EQ(without, 0) << "of " << looks << " looks during " << refreshes.load() << " refreshes";
}

// The login and logout screens write the dictionary on the UI thread while workers fetch clients and read
// the token (run under ThreadSanitizer).
TEST_F(ClientsTest, TheTokenChangesOnTheUiThreadWhileWorkersSendRequests) {
    const std::string token = KvarToken();
    std::atomic<bool> done{false};
    std::vector<Platform::Task<>> workers;
    for (int i = 0; i < 4; ++i) {
        // Workers 0 and 2 send pings through the first server's shared client; 1 and 3 just fetch
        // the second server's upload client. They capture the flag by reference, so they must be
        // waited for before it goes out of scope.
        workers.push_back(Platform::Task<>::Run([&done, i] {
            while (!done.load()) {
                // The results are dropped on purpose: whether a given fetch meets the token or the
                // cleared dictionary depends on timing.
                if (i % 2 == 0)
                    (void)PrimaryApiClient::IsServerReachableAsync().Result();
                else
                    (void)SecondaryApiClient::GetPlainClient();
            }
        }));
    }
    // Each round puts the token in and takes it out again, so the workers keep meeting both states
    // and the change between them.
    for (int round = 0; round < 200; ++round) {
        StoreLoginToken(token);
        ClearProperties();
    }
    done.store(true);
    for (auto& worker : workers)
        worker.Wait();
    // The rounds end with the dictionary cleared. Storing the token once more, with the workers
    // stopped, shows that the next fetch still picks it up after all that traffic.
    StoreLoginToken(token);
    EXPECT_EQ(PrimaryApiClient::GetClient()->DefaultRequestHeaders().TryGetValue("Authorization"), "Bearer " + token);
}

// Compares constants and sends nothing. It ties the ports in the application's settings to the
// sandbox's, so changing one side alone fails here.
TEST_F(ClientsTest, DefaultRootsPointAtTheSandboxPorts) {
    EXPECT_EQ(PrimaryApiSettings::DefaultPort, Sandbox::DefaultKvarPort);
    EXPECT_EQ(SecondaryApiSettings::DefaultPort, Sandbox::DefaultCargomindPort);
    EXPECT_EQ(PrimaryApiSettings::DefaultBaseAddressRoot,
              "http://127.0.0.1:" + std::to_string(Sandbox::DefaultKvarPort) + "/api");
    EXPECT_EQ(SecondaryApiSettings::DefaultBaseAddressRoot,
              "http://127.0.0.1:" + std::to_string(Sandbox::DefaultCargomindPort) + "/api");
    // Both settings classes define this value separately, and they have to stay equal.
    EXPECT_EQ(PrimaryApiSettings::DefaultHeaderValue, SecondaryApiSettings::DefaultHeaderValue);
}

} // namespace
