#pragma once

#include "platform/http/HttpContent.h"
#include "platform/http/HttpHeaders.h"

#include <memory>
#include <string>

namespace Platform::Http {

// A complete response: the whole body has been received (and decoded, when the handler decompresses).
class HttpResponseMessage {
public:
    HttpResponseMessage(int statusCode, std::string reasonPhrase, HttpHeaders headers,
                        std::shared_ptr<HttpContent> content);

    int StatusCode() const { return statusCode_; }
    const std::string& ReasonPhrase() const { return reasonPhrase_; }
    bool IsSuccessStatusCode() const { return statusCode_ >= 200 && statusCode_ <= 299; }
    // Throws HttpRequestException naming the status unless it is a success.
    void EnsureSuccessStatusCode() const;

    const HttpHeaders& Headers() const { return headers_; }
    // Never null: a response without a body has empty content. Content-* headers live here.
    const HttpContent& Content() const { return *content_; }

private:
    int statusCode_;
    std::string reasonPhrase_;
    HttpHeaders headers_;
    std::shared_ptr<HttpContent> content_;
};

using HttpResponsePtr = std::shared_ptr<HttpResponseMessage>;

} // namespace Platform::Http
