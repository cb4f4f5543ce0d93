#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Http {

// Throw HeaderFormatException unless the name is an RFC 9110 token, or unless the value is free of control
// characters (CR, LF, NUL, TAB and the rest of 0x00-0x1F, and DEL).
void ValidateHeaderName(std::string_view name);
void ValidateHeaderValue(std::string_view name, std::string_view value);

// "type/subtype" with an optional charset: "application/json; charset=utf-8".
class MediaTypeHeaderValue {
public:
    // Throws HeaderFormatException unless mediaType is "type/subtype" made of token characters.
    explicit MediaTypeHeaderValue(std::string_view mediaType, std::optional<std::string> charSet = std::nullopt);

    // Lenient reading of a received Content-Type: the media type in lower case and its charset parameter;
    // nothing when the text has no "type/subtype".
    static std::optional<MediaTypeHeaderValue> TryParse(std::string_view text);

    const std::string& MediaType() const { return mediaType_; }
    const std::optional<std::string>& CharSet() const { return charSet_; }
    std::string ToString() const;

    bool operator==(const MediaTypeHeaderValue&) const = default;

private:
    std::string mediaType_;
    std::optional<std::string> charSet_;
};

// An Accept value. Without a quality it is written as the bare media type.
class MediaTypeWithQualityHeaderValue {
public:
    explicit MediaTypeWithQualityHeaderValue(std::string_view mediaType, std::optional<double> quality = std::nullopt);

    const std::string& MediaType() const { return mediaType_.MediaType(); }
    const std::optional<double>& Quality() const { return quality_; }
    std::string ToString() const;

private:
    MediaTypeHeaderValue mediaType_;
    std::optional<double> quality_;
};

// An Authorization value: the scheme word, a space and the parameter ("Bearer abc").
class AuthenticationHeaderValue {
public:
    // Throws HeaderFormatException for a scheme that is not a token or a parameter with control characters.
    AuthenticationHeaderValue(std::string_view scheme, std::optional<std::string> parameter = std::nullopt);

    const std::string& Scheme() const { return scheme_; }
    const std::optional<std::string>& Parameter() const { return parameter_; }
    std::string ToString() const;

private:
    std::string scheme_;
    std::optional<std::string> parameter_;
};

} // namespace Platform::Http
