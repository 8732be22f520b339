// The area queries: places of a theme, restaurants by food type, events in a date
// window, and everything around a point.
#include "app/database/query.h"

#include <cstdio>

#include "app/database/contentFields.h"
#include "app/database/queryAccess.h"
#include "app/database/queryNearest.h"
#include "app/libs/dateLib.h"
#include "app/libs/gpsLib.h"
#include "app/libs/propertyMgr.h"

namespace valdoria {

using namespace queryAccess;

namespace {

constexpr const char* kPoiTable = "poi";
constexpr const char* kEventsTable = "events";
constexpr const char* kFoodTheme = "r";

Condition boxCondition(double lat, double lon, double km) {
    BoundingBox box = GpsLib::gpsGetBoundingBox(lat, lon, km);
    Condition c;
    c.where("lat >= :latMin AND lat <= :latMax AND lon >= :lonMin AND lon <= :lonMax")
        .bind("latMin", box.latMin)
        .bind("latMax", box.latMax)
        .bind("lonMin", box.lonMin)
        .bind("lonMax", box.lonMax);
    return c;
}

// Only the around-me scope has a box the index can narrow to.
Narrowing areaNarrowing(const ThematicQuery& q) {
    Narrowing n;
    if (q.queryWhere == "aroundMe") n.box = GpsLib::gpsGetBoundingBox(q.latCenter, q.lonCenter, q.rayon);
    return n;
}

Condition areaCondition(const ThematicQuery& q) {
    if (q.queryWhere == "aroundMe") return boxCondition(q.latCenter, q.lonCenter, q.rayon);
    Condition c;
    if (q.queryWhere == "city") return c.where("city = :city").bind("city", q.city);
    return c.where("regId = :regId").bindOptional("regId", q.regId);
}

Condition themeCondition(const std::string& letter) {
    Condition c;
    c.where(std::string("eType LIKE :theme") + kLikeEscape).bind("theme", containsPattern(letter));
    return c;
}

Condition dateCondition(const std::string& from, const std::string& to) {
    Condition c;
    c.where("eDate >= :from AND bDate <= :to").bind("from", from).bind("to", to);
    return c;
}

// The month of a window: 1 to 12 as a number or a numeric text, else nothing.
std::optional<int> windowMonth(const nlohmann::json& when) {
    auto n = asId(when);
    if (!n || *n < 1 || *n > 12) return std::nullopt;
    return static_cast<int>(*n);
}

std::string monthDay(int year, int month, const char* day) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%s", year, month, day);
    return buf;
}

// Every listed code (only those holding the theme letter when one is given), then "wtd.all".
CategorySet categoriesOf(const std::vector<PoiRow>& rows, OptText PoiRow::*list, const std::string& letter = "") {
    CategorySet set;
    for (const auto& row : rows) {
        if (!(row.*list)) continue;
        for (auto& code : splitList(*(row.*list))) {
            if (letter.empty() || code.find(letter) != std::string::npos) set.insert(std::move(code));
        }
    }
    if (!set.empty()) set.insert(kAllCategories);
    return set;
}

}  // namespace

Query::Query(QueryContext context) : context_(context), connections_(context.folders.documents) {}
Query::~Query() = default;

nlohmann::json Query::setting(const std::string& key) const {
    return context_.appProps.get(key);
}

std::string Query::today() const { return DateLib(context_.clock, nullptr).getCurrentDate(); }

std::string Query::comingSunday() const {
    DateLib dates(context_.clock, nullptr);
    return dates.getDayofNextWeek("Sunday").value_or(dates.getCurrentDate());
}

ThematicResult Query::queryEvents(const ThematicQuery& q) const {
    const std::string now = today();
    const int year = std::stoi(now.substr(0, 4)), month = std::stoi(now.substr(5, 2));
    Condition c = areaCondition(q);
    if (q.when == "today") {
        c.andAlso(dateCondition(now, now));
    } else if (q.when == "thisWeek") {
        c.andAlso(dateCondition(now, comingSunday()));
    } else if (q.when == "thisMonth") {
        // Day 31 of every month: dates compare as text, so it closes any month.
        c.andAlso(dateCondition(now, monthDay(year, month, "31")));
    } else if (auto m = windowMonth(q.when)) {
        int y = month <= *m ? year : year + 1;
        c.andAlso(dateCondition(monthDay(y, *m, "01"), monthDay(y, *m, "31")));
    } else {
        platform::consoleLog("queryEvents: no date window " + q.when.dump());
        return {};
    }
    ThematicResult result;
    result.rows = listRows(selectFrom(connections_, context_.folders.documents / eventFilename, kEventsTable, c,
                                      contentFields::poiList(), areaNarrowing(q)),
                           true);
    result.categories = categoriesOf(result.rows, &PoiRow::eCat);
    return result;
}

ThematicResult Query::queryThematic(const ThematicQuery& q) const {
    if (q.eType == kFoodTheme) return queryFoodType(q);
    Condition c = areaCondition(q).andAlso(themeCondition(q.eType));
    ThematicResult result;
    result.rows = listRows(selectFrom(connections_, context_.folders.documents / poiFilename, kPoiTable, c,
                                      contentFields::poiList(), areaNarrowing(q)),
                           false);
    result.categories = categoriesOf(result.rows, &PoiRow::eCat, q.eType);
    return result;
}

ThematicResult Query::queryFoodType(const ThematicQuery& q) const {
    Condition c = areaCondition(q).andAlso(themeCondition(kFoodTheme));
    ThematicResult result;
    result.rows = listRows(selectFrom(connections_, context_.folders.documents / poiFilename, kPoiTable, c,
                                      contentFields::poiList(), areaNarrowing(q)),
                           false);
    result.categories = categoriesOf(result.rows, &PoiRow::eFood);
    return result;
}

Condition Query::aroundMeEventsCondition(double lat, double lon, double radiusKm, const std::string& when) const {
    Condition events = boxCondition(lat, lon, radiusKm);
    if (when == "today") {
        const std::string now = today();
        events.andAlso(dateCondition(now, now));
    }
    return events;
}

AroundMeResult Query::queryAllAroundMe(double lat, double lon, double radiusKm, const std::string& when) const {
    const Condition box = boxCondition(lat, lon, radiusKm);
    const Narrowing inBox{GpsLib::gpsGetBoundingBox(lat, lon, radiusKm), std::nullopt, std::nullopt};
    AroundMeResult result;
    result.places = listRows(
        selectFrom(connections_, context_.folders.documents / poiFilename, kPoiTable, box, contentFields::poiList(), inBox),
        false);
    result.events = listRows(selectFrom(connections_, context_.folders.documents / eventFilename, kEventsTable,
                                        aroundMeEventsCondition(lat, lon, radiusKm, when), contentFields::poiList(), inBox),
                             true);
    return result;
}

AroundMePage Query::queryAroundMeFirstPage(double lat, double lon, double radiusKm, const std::string& when, bool events,
                                           const std::string& code, std::size_t count) const {
    Condition c = events ? aroundMeEventsCondition(lat, lon, radiusKm, when) : boxCondition(lat, lon, radiusKm);
    // The lists' own test: the code anywhere in the text, letter case counting.
    if (!code.empty()) c.where("instr(eCat, :pageCode) > 0").bind("pageCode", code);
    NearestRows nearest = nearestRows(connections_, context_.folders.documents / (events ? eventFilename : poiFilename),
                                      events ? kEventsTable : kPoiTable, c,
                                      code.empty() ? std::nullopt : std::optional<std::string>(code), context_.gpsLib, lat,
                                      lon, radiusKm, count);
    AroundMePage page;
    page.rows = listRows(std::move(nearest.rows), events);
    page.whole = nearest.whole;
    return page;
}

}  // namespace valdoria
