#include "platform/core/DateTime.h"

#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"

#include <date/date.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>

namespace Platform {
namespace {

// Days from 0001-01-01 to the Unix epoch, which is where date::sys_days counts from.
constexpr std::int64_t DaysToUnixEpoch = 719'162;
constexpr std::int64_t UnixEpochTicks = DaysToUnixEpoch * DateTime::TicksPerDay;

struct Civil {
    int Year;
    unsigned Month;
    unsigned Day;
};

Civil CivilFromTicks(std::int64_t ticks) {
    date::sys_days day{date::days{ticks / DateTime::TicksPerDay - DaysToUnixEpoch}};
    date::year_month_day ymd{day};
    return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day())};
}

// Ticks of midnight of a calendar day, or -1 when the day does not exist in 0001..9999. Worked out directly:
// every date read from JSON comes through here, and the calendar library's checked conversions cost several
// times as much.
std::int64_t TicksFromCivil(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return -1;
    static constexpr int MonthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static constexpr int DaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int leapDay = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 1 : 0;
    if (day > MonthLengths[month - 1] + (month == 2 ? leapDay : 0))
        return -1;
    const std::int64_t yearsBefore = year - 1;
    const std::int64_t days = yearsBefore * 365 + yearsBefore / 4 - yearsBefore / 100 + yearsBefore / 400 +
                              DaysBeforeMonth[month - 1] + (month > 2 ? leapDay : 0) + day - 1;
    return days * DateTime::TicksPerDay;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The wall-clock fields of a struct tm as ticks (the fields are already normalised by the C library).
std::int64_t TicksFromTm(const std::tm& tm) {
    std::int64_t midnight = TicksFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    if (midnight < 0)
        return tm.tm_year + 1900 < 1 ? -1 : DateTime::MaxTicks + 1;
    return midnight + tm.tm_hour * DateTime::TicksPerHour + tm.tm_min * DateTime::TicksPerMinute +
           tm.tm_sec * DateTime::TicksPerSecond;
}

std::tm TmFromTicks(std::int64_t ticks) {
    Civil civil = CivilFromTicks(ticks);
    std::int64_t timeOfDay = ticks % DateTime::TicksPerDay;
    std::tm tm{};
    tm.tm_year = civil.Year - 1900;
    tm.tm_mon = static_cast<int>(civil.Month) - 1;
    tm.tm_mday = static_cast<int>(civil.Day);
    tm.tm_hour = static_cast<int>(timeOfDay / DateTime::TicksPerHour);
    tm.tm_min = static_cast<int>(timeOfDay / DateTime::TicksPerMinute % 60);
    tm.tm_sec = static_cast<int>(timeOfDay / DateTime::TicksPerSecond % 60);
    tm.tm_isdst = -1;
    return tm;
}

std::int64_t ClampTicks(std::int64_t ticks) { return std::clamp<std::int64_t>(ticks, 0, DateTime::MaxTicks); }

std::int64_t UtcTicksToLocal(std::int64_t utcTicks) {
    std::int64_t seconds = FloorDiv(utcTicks - UnixEpochTicks, DateTime::TicksPerSecond);
    std::int64_t fraction = (utcTicks - UnixEpochTicks) - seconds * DateTime::TicksPerSecond;
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&time, &local))
        return utcTicks;
    std::int64_t ticks = TicksFromTm(local);
    if (ticks < 0)
        return 0;
    return ClampTicks(ticks + fraction);
}

// The local time's offset from UTC, in seconds, as the C library sees that wall-clock time.
long LocalOffsetSeconds(std::int64_t localTicks) {
    std::tm tm = TmFromTicks(localTicks);
    std::time_t time = std::mktime(&tm);
    std::tm local{};
    if (time == static_cast<std::time_t>(-1) || !localtime_r(&time, &local))
        return 0;
    return local.tm_gmtoff;
}

// count * unit, or std::out_of_range when no date could be that far from another.
std::int64_t ScaledTicks(std::int64_t count, std::int64_t unit) {
    if (count > DateTime::MaxTicks / unit || count < -DateTime::MaxTicks / unit)
        throw std::out_of_range("DateTime arithmetic leaves the calendar");
    return count * unit;
}

void ThrowIfOutOfRange(std::int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks)
        throw std::out_of_range("DateTime ticks out of range");
}

void AppendNumber(std::string& out, std::int64_t value, int minDigits) {
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int digits = static_cast<int>(end - p); digits < minDigits; ++digits)
        out += '0';
    out.append(p, end);
}

[[noreturn]] void ThrowBadFormat(std::string_view format) {
    throw FormatException("Bad date and time format text: '" + std::string(format) + "'");
}

std::string_view StandardPattern(char letter, const Culture& culture, std::string& scratch) {
    switch (letter) {
    case 'd': return culture.ShortDatePattern;
    case 'D': return culture.LongDatePattern;
    case 'f': return scratch = culture.LongDatePattern + " " + culture.ShortTimePattern;
    case 'F': return culture.FullDateTimePattern;
    case 'g': return scratch = culture.ShortDatePattern + " " + culture.ShortTimePattern;
    case 'G': return scratch = culture.ShortDatePattern + " " + culture.LongTimePattern;
    case 'm':
    case 'M': return culture.MonthDayPattern;
    case 'o':
    case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r':
    case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't': return culture.ShortTimePattern;
    case 'T': return culture.LongTimePattern;
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'U': return culture.FullDateTimePattern;
    case 'y':
    case 'Y': return culture.YearMonthPattern;
    default: return {};
    }
}

int RepeatCount(std::string_view pattern, std::size_t pos) {
    std::size_t end = pos;
    while (end < pattern.size() && pattern[end] == pattern[pos])
        ++end;
    return static_cast<int>(end - pos);
}

void FormatCustom(std::int64_t ticks, std::string_view pattern, const Culture& culture, std::string& out,
                  std::string_view wholeFormat) {
    Civil civil = CivilFromTicks(ticks);
    std::int64_t timeOfDay = ticks % DateTime::TicksPerDay;
    int hour = static_cast<int>(timeOfDay / DateTime::TicksPerHour);
    int minute = static_cast<int>(timeOfDay / DateTime::TicksPerMinute % 60);
    int second = static_cast<int>(timeOfDay / DateTime::TicksPerSecond % 60);
    std::int64_t fraction = ticks % DateTime::TicksPerSecond;
    // Sunday = 0; 0001-01-01 was a Monday.
    int dayOfWeek = static_cast<int>((ticks / DateTime::TicksPerDay + 1) % 7);

    for (std::size_t pos = 0; pos < pattern.size();) {
        char ch = pattern[pos];
        int count = RepeatCount(pattern, pos);
        switch (ch) {
        case 'd':
            if (count <= 2)
                AppendNumber(out, civil.Day, count);
            else
                out += count == 3 ? culture.AbbreviatedDayNames[dayOfWeek] : culture.DayNames[dayOfWeek];
            break;
        case 'M':
            if (count <= 2)
                AppendNumber(out, civil.Month, count);
            else
                out += count == 3 ? culture.AbbreviatedMonthNames[civil.Month - 1] : culture.MonthNames[civil.Month - 1];
            break;
        case 'y':
            if (count <= 2)
                AppendNumber(out, civil.Year % 100, count);
            else
                AppendNumber(out, civil.Year, count);
            break;
        case 'h': AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, std::min(count, 2)); break;
        case 'H': AppendNumber(out, hour, std::min(count, 2)); break;
        case 'm': AppendNumber(out, minute, std::min(count, 2)); break;
        case 's': AppendNumber(out, second, std::min(count, 2)); break;
        case 'f':
        case 'F': {
            if (count > 7)
                ThrowBadFormat(wholeFormat);
            std::int64_t digits = fraction;
            for (int i = count; i < 7; ++i)
                digits /= 10;
            int width = count;
            if (ch == 'F') {
                while (width > 0 && digits % 10 == 0) {
                    digits /= 10;
                    --width;
                }
                if (width == 0) {
                    // A zero fraction takes the point before it along.
                    if (!out.empty() && out.back() == '.')
                        out.pop_back();
                    break;
                }
            }
            AppendNumber(out, digits, width);
            break;
        }
        case 't': {
            const std::string& designator = hour < 12 ? culture.AMDesignator : culture.PMDesignator;
            if (count == 1)
                out += designator.substr(0, 1);
            else
                out += designator;
            break;
        }
        case 'g': out += "A.D."; break;
        case 'K': break; // the value carries no offset
        case 'z': {
            long offset = LocalOffsetSeconds(ticks);
            out += offset < 0 ? '-' : '+';
            long minutes = (offset < 0 ? -offset : offset) / 60;
            AppendNumber(out, minutes / 60, count == 1 ? 1 : 2);
            if (count >= 3) {
                out += culture.TimeSeparator;
                AppendNumber(out, minutes % 60, 2);
            }
            break;
        }
        case ':':
            out += culture.TimeSeparator;
            count = 1;
            break;
        case '/':
            out += culture.DateSeparator;
            count = 1;
            break;
        case '\'':
        case '"': {
            std::size_t end = pos + 1;
            while (end < pattern.size() && pattern[end] != ch) {
                if (pattern[end] == '\\') {
                    if (++end >= pattern.size())
                        ThrowBadFormat(wholeFormat);
                }
                out += pattern[end++];
            }
            if (end >= pattern.size())
                ThrowBadFormat(wholeFormat);
            count = static_cast<int>(end - pos + 1);
            break;
        }
        case '%':
            // "%d" is the custom specifier d on its own, not the standard format "d".
            if (pos + 1 >= pattern.size() || pattern[pos + 1] == '%')
                ThrowBadFormat(wholeFormat);
            FormatCustom(ticks, pattern.substr(pos + 1, 1), culture, out, wholeFormat);
            count = 2;
            break;
        case '\\':
            if (pos + 1 >= pattern.size())
                ThrowBadFormat(wholeFormat);
            out += pattern[pos + 1];
            count = 2;
            break;
        default:
            out += ch;
            count = 1;
            break;
        }
        pos += static_cast<std::size_t>(count);
    }
}

// ISO 8601 reading ---------------------------------------------------------------------------------------

bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& value) {
    if (pos + static_cast<std::size_t>(count) > text.size())
        return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        char ch = text[pos + static_cast<std::size_t>(i)];
        if (ch < '0' || ch > '9')
            return false;
        value = value * 10 + (ch - '0');
    }
    pos += static_cast<std::size_t>(count);
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char ch) {
    if (pos >= text.size() || text[pos] != ch)
        return false;
    ++pos;
    return true;
}

// The Count digits at a place the caller has checked lies inside the text.
template <int Count>
bool FixedDigits(const char* at, int& value) {
    value = 0;
    for (int i = 0; i < Count; ++i) {
        const unsigned digit = static_cast<unsigned char>(at[i]) - unsigned{'0'};
        if (digit > 9)
            return false;
        value = value * 10 + static_cast<int>(digit);
    }
    return true;
}

bool ParseIso(std::string_view text, std::int64_t& result) {
    // The date and the hours and minutes have fixed places: one length check each instead of one a character.
    const char* at = text.data();
    int year = 0, month = 0, day = 0;
    if (text.size() < 10 || !FixedDigits<4>(at, year) || at[4] != '-' || !FixedDigits<2>(at + 5, month) ||
        at[7] != '-' || !FixedDigits<2>(at + 8, day))
        return false;
    std::int64_t ticks = TicksFromCivil(year, month, day);
    if (ticks < 0)
        return false;
    if (text.size() == 10) {
        result = ticks;
        return true;
    }

    int hour = 0, minute = 0, second = 0;
    if (text.size() < 16 || at[10] != 'T' || !FixedDigits<2>(at + 11, hour) || at[13] != ':' ||
        !FixedDigits<2>(at + 14, minute) || hour > 23 || minute > 59)
        return false;
    std::size_t pos = 16;
    std::int64_t fraction = 0;
    if (Expect(text, pos, ':')) {
        if (!ReadDigits(text, pos, 2, second) || second > 59)
            return false;
        if (Expect(text, pos, '.')) {
            int digits = 0;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                if (digits < 7) {
                    fraction = fraction * 10 + (text[pos] - '0');
                    ++digits;
                }
                ++pos;
            }
            if (digits == 0)
                return false;
            for (; digits < 7; ++digits)
                fraction *= 10;
        }
    }
    ticks += hour * DateTime::TicksPerHour + minute * DateTime::TicksPerMinute + second * DateTime::TicksPerSecond +
             fraction;
    if (pos == text.size()) {
        result = ticks;
        return true;
    }

    std::int64_t offset = 0;
    if (text[pos] == 'Z') {
        ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
        bool negative = text[pos++] == '-';
        int offsetHours = 0, offsetMinutes = 0;
        if (!ReadDigits(text, pos, 2, offsetHours))
            return false;
        if (pos < text.size()) {
            Expect(text, pos, ':');
            if (!ReadDigits(text, pos, 2, offsetMinutes))
                return false;
        }
        if (offsetHours > 14 || offsetMinutes > 59)
            return false;
        offset = offsetHours * DateTime::TicksPerHour + offsetMinutes * DateTime::TicksPerMinute;
        if (negative)
            offset = -offset;
    } else {
        return false;
    }
    if (pos != text.size())
        return false;
    std::int64_t utc = ticks - offset;
    if (utc < 0 || utc > DateTime::MaxTicks)
        return false;
    result = UtcTicksToLocal(utc);
    return true;
}

} // namespace

DateTime::DateTime(std::int64_t ticks) : ticks_(ticks) { ThrowIfOutOfRange(ticks); }

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    std::int64_t midnight = TicksFromCivil(year, month, day);
    if (midnight < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        throw std::out_of_range("Not a valid date and time");
    ticks_ = midnight + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond +
             millisecond * TicksPerMillisecond;
}

DateTime DateTime::MaxValue() noexcept {
    DateTime value;
    value.ticks_ = MaxTicks;
    return value;
}

DateTime DateTime::UtcNow() {
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    return DateTime(UnixEpochTicks + static_cast<std::int64_t>(now.tv_sec) * TicksPerSecond + now.tv_nsec / 100);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::Today() { return Now().Date(); }

int DateTime::Year() const noexcept { return CivilFromTicks(ticks_).Year; }
int DateTime::Month() const noexcept { return static_cast<int>(CivilFromTicks(ticks_).Month); }
int DateTime::Day() const noexcept { return static_cast<int>(CivilFromTicks(ticks_).Day); }
int DateTime::Hour() const noexcept { return static_cast<int>(ticks_ % TicksPerDay / TicksPerHour); }
int DateTime::Minute() const noexcept { return static_cast<int>(ticks_ % TicksPerHour / TicksPerMinute); }
int DateTime::Second() const noexcept { return static_cast<int>(ticks_ % TicksPerMinute / TicksPerSecond); }
int DateTime::Millisecond() const noexcept {
    return static_cast<int>(ticks_ % TicksPerSecond / TicksPerMillisecond);
}
int DateTime::DayOfWeekIndex() const noexcept { return static_cast<int>((ticks_ / TicksPerDay + 1) % 7); }

DateTime DateTime::Date() const noexcept {
    DateTime value;
    value.ticks_ = ticks_ - ticks_ % TicksPerDay;
    return value;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    if (ticks > MaxTicks - ticks_ || ticks < -ticks_)
        throw std::out_of_range("DateTime arithmetic leaves the calendar");
    return DateTime(ticks_ + ticks);
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const { return AddTicks(ScaledTicks(seconds, TicksPerSecond)); }
DateTime DateTime::AddMinutes(std::int64_t minutes) const { return AddTicks(ScaledTicks(minutes, TicksPerMinute)); }
DateTime DateTime::AddHours(std::int64_t hours) const { return AddTicks(ScaledTicks(hours, TicksPerHour)); }
DateTime DateTime::AddDays(std::int64_t days) const { return AddTicks(ScaledTicks(days, TicksPerDay)); }

DateTime DateTime::ToLocalTime() const {
    DateTime value;
    value.ticks_ = UtcTicksToLocal(ticks_);
    return value;
}

std::string DateTime::ToString() const { return ToString("G", *Culture::Current()); }

std::string DateTime::ToString(std::string_view format) const { return ToString(format, *Culture::Current()); }

std::string DateTime::ToString(std::string_view format, const Culture& culture) const {
    if (format.empty())
        format = "G";
    std::string out;
    if (format.size() > 1) {
        FormatCustom(ticks_, format, culture, out, format);
        return out;
    }
    std::string scratch;
    std::string_view pattern = StandardPattern(format[0], culture, scratch);
    if (pattern.empty())
        ThrowBadFormat(format);
    std::int64_t ticks = ticks_;
    const Culture* patternCulture = &culture;
    switch (format[0]) {
    case 'U': {
        // Full date and time of this local value in UTC.
        std::int64_t utc = ticks_ - LocalOffsetSeconds(ticks_) * TicksPerSecond;
        ticks = std::clamp<std::int64_t>(utc, 0, MaxTicks);
        break;
    }
    case 'o': case 'O': case 'r': case 'R': case 's': case 'u':
        patternCulture = &Culture::Invariant(); // machine formats look the same everywhere
        break;
    default: break;
    }
    FormatCustom(ticks, pattern, *patternCulture, out, format);
    return out;
}

std::string DateTime::ToIso8601() const {
    std::string out;
    out.reserve(27);
    Civil civil = CivilFromTicks(ticks_);
    AppendNumber(out, civil.Year, 4);
    out += '-';
    AppendNumber(out, civil.Month, 2);
    out += '-';
    AppendNumber(out, civil.Day, 2);
    out += 'T';
    AppendNumber(out, Hour(), 2);
    out += ':';
    AppendNumber(out, Minute(), 2);
    out += ':';
    AppendNumber(out, Second(), 2);
    std::int64_t fraction = ticks_ % TicksPerSecond;
    if (fraction != 0) {
        int width = 7;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        out += '.';
        AppendNumber(out, fraction, width);
    }
    return out;
}

DateTime DateTime::ParseIso8601(std::string_view text) {
    DateTime result;
    if (!TryParseIso8601(text, result))
        throw FormatException("Not an ISO 8601 date and time: '" + std::string(text) + "'");
    return result;
}

bool DateTime::TryParseIso8601(std::string_view text, DateTime& result) noexcept {
    std::int64_t ticks = 0;
    if (!ParseIso(text, ticks))
        return false;
    result.ticks_ = ticks;
    return true;
}

} // namespace Platform
