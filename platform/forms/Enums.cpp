/*
 * Converts the framework's enumerations to and from their markup names. Each enumeration has one
 * table of names and numbers, which both directions read: ParseEnum trims or splits the text and
 * looks each piece up, and ToString searches the same table by number. Plain enumerations go
 * through Parse and Name, flag enumerations through ParseFlags and FlagNames.
 */
#include "platform/forms/Enums.h"

#include "platform/forms/FormatError.h"
#include "platform/forms/TextParsing.h"

#include <charconv>
#include <span>
#include <utility>

namespace Platform::Forms {
namespace {

using NameEntry = std::pair<std::string_view, int>;
using NameTable = std::span<const NameEntry>;

// The numbers in these tables are cast straight to the enumeration, so they must match the
// enumerators in Enums.h; a new enumerator needs an entry here to be parsed or printed by name.
constexpr NameEntry TextAlignmentNames[] = {{"Start", 0}, {"Center", 1}, {"End", 2}};
constexpr NameEntry FontAttributesNames[] = {{"None", 0}, {"Bold", 1}, {"Italic", 2}};
constexpr NameEntry KeyboardNames[] = {{"Default", 0}, {"Chat", 1},      {"Email", 2}, {"Numeric", 3},
                                 {"Plain", 4},   {"Telephone", 5}, {"Text", 6},  {"Url", 7}};
constexpr NameEntry AspectNames[] = {{"AspectFit", 0}, {"AspectFill", 1}, {"Fill", 2}};
constexpr NameEntry StackOrientationNames[] = {{"Vertical", 0}, {"Horizontal", 1}};
// The combined names are for parsing: PositionProportional is 1 | 2 = 3 and SizeProportional is 4
// | 8 = 12. FlagNames skips them when printing.
constexpr NameEntry AbsoluteLayoutFlagsNames[] = {{"None", 0},
                                            {"XProportional", 1},
                                            {"YProportional", 2},
                                            {"WidthProportional", 4},
                                            {"HeightProportional", 8},
                                            {"PositionProportional", 3},
                                            {"SizeProportional", 12},
                                            {"All", 15}};
constexpr NameEntry BindingModeNames[] = {
    {"Default", 0}, {"TwoWay", 1}, {"OneWay", 2}, {"OneWayToSource", 3}, {"OneTime", 4}};
constexpr NameEntry NamedSizeNames[] = {{"Default", 0}, {"Micro", 1},  {"Small", 2},    {"Medium", 3},  {"Large", 4},
                                  {"Body", 5},    {"Header", 6}, {"Title", 7},    {"Subtitle", 8}, {"Caption", 9}};

// Tries the names first, then a decimal number. The text must come without surrounding spaces, as
// from_chars skips none; whole is the full input, used only in the error message, so that a bad
// piece is reported with the text it came from.
int ParseOne(std::string_view text, const NameTable& names, std::string_view what, std::string_view whole) {
    for (const auto& [name, value] : names) {
        if (TextParsing::EqualsIgnoringCase(text, name))
            return value;
    }
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole piece has to be a number: "2x" stops before the end and is refused, as is a number
    // too large for int.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) {
        // A number counts only if the table has it, so the casts in ParseEnum yield listed values.
        // For a text alignment "2" gives End, and "3" throws.
        for (const auto& entry : names) {
            if (entry.second == number)
                return number;
        }
    }
    throw FormatError("'" + std::string(whole) + "' is not " + std::string(what));
}

int Parse(std::string_view text, const NameTable& names, std::string_view what) {
    return ParseOne(TextParsing::Trim(text), names, what, text);
}

// Combines the pieces bit by bit: "XProportional|HeightProportional" gives 1 | 8 = 9. Each piece
// is checked against the table on its own, so "1|8" gives 9 as well, while a lone "9" throws
// because no entry has that number.
int ParseFlags(std::string_view text, const NameTable& names, std::string_view what) {
    int value = 0;
    for (auto piece : TextParsing::Split(text, ",|"))
        value |= ParseOne(piece, names, what, text);
    return value;
}

// A value without an entry comes out as its number instead of failing.
std::string Name(int value, const NameTable& names) {
    for (const auto& [name, number] : names) {
        if (number == value)
            return std::string(name);
    }
    return std::to_string(value);
}

// Spells a value out in table order: 7 becomes "XProportional, YProportional, WidthProportional".
// Bits that have no name of their own are left out.
std::string FlagNames(int value, const NameTable& names) {
    // The loop below skips the entry for zero, so "None" has to be found here.
    if (value == 0)
        return Name(0, names);
    std::string text;
    for (const auto& [name, number] : names) {
        // Only the single-bit names: combinations are spelled out.
        if (number == 0 || (number & (number - 1)) != 0 || (value & number) == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += name;
    }
    return text;
}

} // namespace

template <>
TextAlignment ParseEnum<TextAlignment>(std::string_view text) {
    return static_cast<TextAlignment>(Parse(text, TextAlignmentNames, "a text alignment"));
}
template <>
FontAttributes ParseEnum<FontAttributes>(std::string_view text) {
    return static_cast<FontAttributes>(ParseFlags(text, FontAttributesNames, "a font attribute"));
}
template <>
Keyboard ParseEnum<Keyboard>(std::string_view text) {
    return static_cast<Keyboard>(Parse(text, KeyboardNames, "a keyboard"));
}
template <>
Aspect ParseEnum<Aspect>(std::string_view text) {
    return static_cast<Aspect>(Parse(text, AspectNames, "an aspect"));
}
template <>
StackOrientation ParseEnum<StackOrientation>(std::string_view text) {
    return static_cast<StackOrientation>(Parse(text, StackOrientationNames, "a stack orientation"));
}
template <>
AbsoluteLayoutFlags ParseEnum<AbsoluteLayoutFlags>(std::string_view text) {
    return static_cast<AbsoluteLayoutFlags>(ParseFlags(text, AbsoluteLayoutFlagsNames, "an absolute layout flag"));
}
template <>
BindingMode ParseEnum<BindingMode>(std::string_view text) {
    return static_cast<BindingMode>(Parse(text, BindingModeNames, "a binding mode"));
}
template <>
NamedSize ParseEnum<NamedSize>(std::string_view text) {
    return static_cast<NamedSize>(Parse(text, NamedSizeNames, "a named size"));
}

std::string ToString(TextAlignment value) { return Name(static_cast<int>(value), TextAlignmentNames); }
std::string ToString(FontAttributes value) { return FlagNames(static_cast<int>(value), FontAttributesNames); }
std::string ToString(Keyboard value) { return Name(static_cast<int>(value), KeyboardNames); }
std::string ToString(Aspect value) { return Name(static_cast<int>(value), AspectNames); }
std::string ToString(StackOrientation value) { return Name(static_cast<int>(value), StackOrientationNames); }
std::string ToString(AbsoluteLayoutFlags value) {
    // FlagNames would list the four single flags for 15 and never use the short name.
    if (value == AbsoluteLayoutFlags::All)
        return "All";
    return FlagNames(static_cast<int>(value), AbsoluteLayoutFlagsNames);
}
std::string ToString(BindingMode value) { return Name(static_cast<int>(value), BindingModeNames); }
std::string ToString(NamedSize value) { return Name(static_cast<int>(value), NamedSizeNames); }

} // namespace Platform::Forms
