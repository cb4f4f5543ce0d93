#include "platform/http/HeaderValues.h"

#include "platform/http/HttpExceptions.h"
#include "platform/http/detail/Text.h"

#include <cstdio>

namespace Platform::Http {
namespace {

bool IsTokenChar(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    constexpr std::string_view others = "!#$%&'*+-.^_`|~";
    return others.find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    if (text.empty())
        return false;
    for (unsigned char c : text) {
        if (!IsTokenChar(c))
            return false;
    }
    return true;
}

bool IsMediaType(std::string_view text) {
    const auto slash = text.find('/');
    return slash != std::string_view::npos && IsToken(text.substr(0, slash)) && IsToken(text.substr(slash + 1));
}

} // namespace

void ValidateHeaderName(std::string_view name) {
    if (!IsToken(name))
        throw HeaderFormatException("invalid header name '" + std::string(name) + "'");
}

void ValidateHeaderValue(std::string_view name, std::string_view value) {
    for (unsigned char c : value) {
        // The value itself is left out of the message: it may be a token.
        if (c < 0x20 || c == 0x7F)
            throw HeaderFormatException("the value of header '" + std::string(name) +
                                        "' holds a control character (CR, LF or another)");
    }
}

MediaTypeHeaderValue::MediaTypeHeaderValue(std::string_view mediaType, std::optional<std::string> charSet)
    : mediaType_(mediaType), charSet_(std::move(charSet)) {
    if (!IsMediaType(mediaType_))
        throw HeaderFormatException("invalid media type '" + mediaType_ + "'");
    if (charSet_ && !IsToken(*charSet_))
        throw HeaderFormatException("invalid charset '" + *charSet_ + "'");
}

std::optional<MediaTypeHeaderValue> MediaTypeHeaderValue::TryParse(std::string_view text) {
    const auto semicolon = text.find(';');
    const std::string mediaType = Detail::AsciiLower(Detail::TrimOws(text.substr(0, semicolon)));
    if (!IsMediaType(mediaType))
        return std::nullopt;
    std::optional<std::string> charSet;
    std::size_t at = semicolon;
    while (at != std::string_view::npos) {
        const auto next = text.find(';', at + 1);
        const std::string_view parameter = Detail::TrimOws(text.substr(at + 1, next - at - 1));
        const auto equals = parameter.find('=');
        if (equals != std::string_view::npos && Detail::AsciiLower(Detail::TrimOws(parameter.substr(0, equals))) == "charset") {
            std::string_view value = Detail::TrimOws(parameter.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (IsToken(value))
                charSet = std::string(value);
        }
        at = next;
    }
    return MediaTypeHeaderValue(mediaType, std::move(charSet));
}

std::string MediaTypeHeaderValue::ToString() const {
    return charSet_ ? mediaType_ + "; charset=" + *charSet_ : mediaType_;
}

MediaTypeWithQualityHeaderValue::MediaTypeWithQualityHeaderValue(std::string_view mediaType,
                                                                 std::optional<double> quality)
    : mediaType_(mediaType), quality_(quality) {
    if (quality_ && !(*quality_ >= 0.0 && *quality_ <= 1.0))
        throw HeaderFormatException("a quality lies between 0 and 1");
}

std::string MediaTypeWithQualityHeaderValue::ToString() const {
    if (!quality_)
        return mediaType_.ToString();
    char quality[16];
    std::snprintf(quality, sizeof quality, "%.3g", *quality_);
    return mediaType_.ToString() + "; q=" + quality;
}

AuthenticationHeaderValue::AuthenticationHeaderValue(std::string_view scheme, std::optional<std::string> parameter)
    : scheme_(scheme), parameter_(std::move(parameter)) {
    if (!IsToken(scheme_))
        throw HeaderFormatException("invalid authentication scheme '" + scheme_ + "'");
    if (parameter_)
        ValidateHeaderValue("Authorization", *parameter_);
}

std::string AuthenticationHeaderValue::ToString() const {
    return parameter_ ? scheme_ + " " + *parameter_ : scheme_;
}

} // namespace Platform::Http
