// Dates: today, tomorrow and the next weekday on a virtual clock (also on the
// days the clocks change), the localised date texts, and the opening-dates
// parser and sentence in both languages.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/libs/dateLib.h"
#include "app/localization/LanguageTable.h"
#include "platform/core/Console.h"

namespace {

using valdoria::DateLib;
using valdoria::LanguageTable;
using valdoria::OpenDateInfo;

// Runs the tests in a time zone whose clocks change (in 2026: forward on 8 March, back on
// 1 November), and puts the process's zone back afterwards.
class DateLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = ::getenv("TZ");
        previousTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        ::setenv("TZ", "America/Toronto", 1);
        ::tzset();
        previousSink_ = platform::setConsoleSink([this](const std::string& line) { console.push_back(line); });
    }
    void TearDown() override {
        platform::setConsoleSink(previousSink_);
        if (previousTz_)
            ::setenv("TZ", previousTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    // A date library whose clock shows the local time text ("YYYY-MM-DD HH:MM").
    DateLib at(const std::string& localTime) {
        platform::WallTime start;
        EXPECT_TRUE(platform::parseLocalTime(localTime.c_str(), start)) << localTime;
        clock = std::make_unique<platform::VirtualClock>(start);
        return DateLib(*clock, [this] { return table; });
    }

    std::unique_ptr<platform::VirtualClock> clock;
    const LanguageTable* table = &valdoria::englishTable();
    std::vector<std::string> console;

private:
    std::optional<std::string> previousTz_;
    platform::ConsoleSink previousSink_;
};

TEST_F(DateLibTest, TodayPadsMonthAndDay) {
    EXPECT_EQ(at("2026-03-05 10:00").getCurrentDate(), "2026-03-05");
    EXPECT_EQ(at("2026-12-31 23:59").getCurrentDate(), "2026-12-31");
}

TEST_F(DateLibTest, TodayFollowsTheVirtualClock) {
    DateLib dates = at("2026-06-15 23:00");
    EXPECT_EQ(dates.getCurrentDate(), "2026-06-15");
    clock->advance(60 * 60 * 1000);
    EXPECT_EQ(dates.getCurrentDate(), "2026-06-16");
}

TEST_F(DateLibTest, TomorrowIsTheNextCalendarDayAlsoWhenTheClocksChange) {
    struct Case {
        const char* now;
        const char* tomorrow;
    };
    const std::vector<Case> cases = {
        {"2026-06-15 10:00", "2026-06-16"},
        {"2026-12-31 12:00", "2027-01-01"},
        {"2028-02-28 12:00", "2028-02-29"},
        // Clocks go forward that night: a 23-hour day, 86,400 s later is already the 9th.
        {"2026-03-07 23:30", "2026-03-08"},
        // Clocks go back that day: a 25-hour day, 86,400 s later is still the 1st.
        {"2026-11-01 00:30", "2026-11-02"},
    };
    for (const auto& c : cases) EXPECT_EQ(at(c.now).getTomorrow(), c.tomorrow) << c.now;
}

TEST_F(DateLibTest, NextWeekdayIsTodayOrTheComingOne) {
    struct Case {
        const char* now;
        const char* dayName;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"2026-06-14 09:00", "Sunday", "2026-06-14"},   // a Sunday gives today
        {"2026-06-15 09:00", "Sunday", "2026-06-21"},   // a Monday: six days later
        {"2026-06-15 09:00", "Monday", "2026-06-15"},
        {"2026-06-15 09:00", "Tuesday", "2026-06-16"},
        {"2026-12-30 09:00", "Friday", "2027-01-01"},
        // The Saturday night before clocks go forward: the Sunday is the next day, not skipped.
        {"2026-03-07 23:30", "Sunday", "2026-03-08"},
        {"2026-11-01 00:30", "Monday", "2026-11-02"},
        {"2026-06-15 09:00", "Dimanche", std::nullopt},
        {"2026-06-15 09:00", "sunday", std::nullopt},
        {"2026-06-15 09:00", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(c.now).getDayofNextWeek(c.dayName), c.expected) << c.now << " " << c.dayName;
}

TEST_F(DateLibTest, FormattedDatesInBothLanguages) {
    DateLib dates = at("2026-06-15 10:00");
    struct Case {
        const LanguageTable* language;
        const char* text;
        bool shortNames;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {&valdoria::englishTable(), "2015-09-05", false, "September 05, 2015"},
        {&valdoria::englishTable(), "2015-09-05T14:03:27.512Z", true, "Sept. 05, 2015"},  // a backend timestamp
        {&valdoria::frenchTable(), "2015-06-05", true, "05 juin, 2015"},
        {&valdoria::frenchTable(), "2015-06-05T08:00:00.000Z", false, "05 Juin, 2015"},
        {&valdoria::frenchTable(), "2015-12-25", true, "25 déc., 2015"},
    };
    for (const auto& c : cases) {
        table = c.language;
        EXPECT_EQ(dates.getFormatedDate(c.text, c.shortNames), c.expected) << c.text;
    }
}

TEST_F(DateLibTest, OpenDateInfoCutsTheFixedPositions) {
    EXPECT_EQ(DateLib::getOpenDateInfo("2015-05-01|2015-10-31|1111100|0:9h-17h,6:10h-16h"),
              (OpenDateInfo{"2015-05-01", "2015-10-31", "1111100", "0:9h-17h,6:10h-16h"}));
    EXPECT_EQ(DateLib::getOpenDateInfo("2015-05-01 2015-10-31 1111100"),
              (OpenDateInfo{"2015-05-01", "2015-10-31", "1111100", ""}));
    EXPECT_EQ(DateLib::getOpenDateInfo("2015-05-01 2015-1"), (OpenDateInfo{"2015-05-01", "2015-1", "", ""}));
    EXPECT_EQ(DateLib::getOpenDateInfo(""), (OpenDateInfo{}));
}

// The texts a sentence is built from, in the table under test.
struct Words {
    std::string allYear, from, to, week, on;
    explicit Words(const LanguageTable& t)
        : allYear(t.get("date.allYear").value_or("")),
          from(t.get("date.openFrom").value_or("")),
          to(t.get("date.openTo").value_or("")),
          week(t.get("date.week").value_or("")),
          on(t.get("date.Day").value_or("")) {}
};

TEST_F(DateLibTest, OpeningSentencesInEnglish) {
    DateLib dates = at("2026-06-15 10:00");
    Words w(valdoria::englishTable());
    struct Case {
        const char* line;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"2015-05-01 2015-10-31 1111100 0:9h-17h",
         "From 1 May to 31 Oct. from 9:00-17:00 on Monday, Tuesday, Wednesday, Thursday, Friday."},
        {"2015-05-01 2015-10-31 1111111 0:9h-17h", w.from + "1 May" + w.to + "31 Oct." + w.week + " (9:00-17:00)"},
        {"2015-01-01 2016-12-31 1111111", w.allYear + w.week},
        {"2015-01-01 2015-12-30 0000000", w.from + "1 January" + w.to + "30 Dec."},
        {"2015-06-24 2015-09-07 1000001", w.from + "24 June" + w.to + "7 Sept." + w.on + "Monday, Sunday."},
        {"2015-01-01 2015-12-31 1000000 1:8h-12h", w.allYear + w.on + "Monday (8:00-12:00)."},
        // A day's own hours after the common ones; only the first entry of a day counts.
        {"2015-01-01 2015-12-31 0000011 0-10h-18h,7-12h-16h,7-1h-2h",
         w.allYear + " from 10:00-18:00" + w.on + "Saturday, Sunday (12:00-16:00)."},
        // Hours as other content writes them: seconds dropped, minutes kept, other text as it stands.
        {"2015-05-01 2015-10-31 1111100 0:09:00:00 - 17:00:00",
         "From 1 May to 31 Oct. from 09:00 - 17:00 on Monday, Tuesday, Wednesday, Thursday, Friday."},
        {"2015-01-01 2015-12-31 0000011 0:11h30-14h et 18h-22h30, 123h, 9:30",
         w.allYear + " from 11:30-14:00 et 18:00-22:30" + w.on + "Saturday, Sunday."},
    };
    for (const auto& c : cases) EXPECT_EQ(dates.openDateToString(c.line), c.expected) << c.line;
    EXPECT_TRUE(console.empty());
}

TEST_F(DateLibTest, OpeningSentencesInFrench) {
    table = &valdoria::frenchTable();
    DateLib dates = at("2026-06-15 10:00");
    Words w(valdoria::frenchTable());
    struct Case {
        const char* line;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"2015-05-01 2015-10-31 1111100 0:9h-17h",
         "Du 1 mai au 31 oct. de 9h-17h les lundi, mardi, mercredi, jeudi, vendredi."},
        {"2015-02-01 2015-08-15 0010000 3:13h-20h", w.from + "1 février" + w.to + "15 août" + w.on + "mercredi (13h-20h)."},
        {"2015-01-01 2015-12-31 1111111", w.allYear + w.week},
        {"2015-01-01 2015-12-31 0000011 0:09:00:00-17:30:00", w.allYear + " de 09:00-17:30" + w.on + "samedi, dimanche."},
    };
    for (const auto& c : cases) EXPECT_EQ(dates.openDateToString(c.line), c.expected) << c.line;
}

TEST_F(DateLibTest, MalformedLinesGiveNothingAndAConsoleLine) {
    DateLib dates = at("2026-06-15 10:00");
    const std::vector<const char*> lines = {
        "2015-05-01 2015-10-31 11111",        // shorter than 29 characters
        "2015-05-01 2015-10 1111100 0:9h",   // the to date is cut
        "2015-13-01 2015-10-31 1111100",      // month 13
        "2015-05-01 2015-00-31 1111100",      // month 0
        "2015-05-xx 2015-10-31 1111100",      // no day number
        "",
    };
    for (const char* line : lines) {
        console.clear();
        EXPECT_EQ(dates.openDateToString(line), "") << line;
        EXPECT_EQ(console, std::vector<std::string>{"error date string"}) << line;
    }
}

// Opening dates come from content: cuts and byte changes of good lines either give a sentence
// or the empty text with its console line, and never read outside the line.
TEST_F(DateLibTest, DamagedLinesNeverBreakTheSentence) {
    DateLib dates = at("2026-06-15 10:00");
    const std::vector<std::string> good = {"2015-05-01 2015-10-31 1111100 0:9h-17h",
                                           "2015-01-01 2015-12-31 1000001 1:8h-12h,7:10h-16h", ""};
    std::uint32_t state = 0x5eed;
    for (const auto& line : good)
        for (int round = 0; round < 400; ++round) {
            std::string damaged = line.substr(0, line.size() * (round % 17) / 16);
            for (int flips = round % 4; flips > 0 && !damaged.empty(); --flips) {
                state = state * 1664525u + 1013904223u;
                damaged[state % damaged.size()] = char(state >> 24);
            }
            console.clear();
            std::string sentence = dates.openDateToString(damaged);
            EXPECT_EQ(sentence.empty(), console == std::vector<std::string>{"error date string"}) << damaged;
        }
}

TEST_F(DateLibTest, NoLanguageYetGivesEmptyWordsButNoFailure) {
    table = nullptr;
    DateLib dates = at("2026-06-15 10:00");
    EXPECT_EQ(dates.openDateToString("2015-05-01 2015-10-31 1000000"), "1 " + std::string() + "31 " + ".");
    EXPECT_EQ(dates.getFormatedDate("2015-09-05", false), " 05, 2015");
}

}  // namespace
