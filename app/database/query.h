#pragma once
// The read-only layer over the content databases that the content update unpacks
// into the documents folder. Each SQLite file is opened read-only once (a missing
// file is never created) and its connection kept until the file is replaced; the
// operations run plain SELECT statements with every value bound and copy the rows
// into records (reading only the columns the records hold; the area and search
// queries only those their lists show); rows come in the order the database gives them (no operation asks
// for an order: callers sort). The area and name searches are narrowed by the
// guide's own index of the file when it has one, with the same results. A missing file, an unopenable file or a missing table
// gives the operation's empty result, never an error. Only the region names are
// kept in memory, for the whole run.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/database/contentConnections.h"
#include "app/database/contentRows.h"
#include "platform/core/Clock.h"
#include "platform/storage/Folders.h"

namespace valdoria {

class GpsLib;
struct Condition;
class PropertyMgr;
struct ThemeSource;

// The parameters of queryEvents, queryThematic and queryFoodType.
struct ThematicQuery {
    std::string eType;                    // theme letter ("events" for queryEvents, which ignores it)
    std::string queryWhere = "aroundMe";  // "aroundMe", "city", anything else: the region
    double latCenter = 0, lonCenter = 0;  // centre of the around-me box
    double rayon = 100;                   // half side of the around-me box, km
    std::string city;                     // the city scope's name
    std::optional<std::int64_t> regId;    // the region scope's id
    nlohmann::json when = "today";        // "today", "thisWeek", "thisMonth" or a month 1..12 (number or text)
    // Only the rows a list of that code shows: its code in the row's category list (the
    // food types for restaurants); "" or "wtd.all": every row.
    std::string category;
};

struct ThematicResult {
    std::vector<PoiRow> rows;
    CategorySet categories;
};

struct AroundMeResult {
    std::vector<PoiRow> places;
    std::vector<EventRow> events;
};

// The head of an around-me or a name search list: its first rows nearest first, read before the rest.
struct AroundMePage {
    std::vector<PoiRow> rows;
    bool whole = false;  // no row of the list is left out
};

// What the queries read from the rest of the guide at each call.
struct QueryContext {
    const platform::Folders& folders;
    const PropertyMgr& appProps;  // the settings store (the search scope)
    const GpsLib& gpsLib;  // the current position and the region rings
    const platform::Clock& clock;
};

class Query {
public:
    explicit Query(QueryContext context);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // The content files, all in the documents folder.
    const std::string poiFilename = "data.db";
    const std::string eventFilename = "events.db";
    const std::string regionsFilename = "regionsInfo.db";
    const std::string newFeatureFilename = "features.db";  // inside the folder given to init
    const std::string iCircuitFilename = "iCircuit.db";
    const std::string travelOffer = "travelOffer.db";
    const std::string whereAreYou = "whereAreYou.db";
    const std::string usefullInfo = "infoPratique.db";
    const std::string helpApp = "helpApp.db";
    const std::string adsFilename = "ads.db";
    // The file of the answered-survey store.
    static constexpr const char* kSurveyStore = "appSettings.survey";
    // The restricted searches and the circuit catalogue always look 100 km around the user.
    static constexpr double kSearchRadiusKm = 100;
    // The columns that querySearchCustom may search.
    static const std::vector<std::string>& customSearchColumns();

    // Filled by the first queryRegionsIdToName that reads the regions, then kept until the
    // regions file is replaced (a new package, another language).
    std::optional<std::map<std::int64_t, std::string>> regionIdToName, regionIdToImg;

    // Area and theme queries.
    ThematicResult queryEvents(const ThematicQuery& query) const;
    ThematicResult queryThematic(const ThematicQuery& query) const;
    ThematicResult queryFoodType(const ThematicQuery& query) const;
    // Of the codes, those among the categories of the query's result (as the query above
    // gives them, its category left out), and "wtd.all" when the result has any category.
    // With the guide's index each code is one look-up among that code's rows, so no row
    // of the result is read.
    CategorySet queryThematicCategories(const ThematicQuery& query, const std::vector<std::string>& codes) const;
    // The first count rows of the around-me query's result (queryEvents or queryThematic)
    // sorted nearest its centre first (sortNearestFirst), found as queryAroundMeFirstPage
    // finds its page. Only the around-me scope has a centre: in another one the page is empty.
    AroundMePage queryThematicFirstPage(const ThematicQuery& query, std::size_t count) const;
    AroundMeResult queryAllAroundMe(double lat, double lon, double radiusKm, const std::string& when) const;
    // The first count rows of one list of queryAllAroundMe sorted nearest first
    // (sortNearestFirst): its places whose category list holds code (every place for an
    // empty code), or its events. Found in a box that grows from the point, so a page
    // costs a page's reading, not the whole list's.
    AroundMePage queryAroundMeFirstPage(double lat, double lon, double radiusKm, const std::string& when, bool events,
                                        const std::string& code, std::size_t count) const;

    // Lookups and searches; each says its empty result.
    std::vector<PoiRow> getItemsFromTable(const std::vector<ItemRef>& refs) const;  // empty list
    // Every column of a row of a list query: the first row of its id in its table; nothing
    // when the content no longer holds it.
    std::optional<PoiRow> itemDetails(const PoiRow& row) const;
    std::vector<PoiRow> querySearchPoi(const std::string& text, const std::string& mode) const;  // empty list
    // The first count rows of querySearchPoi sorted nearest the user first (sortNearestFirst),
    // found by the name index's positions, so a page costs a page's reading. Nothing without
    // the index or for a text too short for it: then only the whole search sorted gives its head.
    std::optional<AroundMePage> querySearchPoiFirstPage(const std::string& text, const std::string& mode,
                                                        std::size_t count) const;
    std::vector<PoiRow> querySearchCustom(const std::string& codes, const std::string& column,
                                          const std::string& mode) const;  // empty list
    const std::map<std::int64_t, std::string>& queryRegionsIdToName();     // empty map
    // "all", or a region id (a number or a numeric text): a list with the first row of that id.
    std::vector<RegionRow> queryRegionsInfo(const nlohmann::json& which) const;  // empty list
    std::vector<CityRow> loadCityFromDB() const;                                 // empty list
    // Nothing when iCircuit.db is missing, unopenable or has no table; else the scope's circuits.
    std::optional<std::vector<CircuitRow>> getICircuit() const;
    std::optional<std::vector<TravelOfferRow>> getAllTravelOffers() const;  // nothing when none
    std::optional<std::vector<OriginRow>> getWhereAreYou() const;           // nothing when none
    std::optional<std::vector<InfoCategoryRow>> getUsefullInfo() const;     // nothing when none
    std::optional<std::vector<InfoItemRow>> getListFromUsefullInfoCatId(const std::string& catId) const;  // nothing
    std::vector<InfoItemRow> getListFromHelpApp() const;  // empty list
    std::vector<MemberRow> getMembersList() const;        // empty list
    std::optional<MemberRow> getMembers(const std::string& code) const;  // nothing
    // The new-features pages of features.db in that folder: nothing without the file or its
    // table, an empty list for an empty table.
    std::optional<std::vector<FeatureRow>> init(const std::string& folder) const;
    // Every row of table ads of ads.db, in the table's order: nothing without the file or its table.
    std::optional<std::vector<AdRow>> getAds() const;
    // Whether the guide's content indexes narrow the searches (on by default); off, every
    // query runs as plain SQL over the content file. The results are the same either way.
    void useContentIndexes(bool used) { connections_.setIndexesUsed(used); }

    // True when the circuit database at that path (in the documents folder) has a survey whose
    // first question is not yet recorded as answered.
    bool isSurveyAvailable(const std::string& path) const;

private:
    // The appProps value of key; null while unset.
    nlohmann::json setting(const std::string& key) const;
    // The search scope's kind: "aroundMe" (also while unset), "city" or anything else for the region.
    std::string searchScope() const;
    // The area condition of the restricted searches, read from the search scope at each call.
    struct Condition scopeCondition() const;
    // The box of that condition in the around-me scope of a restricted search, for the index.
    std::optional<struct BoundingBox> scopeBox(const std::string& mode) const;
    // Where the rows of a theme query (of the events, or of the places) come from and what
    // picks them; nothing for events without a date window.
    std::optional<ThemeSource> themeSource(const ThematicQuery& query, bool events) const;
    ThematicResult themeResult(const std::optional<ThemeSource>& source) const;
    // The events' date window of a "when"; nothing for one the guide does not know.
    std::optional<struct Condition> eventsWindow(const nlohmann::json& when) const;
    // The box of the around-me events, and today's window when asked.
    struct Condition aroundMeEventsCondition(double lat, double lon, double radiusKm, const std::string& when) const;
    // Today and the coming Sunday (today on a Sunday), "YYYY-MM-DD".
    std::string today() const;
    std::string comingSunday() const;

    QueryContext context_;
    // The identity of the regions file the kept names were read from.
    std::optional<std::string> regionsIdentity_;
    // Kept connections change nothing a caller sees, so const operations may use them.
    mutable ContentConnections connections_;
};

}  // namespace valdoria
