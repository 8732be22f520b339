/*
 * Turns a local date and time text into a wall-clock time, leaving the output untouched on
 * failure.
 */
#include "platform/core/Clock.h"

#include <cstdio>

namespace platform {

bool parseLocalTime(const char* text, WallTime& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    char tail = 0;
    // A sixth conversion means text after the minutes, so "2024-05-01 10:30x" is refused.
    if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) != 5) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59) return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    // Lets mktime work out whether daylight saving time applies.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return false;
    if (tm.tm_mday != d || tm.tm_mon != mo - 1) return false;  // 31 February and the like
    out = std::chrono::system_clock::from_time_t(t);
    return true;
}

}  // namespace platform
