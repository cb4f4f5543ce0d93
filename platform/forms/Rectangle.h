#pragma once

#include <string>
#include <string_view>

namespace Platform::Forms {

// A position and size: an element's frame once layout has placed it, or absolute-layout bounds (whose parts
// may be proportional, see AbsoluteLayoutFlags).
struct Rectangle {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;

    constexpr Rectangle() = default;
    constexpr Rectangle(double x, double y, double width, double height) : X(x), Y(y), Width(width), Height(height) {}

    constexpr double Right() const { return X + Width; }
    constexpr double Bottom() const { return Y + Height; }
    constexpr bool Contains(double x, double y) const { return x >= X && x < Right() && y >= Y && y < Bottom(); }

    // "x,y,width,height"; for absolute-layout bounds, width and height may be "AutoSize" (-1).
    static Rectangle Parse(std::string_view text);
    std::string ToString() const;

    friend constexpr bool operator==(const Rectangle&, const Rectangle&) = default;
};

} // namespace Platform::Forms
