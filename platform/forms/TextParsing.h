#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small helpers shared by the value types' Parse functions. Markup numbers are invariant: '.' separates
// decimals, whatever the current culture.
namespace Platform::Forms::TextParsing {

std::string_view Trim(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Splits at every separator character and trims the pieces.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators);

// The whole (trimmed) text as a number, or FormatError naming what was expected.
double ParseDouble(std::string_view text, std::string_view what);
int ParseInt(std::string_view text, std::string_view what);

// Shortest text that reads back as the same number ("45", "0.5").
std::string FormatDouble(double value);

} // namespace Platform::Forms::TextParsing
