// The lookups and searches of the content query module: items by id, the text and
// code searches, regions, cities, members, circuits, offers, origins, practical
// information, help, new-features pages, ads and the survey check.
#include <algorithm>
#include <functional>

#include "app/database/contentFields.h"
#include "app/database/contentIndex.h"
#include "app/database/query.h"
#include "app/database/queryAccess.h"
#include "app/database/queryNearest.h"
#include "app/libs/gpsLib.h"
#include "app/libs/propertyMgr.h"
#include "app/libs/strLib.h"

namespace valdoria {

using namespace queryAccess;

namespace {

constexpr const char* kRestricted = "restricted";
constexpr const char* kSurveyTable = "sondage";

Condition idCondition() {
    Condition c;
    c.where("id = :id");
    return c;
}

std::string foldCity(const std::string& name) { return StrLib::utf8Lower(StrLib::stripAccents(name)); }

}  // namespace

// The column names querySearchCustom accepts. A column name cannot be a bound parameter and goes
// into the SQL text itself, so a name added here must be a real text column of the poi table.
const std::vector<std::string>& Query::customSearchColumns() {
    static const std::vector<std::string> columns = {"eAct", "eLocation", "uPickUp", "member"};
    return columns;
}

// A missing setting, or one that is not a string, counts as aroundMe. Other strings are returned
// unchecked, and scopeCondition and getICircuit both treat one they do not know as a region scope.
std::string Query::searchScope() const {
    const nlohmann::json where = setting("queryWhere");
    return where.is_string() ? where.get<std::string>() : "aroundMe";
}

Condition Query::scopeCondition() const {
    const std::string scope = searchScope();
    Condition c;
    if (scope == "aroundMe") {
        BoundingBox box = GpsLib::gpsGetBoundingBox(context_.gpsLib.curLat, context_.gpsLib.curLon, kSearchRadiusKm);
        return c.where("lat >= :latMin AND lat <= :latMax AND lon >= :lonMin AND lon <= :lonMax")
            .bind("latMin", box.latMin)
            .bind("latMax", box.latMax)
            .bind("lonMin", box.lonMin)
            .bind("lonMax", box.lonMax);
    }
    if (scope == "city") {
        const nlohmann::json city = setting("queryCityName");
        return c.where("city = :city").bind("city", city.is_string() ? Condition::Value{city.get<std::string>()} : Condition::Value{});
    }
    return c.where("regId = :regId").bindOptional("regId", asId(setting("queryRegId")));
}

// This box only helps the index; scopeCondition still decides which rows match. Both use the same
// centre and radius, and a smaller box here would silently lose rows that the condition accepts.
// City and region scopes have no box to offer.
std::optional<BoundingBox> Query::scopeBox(const std::string& mode) const {
    if (mode != kRestricted || searchScope() != "aroundMe") return std::nullopt;
    return GpsLib::gpsGetBoundingBox(context_.gpsLib.curLat, context_.gpsLib.curLon, kSearchRadiusKm);
}

// Reads each reference by its own query, so ids that are not found are skipped and a file that
// does not open drops only its own kind. For example, event 5, place 9, event 5 come back as place
// 9, event 5, event 5.
std::vector<PoiRow> Query::getItemsFromTable(const std::vector<ItemRef>& refs) const {
    std::vector<PoiRow> rows;
    // Places first, then events, each in list order; a reference listed twice gives its row twice.
    const struct {
        int type;
        const std::string& file;
        const char* table;
    } kinds[] = {{0, poiFilename, "poi"}, {1, eventFilename, "events"}};
    for (const auto& kind : kinds) {
        platform::Database* db = connections_.open(context_.folders.documents / kind.file).db;
        if (!db) continue;
        for (const auto& ref : refs) {
            if (ref.type != kind.type) continue;
            Condition c = idCondition();
            c.bind("id", ref.itemId);
            auto found = select(*db, kind.table, c, contentFields::poi());
            if (!found) break;  // no table: nothing of this kind
            for (auto& row : *found) {
                row.isEvent = kind.type == 1;
                rows.push_back(std::move(row));
            }
        }
    }
    return rows;
}

// Searches read only the poiList columns; this reads the same row again by id with the poi
// columns.
std::optional<PoiRow> Query::itemDetails(const PoiRow& row) const {
    auto rows = getItemsFromTable({ItemRef{row.id, row.isEvent ? 1 : 0}});
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

// The LIKE test on stripName decides the matches, and the narrowing repeats the text and box for
// the index. When the text gives an index phrase the box is not looked up, so it matters for texts
// that give none.
std::vector<PoiRow> Query::querySearchPoi(const std::string& text, const std::string& mode) const {
    Condition c;
    c.where(std::string("stripName LIKE :text") + kLikeEscape).bind("text", containsPattern(text));
    Narrowing narrowing{scopeBox(mode), text, std::nullopt};
    if (mode == kRestricted) c.andAlso(scopeCondition());
    return listRows(selectFrom(connections_, context_.folders.documents / poiFilename, "poi", c, contentFields::poiList(), narrowing),
                    false);
}

// Nothing means that the index cannot rank this search, because the text gives no phrase or the
// ranking fails; it does not mean that no place matched. A search without matches gives an empty
// page with whole set.
std::optional<AroundMePage> Query::querySearchPoiFirstPage(const std::string& text, const std::string& mode,
                                                          std::size_t count) const {
    const auto phrase = contentIndex::namePhrase(text);
    if (!phrase) return std::nullopt;
    Condition c;
    // The condition must stay the one querySearchPoi builds, or the page would no longer be the
    // head of that list.
    c.where(std::string("stripName LIKE :text") + kLikeEscape).bind("text", containsPattern(text));
    if (mode == kRestricted) c.andAlso(scopeCondition());
    const GpsLib& gps = context_.gpsLib;
    auto nearest = nearestNamed(connections_, context_.folders.documents / poiFilename, "poi", c, *phrase, gps, gps.curLat,
                                gps.curLon, count);
    if (!nearest) return std::nullopt;
    AroundMePage page;
    page.rows = listRows(std::move(nearest->rows), false);
    // With a count of 20, 12 matches set whole; 45 found names whose nearest 20 all match fill the
    // page and leave it unset.
    page.whole = nearest->whole;
    return page;
}

// A row matches when the column holds any one of the codes. Two codes on eAct give ("eAct" LIKE
// :code1 OR "eAct" LIKE :code2), each with the escape suffix and its own bound pattern.
std::vector<PoiRow> Query::querySearchCustom(const std::string& codes, const std::string& column,
                                             const std::string& mode) const {
    const auto& allowed = customSearchColumns();
    if (std::find(allowed.begin(), allowed.end(), column) == allowed.end()) return {};
    const std::vector<std::string> pieces = splitList(codes);
    // Without a piece the clause would be an empty pair of parentheses, which is not valid SQL.
    if (pieces.empty()) return {};
    Condition c;
    std::string any;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string name = "code" + std::to_string(i + 1);
        any += (i ? " OR \"" : "\"") + column + "\" LIKE :" + name + kLikeEscape;
        c.bind(name, containsPattern(pieces[i]));
    }
    // AND binds tighter than OR, so the parentheses make the scope apply to every code and not
    // just to the last one.
    c.where("(" + any + ")");
    if (mode == kRestricted) c.andAlso(scopeCondition());
    return listRows(selectFrom(connections_, context_.folders.documents / poiFilename, "poi", c, contentFields::poiList(),
                               Narrowing{scopeBox(mode), std::nullopt, std::nullopt}),
                    false);
}

// The names and images are cached until the file's identity changes. The reference points into
// that cache, so a later call can replace the map under a caller that still holds it.
const std::map<std::int64_t, std::string>& Query::queryRegionsIdToName() {
    static const std::map<std::int64_t, std::string> kNone;
    const auto file = context_.folders.documents / regionsFilename;
    // Taken before the read: if the file is replaced meanwhile, the older identity is stored and
    // the next call reads again.
    const auto identity = contentIndex::identityOf(file);
    if (regionIdToName && identity == regionsIdentity_) return *regionIdToName;
    auto rows = selectFrom(connections_, file, "regions", Condition{}, contentFields::region());
    // Kept only once read: a failed read fixes nothing (a call before the first download
    // must not fix an empty map), and the names read last stay until a read succeeds.
    if (!rows) return regionIdToName ? *regionIdToName : kNone;
    regionsIdentity_ = identity;
    regionIdToName.emplace();
    regionIdToImg.emplace();
    for (const auto& r : *rows) {
        // A row without an id has no key. When two rows share an id, the later one wins.
        if (!r.regId) continue;
        (*regionIdToName)[*r.regId] = r.title.value_or("");
        (*regionIdToImg)[*r.regId] = r.infoImg.value_or("");
    }
    return *regionIdToName;
}

std::vector<RegionRow> Query::queryRegionsInfo(const nlohmann::json& which) const {
    auto file = context_.folders.documents / regionsFilename;
    if (which == "all") return selectFrom(connections_, file, "regions", Condition{}, contentFields::region()).value_or(std::vector<RegionRow>{});
    Condition c;
    c.where("regId = :regId").bindOptional("regId", asId(which));
    auto rows = selectFrom(connections_, file, "regions", c, contentFields::region()).value_or(std::vector<RegionRow>{});
    if (rows.size() > 1) rows.resize(1);
    return rows;
}

std::vector<CityRow> Query::loadCityFromDB() const {
    return selectFrom(connections_, context_.folders.documents / poiFilename, "city", Condition{}, contentFields::city())
        .value_or(std::vector<CityRow>{});
}

// Nothing means the table could not be read; an empty list means no circuit is in scope. The whole
// table is read and filtered here, since the region test needs getGPSRegionId on each position,
// which plain SQL cannot call.
std::optional<std::vector<CircuitRow>> Query::getICircuit() const {
    auto rows = selectFrom(connections_, context_.folders.documents / iCircuitFilename, "circuit", Condition{}, contentFields::circuit());
    if (!rows) return std::nullopt;
    const std::string scope = searchScope();
    std::function<bool(const CircuitRow&)> keep;
    if (scope == "aroundMe") {
        BoundingBox box = GpsLib::gpsGetBoundingBox(context_.gpsLib.curLat, context_.gpsLib.curLon, kSearchRadiusKm);
        keep = [box](const CircuitRow& c) {
            return c.lat && c.lon && *c.lat >= box.latMin && *c.lat <= box.latMax && *c.lon >= box.lonMin &&
                   *c.lon <= box.lonMax;
        };
    } else if (scope == "city") {
        const nlohmann::json city = setting("queryCityName");
        const std::string wanted = city.is_string() ? foldCity(city.get<std::string>()) : std::string();
        // Tells a missing city setting from a blank one: without it, wanted would be empty and
        // circuits with a blank city would match.
        bool any = city.is_string();
        keep = [wanted, any](const CircuitRow& c) { return any && c.city && foldCity(*c.city) == wanted; };
    } else {
        const auto regId = asId(setting("queryRegId"));
        const GpsLib& gps = context_.gpsLib;
        keep = [regId, &gps](const CircuitRow& c) {
            if (!regId || !c.lat || !c.lon) return false;
            auto region = gps.getGPSRegionId(*c.lat, *c.lon);
            return region && *region == *regId;
        };
    }
    std::vector<CircuitRow> kept;
    for (auto& c : *rows) {
        if (!keep(c)) continue;
        c.uId = c.downloadFull.value_or("");
        kept.push_back(std::move(c));
    }
    return kept;
}

std::optional<std::vector<TravelOfferRow>> Query::getAllTravelOffers() const {
    return nothingWhenEmpty(
        selectFrom(connections_, context_.folders.documents / travelOffer, "travelOffer", Condition{}, contentFields::travelOffer()));
}

std::optional<std::vector<OriginRow>> Query::getWhereAreYou() const {
    return nothingWhenEmpty(
        selectFrom(connections_, context_.folders.documents / whereAreYou, "whereAreYou", Condition{}, contentFields::origin()));
}

std::optional<std::vector<InfoCategoryRow>> Query::getUsefullInfo() const {
    return nothingWhenEmpty(
        selectFrom(connections_, context_.folders.documents / usefullInfo, "category", Condition{}, contentFields::infoCategory()));
}

std::optional<std::vector<InfoItemRow>> Query::getListFromUsefullInfoCatId(const std::string& catId) const {
    Condition c;
    c.where("catId = :catId").bind("catId", catId);
    return nothingWhenEmpty(selectFrom(connections_, context_.folders.documents / usefullInfo, "item", c, contentFields::infoItem()));
}

std::vector<InfoItemRow> Query::getListFromHelpApp() const {
    return selectFrom(connections_, context_.folders.documents / helpApp, "item", Condition{}, contentFields::infoItem())
        .value_or(std::vector<InfoItemRow>{});
}

std::vector<MemberRow> Query::getMembersList() const {
    return selectFrom(connections_, context_.folders.documents / poiFilename, "members", Condition{}, contentFields::member())
        .value_or(std::vector<MemberRow>{});
}

// The code is compared with eCat as given. If several members carry it, the first row the table
// gives is returned.
std::optional<MemberRow> Query::getMembers(const std::string& code) const {
    Condition c;
    c.where("eCat = :code").bind("code", code);
    auto rows = selectFrom(connections_, context_.folders.documents / poiFilename, "members", c, contentFields::member());
    if (!rows || rows->empty()) return std::nullopt;
    return rows->front();
}

std::optional<std::vector<FeatureRow>> Query::init(const std::string& folder) const {
    auto dir = platform::safeJoin(context_.folders.documents, folder);
    if (!dir) return std::nullopt;
    return selectFrom(connections_, *dir / newFeatureFilename, "features", Condition{}, contentFields::feature());
}

// Keeps a failed read apart from an empty table: the first gives nothing, the second an empty
// list.
std::optional<std::vector<AdRow>> Query::getAds() const {
    return selectFrom(connections_, context_.folders.documents / adsFilename, "ads", Condition{}, contentFields::ad());
}

// True while the property store holds no value under this survey's key. Nothing is written here,
// so asking again gives the same answer until that key is stored elsewhere or the file changes.
bool Query::isSurveyAvailable(const std::string& path) const {
    auto file = platform::safeJoin(context_.folders.documents, path);
    if (!file) return false;
    platform::Database* db = connections_.open(*file).db;
    if (!db || !db->tableExists(kSurveyTable)) return false;
    auto st = db->prepare("SELECT id FROM \"sondage\" LIMIT 1");
    if (!st || !st->step()) return false;
    // Path and id together form the key, so a new id in the same file counts as a new survey: path
    // s/a.db with id 7 gives s/a.db:7.
    const std::string key = path + ":" + st->text(0).value_or("");
    auto store = initNewPropertyMgr(context_.folders, kSurveyStore);
    store->load();
    return store->get(key).is_null();
}

}  // namespace valdoria
