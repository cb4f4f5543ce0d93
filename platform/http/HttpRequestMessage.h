#pragma once

#include "platform/http/HttpContent.h"
#include "platform/http/HttpHeaders.h"
#include "platform/http/HttpMethod.h"

#include <memory>
#include <string>

namespace Platform::Http {

struct HttpRequestMessage {
    HttpMethod Method = HttpMethod::Get;
    std::string RequestUri; // absolute, or relative to the client's base address
    HttpRequestHeaders Headers;
    std::shared_ptr<HttpContent> Content; // none: no body and no content headers
};

} // namespace Platform::Http
