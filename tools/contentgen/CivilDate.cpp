/*
 * Converts dates between text, a year-month-day triple and a running day number in which
 * 1970-01-01 is 0. Inside the conversions the year starts in March, which puts the leap day last,
 * and time is cut into eras of 400 years, or 146097 days. Parsing checks that a day exists; the
 * conversions take their input as it is.
 */
#include "tools/contentgen/CivilDate.h"

#include <cstdio>

namespace valdoria::contentgen {

namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::optional<CivilDate> CivilDate::parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    CivilDate d{number(0, 4), number(5, 2), number(8, 2)};
    // A non-digit made its number -1 and fails here. The month is checked before daysInMonth,
    // which would otherwise index outside its table.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month)) {
        return std::nullopt;
    }
    return d;
}

// The days-from-civil conversion on the proleptic Gregorian calendar.
long CivilDate::dayNumber() const {
    long y = year - (month <= 2 ? 1 : 0);
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long mp = (month + 9) % 12;
    // The first term counts the days before the month, starting from March: April has mp 1, so
    // (153 + 2) / 5 = 31.
    long doy = (153 * mp + 2) / 5 + day - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate CivilDate::fromDayNumber(long days) {
    days += 719468;
    long era = (days >= 0 ? days : days - 146096) / 146097;
    long doe = days - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return CivilDate{y, m, d};
}

int CivilDate::isoWeekday() const {
    long n = dayNumber();  // 1970-01-01 was a Thursday (4)
    // Adding 7 keeps the remainder positive for days before 1970: day -1 gives 2 here, and so 3, a
    // Wednesday.
    long w = (n % 7 + 7 + 3) % 7;
    return static_cast<int>(w) + 1;
}

std::string CivilDate::text() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

std::string CivilDate::withYear(int otherYear) const {
    int d = day;
    // 2024-02-29 moved to 2025 becomes 2025-02-28; other days of the calendar exist in each year.
    if (month == 2 && d == 29 && !isLeap(otherYear)) d = 28;
    return CivilDate{otherYear, month, d}.text();
}

}  // namespace valdoria::contentgen
