#pragma once

#include "platform/http/HttpClientHandler.h"
#include "platform/http/HttpContent.h"
#include "platform/http/HttpHeaders.h"
#include "platform/http/HttpRequestMessage.h"
#include "platform/http/HttpResponseMessage.h"
#include "platform/tasks/Task.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Http {

// Sends requests and hands back tasks of their responses. A client keeps its connections alive between
// requests (its own pool; destroying the client closes them) and serves concurrent requests from any thread.
// All clients share one transfer thread; the tasks complete there and their awaiters resume where they
// awaited (the UI thread, or a worker).
//
// Rules every request follows: https with the standard certificate-chain and host-name validation, plain
// http only for loopback hosts; redirects are not followed (a 3xx is the response); a request's own headers
// win over the client's default headers of the same name. Errors arrive through the task: a bad URI
// (UriFormatException), a scheme or host that is not allowed, or a transport failure (HttpRequestException),
// the time-out (HttpTimeoutException).
class HttpClient {
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{100'000};
    // Room for the largest JSON list or photo this app reads, far below what would strain a phone's memory.
    static constexpr std::int64_t DefaultMaxResponseContentBufferSize = 64ll * 1024 * 1024;

    // A client over the default handler.
    HttpClient();
    explicit HttpClient(std::shared_ptr<HttpClientHandler> handler);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Throws UriFormatException unless the text is an absolute http or https URI.
    void SetBaseAddress(std::string_view uri);
    std::optional<std::string> BaseAddress() const;

    // A positive time-out for each whole request; throws std::out_of_range otherwise.
    void SetTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds Timeout() const;

    // The most response-body bytes a request keeps, counted after decompression as they arrive. A response
    // that announces or delivers more fails that request with HttpRequestException. Positive; throws
    // std::out_of_range otherwise.
    void SetMaxResponseContentBufferSize(std::int64_t bytes);
    std::int64_t MaxResponseContentBufferSize() const;

    HttpRequestHeaders& DefaultRequestHeaders() { return defaultHeaders_; }
    const HttpRequestHeaders& DefaultRequestHeaders() const { return defaultHeaders_; }
    const HttpClientHandler& Handler() const { return *handler_; }

    Task<HttpResponsePtr> GetAsync(std::string_view requestUri);
    Task<HttpResponsePtr> PostAsync(std::string_view requestUri, std::shared_ptr<HttpContent> content);
    Task<HttpResponsePtr> PutAsync(std::string_view requestUri, std::shared_ptr<HttpContent> content);
    Task<HttpResponsePtr> SendAsync(const HttpRequestMessage& request);

private:
    struct Settings;

    Task<HttpResponsePtr> Send(HttpMethod method, std::string_view requestUri, std::shared_ptr<HttpContent> content);

    std::shared_ptr<const HttpClientHandler> handler_;
    std::unique_ptr<Settings> settings_;
    HttpRequestHeaders defaultHeaders_;
};

} // namespace Platform::Http
