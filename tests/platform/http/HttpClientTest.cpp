// HttpClient against a loopback Beast server that records what arrives.

#include "platform/http/HttpClient.h"
#include "platform/http/MultipartFormDataContent.h"
#include "platform/http/Transfers.h"
#include "platform/json/FieldTable.h"
#include "platform/tasks/UiLoop.h"
#include "sandbox/HttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace Platform::Http;
using Platform::Task;
using Sandbox::Fault;
using Sandbox::HttpServer;
using Sandbox::SandboxRequest;
using Sandbox::SandboxResponse;

namespace HttpTestRecords {

// Id falls back to 0 when the JSON leaves it out, while Name stays empty.
struct Pair {
    std::int32_t Id = 0;
    std::optional<std::string> Name;
};

// Kept in the same namespace as Pair so that argument-dependent lookup can find it: the namespace
// of a template argument, here that of Tag's Pair, is searched too.
const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<Pair>) {
    using namespace Platform::Json;
    // A function-local static is built once, on first use, and that is thread-safe, so the
    // returned reference stays valid for later calls.
    static const FieldTable table("Pair", Tag<Pair>{}, {Member<&Pair::Id>("Id"), Member<&Pair::Name>("Name")});
    return table;
}

} // namespace HttpTestRecords

namespace {

using HttpTestRecords::Pair;

// Answers every request with the JSON body {"Id":7,"Name":"seven"}, or with what `respond` says.
class HttpClientTest : public testing::Test {
protected:
    // The handler looks at respond_ on every request instead of copying it, so a test can set its
    // own answer after the server has started.
    HttpClientTest()
        : server_({}, [this](const SandboxRequest& request) {
              if (respond_)
                  return respond_(request);
              return SandboxResponse::Json(R"({"Id":7,"Name":"seven"})");
          }) {}

    std::string Url(const std::string& path) const { return server_.Origin() + path; }

    // Counts what arrived since the last ClearRequests, so a test that sends again must clear
    // first. A wrong count is recorded without stopping the test, and the empty fallback avoids
    // calling front() on an empty vector.
    SandboxRequest OnlyRequest() const {
        const auto requests = server_.Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? SandboxRequest{} : requests.front();
    }

    // Must stay declared before server_: members are built in order and destroyed in reverse, so
    // the function exists for as long as the server can call the handler that reads it.
    std::function<SandboxResponse(const SandboxRequest&)> respond_;
    HttpServer server_;
};

TEST_F(HttpClientTest, GetSendsOnlyTheHeadersItWasGiven) {
    HttpClient client;
    // The trailing slash matters: a relative address replaces whatever follows the last slash of
    // the base, so items/5 becomes /api/items/5.
    client.SetBaseAddress(Url("/api/"));
    const auto response = client.GetAsync("items/5").Result();
    EXPECT_EQ(response->StatusCode(), 200);
    EXPECT_TRUE(response->IsSuccessStatusCode());
    EXPECT_EQ(response->Content().ReadAsStringAsync().Result(), R"({"Id":7,"Name":"seven"})");

    const auto request = OnlyRequest();
    EXPECT_EQ(request.Method, "GET");
    EXPECT_EQ(request.Target, "/api/items/5");
    EXPECT_EQ(request.Body, "");
    // Nothing is added on the caller's behalf. Even Content-Length is missing here, while a POST
    // without content does send it as 0.
    for (const char* absent : {"Accept", "Accept-Encoding", "Content-Type", "Content-Length", "Authorization",
                               "User-Agent", "Expect"})
        EXPECT_FALSE(request.Header(absent).has_value()) << absent;
}

TEST_F(HttpClientTest, DefaultHeadersTravelAndRequestHeadersWin) {
    HttpClient client;
    auto& headers = client.DefaultRequestHeaders();
    headers.Accept().Clear();
    headers.Accept().Add(MediaTypeWithQualityHeaderValue("application/json"));
    headers.Add("X-Server", "kvar");
    headers.Add("X-Empty", "");
    headers.SetAuthorization(AuthenticationHeaderValue("Bearer", "tok"));

    HttpRequestMessage message;
    message.RequestUri = Url("/x");
    // The same name is also set in the defaults. The server must see just the request's value, not
    // both joined.
    message.Headers.Add("X-Server", "override");
    client.SendAsync(message).Result();

    const auto request = OnlyRequest();
    EXPECT_EQ(request.Header("Accept"), "application/json");
    EXPECT_EQ(request.Header("X-Server"), "override");
    EXPECT_EQ(request.Header("X-Empty"), "");
    EXPECT_EQ(request.Header("Authorization"), "Bearer tok");

    server_.ClearRequests();
    // The reference points at the client's own defaults, so the removal affects the next request
    // without any further call.
    headers.Remove("Authorization");
    client.GetAsync(Url("/x")).Result();
    EXPECT_FALSE(OnlyRequest().Header("Authorization").has_value());
}

TEST_F(HttpClientTest, BodiesAndContentTypes) {
    HttpClient client;
    struct Case {
        const char* name;
        HttpMethod method;
        std::shared_ptr<HttpContent> content;
        std::string body;
        std::optional<std::string> contentType;
    };
    // A null content still gives a Content-Length of 0 but no Content-Type, and raw bytes have a
    // length but no type either. The byte case passes its length of 3 explicitly because the body
    // starts with a NUL.
    const Case cases[] = {
        {"POST without content", HttpMethod::Post, nullptr, "", std::nullopt},
        {"PUT of JSON text", HttpMethod::Put, std::make_shared<StringContent>(R"({"a":1})", "utf-8", "application/json"),
         R"({"a":1})", "application/json; charset=utf-8"},
        {"POST of bytes", HttpMethod::Post, std::make_shared<ByteArrayContent>(std::vector<std::uint8_t>{0, 1, 255}),
         std::string("\0\1\xFF", 3), std::nullopt},
        {"POST of text", HttpMethod::Post, std::make_shared<StringContent>("h\xC3\xA9"), "h\xC3\xA9",
         "text/plain; charset=utf-8"},
    };
    for (const auto& c : cases) {
        server_.ClearRequests();
        HttpRequestMessage message;
        message.Method = c.method;
        message.RequestUri = Url("/send");
        message.Content = c.content;
        client.SendAsync(message).Result();
        const auto request = OnlyRequest();
        EXPECT_EQ(request.Method, std::string(ToString(c.method))) << c.name;
        EXPECT_EQ(request.Body, c.body) << c.name;
        EXPECT_EQ(request.Header("Content-Type"), c.contentType) << c.name;
        // The length counts bytes, not characters: the text case has two characters but sends 3.
        EXPECT_EQ(request.Header("Content-Length"), std::to_string(c.body.size())) << c.name;
    }
}

TEST_F(HttpClientTest, MultipartBodiesArriveByteForByte) {
    HttpClient client;
    auto form = std::make_shared<MultipartFormDataContent>();
    std::vector<std::uint8_t> photo(100'000);
    // Because 7 and 256 share no factor, the values run through all 256 byte values before
    // repeating, for example 37 * 7 = 259 is stored as 3. The body therefore contains NUL, CR and
    // LF, which a text-based path could damage.
    for (std::size_t i = 0; i < photo.size(); ++i)
        photo[i] = static_cast<std::uint8_t>(i * 7);
    auto part = std::make_shared<ByteArrayContent>(photo);
    part->Headers().SetContentType(MediaTypeHeaderValue("image/jpeg"));
    part->Headers().Add("X-Part", "");
    form->Add(part);
    form->Add(std::make_shared<StringContent>("42"));
    client.PostAsync(Url("/upload"), form).Result();

    const auto request = OnlyRequest();
    EXPECT_EQ(request.Header("Content-Type"), "multipart/form-data; boundary=" + form->Boundary());
    // The form can be read again after it was sent and gives the same bytes, since its boundary
    // does not change between reads.
    EXPECT_EQ(request.Body, form->ReadAsStringAsync().Result());
    const std::string head = "--" + form->Boundary() +
                             "\r\nContent-Disposition: form-data\r\nContent-Type: image/jpeg\r\nX-Part: \r\n\r\n";
    EXPECT_EQ(request.Body.substr(0, head.size()), head);
}

TEST_F(HttpClientTest, DecompressesOnlyWhenTheHandlerSaysSo) {
    const std::string big(4000, 'z');
    respond_ = [&](const SandboxRequest&) { return SandboxResponse::Json("\"" + big + "\""); };

    auto handler = std::make_shared<HttpClientHandler>();
    handler->AutomaticDecompression = DecompressionMethods::GZip | DecompressionMethods::Deflate;
    HttpClient decompressing(handler);
    const auto decoded = decompressing.GetAsync(Url("/big")).Result();
    EXPECT_EQ(OnlyRequest().Header("Accept-Encoding"), "gzip, deflate");
    EXPECT_EQ(decoded->Content().ReadAsStringAsync().Result(), "\"" + big + "\"");
    // The body handed out is already decoded, so a remaining Content-Encoding would make a reader
    // decode it twice.
    EXPECT_FALSE(decoded->Content().Headers().Contains("Content-Encoding"));

    server_.ClearRequests();
    // A client without a handler offers no encoding and has to get the body as it is.
    HttpClient plain;
    const auto identity = plain.GetAsync(Url("/big")).Result();
    EXPECT_FALSE(OnlyRequest().Header("Accept-Encoding").has_value());
    EXPECT_EQ(identity->Content().ReadAsStringAsync().Result(), "\"" + big + "\"");

    // deflate alone is offered alone, and a deflate answer is decoded.
    server_.ClearRequests();
    auto deflateOnly = std::make_shared<HttpClientHandler>();
    deflateOnly->AutomaticDecompression = DecompressionMethods::Deflate;
    // The temporary client is gone at the end of this statement, yet the body is read two lines
    // later: a completed response does not depend on its client.
    const auto deflated = HttpClient(deflateOnly).GetAsync(Url("/big")).Result();
    EXPECT_EQ(OnlyRequest().Header("Accept-Encoding"), "deflate");
    EXPECT_EQ(deflated->Content().ReadAsStringAsync().Result(), "\"" + big + "\"");
}

TEST_F(HttpClientTest, EachClientKeepsItsConnectionsAlive) {
    {
        HttpClient shared;
        // Each call waits for its result before the next begins, so one connection is enough.
        // Overlapping requests could need more.
        for (int i = 0; i < 5; ++i)
            shared.GetAsync(Url("/ping")).Result();
        EXPECT_EQ(server_.ConnectionCount(), 1u);
        HttpClient other;
        other.GetAsync(Url("/ping")).Result();
        EXPECT_EQ(server_.ConnectionCount(), 2u);
    }
    // Connections close with their client: a new client opens its own.
    HttpClient fresh;
    fresh.GetAsync(Url("/ping")).Result();
    // The count covers connections ever opened, not those open now: two have been closed with
    // their clients and the total still rises to 3.
    EXPECT_EQ(server_.ConnectionCount(), 3u);
}

TEST_F(HttpClientTest, StatusesAndTypedReading) {
    respond_ = [](const SandboxRequest& request) {
        if (request.Target == "/missing")
            return SandboxResponse::Error(404, "gone");
        if (request.Target == "/flag")
            return SandboxResponse::Json("false");
        if (request.Target == "/list")
            return SandboxResponse::Json(R"([{"Id":1},{"Id":2,"Name":null}])");
        // The body is valid JSON but is labelled as HTML, which separates a refusal based on the
        // type from a parse error.
        if (request.Target == "/html") {
            SandboxResponse response;
            response.ContentType = "text/html";
            response.Body = R"({"Id":1})";
            return response;
        }
        // Any other target, such as /bad below, gets an Id of the wrong kind.
        return SandboxResponse::Json(R"({"Id":"not a number"})");
    };
    HttpClient client;
    const auto missing = client.GetAsync(Url("/missing")).Result();
    EXPECT_EQ(missing->StatusCode(), 404);
    // The phrase belongs to the status code and is not the message text the handler passed in.
    EXPECT_EQ(missing->ReasonPhrase(), "Not Found");
    EXPECT_FALSE(missing->IsSuccessStatusCode());
    try {
        missing->EnsureSuccessStatusCode();
        ADD_FAILURE() << "no exception";
    } catch (const HttpRequestException& error) {
        EXPECT_EQ(error.StatusCode(), 404);
    }

    EXPECT_FALSE(client.GetAsync(Url("/flag")).Result()->Content().ReadAsAsync<bool>().Result());
    const auto list = client.GetAsync(Url("/list")).Result()->Content().ReadAsAsync<std::vector<Pair>>().Result();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Id, 2);
    // An explicit null is read as an empty Name, just as a missing member would be.
    EXPECT_EQ(list[1].Name, std::nullopt);

    const auto html = client.GetAsync(Url("/html")).Result();
    EXPECT_THROW(html->Content().ReadAsAsync<Pair>().Result(), UnsupportedMediaTypeException);
    // The failed typed read does not use up the body, so it can still be read as text.
    EXPECT_EQ(html->Content().ReadAsStringAsync().Result(), R"({"Id":1})");
    EXPECT_THROW(client.GetAsync(Url("/bad")).Result()->Content().ReadAsAsync<Pair>().Result(),
                 Platform::Json::JsonException);
}

TEST_F(HttpClientTest, TransportFailuresFailTheTask) {
    HttpClient client;
    server_.SetFault("GET", "/drop", Fault::Dropped());
    EXPECT_THROW(client.GetAsync(Url("/drop")).Result(), HttpRequestException);

    // The limit of 200 ms is far below the server's delay of 5 s, so the timeout fires first even
    // on a slow machine. It also shows that the timeout can be changed after a request has been
    // sent.
    client.SetTimeout(std::chrono::milliseconds(200));
    server_.SetFault("GET", "/slow", Fault::WithDelay(std::chrono::seconds(5)));
    EXPECT_THROW(client.GetAsync(Url("/slow")).Result(), HttpTimeoutException);

    // A port that nobody listens on: take a free one from a server that then stops.
    std::string closed;
    {
        HttpServer gone({}, [](const SandboxRequest&) { return SandboxResponse{}; });
        closed = gone.Origin();
    }
    EXPECT_THROW(client.GetAsync(closed + "/").Result(), HttpRequestException);
}

TEST_F(HttpClientTest, ARequestCountsAsUnderWayUntilItsTaskHasCompleted) {
    HttpClient client;
    // The server holds its answer until the test lets it go, so no timing decides what is under way.
    std::promise<void> release;
    // A shared future can be copied, which the lambda needs because std::function accepts only
    // copyable callables. A plain future can only be moved.
    std::shared_future<void> released = release.get_future().share();
    respond_ = [released](const SandboxRequest&) {
        released.wait();
        return SandboxResponse::Json("{}");
    };
    auto task = client.GetAsync(Url("/held"));
    // The wait gives up after 20 ms and returns false, because the server is still blocked in its
    // handler.
    EXPECT_FALSE(WaitForTransfersIdle(std::chrono::milliseconds(20)));
    EXPECT_FALSE(task.IsCompleted());
    release.set_value();
    EXPECT_TRUE(WaitForTransfersIdle(std::chrono::seconds(10)));
    // Checked without waiting for the task: once transfers count as idle, the task must already
    // have completed. If the count dropped first, a caller could see idle while the result was
    // still on its way.
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result()->IsSuccessStatusCode());
}

TEST_F(HttpClientTest, RefusedRequestsNeverLeaveTheClient) {
    HttpClient client;
    // Both hosts lie outside the loopback server and fail as requests. Addresses that cannot be
    // used at all, such as a relative one without a base or one with a line break, fail with
    // UriFormatException instead.
    EXPECT_THROW(client.GetAsync("http://93.184.215.14/").Result(), HttpRequestException);
    EXPECT_THROW(client.GetAsync("http://example.com/").Result(), HttpRequestException);
    EXPECT_THROW(client.GetAsync("relative/without/base").Result(), UriFormatException);
    EXPECT_THROW(client.GetAsync(Url("/a\r\nX-Injected: 1")).Result(), UriFormatException);
    EXPECT_THROW(client.SetBaseAddress("ftp://h/"), UriFormatException);
    // Setters check their argument at once, so no request is needed to see the error.
    EXPECT_THROW(client.SetTimeout(std::chrono::milliseconds(0)), std::out_of_range);

    // A header that would split the request is refused when added, so the request is never built.
    EXPECT_THROW(client.DefaultRequestHeaders().SetAuthorization(AuthenticationHeaderValue("Bearer", "t\r\nX: 1")),
                 HeaderFormatException);
    EXPECT_THROW(client.DefaultRequestHeaders().Add("X-Code", "1\n2"), HeaderFormatException);
    EXPECT_TRUE(server_.Requests().empty());
    // A valid request afterwards shows that the client still works and that the refused values
    // left nothing in its defaults.
    client.GetAsync(Url("/after")).Result();
    const auto request = OnlyRequest();
    EXPECT_FALSE(request.Header("Authorization").has_value());
    EXPECT_FALSE(request.Header("X-Code").has_value());
}

TEST_F(HttpClientTest, OneClientServesManyThreadsAtOnce) {
    HttpClient client;
    client.SetBaseAddress(Url("/"));
    std::atomic<int> succeeded{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        // Client and counter are shared by reference, so the threads have to be joined before
        // either goes out of scope.
        threads.emplace_back([&, t] {
            std::vector<Task<HttpResponsePtr>> tasks;
            // Starts ten requests before waiting for any, so a thread has several under way at
            // once. The numbers t * 10 + i run from 0 to 39 without overlap.
            for (int i = 0; i < 10; ++i)
                tasks.push_back(client.GetAsync("n/" + std::to_string(t * 10 + i)));
            // One thread changes the shared defaults while others are sending. Which requests
            // carry the header depends on timing, so the test does not check it.
            if (t == 0)
                client.DefaultRequestHeaders().SetAuthorization(AuthenticationHeaderValue("Bearer", "x"));
            for (auto& task : tasks)
                succeeded += task.Result()->IsSuccessStatusCode() ? 1 : 0;
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Four threads with ten requests each make 40, counted once by the client and once by the
    // server.
    EXPECT_EQ(succeeded.load(), 40);
    EXPECT_EQ(server_.Requests().size(), 40u);
}

// The url is taken by value so that it lives in the coroutine's frame across the await. Client and
// loop are references and must outlive the returned task.
Task<bool> AwaitOnUiThread(HttpClient& client, std::string url, Platform::UiLoop& loop) {
    auto response = co_await client.GetAsync(url);
    co_return loop.IsCurrentThread() && response->IsSuccessStatusCode();
}

TEST_F(HttpClientTest, AnAwaitOnTheUiThreadResumesThere) {
    auto loop = std::make_shared<Platform::UiLoop>();
    // Has to come before the coroutine starts, so that the await finds this loop as the main one.
    Platform::Dispatcher::SetMain(loop);
    HttpClient client;
    auto task = AwaitOnUiThread(client, Url("/ui"), *loop);
    // The test thread plays the UI thread and must run the loop itself. Calling Result() first
    // would block the very thread that has to resume the coroutine.
    ASSERT_TRUE(loop->RunUntil([&] { return task.IsCompleted(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(task.Result());
    // Clears the registration so that later tests do not resume on a loop that nobody runs.
    Platform::Dispatcher::SetMain(nullptr);
}

} // namespace
