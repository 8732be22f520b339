#pragma once
// ContentSettings: the first row of table settings of data.db, the content's own
// feature flags, home country, share texts and booking links. The content update
// reads it into updateApp.info; its content format number decides whether the
// installed content is usable.
#include <optional>
#include <string>

#include "app/database/contentRows.h"
#include "platform/storage/Sqlite.h"

namespace valdoria {

struct ContentSettings {
    // The content format this version of the guide reads.
    static constexpr double kContentFormat = 4;

    // Numbers keep their kind: a flag or a format written as text is not a number, so it
    // counts as absent here, as the readers of the row would not take it either.
    OptReal dbVersion;
    OptText countryCode, countryAdminCode, countryName;
    OptReal showAccount, showMeteo, showComments, showHotelReservation;
    OptText hotelReservationTargetUrl, hotelReservationDefaultUrl;
    OptText facebookSharePoi, twitterSharePoi;

    // A flag counts only when it is the number 1.
    static bool isOn(const OptReal& flag) { return flag && *flag == 1; }
    bool hasContentFormat() const { return dbVersion && *dbVersion == kContentFormat; }
};

// What reading the row found.
enum class SettingsRead { NoTable, NoRow, Read };

struct ContentSettingsResult {
    SettingsRead outcome = SettingsRead::NoTable;
    ContentSettings row;  // filled when outcome is Read
};

// Reads the first row of table settings of an open database.
ContentSettingsResult readContentSettings(platform::Database& db);

}  // namespace valdoria
