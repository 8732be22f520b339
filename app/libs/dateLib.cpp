#include "app/libs/dateLib.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/core/Console.h"

namespace valdoria {

namespace {

using namespace std::chrono;

// Indexed by weekday::c_encoding(): 0 is Sunday.
constexpr std::array<const char*, 7> kEnglishWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                         "Thursday", "Friday", "Saturday"};

// Character positions (from 1) of an opening-dates line.
constexpr std::size_t kFromDateAt = 1, kToDateAt = 12, kFlagsAt = 23, kHoursAt = 31;
constexpr std::size_t kDateLength = 10, kFlagCount = 7;
constexpr std::size_t kShortestLine = kFlagsAt + kFlagCount - 1;  // 29: the flags must be whole

year_month_day localToday(const platform::Clock& clock) {
    std::time_t now = clock.epochSeconds();
    std::tm local{};
    localtime_r(&now, &local);
    return year_month_day{year{local.tm_year + 1900}, month{unsigned(local.tm_mon + 1)}, day{unsigned(local.tm_mday)}};
}

std::string textOf(const year_month_day& d) {
    return DateLib::dateText(int(d.year()), unsigned(d.month()), unsigned(d.day()));
}

// The text between two character positions (from 1, both included), cut to the line.
std::string_view cut(std::string_view line, std::size_t from, std::size_t to) {
    if (from > line.size()) return {};
    return line.substr(from - 1, to - from + 1);
}

// Two digits read as a number, or -1.
int twoDigits(std::string_view text, std::size_t at) {
    if (text.size() < at + 1) return -1;
    char a = text[at - 1], b = text[at];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}

constexpr std::size_t kMonthAt = 6, kDayAt = 9;
constexpr int kLastDayNumber = 31;

// A whole date text (four digits, a hyphen, two digits, a hyphen, two digits) with a month of
// 01 to 12 and a day of 01 to 31. Checking every position is what tells a cut date from a whole
// one, since the characters that follow a cut date shift into its place.
bool isWellFormedDate(std::string_view date) {
    if (date.size() != kDateLength) return false;
    for (std::size_t i = 0; i < kDateLength; ++i) {
        bool hyphenPlace = i == kMonthAt - 2 || i == kDayAt - 2;
        if (hyphenPlace ? date[i] != '-' : (date[i] < '0' || date[i] > '9')) return false;
    }
    int m = twoDigits(date, kMonthAt), d = twoDigits(date, kDayAt);
    return m >= 1 && m <= 12 && d >= 1 && d <= kLastDayNumber;
}

std::vector<std::string_view> splitEntries(std::string_view hours) {
    std::vector<std::string_view> entries;
    std::size_t start = 0;
    while (start <= hours.size()) {
        std::size_t comma = hours.find(',', start);
        if (comma == std::string_view::npos) comma = hours.size();
        entries.push_back(hours.substr(start, comma - start));
        start = comma + 1;
    }
    return entries;
}

// An hours entry is its digit, one separator and the hours from the third character on.
std::string_view hoursOfEntry(std::string_view entry) { return entry.size() > 2 ? entry.substr(2) : std::string_view{}; }

std::string lowerAsciiLetters(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the run of digits at text[at...].
std::size_t digitsAt(std::string_view text, std::size_t at) {
    std::size_t n = 0;
    while (at + n < text.size() && isDigit(text[at + n])) ++n;
    return n;
}

// An hours text as the reader's language writes it. Seconds never matter for opening hours
// ("09:00:00" is "09:00"); in English, the French "9h" and "11h30" read "9:00" and "11:30".
std::string hoursText(std::string_view hours, bool french) {
    constexpr std::size_t kMaxHourDigits = 2, kMinuteDigits = 2;
    std::string out;
    for (std::size_t i = 0; i < hours.size();) {
        std::size_t run = digitsAt(hours, i);
        if (run == 0) {
            out += hours[i++];
            continue;
        }
        std::string_view number = hours.substr(i, run);
        std::size_t next = i + run;
        if (run <= kMaxHourDigits && next < hours.size() && hours[next] == ':' &&
            digitsAt(hours, next + 1) == kMinuteDigits && next + 1 + kMinuteDigits < hours.size() &&
            hours[next + 1 + kMinuteDigits] == ':' && digitsAt(hours, next + 2 + kMinuteDigits) == kMinuteDigits) {
            out += std::string(number) + ":" + std::string(hours.substr(next + 1, kMinuteDigits));
            i = next + 2 + 2 * kMinuteDigits;
        } else if (!french && run <= kMaxHourDigits && next < hours.size() && hours[next] == 'h') {
            std::size_t minutes = digitsAt(hours, next + 1);
            bool withMinutes = minutes == kMinuteDigits;
            out += std::string(number) + ":" + (withMinutes ? std::string(hours.substr(next + 1, kMinuteDigits)) : "00");
            i = next + 1 + (withMinutes ? kMinuteDigits : 0);
        } else {
            out += number;
            i = next;
        }
    }
    return out;
}

}  // namespace

DateLib::DateLib(const platform::Clock& clock, LanguageSource language) : clock_(clock), language_(std::move(language)) {}

std::string DateLib::dateText(int year, unsigned month, unsigned day) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", year, month, day);
    return buf;
}

std::string DateLib::getCurrentDate() const { return textOf(localToday(clock_)); }

std::string DateLib::dayOffset(int days) const {
    return textOf(year_month_day{sys_days{localToday(clock_)} + std::chrono::days{days}});
}

std::string DateLib::getTomorrow() const { return dayOffset(1); }

std::optional<std::string> DateLib::getDayofNextWeek(const std::string& dayName) const {
    sys_days today{localToday(clock_)};
    for (int offset = 0; offset <= kNextWeekdayDays; ++offset) {
        sys_days candidate = today + std::chrono::days{offset};
        if (dayName == kEnglishWeekdays[weekday{candidate}.c_encoding()]) return textOf(year_month_day{candidate});
    }
    return std::nullopt;
}

std::string DateLib::getFormatedDate(std::string_view date, bool useShortNames) const {
    std::string yearText(cut(date, 1, 4));
    std::string dayText(cut(date, 9, 10));
    int monthNumber = twoDigits(date, kMonthAt);
    const LanguageTable* table = language_ ? language_() : nullptr;
    std::string monthName;
    if (table && monthNumber >= 1 && monthNumber <= 12)
        monthName = (useShortNames ? table->monthTable : table->fullMonthTable)[monthNumber - 1];
    if (table && table->code == "fr") return dayText + " " + monthName + ", " + yearText;
    return monthName + " " + dayText + ", " + yearText;
}

std::string DateLib::readableHours(std::string_view hours, const LanguageTable* table) {
    return hoursText(hours, table && table->code == "fr");
}

OpenDateInfo DateLib::getOpenDateInfo(std::string_view line) {
    OpenDateInfo info;
    info.fromDate = cut(line, kFromDateAt, kFromDateAt + kDateLength - 1);
    info.toDate = cut(line, kToDateAt, kToDateAt + kDateLength - 1);
    info.flags = cut(line, kFlagsAt, kFlagsAt + kFlagCount - 1);
    if (line.size() > kShortestLine) info.hours = cut(line, kHoursAt, line.size());
    return info;
}

std::string DateLib::text(const std::string& key) const {
    const LanguageTable* table = language_ ? language_() : nullptr;
    if (!table) return {};
    return table->get(key).value_or("");
}

std::string DateLib::openDateToString(std::string_view line) const {
    OpenDateInfo info = getOpenDateInfo(line);
    if (line.size() < kShortestLine || !isWellFormedDate(info.fromDate) || !isWellFormedDate(info.toDate) ||
        info.flags.size() != kFlagCount) {
        platform::consoleLog("error date string");
        return {};
    }
    const LanguageTable* table = language_ ? language_() : nullptr;
    auto monthName = [table](const std::string& date) {
        return table ? table->monthTable[twoDigits(date, kMonthAt) - 1] : std::string();
    };
    auto dayNumber = [](const std::string& date) { return std::to_string(twoDigits(date, kDayAt)); };

    std::string sentence;
    if (info.fromDate.substr(5) == "01-01" && info.toDate.substr(5) == "12-31") {
        sentence = text("date.allYear");
    } else {
        sentence = text("date.openFrom") + dayNumber(info.fromDate) + " " + monthName(info.fromDate) +
                   text("date.openTo") + dayNumber(info.toDate) + " " + monthName(info.toDate);
    }

    // The hours of every open day are those of the first entry when its digit is 0. Only that
    // entry is shown: the entries of single days that follow it are not part of it.
    const bool french = table && table->code == "fr";
    std::vector<std::string_view> entries = splitEntries(info.hours);
    bool everyDayHours = !entries.front().empty() && entries.front()[0] == '0';
    std::string commonHours = everyDayHours ? hoursText(hoursOfEntry(entries.front()), french) : std::string();
    if (info.flags == "1111111") {
        sentence += text("date.week");
        if (everyDayHours) sentence += " (" + commonHours + ")";
        return sentence;
    }

    // The day list's own text ("date.Day") begins with its space: nothing else ends in one.
    if (everyDayHours) sentence += (french ? " de " : " from ") + commonHours;
    std::string days;
    for (std::size_t i = 0; i < kFlagCount; ++i) {
        if (info.flags[i] != '1') continue;
        // Flags run Monday to Sunday; day names run Sunday (1) to Saturday (7).
        int dayNumberInTable = i == kFlagCount - 1 ? 1 : int(i) + 2;
        std::optional<std::string> name = table ? table->getDay(dayNumberInTable) : std::nullopt;
        // French writes weekdays in lower case, English with a capital.
        days += french || !table ? lowerAsciiLetters(name.value_or("")) : name.value_or("");
        char digit = char('1' + i);
        for (std::string_view entry : entries) {
            if (!entry.empty() && entry[0] == digit) {
                days += " (" + hoursText(hoursOfEntry(entry), french) + ")";
                break;
            }
        }
        days += ", ";
    }
    if (!days.empty()) sentence += text("date.Day") + days.substr(0, days.size() - 2) + ".";
    return sentence;
}

}  // namespace valdoria
