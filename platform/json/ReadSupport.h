#pragma once

// What the two JSON readers (JsonReader.cpp and QuickReader.cpp) share: the number converters and the stores
// into a record's fields, so that both accept the same tokens and give the same values.

#include "platform/core/Exceptions.h"
#include "platform/json/FieldTable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Platform::Json::detail {

// Unknown members are checked by walking them; this bounds how deep hostile input can make that walk.
inline constexpr int MaxSkipDepth = 256;

inline bool IsJsonWhite(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

inline bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

inline bool IsJsonNumber(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && text[i] == '-')
        ++i;
    if (i >= n || !IsDigit(text[i]))
        return false;
    if (text[i] == '0')
        ++i;
    else
        while (i < n && IsDigit(text[i]))
            ++i;
    if (i < n && text[i] == '.') {
        if (++i >= n || !IsDigit(text[i]))
            return false;
        while (i < n && IsDigit(text[i]))
            ++i;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (i >= n || !IsDigit(text[i]))
            return false;
        while (i < n && IsDigit(text[i]))
            ++i;
    }
    return i == n;
}

inline void MakeShortDecimal(std::uint64_t mantissa, bool negative, int scale, Platform::Decimal& result) {
    // Copied whole: an assignment copies only the bytes the members take, through the stack, and reading
    // those back as one word spans two stores the processor cannot forward, which cost as much as the rest.
    static_assert(std::is_trivially_copyable_v<Platform::Decimal>);
    const Platform::Decimal value = Platform::Decimal::FromParts(mantissa, 0, negative, scale);
    std::memcpy(&result, &value, sizeof value);
}

// The common case of a decimal, read without the general parser: -?(0|[1-9][0-9]*)(.[0-9]+)? with at most 19
// digits, which fit 64 bits and need no rounding. The general parser gives the same value and scale for
// these; false sends everything else to it.
inline bool TryReadShortDecimal(std::string_view token, Platform::Decimal& result) {
    constexpr std::size_t MaxDigits = 19;
    std::size_t i = 0;
    const std::size_t n = token.size();
    const bool negative = n > 0 && token[0] == '-';
    if (negative)
        ++i;
    if (i >= n || !IsDigit(token[i]) || n - i > MaxDigits + 1)
        return false;
    if (token[i] == '0' && i + 1 < n && IsDigit(token[i + 1]))
        return false;
    std::uint64_t mantissa = 0;
    std::size_t digits = 0;
    for (; i < n && IsDigit(token[i]); ++i, ++digits)
        mantissa = mantissa * 10 + static_cast<unsigned>(token[i] - '0');
    int scale = 0;
    if (i < n) {
        if (token[i] != '.' || ++i >= n)
            return false;
        for (; i < n && IsDigit(token[i]); ++i, ++digits, ++scale)
            mantissa = mantissa * 10 + static_cast<unsigned>(token[i] - '0');
        if (i != n || scale == 0)
            return false;
    }
    if (digits > MaxDigits)
        return false;
    MakeShortDecimal(mantissa, negative, scale, result);
    return true;
}

enum class Converted { Ok, Malformed, OtherKind, OutOfRange };

// Both readers convert numbers here, so they accept the same tokens and give the same values.
inline Converted ConvertInt32(std::string_view token, std::int32_t& result) {
    if (!IsJsonNumber(token))
        return Converted::Malformed;
    std::size_t i = token[0] == '-' ? 1 : 0;
    std::int64_t magnitude = 0;
    for (; i < token.size(); ++i) {
        if (!IsDigit(token[i]))
            return Converted::OtherKind;
        magnitude = magnitude * 10 + (token[i] - '0');
        if (magnitude > std::int64_t{2147483648})
            return Converted::OutOfRange;
    }
    std::int64_t value = token[0] == '-' ? -magnitude : magnitude;
    if (value > std::int64_t{2147483647})
        return Converted::OutOfRange;
    result = static_cast<std::int32_t>(value);
    return Converted::Ok;
}

inline Converted ConvertDecimal(std::string_view token, Platform::Decimal& result) {
    if (TryReadShortDecimal(token, result))
        return Converted::Ok;
    try {
        result = Platform::Decimal::Parse(token);
        return Converted::Ok;
    } catch (const Platform::OverflowException&) {
        return Converted::OutOfRange;
    } catch (const Platform::FormatException&) {
        return Converted::Malformed;
    }
}

// A plain member takes the value straight into its storage; a property gets it through its setter.
template <class T>
inline void Store(const Field& field, void* record, const T& value) {
    if (void* storage = field.Storage(record))
        *static_cast<T*>(storage) = value;
    else
        field.Set(record, value);
}

template <std::size_t Size>
[[gnu::always_inline]] inline void EmplaceSized(std::optional<std::string>& target, const char* text) {
    target.emplace(text, Size);
}

// Most texts of a record are a few bytes, held in the string's own buffer. A copy of a size the compiler knows
// is a move or two in place; of any other size it is a call to memcpy, which costs more than the copy itself.
inline void EmplaceText(std::optional<std::string>& target, std::string_view text) {
    const char* data = text.data();
    switch (text.size()) {
    case 0: return EmplaceSized<0>(target, data);
    case 1: return EmplaceSized<1>(target, data);
    case 2: return EmplaceSized<2>(target, data);
    case 3: return EmplaceSized<3>(target, data);
    case 4: return EmplaceSized<4>(target, data);
    case 5: return EmplaceSized<5>(target, data);
    case 6: return EmplaceSized<6>(target, data);
    case 7: return EmplaceSized<7>(target, data);
    case 8: return EmplaceSized<8>(target, data);
    case 9: return EmplaceSized<9>(target, data);
    case 10: return EmplaceSized<10>(target, data);
    case 11: return EmplaceSized<11>(target, data);
    case 12: return EmplaceSized<12>(target, data);
    case 13: return EmplaceSized<13>(target, data);
    case 14: return EmplaceSized<14>(target, data);
    case 15: return EmplaceSized<15>(target, data);
    default: target.emplace(text); return;
    }
}

inline void StoreText(const Field& field, void* record, std::string_view text) {
    if (void* storage = field.Storage(record)) {
        auto& target = *static_cast<std::optional<std::string>*>(storage);
        if (target)
            target->assign(text); // keeps the buffer the text already has
        else
            EmplaceText(target, text);
    } else {
        field.Set(record, std::string(text));
    }
}

inline void StoreAbsent(const Field& field, void* record) {
    if (field.Kind() == FieldKind::Text) {
        if (void* storage = field.Storage(record)) {
            static_cast<std::optional<std::string>*>(storage)->reset();
            return;
        }
    }
    field.Set(record, std::monostate());
}

} // namespace Platform::Json::detail
