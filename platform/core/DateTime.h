#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

struct Culture;

// A date with time of day and no offset: 100 ns ticks since 0001-01-01 00:00:00 (proleptic Gregorian), up to
// 9999-12-31 23:59:59.9999999. The default value is MinValue(). Whether a value means local time is up to
// its user; Now() and everything read from text with an offset are local.
class DateTime {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    static constexpr std::int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;

    constexpr DateTime() noexcept = default;

    // Throw std::out_of_range for ticks or fields outside the calendar (month 13, February 30, hour 24, ...).
    explicit DateTime(std::int64_t ticks);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static constexpr DateTime MinValue() noexcept { return DateTime(); }
    static DateTime MaxValue() noexcept;

    // The current local time, the current UTC time, and today's local date at midnight.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();

    std::int64_t Ticks() const noexcept { return ticks_; }
    int Year() const noexcept;
    int Month() const noexcept;
    int Day() const noexcept;
    int Hour() const noexcept;
    int Minute() const noexcept;
    int Second() const noexcept;
    int Millisecond() const noexcept;
    int DayOfWeekIndex() const noexcept; // 0 = Sunday ... 6 = Saturday
    DateTime Date() const noexcept;      // midnight of the same day

    // Throw std::out_of_range when the result leaves the calendar.
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddSeconds(std::int64_t seconds) const;
    DateTime AddMinutes(std::int64_t minutes) const;
    DateTime AddHours(std::int64_t hours) const;
    DateTime AddDays(std::int64_t days) const;

    // This value read as UTC, in the local time zone of the process (clamped at both ends of the calendar).
    DateTime ToLocalTime() const;

    // Format texts: a standard one-letter format ("d", "D", "f", "F", "g", "G", "M", "o", "R", "s", "t", "T",
    // "u", "U", "Y") through the culture's patterns, or a custom pattern of d..dddd, M..MMMM, y..yyyyy,
    // h, hh, H, HH, m, mm, s, ss, f..fffffff, F..FFFFFFF, t, tt, g, K, z..zzz, ':' and '/' (the culture's
    // separators), 'quoted' or "quoted" literals, \x escapes and %x for a lone specifier; any other character
    // is copied. "" means "G". Throws FormatException for a bad format text.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    std::string ToString(std::string_view format, const Culture& culture) const;

    // The JSON text: "2024-03-01T13:45:30", with ".fffffff" trimmed of trailing zeros only when the fraction
    // is not zero.
    std::string ToIso8601() const;

    // ISO 8601 as JSON carries it: "yyyy-MM-dd", optionally "THH:mm", ":ss" and a fraction (digits past the
    // seventh are dropped), optionally "Z" or an offset ("+01:00", "+0100", "+01"). A value with "Z" or an
    // offset is converted to local time. Throws FormatException for other text and for impossible dates.
    static DateTime ParseIso8601(std::string_view text);
    static bool TryParseIso8601(std::string_view text, DateTime& result) noexcept;

    friend constexpr auto operator<=>(const DateTime&, const DateTime&) noexcept = default;

private:
    std::int64_t ticks_ = 0;
};

} // namespace Platform
