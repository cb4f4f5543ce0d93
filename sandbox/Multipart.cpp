#include "sandbox/Multipart.h"

#include "platform/core/Text.h"

#include <stdexcept>

namespace Sandbox {
namespace {

// Header fields and parameters are separated by HTTP's optional white space.
std::string_view Trim(std::string_view text) { return Platform::Text::Trim(text, Platform::Text::SpaceAndTab); }

std::string Boundary(std::string_view contentType) {
    if (!Platform::Text::StartsWithIgnoringAsciiCase(Trim(contentType), "multipart/form-data"))
        throw std::invalid_argument("content type is not multipart/form-data");
    std::size_t at = 0;
    while ((at = contentType.find(';', at)) != std::string_view::npos) {
        ++at;
        std::string_view parameter = Trim(contentType.substr(at, contentType.find(';', at) - at));
        if (!Platform::Text::StartsWithIgnoringAsciiCase(parameter, "boundary="))
            continue;
        std::string_view value = parameter.substr(9);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.empty() || value.size() > 70)
            throw std::invalid_argument("multipart boundary is empty or longer than 70 characters");
        return std::string(value);
    }
    throw std::invalid_argument("multipart content type has no boundary");
}

HeaderList ParseHeaders(std::string_view block) {
    HeaderList headers;
    while (!block.empty()) {
        const auto end = block.find("\r\n");
        std::string_view line = block.substr(0, end);
        block = end == std::string_view::npos ? std::string_view() : block.substr(end + 2);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            throw std::invalid_argument("multipart part header line without a name: '" + std::string(line) + "'");
        headers.emplace_back(std::string(line.substr(0, colon)), std::string(Trim(line.substr(colon + 1))));
    }
    return headers;
}

} // namespace

std::vector<MultipartPart> ParseMultipart(std::string_view contentType, std::string_view body) {
    const std::string delimiter = "--" + Boundary(contentType);
    // The first delimiter may follow a preamble; every later one starts on its own line.
    std::size_t at = body.find(delimiter);
    if (at == std::string_view::npos || (at != 0 && (at < 2 || body.substr(at - 2, 2) != "\r\n")))
        throw std::invalid_argument("multipart body has no opening boundary");
    at += delimiter.size();

    std::vector<MultipartPart> parts;
    const std::string separator = "\r\n" + delimiter;
    while (true) {
        if (body.substr(at, 2) == "--")
            return parts;
        if (body.substr(at, 2) != "\r\n")
            throw std::invalid_argument("multipart boundary line is not followed by a line end");
        at += 2;
        const auto next = body.find(separator, at);
        if (next == std::string_view::npos)
            throw std::invalid_argument("multipart body ends without a closing boundary");
        std::string_view part = body.substr(at, next - at);
        MultipartPart parsed;
        if (part.substr(0, 2) == "\r\n") {
            parsed.Body = std::string(part.substr(2)); // a part without headers
        } else {
            const auto headersEnd = part.find("\r\n\r\n");
            if (headersEnd == std::string_view::npos)
                throw std::invalid_argument("multipart part has no blank line after its headers");
            parsed.Headers = ParseHeaders(part.substr(0, headersEnd));
            parsed.Body = std::string(part.substr(headersEnd + 4));
        }
        parts.push_back(std::move(parsed));
        at = next + separator.size();
    }
}

} // namespace Sandbox
