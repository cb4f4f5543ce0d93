/*
 * Checks a decimal made of a 96-bit integer and a scale of up to 28 places. Text enters by two
 * routes with different rules: strict JSON numbers, or the looser style of a culture. Results are
 * mostly compared as invariant text because equality ignores scale and would miss a lost trailing
 * zero. The tests lean on Parse to make their values, so a fault there shows up in the formatting
 * and comparison tests too.
 */
#include "platform/core/Decimal.h"

#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Platform::Culture;
using Platform::Decimal;

namespace {

const Culture& Invariant() { return Culture::Invariant(); }
Culture Named(const char* name) { return Culture::FromName(name).value(); }

struct TextCase {
    const char* Input;
    const char* Expected; // invariant default text
};

TEST(DecimalTest, JsonNumbersKeepTheirScale) {
    // An exponent moves the scale: 1.50E1 has two places less one, so it reads 15.0, while 1e2
    // would need a negative scale and is filled up to 100. Zero loses its minus sign, and 0e-40
    // stops at 28 places.
    const std::vector<TextCase> cases = {
        {"0", "0"},
        {"1.50", "1.50"},
        {"-0.5", "-0.5"},
        {"0.00", "0.00"},
        {"-0.00", "0.00"},
        {"-0", "0"},
        {"1e2", "100"},
        {"1.5e1", "15"},
        {"1.50E1", "15.0"},
        {"1E-2", "0.01"},
        {"123.456e-2", "1.23456"},
        {"0.0e5", "0"},
        {"0e-40", "0.0000000000000000000000000000"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"-79228162514264337593543950335", "-79228162514264337593543950335"},
        {"7.9228162514264337593543950335e28", "79228162514264337593543950335"},
        {"1e28", "10000000000000000000000000000"},
        {"1e-28", "0.0000000000000000000000000001"},
        {"0.000", "0.000"},
        {"10.010", "10.010"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decimal::Parse(c.Input).ToString(Invariant()), c.Expected) << c.Input;
}

TEST(DecimalTest, ExtraDigitsRoundHalfToEven) {
    // A tie goes to the even digit: a dropped 5 leaves 8 alone but lifts 7 to 8, and a non-zero
    // digit further on breaks the tie. In 7922816251426433759354395033.55, rounding to one place
    // would give an integer ending in 336, one more than 96 bits hold. Both places are therefore
    // dropped from the original digits, which gives 5034 at the end.
    const std::vector<TextCase> cases = {
        // 29th place: beyond the 28 a decimal holds
        {"0.12345678901234567890123456785", "0.1234567890123456789012345678"},
        {"0.12345678901234567890123456775", "0.1234567890123456789012345678"},
        {"0.123456789012345678901234567850001", "0.1234567890123456789012345679"},
        {"0.12345678901234567890123456784999", "0.1234567890123456789012345678"},
        // 30th significant digit: beyond 96 bits
        {"12345678901234567890123456789.5", "12345678901234567890123456790"},
        {"12345678901234567890123456788.5", "12345678901234567890123456788"},
        {"1.23456789012345678901234567891", "1.2345678901234567890123456789"},
        {"79228162514264337593543950334.5", "79228162514264337593543950334"},
        // more digits than the 96-bit integer, carried into one place fewer
        {"7922816251426433759354395033.55", "7922816251426433759354395034"},
        // below the smallest step: zero at the largest scale, or the smallest step
        {"1e-29", "0.0000000000000000000000000000"},
        {"5e-29", "0.0000000000000000000000000000"},
        {"5.1e-29", "0.0000000000000000000000000001"},
        {"1e-999999999", "0.0000000000000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decimal::Parse(c.Input).ToString(Invariant()), c.Expected) << c.Input;
}

TEST(DecimalTest, OutOfRangeIsAnErrorNotAWrongValue) {
    // Dropping decimals cannot help when the whole part is too large. The value ending in 335.5 is
    // a tie that rounds to the even 336, just past the maximum.
    for (const char* input : {"79228162514264337593543950336", "-79228162514264337593543950336", "1e29",
                              "79228162514264337593543950335.5", "1e999999999", "100000000000000000000000000000"}) {
        EXPECT_THROW(Decimal::Parse(input), Platform::OverflowException) << input;
        Decimal value;
        // TryParse answers false here as it does for malformed text; the exception type of Parse
        // is what tells the two apart.
        EXPECT_FALSE(Decimal::TryParse(input, value)) << input;
    }
}

TEST(DecimalTest, BadJsonNumberTextIsAFormatError) {
    // The JSON grammar allows no plus sign, no leading zero, no white space and no comma, and
    // wants a digit on both sides of the point.
    for (const char* input : {"", "-", "+1", "01", "-01", "1.", ".5", "1e", "1e+", "1 ", " 1", "0x10", "NaN",
                              "1.2.3", "--1", "1e5x", "1,5", "Infinity", "1\n"}) {
        EXPECT_THROW(Decimal::Parse(input), Platform::FormatException) << '"' << input << '"';
    }
}

struct CultureCase {
    const char* CultureName;
    const char* Input;
    const char* Expected; // invariant default text, or nullptr for a format error
};

TEST(DecimalTest, CultureParsingUsesTheStandardNumberStyle) {
    // Group separators are skipped without checking their position, so "1.5" is 15 in German and
    // "1,2,3" is 123 in English, though one before the first digit is an error. A sign may lead or
    // trail but not both, and a space may stand before a trailing sign but not after a leading
    // one.
    const std::vector<CultureCase> cases = {
        {"de-DE", " 1.234,50 ", "1234.50"},
        {"de-DE", "1,5-", "-1.5"},
        {"de-DE", "+1,5", "1.5"},
        {"de-DE", "- 1,5", nullptr},
        {"de-DE", "-1,5-", nullptr},
        {"de-DE", "1.5", "15"}, // a group separator, as the platform reads it
        {"de-DE", ",5", "0.5"},
        {"de-DE", "5,", "5"},
        {"de-DE", "0,00", "0.00"},
        {"de-DE", "1,2,3", nullptr},
        {"en-US", "1,2,3", "123"},
        {"en-US", "-12.340", "-12.340"},
        {"en-US", "12.340 -", "-12.340"},
        {"en-US", "\t7\n", "7"},
        {"en-US", ",5", nullptr},
        {"en-US", ".", nullptr},
        {"en-US", "", nullptr},
        {"en-US", "   ", nullptr},
        {"en-US", "1e5", nullptr},
        {"en-US", "(5)", nullptr},
        {"en-US", "$5", nullptr},
        {"en-US", "5 5", nullptr},
        {"fr-FR", "1 234,5", "1234.5"},
        {"fr-FR", "1\u202F234,5", "1234.5"},
        {"", "0.12345678901234567890123456785", "0.1234567890123456789012345678"},
    };
    for (const auto& c : cases) {
        Culture culture = Named(c.CultureName);
        Decimal value;
        bool parsed = Decimal::TryParse(c.Input, culture, value);
        if (!c.Expected) {
            EXPECT_FALSE(parsed) << c.CultureName << " '" << c.Input << "'";
            EXPECT_THROW(Decimal::Parse(c.Input, culture), Platform::FormatException) << c.Input;
            continue;
        }
        ASSERT_TRUE(parsed) << c.CultureName << " '" << c.Input << "'";
        EXPECT_EQ(value.ToString(Invariant()), c.Expected) << c.CultureName << " '" << c.Input << "'";
    }
    // Well-formed but too large, so the culture route reports overflow and not a format error.
    EXPECT_THROW(Decimal::Parse("79228162514264337593543950336", Invariant()), Platform::OverflowException);
}

struct FormatCase {
    const char* CultureName;
    const char* Value;
    const char* Format;
    const char* Expected;
};

TEST(DecimalTest, CultureFormatting) {
    // Formatting rounds halves away from zero, unlike parsing: 2.5 under F0 is 3 and -2.5 is -3. A
    // value that rounds to zero loses its sign, so -0.001 under F2 is 0.00, and a carry can add a
    // digit and a group, as in -1,000,000.00. N without a number means two places.
    const std::vector<FormatCase> cases = {
        {"en-US", "1234567.891", "N2", "1,234,567.89"},
        {"de-DE", "1234567.891", "N2", "1.234.567,89"},
        {"fr-FR", "1234567.891", "N2", "1\u202F234\u202F567,89"},
        {"de-DE", "1234567.891", "F2", "1234567,89"},
        {"de-DE", "1.50", "G", "1,50"},
        {"de-DE", "1.50", "", "1,50"},
        {"en-US", "0.005", "F2", "0.01"},
        {"en-US", "-0.005", "F2", "-0.01"},
        {"en-US", "0.0049", "F2", "0.00"},
        {"en-US", "-0.001", "F2", "0.00"},
        {"en-US", "2.5", "F0", "3"},
        {"en-US", "-2.5", "F0", "-3"},
        {"en-US", "1.5", "F3", "1.500"},
        {"en-US", "5", "F2", "5.00"},
        {"en-US", "123", "N", "123.00"},
        {"en-US", "100", "N0", "100"},
        {"en-US", "1000", "N0", "1,000"},
        {"en-US", "-999999.995", "N2", "-1,000,000.00"},
        {"en-US", "79228162514264337593543950335", "N0", "79,228,162,514,264,337,593,543,950,335"},
        {"en-US", "0.0000000000000000000000000001", "F28", "0.0000000000000000000000000001"},
    };
    for (const auto& c : cases) {
        Culture culture = Named(c.CultureName);
        EXPECT_EQ(Decimal::Parse(c.Value).ToString(c.Format, culture), c.Expected)
            << c.CultureName << ' ' << c.Value << ' ' << c.Format;
    }
    // Currency and custom patterns are not supported, and the number after the letter must be
    // plain digits within a limit that 1000 exceeds.
    for (const char* format : {"X", "C2", "F1000", "Fa", "N-1", "0.00"})
        EXPECT_THROW(Decimal(1).ToString(format, Invariant()), Platform::FormatException) << format;
}

TEST(DecimalTest, CurrentCultureDrivesTheDefaultText) {
    // Holds the old culture so it can be put back at the end; later tests would otherwise format
    // in German.
    auto previous = Culture::Current();
    Culture::SetCurrent(Named("de-DE"));
    EXPECT_EQ(Decimal::Parse("-1.50").ToString(), "-1,50");
    EXPECT_EQ(Decimal::Parse("1234.5").ToString("N2"), "1.234,50");
    Culture::SetCurrent(*previous);
}

TEST(DecimalTest, ComparisonIgnoresScale) {
    auto d = [](const char* text) { return Decimal::Parse(text); };
    EXPECT_EQ(d("1.5"), d("1.50"));
    EXPECT_EQ(d("0"), d("-0.00"));
    EXPECT_LT(d("-2"), d("-1"));
    EXPECT_LT(d("-1"), d("0"));
    EXPECT_LT(d("0.1"), d("0.10000001"));
    // With one decimal place, the left value is stored as the same integer as the right one, so
    // comparing integers alone would call them equal. Bringing both to one place means multiplying
    // the right one by ten, which no longer fits in 96 bits.
    EXPECT_LT(d("7922816251426433759354395033.5"), d("79228162514264337593543950335"));
    EXPECT_GT(d("1.0000000000000000000000000001"), d("1"));
    EXPECT_EQ(d("79228162514264337593543950335"), d("7.9228162514264337593543950335e28"));
    EXPECT_EQ(Decimal(-42), d("-42.0"));
    // Negation keeps the scale.
    EXPECT_EQ((-d("1.50")).ToString(Invariant()), "-1.50");
    // The smallest 64-bit value is built as a subtraction because its magnitude does not fit a
    // signed literal. For the same reason the constructor cannot simply negate it in 64 signed
    // bits.
    EXPECT_EQ(Decimal(std::int64_t{-9'223'372'036'854'775'807} - 1).ToString(Invariant()), "-9223372036854775808");
}

} // namespace
