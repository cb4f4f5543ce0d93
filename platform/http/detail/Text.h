#pragma once

// Internal to platform/http: the ASCII text helpers that header and URI handling share.

#include "platform/core/Text.h"

#include <string>
#include <string_view>

namespace Platform::Http::Detail {

using Platform::Text::AsciiLower;

// Without the spaces and tabs around it (HTTP's optional white space): a CR or LF is never trimmed here, so
// one left in a field value stays visible to the checks that refuse it.
inline std::string_view TrimOws(std::string_view text) {
    return Platform::Text::Trim(text, Platform::Text::SpaceAndTab);
}

// Every byte compared: a NUL inside a value does not end the comparison.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    return Platform::Text::EqualsIgnoringAsciiCase(a, b);
}

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return Platform::Text::StartsWithIgnoringAsciiCase(text, prefix);
}

} // namespace Platform::Http::Detail
