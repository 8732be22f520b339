#pragma once
// Calendar dates as day numbers, so the generator can step through days without
// any time zone: the content's dates are plain year-month-day texts.
#include <optional>
#include <string>
#include <string_view>

namespace valdoria::contentgen {

struct CivilDate {
    int year = 1970, month = 1, day = 1;

    // "YYYY-MM-DD", or nothing when the text is not a real date.
    static std::optional<CivilDate> parse(std::string_view text);
    static CivilDate fromDayNumber(long days);  // days since 1970-01-01

    long dayNumber() const;
    CivilDate plusDays(long days) const { return fromDayNumber(dayNumber() + days); }
    // 1 Monday .. 7 Sunday.
    int isoWeekday() const;
    std::string text() const;  // "YYYY-MM-DD"
    // "YYYY-MM-DD" with another year, month and day kept (29 February becomes the 28th).
    std::string withYear(int otherYear) const;
};

}  // namespace valdoria::contentgen
