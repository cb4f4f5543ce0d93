// The sandbox servers under abuse: what a hostile or broken peer sends must cost bounded memory and time, be
// answered with a status of its own, and leave the servers serving everybody else.

#include "sandbox/Credentials.h"
#include "sandbox/Multipart.h"
#include "tests/sandbox/Fetch.h"
#include "tests/sandbox/SandboxFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

using namespace SandboxTest;
using nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace std::string_literals;

namespace {

std::string LoginBody(const std::string& user, const std::string& password) {
    return json{{"FirstText", user}, {"SecondText", password}}.dump();
}

class SandboxAbuseTest : public testing::Test {
protected:
    SandboxAbuseTest() : options_(TestOptions()), host_(options_) {}

    std::string Kvar(const std::string& path) const { return host_.KvarRoot() + "/" + path; }
    std::string Cargomind(const std::string& path) const { return host_.CargomindRoot() + "/" + path; }

    FetchResponse KvarLogin(const std::string& user, const std::string& password) {
        return Fetch({.Method = "POST", .Url = Kvar("account/login"), .Body = LoginBody(user, password)});
    }

    std::string Token(const FetchResponse& login) {
        EXPECT_EQ(login.Status, 200) << login.Body;
        return login.Status == 200 ? json::parse(login.Body).at("FirstText").get<std::string>() : "";
    }

    Sandbox::SandboxOptions options_;
    Sandbox::SandboxHost host_;
};

TEST_F(SandboxAbuseTest, EachApiAcceptsOnlyItsOwnTokens) {
    const std::string kvarToken = Token(KvarLogin(UserName, Password));
    const std::string cargomindToken = Token(
        Fetch({.Method = "POST", .Url = Cargomind("auth/login"), .Body = LoginBody(UserName, Password)}));
    const auto get = [](const std::string& url, const std::string& token) {
        return Fetch({.Url = url, .Headers = {"Authorization: Bearer " + token}}).Status;
    };
    EXPECT_EQ(get(Kvar("items"), kvarToken), 200);
    EXPECT_EQ(get(Cargomind("records/1"), cargomindToken), 200);
    EXPECT_EQ(get(Cargomind("records/1"), kvarToken), 401);
    EXPECT_EQ(get(Kvar("items"), cargomindToken), 401);
}

TEST(SandboxTokenTest, TokensExpireAfterTheirLifetimeAndAreThenForgotten) {
    auto now = Clock::time_point{} + std::chrono::hours(1);
    Sandbox::TokenStore store(std::chrono::minutes(10), [&] { return now; });
    const auto first = store.Issue();
    now += std::chrono::minutes(9);
    EXPECT_TRUE(store.IsValid(first));
    const auto second = store.Issue();
    now += std::chrono::minutes(1);
    EXPECT_FALSE(store.IsValid(first));
    EXPECT_TRUE(store.IsValid(second));
    now += std::chrono::minutes(10);
    EXPECT_FALSE(store.IsValid(second));
}

TEST(SandboxThrottleTest, RepeatedFailuresLockOneNameForTheWindow) {
    auto now = Clock::time_point{} + std::chrono::hours(1);
    Sandbox::LoginThrottle throttle([&] { return now; });
    for (int i = 0; i < Sandbox::LoginThrottle::MaxFailures - 1; ++i)
        throttle.Failed("ann");
    EXPECT_EQ(throttle.Locked("ann"), std::nullopt);
    throttle.Failed("ann");
    ASSERT_TRUE(throttle.Locked("ann"));
    EXPECT_EQ(*throttle.Locked("ann"), Sandbox::LoginThrottle::Window);
    EXPECT_EQ(throttle.Locked("bob"), std::nullopt);

    now += Sandbox::LoginThrottle::Window;
    EXPECT_EQ(throttle.Locked("ann"), std::nullopt);

    // A success before the limit starts the count again.
    for (int i = 0; i < Sandbox::LoginThrottle::MaxFailures - 1; ++i)
        throttle.Failed("bob");
    throttle.Succeeded("bob");
    throttle.Failed("bob");
    EXPECT_EQ(throttle.Locked("bob"), std::nullopt);
}

TEST_F(SandboxAbuseTest, RepeatedFailedLoginsForOneNameAreAnswered429) {
    for (int i = 0; i < Sandbox::LoginThrottle::MaxFailures; ++i)
        EXPECT_EQ(KvarLogin(UserName, "wrong").Status, 401);
    const auto locked = KvarLogin(UserName, Password);
    EXPECT_EQ(locked.Status, 429);
    EXPECT_TRUE(locked.Header("Retry-After"));
    // Other names, and the other API, are not held up.
    EXPECT_EQ(KvarLogin("nobody", "x").Status, 401);
    EXPECT_EQ(Fetch({.Method = "POST", .Url = Cargomind("auth/login"), .Body = LoginBody(UserName, Password)}).Status,
              200);
}

TEST_F(SandboxAbuseTest, APathWithBrokenPercentEncodingIs400) {
    for (const char* path : {"%zz", "items/%zz", "%2", "uploads/a%g1/b/c"})
        EXPECT_EQ(Fetch({.Url = Kvar(path)}).Status, 400) << path;
    EXPECT_EQ(Fetch({.Url = host_.Kvar().Origin() + "/elsewhere/%41"}).Status, 404) << "a good path outside the API";
}

// The users file of a slow user: hashing the password takes long enough to see whether it holds up others.
Sandbox::SandboxOptions SlowUserOptions() {
    auto options = TestOptions();
    std::ofstream(*options.UsersFile) << R"({"Users": [)"
                                      << Sandbox::Credentials::MakeEntry("slow", "Slow", "pw", 1000000) << "]}";
    return options;
}

TEST(SandboxLoginTest, PasswordHashingDoesNotHoldUpOtherRequests) {
    Sandbox::SandboxHost host(SlowUserOptions());
    std::atomic<bool> loginDone{false};
    auto login = std::async(std::launch::async, [&] {
        const auto response =
            Fetch({.Method = "POST", .Url = host.KvarRoot() + "/account/login", .Body = LoginBody("slow", "pw")});
        loginDone = true;
        return response.Status;
    });
    ASSERT_TRUE(host.Kvar().WaitForRequests(1, std::chrono::seconds(10)));
    EXPECT_EQ(Fetch({.Url = host.KvarRoot() + "/ping"}).Status, 200);
    EXPECT_FALSE(loginDone) << "the ping waited for the password hashing";
    EXPECT_EQ(login.get(), 200);
}

TEST(SandboxLoginTest, ParallelFailedLoginsForOneNameGetNoMoreTriesThanTheLimit) {
    // The server checks passwords on two worker threads; with hashing slow enough that both are always at work,
    // the check against the limit and the count of a failure must not let two attempts through where one is left.
    auto options = TestOptions();
    std::ofstream(*options.UsersFile) << R"({"Users": [)"
                                      << Sandbox::Credentials::MakeEntry("busy", "Busy", "pw", 100000) << "]}";
    Sandbox::SandboxHost host(options);
    constexpr int attempts = 30;
    std::vector<std::future<long>> statuses;
    for (int i = 0; i < attempts; ++i)
        statuses.push_back(std::async(std::launch::async, [&] {
            return Fetch({.Method = "POST", .Url = host.KvarRoot() + "/account/login", .Body = LoginBody("busy", "wrong")})
                .Status;
        }));
    int refused = 0;
    int locked = 0;
    for (auto& status : statuses) {
        const long got = status.get();
        refused += got == 401;
        locked += got == 429;
    }
    EXPECT_EQ(refused, Sandbox::LoginThrottle::MaxFailures);
    EXPECT_EQ(locked, attempts - Sandbox::LoginThrottle::MaxFailures);
    EXPECT_EQ(Fetch({.Method = "POST", .Url = host.KvarRoot() + "/account/login", .Body = LoginBody("busy", "pw")}).Status,
              429)
        << "the name stays locked";
}

TEST(SandboxLoginTest, UnknownUserNamesCostAsMuchHashingAsKnownOnes) {
    const auto file = FreshFolder("timing") / "users.json";
    std::ofstream(file) << R"({"Users": [)" << Sandbox::Credentials::MakeEntry("ann", "Ann", "pw", 200000) << "]}";
    const auto credentials = Sandbox::Credentials::Load(file);
    const auto fastest = [&](const char* user) {
        auto best = Clock::duration::max();
        for (int i = 0; i < 3; ++i) {
            const auto start = Clock::now();
            EXPECT_EQ(credentials.Verify(user, "wrong"), std::nullopt);
            best = std::min(best, Clock::now() - start);
        }
        return best;
    };
    const auto known = fastest("ann");
    const auto unknown = fastest("nobody");
    // The same work gives about the same time; a short cut for unknown names is a hundred times faster.
    EXPECT_GT(unknown * 3, known) << "known " << known.count() << " ns, unknown " << unknown.count() << " ns";
}

TEST_F(SandboxAbuseTest, AcceptingGoesOnAfterRunningOutOfFileDescriptors) {
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
    std::vector<int> filler;
    int client = -1;
    // Whatever happens below, the descriptors and the limit come back before the server is asked again.
    struct Restore {
        rlimit& limit;
        std::vector<int>& descriptors;
        int& socket;
        ~Restore() {
            for (int fd : descriptors)
                ::close(fd);
            descriptors.clear();
            if (socket >= 0)
                ::close(socket);
            socket = -1;
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
    };
    {
        const Restore restore{original, filler, client};
        // Use up every descriptor but one, connect with that one, and let the server's accept fail.
        rlimit lowered = original;
        lowered.rlim_cur = 256;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
        int fd = -1;
        while ((fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0)
            filler.push_back(fd);
        ASSERT_EQ(errno, EMFILE);
        ASSERT_FALSE(filler.empty());
        ::close(filler.back());
        filler.pop_back();
        client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(client, 0) << std::strerror(errno);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(host_.Kvar().Port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
        ASSERT_TRUE(host_.Kvar().WaitForAcceptFailures(1, std::chrono::seconds(60)));
    }
    EXPECT_EQ(Fetch({.Url = Kvar("ping")}).Status, 200);
}

TEST_F(SandboxAbuseTest, TheRequestLogKeepsRecentRequestsAndDigestsOfLargeBodies) {
    const std::string large(Sandbox::MaxLoggedBodyBytes + 1, 'x');
    EXPECT_EQ(Fetch({.Method = "POST", .Url = Kvar("items"), .Headers = {"Expect:"}, .Body = large}).Status, 401);
    EXPECT_EQ(Fetch({.Method = "POST", .Url = Kvar("items"), .Body = "small"}).Status, 401);
    auto requests = host_.Kvar().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].BodyDropped);
    EXPECT_TRUE(requests[0].Body.empty());
    EXPECT_EQ(requests[0].BodySize, large.size());
    EXPECT_EQ(requests[0].BodySha256.size(), 64u);
    EXPECT_FALSE(requests[1].BodyDropped);
    EXPECT_EQ(requests[1].Body, "small");

    // Bodies under the single limit are dropped oldest first once they pass the total.
    host_.Kvar().ClearRequests();
    const std::string body(Sandbox::MaxLoggedBodyBytes, 'y');
    const std::size_t count = Sandbox::MaxLoggedBytes / body.size() + 1;
    for (std::size_t i = 0; i < count; ++i)
        Fetch({.Method = "POST", .Url = Kvar("items"), .Headers = {"Expect:"}, .Body = body});
    requests = host_.Kvar().Requests();
    ASSERT_EQ(requests.size(), count);
    EXPECT_TRUE(requests.front().BodyDropped);
    EXPECT_EQ(requests.back().Body, body);
    std::size_t kept = 0;
    for (const auto& request : requests)
        kept += request.Body.size();
    EXPECT_LE(kept, Sandbox::MaxLoggedBytes);

    host_.Kvar().ClearRequests();
    for (std::size_t i = 0; i < Sandbox::MaxLoggedRequests + 5; ++i)
        Fetch({.Url = Kvar("ping?n=" + std::to_string(i))});
    requests = host_.Kvar().Requests();
    ASSERT_EQ(requests.size(), Sandbox::MaxLoggedRequests);
    EXPECT_EQ(requests.back().Target, "/api/ping?n=" + std::to_string(Sandbox::MaxLoggedRequests + 4));
}

TEST(SandboxMultipartTest, ADelimiterRightAfterTheFirstByteIsAFormError) {
    EXPECT_THROW((void)Sandbox::ParseMultipart("multipart/form-data; boundary=b", "x--b\r\n\r\ny\r\n--b--"),
                 std::invalid_argument);
}

TEST(SandboxUtf8Test, InvalidBytesBecomeReplacementCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"cut \xC3", "cut \xEF\xBF\xBD"},
        {"\xFF", "\xEF\xBF\xBD"},
        {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a UTF-16 surrogate
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Sandbox::ValidUtf8(text), expected);
        EXPECT_EQ(Sandbox::IsValidUtf8(text), text == expected);
    }
}

TEST_F(SandboxAbuseTest, BrokenUploadsAre400WithACleanMessageAndLeaveNothingBehind) {
    const std::string token = Token(KvarLogin(UserName, Password));
    const std::string jpeg = SmallJpeg();
    const auto post = [&](const std::string& path, const std::string& body) {
        return Fetch({.Method = "POST",
                      .Url = Kvar(path),
                      .Headers = {"Authorization: Bearer " + token, "Content-Type: multipart/form-data; boundary=b"},
                      .Body = body});
    };
    const std::string goodPart = "--b\r\nContent-Type: image/jpeg\r\n\r\n" + jpeg + "\r\n--b--\r\n";
    const std::pair<std::string, std::string> cases[] = {
        {"uploads/a.jpg/x/y", "x--b\r\n\r\ny\r\n--b--"},                        // delimiter at offset 1
        {"uploads/a.jpg/x/y", "--b\r\nBad\xFFheader\r\n\r\nx\r\n--b--\r\n"},     // 0xFF in a header line
        {"uploads/a.jpg/x/y", "--b\r\nCut \xC3\r\n\r\nx\r\n--b--\r\n"},          // a cut multi-byte character
        {"uploads/a%FF.jpg/x/y", goodPart},                                     // %FF in a URL part
    };
    for (const auto& [path, body] : cases) {
        const auto response = post(path, body);
        EXPECT_EQ(response.Status, 400) << path << ": " << response.Body;
        const auto message = json::parse(response.Body, nullptr, false);
        ASSERT_FALSE(message.is_discarded()) << response.Body;
        EXPECT_EQ(message.at("error").get<std::string>().find("basic_string"), std::string::npos) << response.Body;
    }
    EXPECT_FALSE(std::filesystem::exists(options_.UploadFolder / "kvar" / "000001"));

    ASSERT_EQ(post("uploads/a.jpg/x/y", goodPart).Body, "true");
    const auto folder = options_.UploadFolder / "kvar" / "000001";
    ASSERT_TRUE(std::filesystem::exists(folder));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat info{};
        ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << entry.path();
    }
    struct stat info{};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);
}

TEST_F(SandboxAbuseTest, RequestsBeyondTheLimitsAreAnsweredBeforeTheConnectionCloses) {
    std::string manyHeaders;
    for (std::size_t i = 0; i <= Sandbox::MaxHeaderCount; ++i)
        manyHeaders += "X-" + std::to_string(i) + ": v\r\n";
    const std::pair<std::string, int> cases[] = {
        {"GET /api/ping HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(Sandbox::MaxHeaderBytes + 1, 'a') + "\r\n\r\n",
         431},
        {"GET /api/ping HTTP/1.1\r\nHost: x\r\n" + manyHeaders + "\r\n", 431},
        {"POST /api/ping HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(Sandbox::MaxBodyBytes + 1) +
             "\r\n\r\n",
         413},
        {"GET /api/ping HTTP/2.0\r\nHost: x\r\n\r\n", 505},
        {"GET /api/ping HTTP/1.2\r\nHost: x\r\n\r\n", 505},
        {"GET /api/p\0ng HTTP/1.1\r\nHost: x\r\n\r\n"s, 400},
        {"GET /api/ping HTTP/1.1\r\nBad Name: x\r\n\r\n", 400},
    };
    for (const auto& [request, status] : cases) {
        const auto response = RawExchange(host_.Kvar().Port(), request);
        EXPECT_EQ(RawStatus(response), status) << request.substr(0, 60) << "\n" << response;
    }
    EXPECT_EQ(RawStatus(RawExchange(host_.Kvar().Port(), "GET /api/ping HTTP/1.0\r\n\r\n")), 200);
}

} // namespace
