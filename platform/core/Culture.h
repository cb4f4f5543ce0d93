#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The formatting conventions of one culture: number separators and the date patterns and names that
// Decimal and DateTime use when they turn values into text for people (and back, for numbers).
// A plain value: copy it, change a field, pass it on. Machine texts (JSON) always use Invariant().
struct Culture {
    std::string Name; // "" for the invariant culture, otherwise "de-DE" style

    // Numbers
    std::string DecimalSeparator = ".";
    std::string GroupSeparator = ",";
    int GroupSize = 3;
    std::string NegativeSign = "-";
    std::string PositiveSign = "+";
    int DecimalDigits = 2; // "F" and "N" without a digit count

    // Dates: custom format patterns used by the standard one-letter formats ("d", "D", "t", "T", "g", ...)
    std::string ShortDatePattern = "MM/dd/yyyy";
    std::string LongDatePattern = "dddd, dd MMMM yyyy";
    std::string ShortTimePattern = "HH:mm";
    std::string LongTimePattern = "HH:mm:ss";
    std::string FullDateTimePattern = "dddd, dd MMMM yyyy HH:mm:ss";
    std::string MonthDayPattern = "MMMM dd";
    std::string YearMonthPattern = "yyyy MMMM";
    std::string DateSeparator = "/";
    std::string TimeSeparator = ":";
    std::string AMDesignator = "AM";
    std::string PMDesignator = "PM";
    std::array<std::string, 12> MonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
    std::array<std::string, 12> AbbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Sunday first
    std::array<std::string, 7> DayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    std::array<std::string, 7> AbbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

    static const Culture& Invariant();

    // A built-in culture by name: "de-DE", "de_DE.UTF-8", "de" (the language's main region), "C"/"POSIX" and ""
    // (invariant). Nothing for a culture we carry no data for.
    static std::optional<Culture> FromName(std::string_view name);

    // The culture named by the process locale (LC_ALL, then LC_NUMERIC, then LANG); invariant when none is
    // set or we carry no data for it.
    static Culture FromEnvironment();

    // The process-wide current culture: FromEnvironment() until SetCurrent() replaces it. Safe from any thread.
    static std::shared_ptr<const Culture> Current();
    static void SetCurrent(Culture culture);
};

} // namespace Platform
