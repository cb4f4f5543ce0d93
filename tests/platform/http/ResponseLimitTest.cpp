// The client's response-size limit: a peer that sends or announces more than the limit, or a small compressed
// body that expands past it, fails that one request with HttpRequestException; the client goes on serving.

#include "platform/http/HttpClient.h"
#include "platform/http/HttpExceptions.h"
#include "sandbox/HttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

using namespace Platform::Http;
using Sandbox::HttpServer;
using Sandbox::SandboxRequest;
using Sandbox::SandboxResponse;

namespace {

constexpr std::int64_t Limit = 1024 * 1024;

// A listener that answers every connection with the same response head, then streams `filler` bytes until
// the client goes away: what a hostile server announcing or sending an endless body does.
class EndlessServer {
public:
    explicit EndlessServer(std::string head) : head_(std::move(head)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 4), 0);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~EndlessServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/big"; }
    std::int64_t BytesSent() const { return sent_; }

private:
    void Serve() {
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0)
            return;
        char request[4096];
        (void)::recv(connection, request, sizeof request, 0);
        std::string chunk = head_;
        const std::string filler(64 * 1024, 'x');
        while (true) {
            const std::string& bytes = chunk.empty() ? filler : chunk;
            const ssize_t count = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (count <= 0)
                break;
            sent_ += count;
            chunk.clear();
        }
        ::close(connection);
    }

    std::string head_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<std::int64_t> sent_{0};
    std::thread thread_;
};

void ExpectTooLarge(HttpClient& client, const std::string& url) {
    try {
        client.GetAsync(url).Result();
        ADD_FAILURE() << "the response was taken whole";
    } catch (const HttpRequestException& error) {
        EXPECT_NE(std::string(error.what()).find("maximum response buffer size"), std::string::npos) << error.what();
    }
}

TEST(ResponseLimitTest, TheLimitHasASaneDefaultAndMustBePositive) {
    HttpClient client;
    EXPECT_EQ(client.MaxResponseContentBufferSize(), HttpClient::DefaultMaxResponseContentBufferSize);
    EXPECT_THROW(client.SetMaxResponseContentBufferSize(0), std::out_of_range);
    client.SetMaxResponseContentBufferSize(Limit);
    EXPECT_EQ(client.MaxResponseContentBufferSize(), Limit);
}

TEST(ResponseLimitTest, BodiesPastTheLimitFailTheRequestAndTheClientGoesOn) {
    std::atomic<std::size_t> size{0};
    HttpServer server({}, [&](const SandboxRequest&) {
        SandboxResponse response;
        response.ContentType = "application/octet-stream";
        response.Body = std::string(size.load(), '\0');
        return response;
    });
    auto handler = std::make_shared<HttpClientHandler>();
    handler->AutomaticDecompression = DecompressionMethods::GZip | DecompressionMethods::Deflate;
    HttpClient client(handler);
    client.SetMaxResponseContentBufferSize(Limit);

    size = static_cast<std::size_t>(Limit);
    EXPECT_EQ(client.GetAsync(server.Origin() + "/exact").Result()->Content().ReadAsByteArrayAsync().Result().size(),
              static_cast<std::size_t>(Limit));
    // 5 MB of zeros travel gzip-coded as a few kilobytes and expand past the limit while they arrive.
    size = 5 * 1024 * 1024;
    ExpectTooLarge(client, server.Origin() + "/bomb");
    HttpClient plain;
    plain.SetMaxResponseContentBufferSize(Limit);
    ExpectTooLarge(plain, server.Origin() + "/announced");

    size = 10;
    EXPECT_EQ(client.GetAsync(server.Origin() + "/small").Result()->StatusCode(), 200);
}

// The room a body is given comes from the length the server announces; what arrives must still be the body
// whole, whether it is shorter than the room given (empty) or longer (decoded past its coded length).
TEST(ResponseLimitTest, BodiesUnderTheLimitArriveWholeWhateverLengthWasAnnounced) {
    std::mutex mutex; // the server answers on a thread of its own
    std::string body;
    HttpServer server({}, [&](const SandboxRequest&) {
        SandboxResponse response;
        response.ContentType = "application/octet-stream";
        const std::lock_guard lock(mutex);
        response.Body = body;
        return response;
    });
    auto decoding = std::make_shared<HttpClientHandler>();
    decoding->AutomaticDecompression = DecompressionMethods::GZip | DecompressionMethods::Deflate;
    HttpClient gzip(decoding);
    HttpClient plain;
    for (HttpClient* client : {&gzip, &plain})
        client->SetMaxResponseContentBufferSize(Limit);

    std::string pattern(static_cast<std::size_t>(Limit) - 1, '\0');
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    const struct {
        const char* name;
        std::string body;
        HttpClient* client;
    } cases[] = {
        {"empty", "", &plain},
        {"one byte", "x", &plain},
        {"just under the limit", pattern, &plain},
        {"coded far shorter than it decodes", std::string(static_cast<std::size_t>(Limit) / 2, '\0'), &gzip},
        {"coded, mixed", pattern.substr(0, 300000), &gzip},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        {
            const std::lock_guard lock(mutex);
            body = each.body;
        }
        const auto bytes = each.client->GetAsync(server.Origin() + "/body").Result()->Content().ReadAsByteArrayAsync().Result();
        EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == each.body) << bytes.size() << " bytes";
    }
}

TEST(ResponseLimitTest, AnAnnouncedHugeBodyFailsBeforeItIsRead) {
    EndlessServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 10737418240\r\n\r\n");
    HttpClient client;
    client.SetMaxResponseContentBufferSize(Limit);
    ExpectTooLarge(client, server.Url());
}

TEST(ResponseLimitTest, AnEndlessBodyFailsOnceItPassesTheLimit) {
    EndlessServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
    HttpClient client;
    client.SetMaxResponseContentBufferSize(Limit);
    ExpectTooLarge(client, server.Url());
}

} // namespace
