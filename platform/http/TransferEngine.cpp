#include "platform/http/TransferEngine.h"
#include "platform/http/Transfers.h"

#include "platform/http/HttpExceptions.h"
#include "platform/http/detail/Text.h"
#include "platform/tasks/TaskCompletionSource.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace Platform::Http::Detail {
namespace {

// Trivially destroyed, so a transfer failed by the engine's stop at exit can still count itself out.
constinit std::atomic<std::size_t> transfersInFlight{0};

// The exception is made inside, so its temporary is gone before the caller hands the copy on.
std::exception_ptr RequestError(const std::string& message) {
    return std::make_exception_ptr(HttpRequestException(message));
}

// Received header values are kept readable but never carry a control character onwards.
std::string CleanValue(std::string_view value) {
    std::string clean(value);
    for (char& c : clean) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    }
    return clean;
}

struct Transfer {
    TransferRequest request;
    std::optional<TaskCompletionSource<HttpResponsePtr>> completion{std::in_place};
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpBody body;
    std::size_t segment = 0;
    std::size_t offset = 0;

    int status = 0;
    std::string reasonPhrase;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    std::vector<std::uint8_t> responseBody;
    bool responseTooLarge = false;
    std::exception_ptr callbackError; // an exception stopped in a callback, reported when the transfer ends
    char error[CURL_ERROR_SIZE] = {};

    explicit Transfer(TransferRequest r) : request(std::move(r)) { ++transfersInFlight; }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // A transfer is destroyed only after its task has completed and what resumed inline on this thread ran.
    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
        --transfersInFlight;
    }

    // NOTE: no exception may cross a libcurl callback: each callback catches everything, keeps it for
    // Complete and stops the transfer with the callback's failure value.
    static std::size_t Read(char* buffer, std::size_t size, std::size_t count, void* user) noexcept {
        auto* self = static_cast<Transfer*>(user);
        std::size_t written = 0;
        const std::size_t room = size * count;
        while (written < room && self->segment < self->body.Segments.size()) {
            const std::string_view current = self->body.Segments[self->segment];
            const std::size_t take = std::min(room - written, current.size() - self->offset);
            std::memcpy(buffer + written, current.data() + self->offset, take);
            written += take;
            self->offset += take;
            if (self->offset == current.size()) {
                ++self->segment;
                self->offset = 0;
            }
        }
        return written;
    }

    // Receives the body as decoded, so the limit holds for what a small compressed body expands to.
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) noexcept {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        const auto limit = static_cast<std::uint64_t>(self->request.MaxResponseBytes);
        if (limit > 0 && self->responseBody.size() + bytes > limit) {
            self->responseTooLarge = true;
            return CURL_WRITEFUNC_ERROR;
        }
        try {
            if (self->responseBody.capacity() == 0)
                self->ReserveAnnouncedBody(limit);
            self->responseBody.insert(self->responseBody.end(), data, data + bytes);
        } catch (...) {
            self->callbackError = std::current_exception();
            return CURL_WRITEFUNC_ERROR;
        }
        return bytes;
    }

    // A body grown by doubling passes through buffers of half, a quarter... of its size, which stay with this
    // thread's allocator once freed; a body whose length is announced is given its room at once. The server's
    // word is trusted no further than the limit: an announced length above it has already failed the
    // transfer, and without a limit nothing is reserved ahead.
    void ReserveAnnouncedBody(std::uint64_t limit) {
        curl_off_t announced = -1;
        if (limit == 0 || curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK ||
            announced <= 0)
            return;
        responseBody.reserve(static_cast<std::size_t>(std::min(static_cast<std::uint64_t>(announced), limit)));
    }

    static std::size_t Header(char* data, std::size_t size, std::size_t count, void* user) noexcept {
        try {
            return HeaderLine(data, size, count, user);
        } catch (...) {
            static_cast<Transfer*>(user)->callbackError = std::current_exception();
            return 0;
        }
    }

    static std::size_t HeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        std::string_view line(data, size * count);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {
            // A new response (after an interim 1xx): forget the headers of the one before.
            self->responseHeaders.clear();
            const auto firstSpace = line.find(' ');
            const auto secondSpace = line.find(' ', firstSpace + 1);
            self->reasonPhrase =
                secondSpace == std::string_view::npos ? "" : CleanValue(line.substr(secondSpace + 1));
            return size * count;
        }
        const auto colon = line.find(':');
        if (colon != std::string_view::npos && colon > 0) {
            self->responseHeaders.emplace_back(std::string(line.substr(0, colon)),
                                               CleanValue(Detail::TrimOws(line.substr(colon + 1))));
        }
        return size * count;
    }

    // Configures the easy handle. Runs on the transfer thread, which is the only one that touches the pool.
    void Setup() {
        easy = curl_easy_init();
        if (!easy)
            throw HttpRequestException("cannot create a transfer");
        curl_easy_setopt(easy, CURLOPT_URL, request.Url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_SHARE, request.Connections->Handle());
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (request.Handler.CertificateAuthorityFile)
            curl_easy_setopt(easy, CURLOPT_CAINFO, request.Handler.CertificateAuthorityFile->c_str());
        // Loopback never goes through a proxy; other hosts follow the environment's proxy settings.
        if (request.IsLoopback)
            curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.Timeout.count()));
        // A body announced larger than the limit fails before any of it is read.
        if (request.MaxResponseBytes > 0)
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.MaxResponseBytes));

        const bool gzip = HasFlag(request.Handler.AutomaticDecompression, DecompressionMethods::GZip);
        const bool deflate = HasFlag(request.Handler.AutomaticDecompression, DecompressionMethods::Deflate);
        if (gzip || deflate)
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, gzip && deflate ? "gzip, deflate" : gzip ? "gzip" : "deflate");

        bool hasAccept = false;
        bool hasContentType = false;
        for (const auto& [name, value] : request.Headers) {
            hasAccept = hasAccept || Detail::EqualsNoCase(name, "Accept");
            hasContentType = hasContentType || Detail::EqualsNoCase(name, "Content-Type");
            // "Name;" is curl's way of sending a header with an empty value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            headerList = curl_slist_append(headerList, line.c_str());
        }
        // Take out what curl would add on its own: a default Accept, a form content type on POST, and the
        // 100-continue round trip for large bodies.
        if (!hasAccept)
            headerList = curl_slist_append(headerList, "Accept:");
        if (!hasContentType)
            headerList = curl_slist_append(headerList, "Content-Type:");
        headerList = curl_slist_append(headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);

        if (request.Method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else {
            if (request.Content)
                request.Content->WriteTo(body);
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Transfer::Read);
            curl_easy_setopt(easy, CURLOPT_READDATA, this);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.Length()));
            if (request.Method != "POST")
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::Header);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    }

    void Complete(CURLcode result) {
        // Each exception is made in a statement of its own (see RequestError).
        if (result == CURLE_OPERATION_TIMEDOUT) {
            auto timeout = std::make_exception_ptr(HttpTimeoutException(
                "The request timed out after " + std::to_string(request.Timeout.count()) + " ms: " + request.Method +
                " " + request.Url));
            Fail(std::move(timeout));
            return;
        }
        if (responseTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            Fail(RequestError("The response is larger than the client's maximum response buffer size of " +
                              std::to_string(request.MaxResponseBytes) + " bytes: " + request.Method + " " +
                              request.Url));
            return;
        }
        if (callbackError) {
            Fail(callbackError);
            return;
        }
        if (result != CURLE_OK) {
            std::string message = curl_easy_strerror(result);
            if (error[0] != '\0')
                message += std::string(" (") + error + ")";
            Fail(RequestError(message + ": " + request.Method + " " + request.Url));
            return;
        }
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        HttpResponsePtr response;
        try {
            response = BuildResponse(static_cast<int>(code));
        } catch (...) {
            Fail(std::current_exception());
            return;
        }
        auto source = TakeCompletion();
        source.TrySetResult(std::move(response));
    }

    HttpResponsePtr BuildResponse(int code) {
        HttpHeaders headers;
        auto content = std::make_shared<ByteArrayContent>(std::move(responseBody));
        const bool decoded = request.Handler.AutomaticDecompression != DecompressionMethods::None;
        for (const auto& [name, value] : responseHeaders) {
            // A decoded body no longer has the coding or the length that the server sent.
            const bool coding = Detail::EqualsNoCase(name, "Content-Encoding") || Detail::EqualsNoCase(name, "Content-Length");
            if (decoded && coding)
                continue;
            try {
                (Detail::StartsWithNoCase(name, "Content-") ? content->Headers() : headers).Add(name, value);
            } catch (const HeaderFormatException&) {
                // A line whose name is not a token is dropped; the rest of the response stands.
            }
        }
        return std::make_shared<HttpResponseMessage>(code, std::move(reasonPhrase), std::move(headers),
                                                     std::move(content));
    }

    void Fail(std::exception_ptr error) {
        if (!completion)
            return;
        auto source = TakeCompletion();
        source.TrySetException(std::move(error));
    }

    // NOTE: the transfer thread lets go of the task as soon as it has completed it, so that the awaiting
    // side, not this thread, usually ends the task's state and with it a stored exception. libstdc++ counts
    // an exception's references in code that ThreadSanitizer does not see; an exception freed here while an
    // awaiter still reads it in its catch block is reported as a race that is none.
    TaskCompletionSource<HttpResponsePtr> TakeCompletion() {
        auto source = std::move(*completion);
        completion.reset();
        return source;
    }
};

// NOTE: every curl call on the multi handle, the easy handles and the share handles happens on the transfer
// thread; other threads only queue work under mutex_ and wake the thread. After Stop the thread is gone and
// late share clean-ups run on the caller's thread, which then is the only user.
class Engine {
public:
    Engine() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Run(); });
    }

    ~Engine() {
        Stop();
        curl_multi_cleanup(multi_);
    }

    static const std::shared_ptr<Engine>& Instance() {
        static const std::shared_ptr<Engine> engine = std::make_shared<Engine>();
        // Stops the thread at exit; the engine itself lives on while a client still holds it.
        static const struct Stopper {
            ~Stopper() { engine->Stop(); }
        } stopper;
        return engine;
    }

    void Start(std::unique_ptr<Transfer> transfer) {
        {
            std::lock_guard lock(mutex_);
            if (!stopped_) {
                incoming_.push_back(std::move(transfer));
                curl_multi_wakeup(multi_);
                return;
            }
        }
        transfer->Fail(RequestError("the HTTP transfer thread has stopped"));
    }

    void ReleaseShare(CURLSH* share) {
        {
            std::lock_guard lock(mutex_);
            if (!stopped_ && std::this_thread::get_id() != thread_.get_id()) {
                releasedShares_.push_back(share);
                curl_multi_wakeup(multi_);
                return;
            }
        }
        curl_share_cleanup(share);
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            stopping_ = true;
            curl_multi_wakeup(multi_);
        }
        thread_.join();
    }

private:
    void Run() {
        while (true) {
            std::vector<std::unique_ptr<Transfer>> incoming;
            std::vector<CURLSH*> shares;
            bool stopping;
            {
                std::lock_guard lock(mutex_);
                incoming.swap(incoming_);
                shares.swap(releasedShares_);
                stopping = stopping_;
            }
            for (auto& transfer : incoming)
                Add(std::move(transfer));
            for (CURLSH* share : shares)
                curl_share_cleanup(share);
            if (stopping)
                break;

            int running = 0;
            curl_multi_perform(multi_, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                auto found = active_.find(message->easy_handle);
                if (found == active_.end())
                    continue;
                std::unique_ptr<Transfer> transfer = std::move(found->second);
                active_.erase(found);
                curl_multi_remove_handle(multi_, transfer->easy);
                transfer->Complete(message->data.result);
            }
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        Shutdown();
    }

    void Add(std::unique_ptr<Transfer> transfer) {
        try {
            transfer->Setup();
        } catch (...) {
            transfer->Fail(std::current_exception());
            return;
        }
        if (curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
            transfer->Fail(RequestError("cannot start the transfer"));
            return;
        }
        CURL* easy = transfer->easy;
        active_.emplace(easy, std::move(transfer));
    }

    // Fails what is still under way and closes every connection.
    void Shutdown() {
        std::vector<std::unique_ptr<Transfer>> left;
        std::vector<CURLSH*> shares;
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
            left.swap(incoming_);
            shares.swap(releasedShares_);
        }
        for (auto& [easy, transfer] : active_) {
            curl_multi_remove_handle(multi_, easy);
            left.push_back(std::move(transfer));
        }
        active_.clear();
        for (auto& transfer : left)
            transfer->Fail(RequestError("the HTTP transfer thread has stopped"));
        left.clear();
        for (CURLSH* share : shares)
            curl_share_cleanup(share);
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    bool stopping_ = false;
    bool stopped_ = false;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::vector<CURLSH*> releasedShares_;
    std::map<CURL*, std::unique_ptr<Transfer>> active_;
};

} // namespace

ConnectionPool::ConnectionPool() : engine_(Engine::Instance()) {
    CURLSH* share = curl_share_init();
    if (!share)
        throw HttpRequestException("cannot create a connection pool");
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    share_ = share;
}

ConnectionPool::~ConnectionPool() {
    static_cast<Engine*>(engine_.get())->ReleaseShare(static_cast<CURLSH*>(share_));
}

Task<HttpResponsePtr> StartTransfer(TransferRequest request) {
    auto transfer = std::make_unique<Transfer>(std::move(request));
    auto task = transfer->completion->GetTask();
    auto* engine = static_cast<Engine*>(transfer->request.Connections->EngineHandle());
    engine->Start(std::move(transfer));
    return task;
}

} // namespace Platform::Http::Detail

namespace Platform::Http {

bool WaitForTransfersIdle(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (Detail::transfersInFlight.load() != 0) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace Platform::Http
