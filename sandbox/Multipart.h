#pragma once

#include "sandbox/SandboxTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sandbox {

struct MultipartPart {
    HeaderList Headers; // in the order sent, values without surrounding white space
    std::string Body;

    [[nodiscard]] std::optional<std::string> Header(std::string_view name) const { return FindHeader(Headers, name); }
};

// Splits a multipart/form-data body (RFC 2046, RFC 7578) at the boundary named in the content type.
// Throws std::invalid_argument with the cause when the content type or the body is not well formed.
[[nodiscard]] std::vector<MultipartPart> ParseMultipart(std::string_view contentType, std::string_view body);

} // namespace Sandbox
