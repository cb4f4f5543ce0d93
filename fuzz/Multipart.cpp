// Multipart form bodies as the sandbox reads uploads: the first line is the content type, the rest the body.
// Parsing gives parts that lie inside the body, or throws std::invalid_argument.

#include "sandbox/Multipart.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto lineEnd = input.find('\n');
    const std::string_view contentType = input.substr(0, lineEnd);
    const std::string_view body = lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
    try {
        std::size_t total = 0;
        for (const auto& part : Sandbox::ParseMultipart(contentType, body))
            total += part.Body.size();
        if (total > body.size())
            std::abort();
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
