/*
 * Reads a circuit's stop database into rows and puts them in visiting order. loadCircuitStops()
 * copies the text columns through a field table, handles the coordinates itself, then sorts with
 * rankBefore(). Coordinates and ranks share one strict reading of numbers, so a half-numeric text
 * counts as text in both.
 */
#include "app/database/circuitStops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/database/queryAccess.h"
#include "app/database/rowReader.h"

namespace valdoria {

namespace {

// Pairs each text column with its member. lat and lon are left out because they need the number
// check first.
const std::vector<RowField<CircuitStopRow>>& stopFields() {
    using R = CircuitStopRow;
    static const std::vector<RowField<R>> f = {
        {"rang", &R::rang},       {"name", &R::name},       {"img", &R::img},         {"audio", &R::audio},
        {"video", &R::video},     {"info", &R::info},       {"oHour", &R::oHour},     {"moreInfo", &R::moreInfo},
        {"address", &R::address}, {"city", &R::city},       {"zip", &R::zip},         {"phone", &R::phone},
        {"email", &R::email},     {"web", &R::web},         {"id", &R::id},           {"uId", &R::uId},
    };
    return f;
}

// The whole text must be a finite number: "9" and "1e3" pass, "9a", "nan" and an empty text do
// not. A NaN would also break the sort's ordering.
std::optional<double> numberIn(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text->c_str(), &end);
    if (end == text->c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// Gives the sort a strict order: "9", "10", "2b", then missing. Two missing ranks are equal, so
// neither comes before the other.
bool rankBefore(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) return a.has_value() && !b.has_value();
    auto na = numberIn(a), nb = numberIn(b);
    if (na && nb) return *na < *nb;
    if (na || nb) return na.has_value();
    return *a < *b;
}

std::vector<CircuitStopRow> loadCircuitStops(const std::filesystem::path& stopDatabase) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(stopDatabase, ec)) return {};
    // Opened for this reading only: the circuit's folder is replaced when its package is.
    std::string why;
    auto db = platform::Database::openReadOnly(stopDatabase, &why);
    if (!db) {
        platform::consoleLog("cannot open " + stopDatabase.filename().string() + ": " + why);
        return {};
    }
    if (!db->tableExists("poi")) return {};
    // The coordinates are read as texts: an empty text is no position, not 0.
    const auto columns = db->columnNames("poi");
    // Naming a column the table lacks would make the query fail, so the casts are added only when
    // both exist.
    const bool positioned = std::count(columns.begin(), columns.end(), "lat") && std::count(columns.begin(), columns.end(), "lon");
    auto st = db->prepare(positioned ? "SELECT *, CAST(lat AS TEXT) AS latText, CAST(lon AS TEXT) AS lonText FROM \"poi\""
                                     : "SELECT * FROM \"poi\"");
    if (!st) return {};
    RowReader<CircuitStopRow> reader(*st, stopFields());
    int latColumn = -1, lonColumn = -1;
    for (int c = 0; c < st->columnCount(); ++c) {
        if (st->columnName(c) == "latText") latColumn = c;
        if (st->columnName(c) == "lonText") lonColumn = c;
    }
    std::vector<CircuitStopRow> stops;
    while (st->step()) {
        CircuitStopRow row = reader.read(*st);
        if (latColumn >= 0 && lonColumn >= 0) {
            // Both or neither: "48.85" with an empty longitude leaves both unset, which lets
            // hasPosition() look at lat alone.
            auto lat = numberIn(st->text(latColumn));
            auto lon = numberIn(st->text(lonColumn));
            if (lat && lon) {
                row.lat = lat;
                row.lon = lon;
            }
        }
        stops.push_back(std::move(row));
    }
    // The first row as read decides for the whole list; if it has no rank, the rows stay in the
    // order the query gave.
    if (!stops.empty() && stops.front().rang) {
        std::stable_sort(stops.begin(), stops.end(),
                         [](const CircuitStopRow& x, const CircuitStopRow& y) { return rankBefore(x.rang, y.rang); });
    }
    return stops;
}

std::vector<std::string> listEntries(const std::optional<std::string>& list) {
    return list ? queryAccess::splitList(*list) : std::vector<std::string>{};
}

}  // namespace valdoria
