#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Forms {

// A colour as the UI framework keeps it: red, green, blue and alpha, each from 0 to 1. Default() is the
// framework's "no colour set" marker (every component -1): an element with a default background draws none.
class Color {
public:
    constexpr Color() = default;
    constexpr Color(double r, double g, double b, double a = 1.0) : r_(r), g_(g), b_(b), a_(a) {}

    static constexpr Color Default() { return Color(-1, -1, -1, -1); }

    // Components from 0 to 255.
    static constexpr Color FromRgb(int r, int g, int b) { return FromRgba(r, g, b, 255); }
    static constexpr Color FromRgba(int r, int g, int b, int a) {
        return Color(r / 255.0, g / 255.0, b / 255.0, a / 255.0);
    }

    // "#RGB", "#ARGB", "#RRGGBB" or "#AARRGGBB" (alpha first), the '#' optional. Throws FormatError otherwise.
    static Color FromHex(std::string_view hex);

    // A named colour of the framework ("White", "LightGray", ...; letter case ignored), or nothing.
    static std::optional<Color> FromName(std::string_view name);

    // Markup text: a hex colour ("#003B59") or a colour name ("White", "Default"). Throws FormatError.
    static Color Parse(std::string_view text);

    constexpr double R() const { return r_; }
    constexpr double G() const { return g_; }
    constexpr double B() const { return b_; }
    constexpr double A() const { return a_; }
    constexpr bool IsDefault() const { return r_ == -1 && g_ == -1 && b_ == -1 && a_ == -1; }

    // "#AARRGGBB"; "Default" for the default colour.
    std::string ToHex() const;
    std::string ToString() const { return ToHex(); }

    friend constexpr bool operator==(const Color&, const Color&) = default;

    // The named colours the app's markup and code use; FromName knows the framework's whole list.
    static constexpr Color Transparent() { return Color(1, 1, 1, 0); }
    static constexpr Color White() { return FromRgb(255, 255, 255); }
    static constexpr Color Black() { return FromRgb(0, 0, 0); }
    static constexpr Color Gray() { return FromRgb(128, 128, 128); }
    static constexpr Color LightGray() { return FromRgb(211, 211, 211); }
    static constexpr Color DarkGray() { return FromRgb(169, 169, 169); }
    static constexpr Color Red() { return FromRgb(255, 0, 0); }
    static constexpr Color Green() { return FromRgb(0, 128, 0); }
    static constexpr Color Blue() { return FromRgb(0, 0, 255); }
    static constexpr Color Orange() { return FromRgb(255, 165, 0); }
    static constexpr Color Yellow() { return FromRgb(255, 255, 0); }

private:
    double r_ = -1;
    double g_ = -1;
    double b_ = -1;
    double a_ = -1;
};

} // namespace Platform::Forms
