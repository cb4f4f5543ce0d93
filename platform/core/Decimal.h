#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

struct Culture;

// The platform's exact 16-byte decimal: a sign, a 96-bit unsigned integer and a scale of 0 to 28, so the
// value is (-1)^sign * integer / 10^scale. The scale is part of the value's identity in text: 1.5 and 1.50
// compare equal but print as "1.5" and "1.50".
class Decimal {
public:
    static constexpr int MaxScale = 28;

    constexpr Decimal() noexcept = default;

    template <std::integral T>
        requires(!std::same_as<T, bool>)
    constexpr Decimal(T value) noexcept { // NOLINT: implicit, like the platform's integer conversions
        if constexpr (std::is_signed_v<T>) {
            negative_ = value < 0;
            low_ = negative_ ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        } else {
            low_ = value;
        }
    }

    // The 96-bit integer as low 64 and high 32 bits. Throws std::out_of_range for a scale above 28.
    static Decimal FromParts(std::uint64_t low, std::uint32_t high, bool negative, int scale);

    // JSON number text (RFC 8259 grammar: optional '-', no leading zeros, optional fraction and exponent).
    // Digits beyond what fits (29 significant digits or 28 places) are rounded half to even; a zero keeps the
    // scale it was written with, up to 28. Throws FormatException for bad text and OverflowException for a
    // value beyond +-79228162514264337593543950335.
    static Decimal Parse(std::string_view jsonNumber);
    static bool TryParse(std::string_view jsonNumber, Decimal& result) noexcept;

    // Text typed by a person, in the standard number style: white space around, a sign before or after the
    // digits, group separators in the integer part, one decimal separator; no exponent, currency or
    // parentheses. The scale is the number of digits typed after the separator ("1,50" in de-DE is 1.50).
    static Decimal Parse(std::string_view text, const Culture& culture);
    static bool TryParse(std::string_view text, const Culture& culture, Decimal& result) noexcept;

    // Default text form: every digit of the scale, the culture's decimal separator ("1.50", "-0.5", "0.00").
    // ToString() uses the current culture; JSON uses ToString(Culture::Invariant()).
    std::string ToString() const;
    std::string ToString(const Culture& culture) const;

    // Format texts: "G" or "" (the default text form), "F<n>" (n decimals), "N<n>" (n decimals and group
    // separators); without n the culture's DecimalDigits. Rounding for display is half away from zero, and a
    // value that rounds to zero shows no sign. Throws FormatException for any other format text.
    std::string ToString(std::string_view format) const;
    std::string ToString(std::string_view format, const Culture& culture) const;

    int Scale() const noexcept { return scale_; }
    bool IsNegative() const noexcept { return negative_; }
    bool IsZero() const noexcept { return low_ == 0 && high_ == 0; }
    std::uint64_t Low64() const noexcept { return low_; }
    std::uint32_t High32() const noexcept { return high_; }

    Decimal operator-() const noexcept;

    // Numeric comparison: the scale does not matter (1.5 == 1.50, 0 == -0.00).
    friend bool operator==(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept {
        return Compare(a, b) <=> 0;
    }

private:
    static int Compare(const Decimal& a, const Decimal& b) noexcept;

    std::uint64_t low_ = 0;
    std::uint32_t high_ = 0;
    std::uint8_t scale_ = 0;
    bool negative_ = false;
};

static_assert(sizeof(Decimal) == 16);

} // namespace Platform
