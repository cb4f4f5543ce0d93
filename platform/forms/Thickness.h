#pragma once

#include <string>
#include <string_view>

namespace Platform::Forms {

// Space around an element (margin) or inside a layout (padding), in device-independent units.
struct Thickness {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    constexpr Thickness() = default;
    constexpr explicit Thickness(double uniform) : Left(uniform), Top(uniform), Right(uniform), Bottom(uniform) {}
    constexpr Thickness(double horizontal, double vertical)
        : Left(horizontal), Top(vertical), Right(horizontal), Bottom(vertical) {}
    constexpr Thickness(double left, double top, double right, double bottom)
        : Left(left), Top(top), Right(right), Bottom(bottom) {}

    constexpr double HorizontalThickness() const { return Left + Right; }
    constexpr double VerticalThickness() const { return Top + Bottom; }

    // "5" (all sides), "20,0" (horizontal, vertical) or "20,0,20,20" (left, top, right, bottom).
    static Thickness Parse(std::string_view text);
    std::string ToString() const;

    friend constexpr bool operator==(const Thickness&, const Thickness&) = default;
};

} // namespace Platform::Forms
