#pragma once

#include <cstdint>

namespace Platform::iOS {

// A number handed to key-value coding.
class NSNumber {
public:
    [[nodiscard]] static constexpr NSNumber FromInt32(std::int32_t value) { return NSNumber(value); }
    [[nodiscard]] constexpr std::int32_t Int32Value() const { return value_; }

private:
    constexpr explicit NSNumber(std::int32_t value) : value_(value) {}

    std::int32_t value_;
};

} // namespace Platform::iOS
