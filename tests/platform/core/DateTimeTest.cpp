/*
 * Checks the date-time value from its calendar limits through ISO 8601 text to culture-dependent
 * formats. A value is a count of 100-nanosecond ticks without a zone of its own, so results that
 * depend on local time are tested under a fixture that fixes the zone for the process. The other
 * tests give the same result in whatever zone the machine uses. Expected values are mostly
 * compared as written text, which shows lost or added fraction digits too.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

using Platform::Culture;
using Platform::DateTime;

namespace {

// Central European time as a POSIX rule, so the tests need no time-zone database.
class ZoneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string before setenv, which may invalidate the pointer.
        if (const char* tz = std::getenv("TZ"))
            previous_ = tz;
        // POSIX offsets count westward, so CET-1 means UTC+1. Summer time runs from the last
        // Sunday in March to the last Sunday in October.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // Makes the C library take over the new TZ value; TearDown calls it again for the same
        // reason.
        tzset();
    }
    void TearDown() override {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

// Throws for an unknown name, so a mistyped culture in a test table fails loudly.
Culture NamedCulture(const char* name) { return Culture::FromName(name).value(); }

TEST(DateTimeTest, FieldsAndCalendarChecks) {
    // 123 milliseconds and 4567 ticks make the fraction .1234567; Millisecond then returns 123,
    // cut and not rounded.
    DateTime value = DateTime(2024, 3, 1, 13, 45, 30, 123).AddTicks(4567);
    EXPECT_EQ(value.Year(), 2024);
    EXPECT_EQ(value.Month(), 3);
    EXPECT_EQ(value.Day(), 1);
    EXPECT_EQ(value.Hour(), 13);
    EXPECT_EQ(value.Minute(), 45);
    EXPECT_EQ(value.Second(), 30);
    EXPECT_EQ(value.Millisecond(), 123);
    EXPECT_EQ(value.DayOfWeekIndex(), 5); // Friday
    EXPECT_EQ(value.Date(), DateTime(2024, 3, 1));
    EXPECT_EQ(DateTime().DayOfWeekIndex(), 1); // 0001-01-01 was a Monday
    EXPECT_EQ(DateTime(), DateTime::MinValue());
    EXPECT_EQ(DateTime(2024, 2, 28).AddDays(1), DateTime(2024, 2, 29));
    // The last tick of the calendar: 999 milliseconds and 9,999 ticks are one tick short of a full
    // second.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999), DateTime::MaxValue());

    // 2000 is a leap year because 400 divides it, while 1900 is divisible by 100 but not by 400.
    EXPECT_NO_THROW(DateTime(2000, 2, 29));
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(1900, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    // Arithmetic is held to the same range as construction, at both ends.
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime().AddSeconds(-1), std::out_of_range);
    // So many days overflow 64 bits when turned into ticks, so this has to be noticed without
    // wrapping round to a valid date.
    EXPECT_THROW(DateTime().AddDays(INT64_MAX), std::out_of_range);
}

TEST(DateTimeTest, JsonTextShowsAFractionOnlyWhenThereIsOne) {
    EXPECT_EQ(DateTime().ToIso8601(), "0001-01-01T00:00:00");
    EXPECT_EQ(DateTime(2024, 3, 1, 13, 45, 30).ToIso8601(), "2024-03-01T13:45:30");
    // Trailing zeros of the seven fraction digits are dropped: half a second is .5, a single tick
    // .0000001.
    EXPECT_EQ(DateTime(2024, 3, 1, 13, 45, 30, 500).ToIso8601(), "2024-03-01T13:45:30.5");
    EXPECT_EQ(DateTime(2024, 3, 1, 13, 45, 30).AddTicks(1).ToIso8601(), "2024-03-01T13:45:30.0000001");
    EXPECT_EQ(DateTime::MaxValue().ToIso8601(), "9999-12-31T23:59:59.9999999");
}

// Text without an offset is taken as it stands; with one it goes through UTC to local time. 12:00
// at -0500 is 17:00 UTC, which is 19:00 in July under this zone.
TEST_F(ZoneFixture, Iso8601ReadingConvertsOffsetsToLocalTime) {
    struct Case {
        const char* Input;
        std::optional<const char*> Expected; // as written back, or nothing for an error
    };
    // Digits past the seventh are cut, not rounded: .123456789 becomes .1234567. The two ends of
    // the calendar behave differently: a local time past the end is clamped to the last tick, but
    // an instant before the start is an error. A date without a time may not carry a zone.
    const std::vector<Case> cases = {
        {"2024-03-01T13:45:30", "2024-03-01T13:45:30"},
        {"2024-03-01", "2024-03-01T00:00:00"},
        {"2024-03-01T13:45", "2024-03-01T13:45:00"},
        {"2024-03-01T13:45:30.5", "2024-03-01T13:45:30.5"},
        {"2024-03-01T13:45:30.123456789", "2024-03-01T13:45:30.1234567"},
        {"2024-03-01T12:00:00Z", "2024-03-01T13:00:00"},       // winter: UTC+1
        {"2024-07-01T12:00:00Z", "2024-07-01T14:00:00"},       // summer: UTC+2
        {"2024-07-01T12:00:00+02:00", "2024-07-01T12:00:00"},
        {"2024-07-01T12:00:00-0500", "2024-07-01T19:00:00"},
        {"2024-07-01T12:00:00.25+01", "2024-07-01T13:00:00.25"},
        {"2024-12-31T23:30:00-01:00", "2025-01-01T01:30:00"},
        {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59.9999999"}, // local time past the calendar: clamped
        {"2024-02-30", std::nullopt},
        {"2023-02-29T00:00:00", std::nullopt},
        {"2024-3-01", std::nullopt},
        {"2024-03-01 13:45:30", std::nullopt},
        {"2024-03-01T24:00:00", std::nullopt},
        {"2024-03-01T13:60", std::nullopt},
        {"2024-03-01T13:45:61", std::nullopt},
        {"2024-03-01T13:45:30.", std::nullopt},
        {"2024-03-01T13:45:30+15:00", std::nullopt},
        {"2024-03-01T13:45:30+01:", std::nullopt},
        {"2024-03-01T13:45:30Zjunk", std::nullopt},
        {"2024-03-01Z", std::nullopt},
        {"0001-01-01T00:00:00+01:00", std::nullopt}, // before the first instant
        {"", std::nullopt},
        {"0000-01-01", std::nullopt},
        {"0001-01-01", "0001-01-01T00:00:00"},
        {"2000-02-29", "2000-02-29T00:00:00"},
        {"1900-02-29", std::nullopt},
        {"2100-02-29", std::nullopt},
        {"2024-04-31", std::nullopt},
        {"2024-00-10", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-01-00", std::nullopt},
        {"2024-01-32", std::nullopt},
        {"202a-03-01", std::nullopt},
        {"2024-03-0a", std::nullopt},
        {"2024-03-01T", std::nullopt},
        {"2024-03-01T13:4", std::nullopt},
        {"2024-03-01T1a:45", std::nullopt},
    };
    for (const auto& c : cases) {
        DateTime value;
        bool parsed = DateTime::TryParseIso8601(c.Input, value);
        if (!c.Expected) {
            EXPECT_FALSE(parsed) << c.Input;
            // The throwing form must refuse the same inputs as the one that returns false.
            EXPECT_THROW(DateTime::ParseIso8601(c.Input), Platform::FormatException) << c.Input;
            continue;
        }
        // Stops the test here, since the value means nothing after a failed parse.
        ASSERT_TRUE(parsed) << c.Input;
        EXPECT_EQ(value.ToIso8601(), *c.Expected) << c.Input;
    }
}

// Every day of years around each leap-year rule, read as text: the days accepted are the calendar's, each is
// one day after the one before, and its fields (worked out the other way, from the ticks) are the ones read.
TEST(DateTimeTest, Iso8601DatesFollowTheCalendar) {
    // 100, 1900 and 2100 are divisible by 100 but not by 400, whereas 400, 1600 and 2000 are
    // divisible by both; 1 and 9999 are the ends of the range.
    for (int year : {1, 4, 100, 400, 1600, 1900, 1999, 2000, 2023, 2024, 2100, 9999}) {
        std::optional<DateTime> previous;
        int days = 0;
        for (int month = 1; month <= 12; ++month) {
            // Goes up to 31 in each month on purpose: of the 372 texts for a year, the parser
            // itself has to refuse the 6 or 7 that are not dates.
            for (int day = 1; day <= 31; ++day) {
                char text[16];
                std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
                DateTime value;
                if (!DateTime::TryParseIso8601(text, value))
                    continue;
                ++days;
                EXPECT_EQ(value.Year(), year) << text;
                EXPECT_EQ(value.Month(), month) << text;
                EXPECT_EQ(value.Day(), day) << text;
                // Empty at the first accepted day of a year, which has no earlier day to compare
                // with.
                if (previous) {
                    EXPECT_EQ(value, previous->AddDays(1)) << text;
                }
                previous = value;
            }
        }
        // Worked out here independently of the parser: 1900 passes the test by 4, fails the one by
        // 100 and leaves 300 when divided by 400, so it has 365 days.
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        EXPECT_EQ(days, leap ? 366 : 365) << year;
    }
}

TEST(DateTimeTest, CustomAndStandardFormats) {
    // The 120 milliseconds tell fff from FFF, which give 120 and 12. The other value has hour 0,
    // shown as 12 on the 12-hour clock, and no fraction, so FFF also drops the point before it.
    const DateTime afternoon = DateTime(2024, 3, 1, 13, 5, 9, 120);
    const DateTime morning = DateTime(2007, 11, 4, 0, 7, 3);
    struct Case {
        DateTime Value;
        const char* CultureName;
        const char* Format;
        const char* Expected;
    };
    // A single letter is a standard format, and a percent sign turns it into a custom one: d is a
    // whole short date, %d just the day. An unquoted slash stands for the culture's date
    // separator, hence 01.03 in German. The formats s, o and R ignore the culture, and an empty
    // format gives the general date and time.
    const std::vector<Case> cases = {
        {afternoon, "de-DE", "dd.MM.yyyy", "01.03.2024"},
        {afternoon, "de-DE", "HH:mm", "13:05"},
        {afternoon, "de-DE", "d. MMMM yyyy", "1. März 2024"},
        {afternoon, "de-DE", "ddd, d. MMM", "Fr., 1. März"},
        {afternoon, "en-US", "dddd d MMM yy", "Friday 1 Mar 24"},
        {afternoon, "en-US", "h:mm:ss tt", "1:05:09 PM"},
        {morning, "en-US", "hh:mm t", "12:07 A"},
        {morning, "en-US", "H:m:s", "0:7:3"},
        {morning, "", "y yy yyy yyyyy", "7 07 2007 02007"},
        {afternoon, "", "HH:mm:ss.fff", "13:05:09.120"},
        {afternoon, "", "ss.FFF", "09.12"},
        {morning, "", "ss.FFF", "03"},
        {afternoon, "", "fffffff", "1200000"},
        {afternoon, "", "'Day' d \"of\" M", "Day 1 of 3"},
        {afternoon, "", "\\d\\d 'it''s'", "dd its"},
        {afternoon, "", "%d", "1"},
        {afternoon, "", "%H", "13"},
        {afternoon, "de-DE", "dd/MM HH:mm", "01.03 13:05"},
        {afternoon, "", "yyyyMMdd_HHmmss", "20240301_130509"},
        {afternoon, "en-US", "d", "3/1/2024"},
        {afternoon, "de-DE", "d", "01.03.2024"},
        {afternoon, "", "d", "03/01/2024"},
        {afternoon, "en-US", "g", "3/1/2024 1:05 PM"},
        {afternoon, "en-US", "G", "3/1/2024 1:05:09 PM"},
        {afternoon, "de-DE", "D", "Freitag, 1. März 2024"},
        {afternoon, "de-DE", "t", "13:05"},
        {afternoon, "en-GB", "M", "1 March"},
        {afternoon, "de-DE", "Y", "März 2024"},
        {afternoon, "de-DE", "s", "2024-03-01T13:05:09"},
        {afternoon, "de-DE", "o", "2024-03-01T13:05:09.1200000"},
        {afternoon, "de-DE", "R", "Fri, 01 Mar 2024 13:05:09 GMT"},
        {afternoon, "", "", "03/01/2024 13:05:09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Value.ToString(c.Format, NamedCulture(c.CultureName)), c.Expected) << c.CultureName << ' ' << c.Format;

    // Unknown letters, an open quote, nine fraction digits where a tick has seven, and an escape
    // or percent sign with nothing usable after it.
    for (const char* format : {"x", "q", "'open", "fffffffff", "trailing\\", "%", "%%"})
        EXPECT_THROW(afternoon.ToString(format, Culture::Invariant()), Platform::FormatException) << format;
}

TEST_F(ZoneFixture, OffsetFormatsAndNow) {
    // The offset is that of the formatted date, not of the moment the test runs, so July and
    // January differ.
    EXPECT_EQ(DateTime(2024, 7, 1, 12, 0, 0).ToString("zzz", Culture::Invariant()), "+02:00");
    EXPECT_EQ(DateTime(2024, 1, 1, 12, 0, 0).ToString("zz z", Culture::Invariant()), "+01 +1");
    // The format u appends Z without converting, while U does convert: 12:00 local becomes 10:00
    // UTC.
    EXPECT_EQ(DateTime(2024, 7, 1, 12, 0, 0).ToString("u", Culture::Invariant()), "2024-07-01 12:00:00Z");
    EXPECT_EQ(DateTime(2024, 7, 1, 12, 0, 0).ToString("U", Culture::Invariant()), "Monday, 01 July 2024 10:00:00");

    // Now is UTC now moved by this zone's one or two hours.
    DateTime utc = DateTime::UtcNow();
    DateTime local = DateTime::Now();
    std::int64_t difference = local.Ticks() - utc.Ticks();
    // The clocks are read one after the other, so a minute of slack is allowed on both sides of
    // the one or two hours.
    EXPECT_GE(difference, DateTime::TicksPerHour - DateTime::TicksPerMinute);
    EXPECT_LE(difference, 2 * DateTime::TicksPerHour + DateTime::TicksPerMinute);
    DateTime today = DateTime::Today();
    DateTime later = DateTime::Now().Date();
    EXPECT_TRUE(today == later || today.AddDays(1) == later); // midnight may pass in between
}

} // namespace
