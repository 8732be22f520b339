#include "app/database/queryNearest.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/database/contentFields.h"
#include "app/database/contentIndex.h"
#include "app/database/queryAccess.h"

namespace valdoria::queryAccess {

namespace {

// The first box: a few kilometres hold a page of rows in a town.
constexpr double kFirstRadiusKm = 2;
// How much wider the next box is at least, and at most.
constexpr double kLeastGrowth = 2, kMostGrowth = 8;

struct Keyed {
    double km;
    std::int64_t rowid;
    std::size_t at;
};

// The connection's kept statement of that SQL, ready to be bound; nullptr when it will not prepare.
platform::Statement* kept(const ContentConnections::Open& open, const std::string& sql) {
    auto found = open.statements->find(sql);
    if (found != open.statements->end()) {
        found->second.reset();
        return &found->second;
    }
    std::string why;
    auto st = open.db->prepare(sql, &why);
    if (!st) {
        platform::consoleLog("cannot prepare a query of the content index: " + why);
        return nullptr;
    }
    return &open.statements->emplace(sql, std::move(*st)).first->second;
}

bool indexHasTable(const ContentConnections::Open& open, const std::string& name) {
    platform::Statement* st =
        kept(open, std::string("SELECT 1 FROM ") + contentIndex::kSchema + ".sqlite_schema WHERE type = 'table' AND name = ?1");
    const bool has = st && st->bind(1, name) && st->step();
    // Not left running: a statement in the middle of its rows keeps a read transaction open.
    if (st) st->reset();
    return has;
}

std::string indexTable(const std::string& name) { return std::string(contentIndex::kSchema) + ".\"" + name + "\""; }

bool nearerFirst(const Keyed& a, const Keyed& b) { return a.km < b.km || (a.km == b.km && a.rowid < b.rowid); }

// Reads the list's columns of the rows with a condition in a box from the index's near
// table of one content table: the bands the box spans, each along the box's longitudes,
// and the condition on the very values the content holds. The rounds of a search share
// one statement.
class NearReader {
public:
    NearReader(const ContentConnections::Open& open, std::string_view table) : open_(open), table_(table) {}

    // Each row's content rowid goes to rowids.
    std::optional<std::vector<PoiRow>> select(const Condition& condition, const BoundingBox& box,
                                              std::vector<std::int64_t>& rowids) {
        Condition near;
        // The box's longitudes first: the planner reads each band along the first range it is given.
        near.where(std::string(contentIndex::kNearBand) +
                   " IN (WITH RECURSIVE bands(b) AS (SELECT :nearBandMin UNION ALL SELECT b + 1 FROM bands WHERE b < "
                   ":nearBandMax) SELECT b FROM bands) AND lon >= :nearIxLonMin AND lon <= :nearIxLonMax")
            .bind("nearBandMin", contentIndex::bandOf(box.latMin))
            .bind("nearBandMax", contentIndex::bandOf(box.latMax))
            .bind("nearIxLonMin", box.lonMin)
            .bind("nearIxLonMax", box.lonMax);
        near.andAlso(condition);
        // The table holds the list's columns that the content has, and the band and rowid beside them.
        platform::Statement* st = kept(open_, "SELECT * FROM " + indexTable(contentIndex::nearTable(table_)) + near.sql());
        if (!st || !near.bindTo(*st)) {
            platform::consoleLog("query on " + table_ + " failed" + (st ? ": " + st->error() : std::string()));
            return std::nullopt;
        }
        const int rowid = st->columnIndex(contentIndex::kNearRowid).value_or(0);
        RowReader<PoiRow> reader(*st, contentFields::poiList());
        std::vector<PoiRow> rows;
        while (st->step()) {
            rowids.push_back(st->int64(rowid).value_or(0));
            rows.push_back(reader.read(*st));
        }
        if (st->failed()) platform::consoleLog("query on " + table_ + " failed: " + st->error());
        return rows;
    }

private:
    const ContentConnections::Open& open_;
    std::string table_;
};

}  // namespace

double innerRadiusKm(const BoundingBox& box, double lat, double lon) {
    constexpr double toRad = GpsLib::kPi / 180, R = GpsLib::kEarthRadiusKm;
    // A parallel is nearest along the meridian; a meridian is no nearer than the great
    // circle it lies on (the cross-track distance).
    const double south = (lat - box.latMin) * toRad * R, north = (box.latMax - lat) * toRad * R;
    const double dLon = std::min(lon - box.lonMin, box.lonMax - lon) * toRad;
    if (dLon <= 0 || south <= 0 || north <= 0) return 0;
    const double side = std::asin(std::min(1.0, std::sin(std::min(dLon, GpsLib::kPi / 2)) * std::cos(lat * toRad))) * R;
    // Rounding must never prove a row the box could miss.
    return std::min({south, north, side}) * (1 - 1e-9);
}

NearestRows nearestRows(ContentConnections& connections, const std::filesystem::path& file, std::string_view table,
                        const Condition& condition, const std::optional<std::string>& code, const GpsLib& gps,
                        double lat, double lon, double radiusKm, std::size_t count) {
    NearestRows out;
    const auto open = connections.open(file);
    if (!open.db) return out;
    std::optional<NearReader> near;
    if (open.indexed && indexHasTable(open, contentIndex::nearTable(std::string(table)))) near.emplace(open, table);
    double km = std::min(radiusKm, kFirstRadiusKm);
    while (true) {
        const bool last = km >= radiusKm;
        const BoundingBox box = GpsLib::gpsGetBoundingBox(lat, lon, last ? radiusKm : km);
        Condition c = condition;
        if (!last) {
            c.where("lat >= :nearLatMin AND lat <= :nearLatMax AND lon >= :nearLonMin AND lon <= :nearLonMax")
                .bind("nearLatMin", box.latMin)
                .bind("nearLatMax", box.latMax)
                .bind("nearLonMin", box.lonMin)
                .bind("nearLonMax", box.lonMax);
        }
        std::vector<std::int64_t> rowids;
        auto rows = near ? near->select(c, box, rowids)
                         : selectFrom(connections, file, table, c, contentFields::poiList(),
                                      Narrowing{box, std::nullopt, code}, &rowids);
        if (!rows) return out;
        std::vector<Keyed> keyed;
        keyed.reserve(rows->size());
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const PoiRow& row = (*rows)[i];
            keyed.push_back({row.lat ? gps.getDistFrom2GpsPoints(lat, lon, row.lat, row.lon.value_or(0)) : 0, rowids[i], i});
        }
        const double proven = last ? INFINITY : innerRadiusKm(box, lat, lon);
        const auto nearer = static_cast<std::size_t>(
            std::count_if(keyed.begin(), keyed.end(), [&](const Keyed& k) { return k.km < proven; }));
        if (last || nearer >= count) {
            const std::size_t taken = std::min(count, keyed.size());
            std::partial_sort(keyed.begin(), keyed.begin() + static_cast<std::ptrdiff_t>(taken), keyed.end(), nearerFirst);
            out.rows.reserve(taken);
            for (std::size_t i = 0; i < taken; ++i) out.rows.push_back(std::move((*rows)[keyed[i].at]));
            out.whole = last && keyed.size() <= count;
            return out;
        }
        // Rows spread about evenly: a box this much wider holds the page.
        const double growth = std::sqrt(static_cast<double>(count) / static_cast<double>(std::max<std::size_t>(nearer, 1)));
        km = std::min(radiusKm, km * std::clamp(growth * 1.2, kLeastGrowth, kMostGrowth));
    }
}

std::optional<NearestRows> nearestNamed(ContentConnections& connections, const std::filesystem::path& file,
                                        std::string_view table, const Condition& condition, const std::string& phrase,
                                        const GpsLib& gps, double lat, double lon, std::size_t count) {
    const auto open = connections.open(file);
    const std::string name(table);
    if (!open.db || !open.indexed || !contentIndex::hasNameIndex(name) ||
        !indexHasTable(open, contentIndex::positionTable(name))) {
        return std::nullopt;
    }
    platform::Database& db = *open.db;
    NearestRows out;
    if (!db.tableExists(table)) {
        out.whole = true;
        return out;
    }
    // Every row the phrase finds, ranked as the whole list sorts it: by distance, then in
    // the order the content gives (its rowids).
    platform::Statement* ranking =
        kept(open, "SELECT rowid, lat, lon FROM " + indexTable(contentIndex::positionTable(name)) +
                       " WHERE rowid IN (SELECT rowid FROM " + indexTable(contentIndex::nameTable(name)) + " WHERE \"" +
                       contentIndex::nameTable(name) + "\" MATCH ?1)");
    if (!ranking || !ranking->bind(1, phrase)) return std::nullopt;
    std::vector<Keyed> ranked;
    while (ranking->step()) {
        const std::optional<double> rowLat = ranking->real(1);
        ranked.push_back({rowLat ? gps.getDistFrom2GpsPoints(lat, lon, rowLat, ranking->real(2).value_or(0)) : 0,
                          ranking->int64(0).value_or(0), ranked.size()});
    }
    if (ranking->failed()) return std::nullopt;
    std::sort(ranked.begin(), ranked.end(), nearerFirst);
    // Read from the nearest on, a larger batch each time, keeping those that meet the condition.
    Condition c;
    c.where("rowid IN (SELECT value FROM json_each(:nameRows))").andAlso(condition);
    std::size_t next = 0, batch = std::max<std::size_t>(count, 1);
    bool leftOut = false;
    while (out.rows.size() < count && next < ranked.size()) {
        const std::size_t end = std::min(ranked.size(), next + batch);
        std::string ids = "[";
        for (std::size_t i = next; i < end; ++i) ids += (i > next ? "," : "") + std::to_string(ranked[i].rowid);
        Condition batchCondition = c;
        batchCondition.bind("nameRows", ids + "]");
        std::vector<std::int64_t> rowids;
        auto rows = select(db, table, batchCondition, contentFields::poiList(), false, &rowids);
        if (!rows) return std::nullopt;
        std::map<std::int64_t, std::size_t> found;
        for (std::size_t i = 0; i < rowids.size(); ++i) found.emplace(rowids[i], i);
        for (std::size_t i = next; i < end; ++i) {
            auto f = found.find(ranked[i].rowid);
            if (f == found.end()) continue;
            if (out.rows.size() == count) {
                leftOut = true;
                break;
            }
            out.rows.push_back(std::move((*rows)[f->second]));
        }
        next = end;
        batch *= 2;
    }
    out.whole = !leftOut && next == ranked.size();
    return out;
}

}  // namespace valdoria::queryAccess
