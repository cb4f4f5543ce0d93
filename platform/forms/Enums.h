#pragma once

#include <string>
#include <string_view>

// The framework's small enumerations, each with its markup names. ParseEnum<E> takes a name (letter case
// ignored) or the number; the flag enumerations also take names joined by ',' or '|'.
namespace Platform::Forms {

enum class TextAlignment { Start, Center, End };

enum class FontAttributes { None = 0, Bold = 1, Italic = 2 };
constexpr FontAttributes operator|(FontAttributes a, FontAttributes b) {
    return static_cast<FontAttributes>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(FontAttributes value, FontAttributes flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// The on-screen keyboard an entry asks for.
enum class Keyboard { Default, Chat, Email, Numeric, Plain, Telephone, Text, Url };

enum class Aspect { AspectFit = 0, AspectFill = 1, Fill = 2 };

enum class StackOrientation { Vertical = 0, Horizontal = 1 };

// Which parts of absolute-layout bounds are proportional (0 to 1 of the layout's size) rather than units.
enum class AbsoluteLayoutFlags {
    None = 0,
    XProportional = 1,
    YProportional = 2,
    WidthProportional = 4,
    HeightProportional = 8,
    PositionProportional = 3,
    SizeProportional = 12,
    All = 15,
};
constexpr AbsoluteLayoutFlags operator|(AbsoluteLayoutFlags a, AbsoluteLayoutFlags b) {
    return static_cast<AbsoluteLayoutFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(AbsoluteLayoutFlags value, AbsoluteLayoutFlags flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Default: the mode the target property was created with.
enum class BindingMode { Default, TwoWay, OneWay, OneWayToSource, OneTime };

// Font sizes by name; Device::GetNamedSize turns one into a number for an element type.
enum class NamedSize { Default, Micro, Small, Medium, Large, Body, Header, Title, Subtitle, Caption };

template <class E>
E ParseEnum(std::string_view text);

std::string ToString(TextAlignment value);
std::string ToString(FontAttributes value);
std::string ToString(Keyboard value);
std::string ToString(Aspect value);
std::string ToString(StackOrientation value);
std::string ToString(AbsoluteLayoutFlags value);
std::string ToString(BindingMode value);
std::string ToString(NamedSize value);

} // namespace Platform::Forms
