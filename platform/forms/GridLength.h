#pragma once

#include <string>
#include <string_view>

namespace Platform::Forms {

enum class GridUnitType { Absolute, Star, Auto };

// The height of a grid row or the width of a grid column: a number of units, a proportional share of the
// space left ("2*"), or the size of its content ("Auto").
class GridLength {
public:
    constexpr GridLength() = default;
    constexpr explicit GridLength(double value, GridUnitType type = GridUnitType::Absolute)
        : value_(value), type_(type) {}

    static constexpr GridLength Star() { return GridLength(1, GridUnitType::Star); }
    static constexpr GridLength Auto() { return GridLength(1, GridUnitType::Auto); }

    constexpr double Value() const { return value_; }
    constexpr GridUnitType UnitType() const { return type_; }
    constexpr bool IsAbsolute() const { return type_ == GridUnitType::Absolute; }
    constexpr bool IsStar() const { return type_ == GridUnitType::Star; }
    constexpr bool IsAuto() const { return type_ == GridUnitType::Auto; }

    // "Auto", "*", "2*", "0.5*" or "45". A negative length is an error.
    static GridLength Parse(std::string_view text);
    std::string ToString() const;

    friend constexpr bool operator==(const GridLength&, const GridLength&) = default;

private:
    double value_ = 0;
    GridUnitType type_ = GridUnitType::Absolute;
};

} // namespace Platform::Forms
