#include "platform/forms/Thickness.h"

#include "platform/forms/FormatError.h"
#include "platform/forms/TextParsing.h"

namespace Platform::Forms {

Thickness Thickness::Parse(std::string_view text) {
    auto parts = TextParsing::Split(text, ",");
    auto number = [&](std::size_t i) { return TextParsing::ParseDouble(parts[i], "a thickness"); };
    switch (parts.size()) {
    case 1:
        return Thickness(number(0));
    case 2:
        return Thickness(number(0), number(1));
    case 4:
        return Thickness(number(0), number(1), number(2), number(3));
    default:
        throw FormatError("'" + std::string(text) + "' is not a thickness");
    }
}

std::string Thickness::ToString() const {
    using TextParsing::FormatDouble;
    return FormatDouble(Left) + "," + FormatDouble(Top) + "," + FormatDouble(Right) + "," + FormatDouble(Bottom);
}

} // namespace Platform::Forms
