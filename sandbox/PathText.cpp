#include "sandbox/PathText.h"

#include <charconv>

namespace Sandbox {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

std::optional<std::string> Decode(std::string_view segment) {
    std::string out;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != '%') {
            out += segment[i];
            continue;
        }
        if (i + 2 >= segment.size())
            return std::nullopt;
        const int high = HexDigitValue(segment[i + 1]);
        const int low = HexDigitValue(segment[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

} // namespace

std::optional<std::vector<std::string>> DecodePathSegments(std::string_view path) {
    if (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    std::vector<std::string> segments;
    while (true) {
        const auto slash = path.find('/');
        auto decoded = Decode(path.substr(0, slash));
        if (!decoded)
            return std::nullopt;
        segments.push_back(std::move(*decoded));
        if (slash == std::string_view::npos)
            return segments;
        path.remove_prefix(slash + 1);
    }
}

std::optional<std::vector<std::string>> SegmentsUnder(std::string_view path, const std::vector<std::string>& prefix) {
    auto segments = DecodePathSegments(path);
    if (!segments || segments->size() < prefix.size())
        return std::nullopt;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if ((*segments)[i] != prefix[i])
            return std::nullopt;
    }
    segments->erase(segments->begin(), segments->begin() + static_cast<std::ptrdiff_t>(prefix.size()));
    return segments;
}

std::optional<int> ParseInt32(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace Sandbox
