#pragma once
// The file access shared by the query operations: opening a content file
// read-only and running one SELECT into records.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/database/queryCondition.h"
#include "app/database/rowReader.h"
#include "platform/storage/Sqlite.h"

namespace valdoria::queryAccess {

// The file read-only, or nothing when it is missing or will not open. A file that is
// there but will not open is worth a console line; a missing one is the normal state
// before the first download.
inline std::optional<platform::Database> openContent(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::string why;
    auto db = platform::Database::openReadOnly(file, &why);
    if (!db) consoleLog("cannot open " + file.filename().string() + ": " + why);
    return db;
}

// The rows of "SELECT * FROM table" with the condition, or nothing when the table is
// missing or the statement fails (the failure is printed).
template <class Row>
std::optional<std::vector<Row>> select(platform::Database& db, std::string_view table, const Condition& condition,
                                       const std::vector<RowField<Row>>& fields) {
    if (!db.tableExists(table)) return std::nullopt;
    std::string why;
    auto st = db.prepare("SELECT * FROM \"" + std::string(table) + "\"" + condition.sql(), &why);
    if (!st || !condition.bindTo(*st)) {
        consoleLog("query on " + std::string(table) + " failed: " + (st ? st->error() : why));
        return std::nullopt;
    }
    RowReader<Row> reader(*st, fields);
    std::vector<Row> rows = reader.readAll(*st);
    if (st->failed()) consoleLog("query on " + std::string(table) + " failed: " + st->error());
    return rows;
}

// Opens the file and selects; nothing when the file or the table is missing.
template <class Row>
std::optional<std::vector<Row>> selectFrom(const std::filesystem::path& file, std::string_view table,
                                           const Condition& condition, const std::vector<RowField<Row>>& fields) {
    auto db = openContent(file);
    if (!db) return std::nullopt;
    return select(*db, table, condition, fields);
}

// Nothing for an empty list: the form of the lookups whose empty result is "nothing".
template <class Row>
std::optional<std::vector<Row>> nothingWhenEmpty(std::optional<std::vector<Row>> rows) {
    if (rows && rows->empty()) return std::nullopt;
    return rows;
}

// The pieces of a comma-separated list, empty pieces skipped.
inline std::vector<std::string> splitList(std::string_view list) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) comma = list.size();
        if (comma > start) pieces.emplace_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return pieces;
}

// A region id from a stored value: a whole number, or a text that holds one.
inline std::optional<std::int64_t> asId(const nlohmann::json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (d == static_cast<double>(static_cast<std::int64_t>(d))) return static_cast<std::int64_t>(d);
        return std::nullopt;
    }
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s.empty() || s.size() > 18) return std::nullopt;
        std::int64_t n = 0;
        std::size_t i = s[0] == '-' ? 1 : 0;
        if (i == s.size()) return std::nullopt;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return std::nullopt;
            n = n * 10 + (s[i] - '0');
        }
        return s[0] == '-' ? -n : n;
    }
    return std::nullopt;
}

// A LIKE pattern that finds text anywhere, with its '%', '_' and '\' matching themselves.
inline std::string containsPattern(std::string_view text) { return "%" + platform::escapeLike(text) + "%"; }
inline constexpr const char* kLikeEscape = " ESCAPE '\\'";

}  // namespace valdoria::queryAccess
