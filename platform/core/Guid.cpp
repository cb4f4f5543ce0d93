#include "platform/core/Guid.h"

#include "platform/core/Exceptions.h"

#include <random>

namespace Platform {

Guid Guid::NewGuid() {
    // NOTE: std::random_device reads the kernel's random source on Linux. One device per thread keeps the
    // calls free of locks; each call still draws fresh bits, so identifiers made in the same instant differ.
    thread_local std::random_device device;
    Bytes bytes;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const auto bits = static_cast<std::uint32_t>(device());
        for (std::size_t j = 0; j < 4; ++j)
            bytes[i + j] = static_cast<std::uint8_t>(bits >> (8 * j));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4: random
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // the RFC 4122 variant
    return Guid(bytes);
}

std::string Guid::ToString() const { return ToString("D"); }

std::string Guid::ToString(std::string_view format) const {
    if (format.empty())
        format = "D";
    const bool hyphens = format == "D" || format == "B" || format == "P";
    if (format != "N" && !hyphens)
        throw FormatException("a Guid's format is one of N, D, B or P, not '" + std::string(format) + "'");

    constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(38);
    if (format == "B")
        text += '{';
    else if (format == "P")
        text += '(';
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10))
            text += '-';
        text += digits[bytes_[i] >> 4];
        text += digits[bytes_[i] & 0x0F];
    }
    if (format == "B")
        text += '}';
    else if (format == "P")
        text += ')';
    return text;
}

} // namespace Platform
