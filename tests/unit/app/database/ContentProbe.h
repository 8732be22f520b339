/*
 * Loads the rows of one content table into plain structs and builds id sets from them. A test
 * calls probe on a content file, picks the ids it expects with idsWhere and a predicate, and
 * compares them with idsOf over the rows a query returned. The ids land in ordered sets, so row
 * order and repeated ids play no part in that comparison.
 */
#pragma once
// Reads the fixture's places and events straight from SQLite, apart from the query
// layer, so the tests can work out what each query should return.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/Sqlite.h"

namespace contentfixture {

struct ProbeRow {
    std::string id, eType, eCat, eFood, city, stripName, eAct, eLocation, uPickUp, member, bDate, eDate;
    std::optional<double> lat, lon;
    std::optional<long long> regId;
};

inline std::vector<ProbeRow> probe(const std::filesystem::path& file, const std::string& table) {
    auto db = platform::Database::openReadOnly(file);
    std::vector<ProbeRow> rows;
    if (!db) return rows;
    bool events = table == "events";
    // Both statements give fifteen columns in one order, with '' where events has no such column,
    // so indexes 0 to 11 are texts and 12, 13 and 14 are lat, lon and regId for either table.
    auto st = db->prepare(events ? "SELECT id, '', eCat, '', city, stripName, '', '', '', '', bDate, eDate, lat, lon, regId FROM events"
                                 : "SELECT id, eType, eCat, eFood, city, stripName, eAct, eLocation, uPickUp, member, '', '', lat, lon, regId FROM poi");
    while (st && st->step()) {
        ProbeRow r;
        std::string* texts[] = {&r.id, &r.eType, &r.eCat, &r.eFood, &r.city, &r.stripName, &r.eAct, &r.eLocation,
                                &r.uPickUp, &r.member, &r.bDate, &r.eDate};
        // A NULL text becomes "", so predicates cannot tell a missing value from an empty one.
        for (int i = 0; i < 12; ++i) *texts[i] = st->text(i).value_or("");
        r.lat = st->real(12);
        r.lon = st->real(13);
        if (auto v = st->int64(14)) r.regId = *v;
        rows.push_back(std::move(r));
    }
    return rows;
}

template <class Rows, class Pred>
std::set<std::string> idsWhere(const Rows& rows, Pred pred) {
    std::set<std::string> ids;
    for (const auto& r : rows) {
        if (pred(r)) ids.insert(r.id);
    }
    return ids;
}

template <class Rows>
std::set<std::string> idsOf(const Rows& rows) {
    std::set<std::string> ids;
    for (const auto& r : rows) ids.insert(r.id);
    return ids;
}

inline bool contains(const std::string& list, const std::string& piece) { return list.find(piece) != std::string::npos; }

}  // namespace contentfixture
