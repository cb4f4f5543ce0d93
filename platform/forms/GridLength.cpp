/*
 * Converts grid lengths from markup text and back. A negative number ends in a FormatError that
 * quotes the text as given.
 */
#include "platform/forms/GridLength.h"

#include "platform/forms/FormatError.h"
#include "platform/forms/TextParsing.h"

namespace Platform::Forms {

GridLength GridLength::Parse(std::string_view text) {
    auto trimmed = TextParsing::Trim(text);
    if (TextParsing::EqualsIgnoringCase(trimmed, "Auto"))
        return Auto();
    // The star is cut off before the number is read: "2*" gives 2 shares, while "*" alone leaves
    // nothing to parse and means one share.
    if (!trimmed.empty() && trimmed.back() == '*') {
        trimmed.remove_suffix(1);
        if (trimmed.empty())
            return Star();
        auto share = TextParsing::ParseDouble(trimmed, "a grid length");
        if (share < 0)
            throw FormatError("'" + std::string(text) + "' is not a grid length");
        return GridLength(share, GridUnitType::Star);
    }
    auto units = TextParsing::ParseDouble(trimmed, "a grid length");
    if (units < 0)
        throw FormatError("'" + std::string(text) + "' is not a grid length");
    return GridLength(units);
}

std::string GridLength::ToString() const {
    switch (type_) {
    case GridUnitType::Auto:
        return "Auto";
    case GridUnitType::Star:
        // One share is written without its number, so "1*" comes back as "*".
        return value_ == 1 ? "*" : TextParsing::FormatDouble(value_) + "*";
    case GridUnitType::Absolute:
        break;
    }
    return TextParsing::FormatDouble(value_);
}

} // namespace Platform::Forms
