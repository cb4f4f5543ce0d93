#pragma once

#include "platform/http/HttpContent.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Http {

// multipart/form-data (RFC 7578). Each part is written as
//     --<boundary>CRLF
//     Content-Disposition: form-data CRLF     (unless the part carries its own Content-Disposition)
//     <the part's headers, in the order added> CRLF
//     CRLF
//     <the part's bytes> CRLF
// in the order the parts were added, and the body ends with --<boundary>--CRLF.
class MultipartFormDataContent : public HttpContent {
public:
    // A fresh random boundary.
    MultipartFormDataContent();
    // Throws HeaderFormatException unless the boundary has 1 to 70 characters of RFC 2046's set, not ending in
    // a space.
    explicit MultipartFormDataContent(std::string boundary);

    // Adds a part without a name: its only disposition is "form-data".
    void Add(std::shared_ptr<HttpContent> part);

    const std::string& Boundary() const { return boundary_; }
    void WriteTo(HttpBody& body) const override;

private:
    std::string boundary_;
    std::vector<std::shared_ptr<HttpContent>> parts_;
};

} // namespace Platform::Http
