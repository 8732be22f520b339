#pragma once
// The file access shared by the query operations: a content file's kept read-only
// connection and one SELECT into records.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/database/contentConnections.h"
#include "app/database/contentIndex.h"
#include "app/database/contentRows.h"
#include "app/database/queryCondition.h"
#include "app/database/queryNarrowing.h"
#include "app/database/rowReader.h"
#include "app/libs/gpsLib.h"
#include "platform/core/Console.h"
#include "platform/storage/Sqlite.h"

namespace valdoria::queryAccess {

// The SELECT list of the table's columns that fill a field ("NULL" when none does):
// nothing else is read out of a row.
template <class Row>
std::string readColumns(platform::Database& db, std::string_view table, const std::vector<RowField<Row>>& fields) {
    std::string list;
    for (const std::string& column : db.columnNames(table)) {
        const bool read = std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f.column == column; });
        // A column that fills a field has one of the fields' own plain names.
        if (read) list += (list.empty() ? "\"" : ", \"") + column + "\"";
    }
    return list.empty() ? "NULL" : list;
}

// The fields' columns of the table's rows with the condition, or nothing when the table
// is missing or the statement fails (the failure is printed). wholeTable reads the table
// through rather than by any of its indexes. With rowids, each row's rowid is added to it.
template <class Row>
std::optional<std::vector<Row>> select(platform::Database& db, std::string_view table, const Condition& condition,
                                       const std::vector<RowField<Row>>& fields, bool wholeTable = false,
                                       std::vector<std::int64_t>* rowids = nullptr) {
    if (!db.tableExists(table)) return std::nullopt;
    std::string why;
    auto st = db.prepare(std::string("SELECT ") + (rowids ? "rowid, " : "") + readColumns(db, table, fields) + " FROM \"" +
                             std::string(table) + "\"" + (wholeTable ? " NOT INDEXED" : "") + condition.sql(),
                         &why);
    if (!st || !condition.bindTo(*st)) {
        platform::consoleLog("query on " + std::string(table) + " failed: " + (st ? st->error() : why));
        return std::nullopt;
    }
    RowReader<Row> reader(*st, fields);
    std::vector<Row> rows;
    while (st->step()) {
        if (rowids) rowids->push_back(st->int64(0).value_or(0));
        rows.push_back(reader.read(*st));
    }
    if (st->failed()) platform::consoleLog("query on " + std::string(table) + " failed: " + st->error());
    return rows;
}

// Selects from the file's kept connection; nothing when the file or the table is missing.
// The index narrows the rows when the file has one.
template <class Row>
std::optional<std::vector<Row>> selectFrom(ContentConnections& connections, const std::filesystem::path& file,
                                           std::string_view table, const Condition& condition,
                                           const std::vector<RowField<Row>>& fields, const Narrowing& narrowing = {},
                                           std::vector<std::int64_t>* rowids = nullptr) {
    auto open = connections.open(file);
    if (!open.db) return std::nullopt;
    if (open.indexed) {
        const Narrowed n = narrowed(*open.db, condition, table, narrowing);
        return select(*open.db, table, n.condition, fields, n.wholeTable, rowids);
    }
    return select(*open.db, table, condition, fields, false, rowids);
}

// The rows of a list query (read with contentFields::poiList), marked as such.
inline std::vector<PoiRow> listRows(std::optional<std::vector<PoiRow>> rows, bool events) {
    if (!rows) return {};
    for (auto& r : *rows) {
        r.isEvent = events;
        r.listColumnsOnly = true;
    }
    return std::move(*rows);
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
