#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// A 128-bit identifier. NewGuid gives a random one (RFC 4122 version 4, from the system's random source);
// the default value is all zeros.
class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    constexpr Guid() noexcept = default;
    // The bytes in the order the text shows them.
    explicit constexpr Guid(const Bytes& bytes) noexcept : bytes_(bytes) {}

    static Guid NewGuid();

    const Bytes& ToBytes() const noexcept { return bytes_; }

    // Lower-case hex digits in a layout given by a one-letter format text:
    //   "N" 32 digits; "D" (also "") digits in groups 8-4-4-4-12 joined by hyphens; "B" the "D" text in braces;
    //   "P" the "D" text in parentheses. Throws FormatException for any other format text.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    friend constexpr auto operator<=>(const Guid&, const Guid&) noexcept = default;

private:
    Bytes bytes_{};
};

} // namespace Platform
