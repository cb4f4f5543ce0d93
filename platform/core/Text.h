#pragma once

// Trimming and letter case for the texts that formats and protocols define: markup values, header fields,
// scenario lines. All of it is ASCII and independent of the C locale, so a byte beyond ASCII (a letter of a
// UTF-8 sequence) is never trimmed or changed, whatever locale the process runs in.

#include <algorithm>
#include <string>
#include <string_view>

namespace Platform::Text {

// The blank sets. Each caller trims the set its format defines; they differ on purpose.
inline constexpr std::string_view LineBlanks = " \t\n\r";           // markup, value texts: space and line ends
inline constexpr std::string_view AsciiWhiteSpace = " \t\n\v\f\r";  // what isspace means in the "C" locale
inline constexpr std::string_view SpaceAndTab = " \t";              // HTTP's optional white space

// The text without the leading and trailing characters found in blanks.
constexpr std::string_view Trim(std::string_view text, std::string_view blanks = LineBlanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiLower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = AsciiLower(c);
    return result;
}

// Every byte compared, a NUL included.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

constexpr bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

} // namespace Platform::Text
