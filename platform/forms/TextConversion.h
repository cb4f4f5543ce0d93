#pragma once

#include "platform/forms/Enums.h"
#include "platform/forms/FormatError.h"
#include "platform/forms/TextParsing.h"
#include "platform/forms/Value.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace Platform::Forms {

// How a value of type T is read from markup text: texts as they are, numbers in invariant form, booleans as
// "True"/"False" (letter case ignored), enumerations by name, and every value type with a static
// T::Parse(text). Specialize it for a type of your own.
template <class T>
struct TextConversion {
    static constexpr bool Supported = std::same_as<T, std::string> || std::same_as<T, bool> || std::is_arithmetic_v<T> ||
                                      std::is_enum_v<T> || requires(std::string_view text) {
                                          { T::Parse(text) } -> std::convertible_to<T>;
                                      };

    static T FromText(std::string_view text) {
        if constexpr (std::same_as<T, std::string>) {
            return std::string(text);
        } else if constexpr (std::same_as<T, bool>) {
            auto trimmed = TextParsing::Trim(text);
            if (TextParsing::EqualsIgnoringCase(trimmed, "true"))
                return true;
            if (TextParsing::EqualsIgnoringCase(trimmed, "false"))
                return false;
            throw FormatError("'" + std::string(text) + "' is not a boolean");
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(TextParsing::ParseInt(text, "a whole number"));
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(TextParsing::ParseDouble(text, "a number"));
        } else if constexpr (std::is_enum_v<T>) {
            return ParseEnum<T>(text);
        } else if constexpr (Supported) {
            return T::Parse(text);
        } else {
            throw FormatError("a " + TypeName(typeid(T)) + " cannot be written as text ('" + std::string(text) + "')");
        }
    }
};

template <class T>
struct TextConversion<std::optional<T>> {
    static constexpr bool Supported = TextConversion<T>::Supported;
    static std::optional<T> FromText(std::string_view text) { return TextConversion<T>::FromText(text); }
};

} // namespace Platform::Forms
