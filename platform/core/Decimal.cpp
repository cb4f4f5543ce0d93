#include "platform/core/Decimal.h"

#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {
namespace {

using UInt128 = unsigned __int128;

constexpr UInt128 MaxMantissa = (UInt128(1) << 96) - 1;

// Room for the 29 digits a decimal can hold plus the one that decides the rounding; whatever follows only
// matters as "is any of it non-zero".
constexpr int MaxStoredDigits = 30;

// A number as its significant digits: value = 0.d1d2d3... * 10^Exponent.
struct DigitNumber {
    bool Negative = false;
    char Digits[MaxStoredDigits] = {};
    int Count = 0;
    bool NonZeroTail = false;
    int Exponent = 0;

    void AddDigit(char digit, bool beforePoint) {
        if (digit == '0' && Count == 0) {
            // Leading zero: only the place value of a fraction moves.
            if (!beforePoint)
                --Exponent;
            return;
        }
        if (Count < MaxStoredDigits)
            Digits[Count++] = digit;
        else if (digit != '0')
            NonZeroTail = true;
        if (beforePoint)
            ++Exponent;
    }
};

constexpr UInt128 PowerOfTen(int exponent) {
    UInt128 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// Builds the decimal the way the platform does: take digits while they fit in 96 bits and 28 places, then
// round the rest half to even. False when the value is too large.
bool ToDecimal(const DigitNumber& number, UInt128& mantissa, int& scale) {
    int exponent = number.Exponent;
    if (number.Count == 0) {
        mantissa = 0;
        scale = std::clamp(-exponent, 0, Decimal::MaxScale);
        return true;
    }
    if (exponent > 29)
        return false;

    UInt128 value = 0;
    int index = 0;
    while (exponent > 0 || (index < number.Count && exponent > -Decimal::MaxScale)) {
        unsigned digit = index < number.Count ? static_cast<unsigned>(number.Digits[index] - '0') : 0;
        if (value > (MaxMantissa - digit) / 10)
            break;
        value = value * 10 + digit;
        --exponent;
        if (index < number.Count)
            ++index;
    }

    unsigned next = index < number.Count ? static_cast<unsigned>(number.Digits[index] - '0') : 0;
    if (next >= 5) {
        bool roundUp = true;
        if (next == 5 && (value & 1) == 0) {
            bool zeroTail = !number.NonZeroTail;
            for (int i = index + 1; i < number.Count && zeroTail; ++i)
                zeroTail = number.Digits[i] == '0';
            roundUp = !zeroTail;
        }
        if (roundUp && ++value > MaxMantissa) {
            // All 29 digits were nines: one place fewer, rounded.
            value = (MaxMantissa / 10) + 1;
            ++exponent;
        }
    }
    if (exponent > 0)
        return false;
    if (exponent <= -(Decimal::MaxScale + 1)) {
        mantissa = 0;
        scale = Decimal::MaxScale;
        return true;
    }
    mantissa = value;
    scale = -exponent;
    return true;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

enum class ParseResult { Ok, Format, Overflow };

ParseResult ParseJsonNumber(std::string_view text, DigitNumber& number) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && text[i] == '-') {
        number.Negative = true;
        ++i;
    }
    if (i >= n || !IsDigit(text[i]))
        return ParseResult::Format;
    if (text[i] == '0') {
        ++i;
        if (i < n && IsDigit(text[i]))
            return ParseResult::Format; // no leading zeros in JSON
    } else {
        while (i < n && IsDigit(text[i]))
            number.AddDigit(text[i++], true);
    }
    if (i < n && text[i] == '.') {
        ++i;
        if (i >= n || !IsDigit(text[i]))
            return ParseResult::Format;
        while (i < n && IsDigit(text[i]))
            number.AddDigit(text[i++], false);
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        if (i >= n || !IsDigit(text[i]))
            return ParseResult::Format;
        int exponent = 0;
        while (i < n && IsDigit(text[i])) {
            // Saturate: anything this far out is zero or an overflow either way.
            exponent = std::min(exponent * 10 + (text[i++] - '0'), 100'000);
        }
        number.Exponent += negativeExponent ? -exponent : exponent;
    }
    return i == n ? ParseResult::Ok : ParseResult::Format;
}

bool IsWhite(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

// Matches a culture's separator or sign at text[pos]; a plain space stands in for a no-break space in the
// culture's text, since people type the one for the other.
bool Match(std::string_view text, std::size_t& pos, std::string_view expected) {
    if (expected.empty())
        return false;
    std::size_t t = pos;
    std::size_t e = 0;
    while (e < expected.size()) {
        if (t >= text.size())
            return false;
        std::string_view rest = expected.substr(e);
        if (text[t] == ' ' && (rest.starts_with("\u00A0") || rest.starts_with("\u202F"))) {
            e += rest.starts_with("\u00A0") ? 2 : 3;
            ++t;
            continue;
        }
        if (text[t] != expected[e])
            return false;
        ++t;
        ++e;
    }
    pos = t;
    return true;
}

bool MatchSign(std::string_view text, std::size_t& pos, const Culture& culture, DigitNumber& number) {
    if (Match(text, pos, culture.NegativeSign)) {
        number.Negative = true;
        return true;
    }
    return Match(text, pos, culture.PositiveSign);
}

ParseResult ParseNumberStyle(std::string_view text, const Culture& culture, DigitNumber& number) {
    std::size_t pos = 0;
    while (pos < text.size() && IsWhite(text[pos]))
        ++pos;
    bool signed_ = MatchSign(text, pos, culture, number);

    bool anyDigit = false;
    bool afterPoint = false;
    while (pos < text.size()) {
        if (IsDigit(text[pos])) {
            number.AddDigit(text[pos++], !afterPoint);
            anyDigit = true;
            continue;
        }
        if (!afterPoint && Match(text, pos, culture.DecimalSeparator)) {
            afterPoint = true;
            continue;
        }
        if (anyDigit && !afterPoint && Match(text, pos, culture.GroupSeparator))
            continue;
        break;
    }
    if (!anyDigit)
        return ParseResult::Format;

    while (pos < text.size()) {
        if (IsWhite(text[pos])) {
            ++pos;
            continue;
        }
        if (!signed_ && MatchSign(text, pos, culture, number)) {
            signed_ = true;
            continue;
        }
        break;
    }
    return pos == text.size() ? ParseResult::Ok : ParseResult::Format;
}

ParseResult Finish(ParseResult parsed, const DigitNumber& number, Decimal& result) {
    if (parsed != ParseResult::Ok)
        return parsed;
    UInt128 mantissa = 0;
    int scale = 0;
    if (!ToDecimal(number, mantissa, scale))
        return ParseResult::Overflow;
    result = Decimal::FromParts(static_cast<std::uint64_t>(mantissa), static_cast<std::uint32_t>(mantissa >> 64),
                                number.Negative, scale);
    return ParseResult::Ok;
}

Decimal ThrowOnError(ParseResult result, Decimal value, std::string_view text) {
    if (result == ParseResult::Format)
        throw FormatException("Not a decimal number: '" + std::string(text) + "'");
    if (result == ParseResult::Overflow)
        throw OverflowException("Value was either too large or too small for a Decimal: '" + std::string(text) + "'");
    return value;
}

std::string DigitsOf(UInt128 value) {
    char buffer[40];
    char* end = buffer + sizeof buffer;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    return std::string(p, end);
}

UInt128 MantissaOf(const Decimal& d) { return (UInt128(d.High32()) << 64) | d.Low64(); }

// Writes the digits of mantissa / 10^scale with the culture's separators.
std::string FormatFixed(bool negative, UInt128 mantissa, int scale, const Culture& culture, bool grouped) {
    std::string digits = DigitsOf(mantissa);
    if (static_cast<int>(digits.size()) <= scale)
        digits.insert(0, static_cast<std::size_t>(scale) - digits.size() + 1, '0');
    std::string_view integer(digits.data(), digits.size() - static_cast<std::size_t>(scale));
    std::string_view fraction(digits.data() + integer.size(), static_cast<std::size_t>(scale));

    std::string text;
    if (negative && mantissa != 0)
        text += culture.NegativeSign;
    if (grouped && culture.GroupSize > 0) {
        std::size_t size = static_cast<std::size_t>(culture.GroupSize);
        std::size_t first = integer.size() % size;
        if (first == 0)
            first = size;
        text += integer.substr(0, first);
        for (std::size_t i = first; i < integer.size(); i += size) {
            text += culture.GroupSeparator;
            text += integer.substr(i, size);
        }
    } else {
        text += integer;
    }
    if (!fraction.empty()) {
        text += culture.DecimalSeparator;
        text += fraction;
    }
    return text;
}

} // namespace

Decimal Decimal::FromParts(std::uint64_t low, std::uint32_t high, bool negative, int scale) {
    if (scale < 0 || scale > MaxScale)
        throw std::out_of_range("Decimal scale must be between 0 and 28");
    Decimal d;
    d.low_ = low;
    d.high_ = high;
    d.scale_ = static_cast<std::uint8_t>(scale);
    d.negative_ = negative && !d.IsZero();
    return d;
}

Decimal Decimal::Parse(std::string_view jsonNumber) {
    Decimal result;
    DigitNumber number;
    return ThrowOnError(Finish(ParseJsonNumber(jsonNumber, number), number, result), result, jsonNumber);
}

bool Decimal::TryParse(std::string_view jsonNumber, Decimal& result) noexcept {
    DigitNumber number;
    return Finish(ParseJsonNumber(jsonNumber, number), number, result) == ParseResult::Ok;
}

Decimal Decimal::Parse(std::string_view text, const Culture& culture) {
    Decimal result;
    DigitNumber number;
    return ThrowOnError(Finish(ParseNumberStyle(text, culture, number), number, result), result, text);
}

bool Decimal::TryParse(std::string_view text, const Culture& culture, Decimal& result) noexcept {
    DigitNumber number;
    return Finish(ParseNumberStyle(text, culture, number), number, result) == ParseResult::Ok;
}

std::string Decimal::ToString() const { return ToString(*Culture::Current()); }

std::string Decimal::ToString(const Culture& culture) const {
    return FormatFixed(negative_, MantissaOf(*this), scale_, culture, false);
}

std::string Decimal::ToString(std::string_view format) const { return ToString(format, *Culture::Current()); }

std::string Decimal::ToString(std::string_view format, const Culture& culture) const {
    if (format.empty() || format == "G" || format == "g")
        return ToString(culture);
    char kind = format[0];
    if (kind != 'F' && kind != 'f' && kind != 'N' && kind != 'n')
        throw FormatException("Unsupported decimal format text: '" + std::string(format) + "'");
    int decimals = culture.DecimalDigits;
    if (format.size() > 1) {
        if (format.size() > 3 || !std::all_of(format.begin() + 1, format.end(), IsDigit))
            throw FormatException("Bad decimal format text: '" + std::string(format) + "'");
        decimals = std::stoi(std::string(format.substr(1)));
    }
    bool grouped = kind == 'N' || kind == 'n';

    UInt128 mantissa = MantissaOf(*this);
    int scale = scale_;
    if (decimals < scale) {
        UInt128 divisor = PowerOfTen(scale - decimals);
        UInt128 remainder = mantissa % divisor;
        mantissa /= divisor;
        if (remainder * 2 >= divisor)
            ++mantissa; // half away from zero, as the platform rounds for display
        scale = decimals;
    }
    std::string text = FormatFixed(negative_, mantissa, scale, culture, grouped);
    if (decimals > scale) {
        if (scale == 0)
            text += culture.DecimalSeparator;
        text.append(static_cast<std::size_t>(decimals - scale), '0');
    }
    return text;
}

Decimal Decimal::operator-() const noexcept {
    Decimal d = *this;
    d.negative_ = !negative_ && !IsZero();
    return d;
}

int Decimal::Compare(const Decimal& a, const Decimal& b) noexcept {
    if (a.IsZero() && b.IsZero())
        return 0;
    if (a.negative_ != b.negative_)
        return a.negative_ ? -1 : 1;
    // Same sign: compare magnitudes, integer parts first so nothing overflows 128 bits.
    UInt128 ma = MantissaOf(a);
    UInt128 mb = MantissaOf(b);
    UInt128 pa = PowerOfTen(a.scale_);
    UInt128 pb = PowerOfTen(b.scale_);
    int magnitude = 0;
    if (ma / pa != mb / pb) {
        magnitude = ma / pa < mb / pb ? -1 : 1;
    } else {
        int scale = std::max(a.scale_, b.scale_);
        UInt128 fa = (ma % pa) * PowerOfTen(scale - a.scale_);
        UInt128 fb = (mb % pb) * PowerOfTen(scale - b.scale_);
        magnitude = fa == fb ? 0 : (fa < fb ? -1 : 1);
    }
    return a.negative_ ? -magnitude : magnitude;
}

} // namespace Platform
