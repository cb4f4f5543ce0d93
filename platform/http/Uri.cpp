#include "platform/http/Uri.h"

#include "platform/http/HttpExceptions.h"
#include "platform/http/detail/Text.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <vector>

namespace Platform::Http {
namespace {

// The scheme of an absolute reference, or empty.
std::string_view SchemeOf(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return {};
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
    }
    return text.substr(0, colon);
}

// RFC 3986 section 5.2.4, for a path without its query.
std::string RemoveDotSegments(std::string_view path) {
    std::vector<std::string_view> output;
    const bool absolute = !path.empty() && path.front() == '/';
    if (absolute)
        path.remove_prefix(1);
    bool trailingSlash = false;
    while (true) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const bool last = slash == std::string_view::npos;
        if (segment == "..") {
            if (!output.empty())
                output.pop_back();
            trailingSlash = last;
        } else if (segment == ".") {
            trailingSlash = last;
        } else {
            output.push_back(segment);
            trailingSlash = false;
        }
        if (last)
            break;
        path.remove_prefix(slash + 1);
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (i > 0)
            result += '/';
        result += output[i];
    }
    if (trailingSlash && !result.empty() && result.back() != '/')
        result += '/';
    return result;
}

std::string ResolvePath(std::string_view pathAndQuery) {
    const auto query = pathAndQuery.find_first_of("?#");
    std::string path = RemoveDotSegments(pathAndQuery.substr(0, query));
    if (path.empty() || path.front() != '/')
        path.insert(path.begin(), '/');
    if (query != std::string_view::npos)
        path += pathAndQuery.substr(query);
    return path;
}

} // namespace

void Uri::CheckCharacters(std::string_view text) {
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7F)
            throw UriFormatException("URI holds white space or a control character");
    }
}

Uri::Uri(std::string_view text) {
    CheckCharacters(text);
    scheme_ = Detail::AsciiLower(SchemeOf(text));
    if (scheme_ != "http" && scheme_ != "https")
        throw UriFormatException("not an absolute http or https URI: '" + std::string(text) + "'");
    std::string_view rest = text.substr(scheme_.size() + 1);
    if (rest.substr(0, 2) != "//")
        throw UriFormatException("URI without a host: '" + std::string(text) + "'");
    rest.remove_prefix(2);
    const auto pathStart = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, pathStart);
    if (authority.find('@') != std::string_view::npos)
        throw UriFormatException("URI with user information is not supported");
    authority_ = std::string(authority);
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos)
            throw UriFormatException("URI with an unclosed IPv6 address");
        host_ = std::string(authority.substr(1, close - 1));
    } else {
        host_ = std::string(authority.substr(0, authority.find(':')));
    }
    if (host_.empty())
        throw UriFormatException("URI without a host: '" + std::string(text) + "'");
    pathAndQuery_ = ResolvePath(pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart));
    // The fragment never leaves the client.
    pathAndQuery_ = pathAndQuery_.substr(0, pathAndQuery_.find('#'));
}

std::string Uri::ToString() const {
    return scheme_ + "://" + authority_ + pathAndQuery_;
}

bool Uri::IsLoopback() const {
    if (Detail::EqualsNoCase(host_, "localhost"))
        return true;
    unsigned char address[16];
    if (inet_pton(AF_INET, host_.c_str(), address) == 1)
        return address[0] == 127;
    if (inet_pton(AF_INET6, host_.c_str(), address) == 1) {
        static constexpr unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        return std::equal(address, address + 16, loopback);
    }
    return false;
}

Uri Uri::Resolve(const Uri& base, std::string_view reference) {
    CheckCharacters(reference);
    if (!SchemeOf(reference).empty())
        return Uri(reference);
    if (reference.substr(0, 2) == "//")
        return Uri(base.scheme_ + ":" + std::string(reference));

    Uri result = base;
    if (reference.empty())
        return result;
    const std::string basePath = base.pathAndQuery_.substr(0, base.pathAndQuery_.find('?'));
    if (reference.front() == '/') {
        result.pathAndQuery_ = ResolvePath(reference);
    } else if (reference.front() == '?') {
        result.pathAndQuery_ = basePath + std::string(reference);
    } else {
        result.pathAndQuery_ = ResolvePath(basePath.substr(0, basePath.rfind('/') + 1) + std::string(reference));
    }
    result.pathAndQuery_ = result.pathAndQuery_.substr(0, result.pathAndQuery_.find('#'));
    return result;
}

std::string Uri::EscapeDataString(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            result += static_cast<char>(c);
        } else {
            result += '%';
            result += digits[c >> 4];
            result += digits[c & 0xF];
        }
    }
    return result;
}

} // namespace Platform::Http
