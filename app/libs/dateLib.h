#pragma once
// The guide's dates: today, tomorrow and the next given weekday as
// year-month-day texts in the device's local time, a localised date for display,
// and the sentence that says when a place is open, read from one line of its
// opening-dates text. Time comes from the host's clock (virtual in tests) and the
// words from the current language table.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/localization/LanguageTable.h"
#include "platform/core/Clock.h"

namespace valdoria {

// The four fixed-position fields of one opening-dates line, cut as they stand.
struct OpenDateInfo {
    std::string fromDate;  // positions 1-10
    std::string toDate;    // positions 12-21
    std::string flags;     // positions 23-29: Monday to Sunday, "1" open
    std::string hours;     // position 31 to the end; empty when the line is not longer than 29

    bool operator==(const OpenDateInfo&) const = default;
};

class DateLib {
public:
    // The current language table, or null before the language is chosen (every text is then empty).
    using LanguageSource = std::function<const LanguageTable*()>;

    // Windows a weekday is looked for in: today, then the next days up to this many.
    static constexpr int kNextWeekdayDays = 9;

    DateLib(const platform::Clock& clock, LanguageSource language);

    // "YYYY-MM-DD" of a calendar day.
    static std::string dateText(int year, unsigned month, unsigned day);

    // Today in local time.
    std::string getCurrentDate() const;
    // The next calendar day. Counted in days, not seconds, so that a 23- or 25-hour day
    // (the clocks changing) neither skips a day nor gives today.
    std::string getTomorrow() const;
    // Today when today is dayName ("Monday" to "Sunday"), else the first of the next days that
    // is; nothing for any other name.
    std::optional<std::string> getDayofNextWeek(const std::string& dayName) const;
    // The localised date of a text that begins with a date text (only its first ten characters
    // are read): "05 juin, 2015" in French, "June 05, 2015" in any other language.
    std::string getFormatedDate(std::string_view dateText, bool useShortNames) const;

    static OpenDateInfo getOpenDateInfo(std::string_view line);
    // Hours as content writes them ("9h-17h", "09:00:00"), as the language of table reads them:
    // seconds dropped in both languages, and in English the French "9h" and "11h30" as "9:00"
    // and "11:30". Anything else stands as it is.
    static std::string readableHours(std::string_view hours, const LanguageTable* table);
    // The opening sentence of one line, or "" (and a console line) when the line is not well formed.
    std::string openDateToString(std::string_view line) const;

private:
    std::string text(const std::string& key) const;
    std::string dayOffset(int days) const;

    const platform::Clock& clock_;
    LanguageSource language_;
};

}  // namespace valdoria
