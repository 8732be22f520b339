#pragma once
// One language of the guide: the key-to-text table, the month and day names and
// the label tables that turn the codes of the content databases into words.
// Both languages hold the same keys, so a caller that finds a key in one finds it
// in the other; a missing key gives nothing rather than the key or the other
// language's text.
#include <array>
#include <map>
#include <optional>
#include <string>

namespace valdoria {

struct LanguageTable {
    std::string code;                                  // "fr" or "en"
    std::map<std::string, std::string> texts;          // key -> text
    std::array<std::string, 12> monthTable, fullMonthTable;   // [0] = January
    std::array<std::string, 7> dayTable;               // [0] = Sunday
    std::map<std::string, std::string> activityTable, eBusinessHourTable, eLocationTable,
        eventReservationTable, paymentTable, restoPriceTable, serviceTable, uPickTable, audienceTable,
        transportTypeTable, visitDayOrNightTable;
    std::optional<std::string> get(const std::string& key) const;
    std::optional<std::string> getDay(int n) const;   // 1 = Sunday .. 7 = Saturday, else nullopt
};

// The two tables are built once on first use and never change afterwards.
const LanguageTable& frenchTable();
const LanguageTable& englishTable();

}  // namespace valdoria
