#include "platform/core/Culture.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace Platform {
namespace {

Culture EnglishUnitedStates() {
    Culture c;
    c.Name = "en-US";
    c.ShortDatePattern = "M/d/yyyy";
    c.LongDatePattern = "dddd, MMMM d, yyyy";
    c.ShortTimePattern = "h:mm tt";
    c.LongTimePattern = "h:mm:ss tt";
    c.FullDateTimePattern = "dddd, MMMM d, yyyy h:mm:ss tt";
    c.MonthDayPattern = "MMMM d";
    c.YearMonthPattern = "MMMM yyyy";
    return c;
}

Culture EnglishUnitedKingdom() {
    Culture c;
    c.Name = "en-GB";
    c.ShortDatePattern = "dd/MM/yyyy";
    c.LongDatePattern = "dd MMMM yyyy";
    c.FullDateTimePattern = "dd MMMM yyyy HH:mm:ss";
    c.MonthDayPattern = "d MMMM";
    c.YearMonthPattern = "MMMM yyyy";
    c.AMDesignator = "am";
    c.PMDesignator = "pm";
    return c;
}

Culture GermanGermany() {
    Culture c;
    c.Name = "de-DE";
    c.DecimalSeparator = ",";
    c.GroupSeparator = ".";
    c.ShortDatePattern = "dd.MM.yyyy";
    c.LongDatePattern = "dddd, d. MMMM yyyy";
    c.FullDateTimePattern = "dddd, d. MMMM yyyy HH:mm:ss";
    c.MonthDayPattern = "d. MMMM";
    c.YearMonthPattern = "MMMM yyyy";
    c.DateSeparator = ".";
    c.MonthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    c.AbbreviatedMonthNames = {"Jan.", "Feb.", "März", "Apr.", "Mai", "Juni",
                               "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."};
    c.DayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    c.AbbreviatedDayNames = {"So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa."};
    return c;
}

Culture FrenchFrance() {
    Culture c;
    c.Name = "fr-FR";
    c.DecimalSeparator = ",";
    c.GroupSeparator = "\u202F"; // narrow no-break space
    c.ShortDatePattern = "dd/MM/yyyy";
    c.LongDatePattern = "dddd d MMMM yyyy";
    c.FullDateTimePattern = "dddd d MMMM yyyy HH:mm:ss";
    c.MonthDayPattern = "d MMMM";
    c.YearMonthPattern = "MMMM yyyy";
    c.MonthNames = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                    "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    c.AbbreviatedMonthNames = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                               "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
    c.DayNames = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
    c.AbbreviatedDayNames = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
    return c;
}

Culture DutchNetherlands() {
    Culture c;
    c.Name = "nl-NL";
    c.DecimalSeparator = ",";
    c.GroupSeparator = ".";
    c.ShortDatePattern = "d-M-yyyy";
    c.LongDatePattern = "dddd d MMMM yyyy";
    c.FullDateTimePattern = "dddd d MMMM yyyy HH:mm:ss";
    c.MonthDayPattern = "d MMMM";
    c.YearMonthPattern = "MMMM yyyy";
    c.DateSeparator = "-";
    c.AMDesignator = "a.m.";
    c.PMDesignator = "p.m.";
    c.MonthNames = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                    "juli",    "augustus", "september", "oktober", "november", "december"};
    c.AbbreviatedMonthNames = {"jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"};
    c.DayNames = {"zondag", "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag"};
    c.AbbreviatedDayNames = {"zo", "ma", "di", "wo", "do", "vr", "za"};
    return c;
}

struct CultureEntry {
    std::string_view Name;
    Culture (*Make)();
};

// The first entry of each language is the one a bare language name (or an unknown region) gets.
constexpr CultureEntry BuiltInCultures[] = {
    {"en-US", EnglishUnitedStates}, {"en-GB", EnglishUnitedKingdom}, {"de-DE", GermanGermany},
    {"fr-FR", FrenchFrance},        {"nl-NL", DutchNetherlands},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return Platform::Text::EqualsIgnoringAsciiCase(a, b); }

struct CurrentCulture {
    std::mutex Mutex;
    std::shared_ptr<const Culture> Value;
};

CurrentCulture& CurrentState() {
    static CurrentCulture state;
    return state;
}

} // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

std::optional<Culture> Culture::FromName(std::string_view name) {
    // "de_DE.UTF-8@euro" -> "de_DE"
    name = name.substr(0, std::min(name.find('.'), name.find('@')));
    if (name.empty() || name == "C" || name == "POSIX")
        return Invariant();
    auto separator = name.find_first_of("-_");
    std::string_view language = name.substr(0, separator);
    std::string_view region = separator == std::string_view::npos ? std::string_view() : name.substr(separator + 1);
    const CultureEntry* languageMatch = nullptr;
    for (const auto& entry : BuiltInCultures) {
        if (!EqualsIgnoreCase(entry.Name.substr(0, 2), language) || language.size() != 2)
            continue;
        if (EqualsIgnoreCase(entry.Name.substr(3), region))
            return entry.Make();
        if (!languageMatch)
            languageMatch = &entry;
    }
    if (languageMatch)
        return languageMatch->Make();
    return std::nullopt;
}

Culture Culture::FromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        return FromName(value).value_or(Invariant());
    }
    return Invariant();
}

std::shared_ptr<const Culture> Culture::Current() {
    auto& state = CurrentState();
    std::lock_guard lock(state.Mutex);
    if (!state.Value)
        state.Value = std::make_shared<const Culture>(FromEnvironment());
    return state.Value;
}

void Culture::SetCurrent(Culture culture) {
    auto value = std::make_shared<const Culture>(std::move(culture));
    auto& state = CurrentState();
    std::lock_guard lock(state.Mutex);
    state.Value = std::move(value);
}

} // namespace Platform
