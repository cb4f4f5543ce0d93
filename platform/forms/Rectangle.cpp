/*
 * Converts a rectangle to and from four comma-separated parts. The forms are not symmetric:
 * "10,20,AutoSize,40" parses to a width of -1, and ToString writes that width as a number, not as
 * the word.
 */
#include "platform/forms/Rectangle.h"

#include "platform/forms/FormatError.h"
#include "platform/forms/TextParsing.h"

namespace Platform::Forms {

Rectangle Rectangle::Parse(std::string_view text) {
    auto parts = TextParsing::Split(text, ",");
    if (parts.size() != 4)
        throw FormatError("'" + std::string(text) + "' is not a rectangle (x,y,width,height)");
    auto number = [&](std::size_t i) {
        // Only parts 2 and 3, width and height, may be the word; in x or y it goes to the number
        // parser.
        if (i >= 2 && TextParsing::EqualsIgnoringCase(parts[i], "AutoSize"))
            return -1.0;
        return TextParsing::ParseDouble(parts[i], "a rectangle part");
    };
    return Rectangle(number(0), number(1), number(2), number(3));
}

std::string Rectangle::ToString() const {
    using TextParsing::FormatDouble;
    return FormatDouble(X) + "," + FormatDouble(Y) + "," + FormatDouble(Width) + "," + FormatDouble(Height);
}

} // namespace Platform::Forms
