/*
 * Reads the first row of a content database's settings table into a ContentSettings record.
 * Columns are matched by name through a map of small reader functions, so their order is free and
 * unknown ones are skipped. The outcome advances as the read does, from its initial value to NoRow
 * and finally Read, and the caller can tell from it how far the read came.
 */
#include "app/database/contentSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <string_view>

namespace valdoria {

namespace {

constexpr const char* kTable = "settings";
// Fixed SQL: every column, so that a content file may carry more than the guide reads.
constexpr const char* kFirstRow = "SELECT * FROM settings LIMIT 1";

// Lets a unique_ptr finalize the statement on each way out of the read.
struct StatementCloser {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};

OptReal numberAt(sqlite3_stmt* st, int column) {
    // The stored type is asked before the value, because sqlite3_column_double would convert a
    // text such as "12" to 12 instead of leaving it out.
    int type = sqlite3_column_type(st, column);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return std::nullopt;
    return sqlite3_column_double(st, column);
}

OptText textAt(sqlite3_stmt* st, int column) {
    if (sqlite3_column_type(st, column) == SQLITE_NULL) return std::nullopt;
    // The text is fetched before its length, so that sqlite3_column_bytes counts the UTF-8 form
    // returned here. A stored number 33 becomes the text "33". The pointer can be null when SQLite
    // runs out of memory, which is treated as no value.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return data ? std::optional<std::string>(std::string(data, sqlite3_column_bytes(st, column))) : std::nullopt;
}

using Reader = std::function<void(ContentSettings&, sqlite3_stmt*, int)>;

// The returned function holds the member pointer, so one reader type serves all the fields and the
// caller needs no knowledge of their types.
Reader number(OptReal ContentSettings::*field) {
    return [field](ContentSettings& row, sqlite3_stmt* st, int c) { row.*field = numberAt(st, c); };
}
Reader text(OptText ContentSettings::*field) {
    return [field](ContentSettings& row, sqlite3_stmt* st, int c) { row.*field = textAt(st, c); };
}

const std::map<std::string_view, Reader>& readers() {
    // The keys view string literals, which live as long as the program. Matching is exact,
    // including case.
    static const std::map<std::string_view, Reader> table = {
        {"dbVersion", number(&ContentSettings::dbVersion)},
        {"countryCode", text(&ContentSettings::countryCode)},
        {"countryAdminCode", text(&ContentSettings::countryAdminCode)},
        {"countryName", text(&ContentSettings::countryName)},
        {"showAccount", number(&ContentSettings::showAccount)},
        {"showMeteo", number(&ContentSettings::showMeteo)},
        {"showComments", number(&ContentSettings::showComments)},
        {"showHotelReservation", number(&ContentSettings::showHotelReservation)},
        {"hotelReservationTargetUrl", text(&ContentSettings::hotelReservationTargetUrl)},
        {"hotelReservationDefaultUrl", text(&ContentSettings::hotelReservationDefaultUrl)},
        {"facebookSharePoi", text(&ContentSettings::facebookSharePoi)},
        {"twitterSharePoi", text(&ContentSettings::twitterSharePoi)},
    };
    return table;
}

}  // namespace

ContentSettingsResult readContentSettings(platform::Database& db) {
    ContentSettingsResult result;
    // A missing table and a statement that will not prepare both return the result as constructed,
    // with its initial outcome.
    if (!db.tableExists(kTable)) return result;
    // The platform's statement reads values without their SQLite kind, and the kind is
    // what tells the number 4 from the text "4"; so this one statement is read raw.
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.raw(), kFirstRow, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return result;
    }
    std::unique_ptr<sqlite3_stmt, StatementCloser> st(raw);
    // Set before the step, so an empty table and a step that fails both end as NoRow.
    result.outcome = SettingsRead::NoRow;
    if (sqlite3_step(st.get()) != SQLITE_ROW) return result;
    const auto& fields = readers();
    // Columns absent from the file are never visited, so their fields keep their defaults, while a
    // column holding NULL or a value of the wrong kind is set to empty by its reader.
    for (int c = 0; c < sqlite3_column_count(st.get()); ++c) {
        auto found = fields.find(sqlite3_column_name(st.get(), c));
        if (found != fields.end()) found->second(result.row, st.get(), c);
    }
    result.outcome = SettingsRead::Read;
    return result;
}

}  // namespace valdoria
