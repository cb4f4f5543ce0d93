#include "platform/forms/TextParsing.h"

#include "platform/core/Text.h"
#include "platform/forms/FormatError.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Platform::Forms::TextParsing {
namespace {

FormatError NotA(std::string_view text, std::string_view what) {
    return FormatError("'" + std::string(text) + "' is not " + std::string(what));
}

} // namespace

std::string_view Trim(std::string_view text) { return Platform::Text::Trim(text, Platform::Text::LineBlanks); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return Platform::Text::EqualsIgnoringAsciiCase(a, b);
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
            pieces.push_back(Trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    return pieces;
}

namespace {

template <class T>
T ParseNumber(std::string_view text, std::string_view what) {
    auto trimmed = Trim(text);
    if (!trimmed.empty() && trimmed.front() == '+')
        trimmed.remove_prefix(1);
    T value{};
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value, std::chars_format::fixed);
    else
        result = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    bool finite = true;
    if constexpr (std::is_floating_point_v<T>)
        finite = std::isfinite(value);
    if (trimmed.empty() || result.ec != std::errc() || result.ptr != trimmed.data() + trimmed.size() || !finite)
        throw NotA(text, what);
    return value;
}

} // namespace

double ParseDouble(std::string_view text, std::string_view what) { return ParseNumber<double>(text, what); }

int ParseInt(std::string_view text, std::string_view what) { return ParseNumber<int>(text, what); }

std::string FormatDouble(double value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return "NaN";
    return std::string(buffer, end);
}

} // namespace Platform::Forms::TextParsing
