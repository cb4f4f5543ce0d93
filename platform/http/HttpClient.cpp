/*
 * Turns the public calls of a client into transfers for the engine. Get, Post and Put build a
 * request message and pass it to SendAsync, which copies the current settings, works out the
 * target URI, assembles the header lines and starts the transfer. The setters may run while
 * requests are being sent, because settings are read and written under one mutex; the default
 * headers have a lock of their own. A request keeps the values it copied, so a later setter call
 * affects later requests only.
 */
#include "platform/http/HttpClient.h"

#include "platform/http/TransferEngine.h"
#include "platform/http/Uri.h"
#include "platform/http/detail/Text.h"

#include <mutex>
#include <stdexcept>

namespace Platform::Http {

// Everything that can change after construction apart from the default headers, and the client's
// connection pool. The mutex is mutable so that the const getters can lock it through a const
// Settings too.
struct HttpClient::Settings {
    mutable std::mutex mutex;
    std::optional<Uri> baseAddress;
    std::chrono::milliseconds timeout = DefaultTimeout;
    std::int64_t maxResponseBytes = DefaultMaxResponseContentBufferSize;
    std::shared_ptr<Detail::ConnectionPool> connections = std::make_shared<Detail::ConnectionPool>();
};

HttpClient::HttpClient() : HttpClient(std::make_shared<HttpClientHandler>()) {}

// A null handler is replaced by a default one, so handler_ can be dereferenced without a check.
HttpClient::HttpClient(std::shared_ptr<HttpClientHandler> handler)
    : handler_(handler ? std::move(handler) : std::make_shared<HttpClientHandler>()),
      settings_(std::make_unique<Settings>()) {}

// Defined here because unique_ptr needs the complete Settings type to delete it, and the header
// only declares that type.
HttpClient::~HttpClient() = default;

void HttpClient::SetBaseAddress(std::string_view uri) {
    // Parsed before the lock is taken: a bad URI throws here and the earlier base address stays in
    // place.
    Uri parsed(uri);
    std::lock_guard lock(settings_->mutex);
    settings_->baseAddress = std::move(parsed);
}

std::optional<std::string> HttpClient::BaseAddress() const {
    std::lock_guard lock(settings_->mutex);
    if (!settings_->baseAddress)
        return std::nullopt;
    // Returns a text of its own, since a reference into the settings could change as soon as the
    // lock is released.
    return settings_->baseAddress->ToString();
}

void HttpClient::SetTimeout(std::chrono::milliseconds timeout) {
    // Zero and negative values throw before anything is stored, so the smallest time-out is 1 ms
    // and a failed call keeps the old one.
    if (timeout.count() <= 0)
        throw std::out_of_range("an HTTP time-out must be positive");
    std::lock_guard lock(settings_->mutex);
    settings_->timeout = timeout;
}

std::chrono::milliseconds HttpClient::Timeout() const {
    std::lock_guard lock(settings_->mutex);
    return settings_->timeout;
}

void HttpClient::SetMaxResponseContentBufferSize(std::int64_t bytes) {
    if (bytes <= 0)
        throw std::out_of_range("the response buffer size must be positive");
    std::lock_guard lock(settings_->mutex);
    settings_->maxResponseBytes = bytes;
}

std::int64_t HttpClient::MaxResponseContentBufferSize() const {
    std::lock_guard lock(settings_->mutex);
    return settings_->maxResponseBytes;
}

Task<HttpResponsePtr> HttpClient::GetAsync(std::string_view requestUri) {
    return Send(HttpMethod::Get, requestUri, nullptr);
}

// A null content is accepted: SendAsync then adds neither a body nor content headers.
Task<HttpResponsePtr> HttpClient::PostAsync(std::string_view requestUri, std::shared_ptr<HttpContent> content) {
    return Send(HttpMethod::Post, requestUri, std::move(content));
}

Task<HttpResponsePtr> HttpClient::PutAsync(std::string_view requestUri, std::shared_ptr<HttpContent> content) {
    return Send(HttpMethod::Put, requestUri, std::move(content));
}

Task<HttpResponsePtr> HttpClient::Send(HttpMethod method, std::string_view requestUri,
                                       std::shared_ptr<HttpContent> content) {
    // This message lives only until Send returns. That is enough because SendAsync is a plain
    // function that takes what it needs from the message before it returns; turning it into a
    // coroutine would leave it with a dangling reference.
    HttpRequestMessage request;
    request.Method = method;
    request.RequestUri = std::string(requestUri);
    request.Content = std::move(content);
    return SendAsync(request);
}

Task<HttpResponsePtr> HttpClient::SendAsync(const HttpRequestMessage& request) {
    try {
        Detail::TransferRequest transfer;
        std::optional<Uri> base;
        {
            // One lock for all four values gives the request a consistent set. Copying the shared
            // pointer makes the transfer a co-owner of the pool.
            std::lock_guard lock(settings_->mutex);
            base = settings_->baseAddress;
            transfer.Timeout = settings_->timeout;
            transfer.MaxResponseBytes = settings_->maxResponseBytes;
            transfer.Connections = settings_->connections;
        }
        const Uri target = base ? Uri::Resolve(*base, request.RequestUri) : Uri(request.RequestUri);
        // Tested on the resolved target, so the rule also covers a request URI that replaces the
        // base address's scheme or host.
        if (target.Scheme() == "http" && !target.IsLoopback())
            throw HttpRequestException("plain http is only allowed for loopback addresses; use https for " +
                                       target.Host());
        transfer.Method = std::string(ToString(request.Method));
        transfer.Url = target.ToString();
        transfer.IsLoopback = target.IsLoopback();
        transfer.Handler = *handler_;

        // The request's own lines first, then each default header the request does not name itself, then the
        // content's headers.
        transfer.Headers = request.Headers.Entries();
        // Entries() returns a copy, so moving out of it leaves the client's defaults intact. The
        // test looks at the request's own headers, not at the growing list, so several default
        // lines of one name are all kept.
        for (auto& entry : defaultHeaders_.Entries()) {
            if (!request.Headers.Contains(entry.first))
                transfer.Headers.push_back(std::move(entry));
        }
        // Several values of one name travel as one line.
        std::vector<std::pair<std::string, std::string>> merged;
        // The first line of a name fixes its place and spelling: "Accept: a/b" and "accept: c/d"
        // become "Accept: a/b, c/d".
        for (auto& header : transfer.Headers) {
            auto same = std::find_if(merged.begin(), merged.end(),
                                     [&](const auto& line) { return Detail::EqualsNoCase(line.first, header.first); });
            if (same == merged.end())
                merged.emplace_back(std::move(header.first), std::move(header.second));
            else
                same->second += ", " + header.second;
        }
        transfer.Headers = std::move(merged);
        if (request.Content) {
            for (auto& entry : request.Content->Headers().Entries())
                transfer.Headers.push_back(std::move(entry));
            transfer.Content = request.Content;
        }
        return Detail::StartTransfer(std::move(transfer));
    } catch (...) {
        // Whatever was thrown above, a bad URI included, reaches the caller through the task, so
        // callers have one place to handle errors.
        return Task<HttpResponsePtr>::FromException(std::current_exception());
    }
}

} // namespace Platform::Http
