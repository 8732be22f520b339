// The area queries: places of a theme, restaurants by food type, events in a date
// window, and everything around a point.
#include "app/database/query.h"

#include <cstdio>

#include "app/database/contentFields.h"
#include "app/database/contentIndex.h"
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

// Whether a row with the condition has the code in its list: the code's rows in the
// index, each looked up until one has the condition.
bool holdsCode(platform::Database& db, const char* table, const Condition& condition, const char* list,
               const std::string& code, const std::string& letter) {
    // A code kept from a theme's list holds its letter.
    if (code.find(letter) == std::string::npos) return false;
    const std::string codes = std::string(contentIndex::kSchema) + ".\"" + contentIndex::codeTable(table) + "\"";
    Condition c;
    c.where("c.catList = :catList AND c.catCode = :catCode").bind("catList", list).bind("catCode", code).andAlso(condition);
    auto st = db.prepare("SELECT 1 FROM " + codes + " AS c CROSS JOIN \"" + table + "\" ON \"" + table +
                         "\".rowid = c.catRow" + c.sql() + " LIMIT 1");
    return st && c.bindTo(*st) && st->step();
}

// Whether a row with the condition has any code in its list (one that holds the letter).
bool holdsAnyCode(platform::Database& db, const char* table, const Condition& condition, const Narrowing& narrowing,
                  const char* list, const std::string& letter) {
    // No code holds a comma: the list's pieces are cut at them.
    if (letter.find(',') != std::string::npos) return false;
    Condition c = condition;
    if (letter.empty()) c.where(std::string("length(replace(\"") + list + "\", ',', '')) > 0");
    else c.where(std::string("instr(\"") + list + "\", :anyLetter) > 0").bind("anyLetter", letter);
    const Narrowed n = narrowed(db, c, table, narrowing);
    auto st = db.prepare(std::string("SELECT 1 FROM \"") + table + "\"" + (n.wholeTable ? " NOT INDEXED" : "") +
                         n.condition.sql() + " LIMIT 1");
    return st && n.condition.bindTo(*st) && st->step();
}

}  // namespace

// Where the rows of a theme query come from and what picks them.
struct ThemeSource {
    std::filesystem::path file;
    const char* table = kPoiTable;
    Condition condition;  // the scope, the theme or the date window, and the category asked
    Narrowing narrowing;
    bool events = false;
    // The list the result's categories are read from, and the letter its kept codes hold.
    OptText PoiRow::*list = &PoiRow::eCat;
    const char* listColumn = "eCat";
    std::string letter;
};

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

std::optional<ThemeSource> Query::themeSource(const ThematicQuery& q, bool events) const {
    ThemeSource source;
    source.events = events;
    source.file = context_.folders.documents / (events ? eventFilename : poiFilename);
    source.table = events ? kEventsTable : kPoiTable;
    source.condition = areaCondition(q);
    source.narrowing = areaNarrowing(q);
    if (events) {
        auto window = eventsWindow(q.when);
        if (!window) {
            platform::consoleLog("queryEvents: no date window " + q.when.dump());
            return std::nullopt;
        }
        source.condition.andAlso(*window);
    } else {
        const bool food = q.eType == kFoodTheme;
        source.condition.andAlso(themeCondition(food ? kFoodTheme : q.eType));
        if (food) {
            source.list = &PoiRow::eFood;
            source.listColumn = "eFood";
        } else {
            source.letter = q.eType;
        }
    }
    if (!q.category.empty() && q.category != kAllCategories) {
        // The lists' own test: the code anywhere in the text, letter case counting.
        source.condition.where(std::string("instr(\"") + source.listColumn + "\", :listCode) > 0").bind("listCode", q.category);
        source.narrowing.inList = CodeInList{source.listColumn, q.category};
    }
    return source;
}

std::optional<Condition> Query::eventsWindow(const nlohmann::json& when) const {
    const std::string now = today();
    const int year = std::stoi(now.substr(0, 4)), month = std::stoi(now.substr(5, 2));
    if (when == "today") return dateCondition(now, now);
    if (when == "thisWeek") return dateCondition(now, comingSunday());
    // Day 31 of every month: dates compare as text, so it closes any month.
    if (when == "thisMonth") return dateCondition(now, monthDay(year, month, "31"));
    if (auto m = windowMonth(when)) {
        int y = month <= *m ? year : year + 1;
        return dateCondition(monthDay(y, *m, "01"), monthDay(y, *m, "31"));
    }
    return std::nullopt;
}

ThematicResult Query::themeResult(const std::optional<ThemeSource>& source) const {
    if (!source) return {};
    ThematicResult result;
    result.rows = listRows(selectFrom(connections_, source->file, source->table, source->condition, contentFields::poiList(),
                                      source->narrowing),
                           source->events);
    result.categories = categoriesOf(result.rows, source->list, source->letter);
    return result;
}

ThematicResult Query::queryEvents(const ThematicQuery& q) const { return themeResult(themeSource(q, true)); }

ThematicResult Query::queryThematic(const ThematicQuery& q) const { return themeResult(themeSource(q, false)); }

ThematicResult Query::queryFoodType(const ThematicQuery& q) const {
    ThematicQuery food = q;
    food.eType = kFoodTheme;
    return queryThematic(food);
}

CategorySet Query::queryThematicCategories(const ThematicQuery& q, const std::vector<std::string>& codes) const {
    ThematicQuery whole = q;
    whole.category.clear();
    const auto source = themeSource(whole, q.eType == "events");
    if (!source) return {};
    auto open = connections_.open(source->file);
    if (!open.db) return {};
    CategorySet found;
    if (!open.indexed) {
        // Without the index only the rows themselves tell.
        const CategorySet all = themeResult(source).categories;
        for (const auto& code : codes) {
            if (all.count(code)) found.insert(code);
        }
        if (!all.empty()) found.insert(kAllCategories);
        return found;
    }
    for (const auto& code : codes) {
        if (holdsCode(*open.db, source->table, source->condition, source->listColumn, code, source->letter)) found.insert(code);
    }
    if (!found.empty() || holdsAnyCode(*open.db, source->table, source->condition, source->narrowing, source->listColumn,
                                       source->letter)) {
        found.insert(kAllCategories);
    }
    return found;
}

AroundMePage Query::queryThematicFirstPage(const ThematicQuery& q, std::size_t count) const {
    if (q.queryWhere != "aroundMe") return {};
    const auto source = themeSource(q, q.eType == "events");
    if (!source) return {{}, true};
    // The box index holds the places' category lists: a code of them narrows the page's boxes.
    std::optional<std::string> code;
    if (source->narrowing.inList && !source->events && source->list == &PoiRow::eCat) code = q.category;
    NearestRows nearest = nearestRows(connections_, source->file, source->table, source->condition, code, context_.gpsLib,
                                      q.latCenter, q.lonCenter, q.rayon, count);
    AroundMePage page;
    page.rows = listRows(std::move(nearest.rows), source->events);
    page.whole = nearest.whole;
    return page;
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
