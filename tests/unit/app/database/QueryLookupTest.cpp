// The lookups and searches: items by reference, the text and code searches in
// each scope, regions (read once), cities, members, circuits, offers, origins,
// practical information, help, new-features pages and the survey check, each with
// its own empty result (an empty list, or nothing) as the guide's screens expect.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "ContentProbe.h"
#include "app/libs/gpsLib.h"
#include "app/libs/propertyMgr.h"

namespace contentfixture {
namespace {

using valdoria::BoundingBox;
using valdoria::GpsLib;
using valdoria::ItemRef;

// The position used as the phone's fix by the around-me tests. They need content near it: the
// circuit test requires at least one circuit within the box built around this point.
constexpr double kCentreLat = 45.9973606, kCentreLon = -73.2766034;

// Expected results are largely worked out from rows that probe() reads out of the same database
// files, then compared with what query returns, so those tests follow the content instead of fixed
// ids. The plain counts, such as 10 regions or 50 cities, do depend on the fixture's content and
// change with it.
class QueryLookupTest : public ContentTest {
protected:
    // Writes a position straight into the shared gps object, flag included. It does not touch the
    // scope, so a test that wants an around-me result must also leave queryWhere unset or set it
    // to aroundMe.
    void fix(double lat, double lon) {
        gps->isOn = true;
        gps->curLat = lat;
        gps->curLon = lon;
    }
    // Uses the same bounding box function as the program, so a test built on it checks that the
    // search applies the box, not that the box itself is computed correctly.
    static bool inBox(const ProbeRow& r, double lat, double lon) {
        BoundingBox b = GpsLib::gpsGetBoundingBox(lat, lon, 100);
        // A place without a latitude counts as outside, and the test for it comes first so that an
        // empty value is not dereferenced. The four edges belong to the box.
        return r.lat && *r.lat >= b.latMin && *r.lat <= b.latMax && *r.lon >= b.lonMin && *r.lon <= b.lonMax;
    }
};

TEST_F(QueryLookupTest, ItemsComePlacesFirstThenEventsEachInListOrder) {
    const auto places = probe(doc("data.db"), "poi");
    const auto events = probe(doc("events.db"), "events");
    // Plain indexing does not check bounds, so the fixture must hold at least 21 places and 6
    // events.
    const std::string a = places[10].id, b = places[20].id, e = events[5].id;
    // Of the eight references four give a row: a, b and a again from the places, then e from the
    // events. A repeated reference gives a repeated row. The unknown id, the event id asked for as
    // type 0 and the place id asked for as type 2 give none, and the quote in O'Brien must not
    // break the lookup of the others.
    auto rows = query->getItemsFromTable(
        {{e, 1}, {a, 0}, {"no-such-id", 0}, {b, 0}, {a, 0}, {a, 2}, {e, 0}, {"O'Brien", 0}});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].id, a);
    EXPECT_EQ(rows[1].id, b);
    EXPECT_EQ(rows[2].id, a);
    EXPECT_EQ(rows[3].id, e);
    EXPECT_FALSE(rows[0].isEvent);
    EXPECT_TRUE(rows[3].isEvent);
    ASSERT_TRUE(rows[3].bDate.has_value());
    EXPECT_TRUE(query->getItemsFromTable({}).empty());
    // A missing events file still gives the places, and the reverse.
    removeContent("events.db");
    EXPECT_EQ(query->getItemsFromTable({{e, 1}, {a, 0}}).size(), 1u);
    removeContent("data.db");
    EXPECT_TRUE(query->getItemsFromTable({{a, 0}}).empty());
}

TEST_F(QueryLookupTest, TextSearchMatchesTheStrippedNameInEachScope) {
    const auto places = probe(doc("data.db"), "poi");
    const std::string text = "l'anse";
    auto named = [&](const ProbeRow& r) { return contains(r.stripName, text); };
    // Without at least one match, the comparisons below could pass by comparing two empty lists.
    // The apostrophe in the text also shows that a quote reaches the query as plain text.
    ASSERT_FALSE(idsWhere(places, named).empty()) << "names with an apostrophe";
    EXPECT_EQ(idsOf(query->querySearchPoi(text, "all")), idsWhere(places, named));

    fix(kCentreLat, kCentreLon);  // scope unset: around me
    EXPECT_EQ(idsOf(query->querySearchPoi(text, "restricted")),
              idsWhere(places, [&](const ProbeRow& r) { return named(r) && inBox(r, kCentreLat, kCentreLon); }));
    // The city scope is compared with the place's own city, so the fix set above no longer
    // matters.
    setScope({{"queryWhere", "city"}, {"queryCityName", "Brumeval"}});
    EXPECT_EQ(idsOf(query->querySearchPoi(text, "restricted")),
              idsWhere(places, [&](const ProbeRow& r) { return named(r) && r.city == "Brumeval"; }));
    // The region id is given as text here and as a number in the code search test; both forms must
    // select the same kind of scope.
    setScope({{"queryWhere", "region"}, {"queryRegId", "4"}});
    EXPECT_EQ(idsOf(query->querySearchPoi(text, "restricted")),
              idsWhere(places, [&](const ProbeRow& r) { return named(r) && r.regId == 4; }));
    // Around me without a fix looks around 0, 0: nothing.
    setScope({{"queryWhere", "aroundMe"}});
    // fix() left coordinates in gps, so they are cleared together with the flag.
    gps->isOn = false;
    gps->curLat = gps->curLon = 0;
    EXPECT_TRUE(query->querySearchPoi(text, "restricted").empty());
}

TEST_F(QueryLookupTest, TypedWildcardsMatchThemselves) {
    // Unescaped, "%" and "_" would match every name.
    for (const std::string typed : {"%", "_", "a%e", "\\"}) {
        EXPECT_TRUE(query->querySearchPoi(typed, "all").empty()) << typed;
        // The added comma makes the typed text a list of one code. The column is a known one, so
        // the empty result comes from the code matching literally and not from a refused column.
        EXPECT_TRUE(query->querySearchCustom(typed + ",", "eAct", "all").empty()) << typed;
    }
    // The search reads stripName, so the row has to supply it in lower case itself. Searching
    // "100%" must then find this row alone, which shows that the percent sign is matched and not
    // merely dropped.
    execOn("data.db", "INSERT INTO poi (id, name, stripName, city) VALUES ('990003', '100% Bio', '100% bio', 'Arvel')");
    auto found = query->querySearchPoi("100%", "all");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, "990003");
}

TEST_F(QueryLookupTest, CodeSearchMatchesAnyListedCodeOfAKnownColumn) {
    const auto places = probe(doc("data.db"), "poi");
    struct Case {
        std::string codes, column;
        // Points to the probe field that mirrors the column, so one loop can work out the expected
        // rows for each case.
        std::string ProbeRow::*list;
        // The codes expected after splitting. For ",u15,,u20" they are u15 and u20: the empty
        // pieces are dropped and the last code counts without a closing comma. An empty piece, if
        // kept, would be contained in any list and match each place.
        std::vector<std::string> pieces;
    };
    const Case cases[] = {{"e10,sn12,", "eAct", &ProbeRow::eAct, {"e10", "sn12"}},
                          {"l24,", "eLocation", &ProbeRow::eLocation, {"l24"}},
                          {",u15,,u20", "uPickUp", &ProbeRow::uPickUp, {"u15", "u20"}},
                          {"x99,", "member", &ProbeRow::member, {"x99"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        auto any = [&](const ProbeRow& r) {
            for (const auto& p : c.pieces) {
                // One listed code is enough; a place does not need them all.
                if (contains(r.*c.list, p)) return true;
            }
            return false;
        };
        auto expected = idsWhere(places, any);
        // Guards against a case whose codes occur nowhere, which would compare empty with empty.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(idsOf(query->querySearchCustom(c.codes, c.column, "all")), expected);
        setScope({{"queryWhere", "region"}, {"queryRegId", 2}});
        EXPECT_EQ(idsOf(query->querySearchCustom(c.codes, c.column, "restricted")),
                  idsWhere(places, [&](const ProbeRow& r) { return any(r) && r.regId == 2; }));
        // Clears the kind of scope before the next case, whose first search is over all places.
        setScope({{"queryWhere", nullptr}});
    }
    // name is a real column of poi, yet it is not one this search accepts. The next line shows
    // that an accepted name followed by more text is not accepted either.
    EXPECT_TRUE(query->querySearchCustom("e10,", "name", "all").empty());
    EXPECT_TRUE(query->querySearchCustom("e10,", "eAct; DROP TABLE poi", "all").empty());
    // A list with no code in it finds nothing, instead of dropping the condition and returning
    // each place.
    EXPECT_TRUE(query->querySearchCustom("", "eAct", "all").empty());
    EXPECT_TRUE(query->querySearchCustom(",,", "eAct", "all").empty());
}

TEST_F(QueryLookupTest, RegionNamesAreKeptUntilTheRegionsFileIsReplaced) {
    // Unset means not read yet. This has to be checked before the first call, which fills both the
    // names and the images.
    EXPECT_FALSE(query->regionIdToName.has_value());
    const auto names = query->queryRegionsIdToName();
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.at(5), "Plaines-d'Arvel");
    // The image map has no query of its own here: it is filled by queryRegionsIdToName(), so it is
    // read after that call, both here and after the update.
    EXPECT_EQ(query->regionIdToImg->at(5), "plainesdarvel");
    EXPECT_TRUE(std::filesystem::exists(doc("regions/plainesdarvel.jpg")));
    // A new regions file (a package installed, another language) gives its own names.
    execOn("regionsInfo.db", "UPDATE regions SET title = 'Renommée', infoImg = 'autre' WHERE regId = 5");
    EXPECT_EQ(query->queryRegionsIdToName().at(5), "Renommée");
    EXPECT_EQ(query->regionIdToImg->at(5), "autre");
    // A file that cannot be read leaves the names read last.
    removeContent("regionsInfo.db");
    EXPECT_EQ(query->queryRegionsIdToName().size(), 10u);
    EXPECT_EQ(query->queryRegionsIdToName().at(5), "Renommée");
}

TEST_F(QueryLookupTest, RegionNamesAreNotFixedEmptyBeforeTheFirstDownload) {
    // Renamed and not removed, so that the same file can come back later in the test.
    std::filesystem::rename(doc("regionsInfo.db"), doc("regionsInfo.later"));
    EXPECT_TRUE(query->queryRegionsIdToName().empty());
    // A failed first read must leave the value unset. An empty map kept as the result could stand
    // in for the names once the file arrives.
    EXPECT_FALSE(query->regionIdToName.has_value());
    std::filesystem::rename(doc("regionsInfo.later"), doc("regionsInfo.db"));
    EXPECT_EQ(query->queryRegionsIdToName().size(), 10u);
}

TEST_F(QueryLookupTest, RegionInfoCitiesAndMembers) {
    EXPECT_EQ(query->queryRegionsInfo("all").size(), 10u);
    // The id may arrive as a number or as text, and both must find region 3.
    for (nlohmann::json id : {nlohmann::json(3), nlohmann::json("3")}) {
        auto one = query->queryRegionsInfo(id);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0].regId, 3);
        EXPECT_TRUE(one[0].info.has_value() && !one[0].info->empty());
        EXPECT_TRUE(one[0].phone.has_value());
    }
    EXPECT_TRUE(query->queryRegionsInfo(99).empty());
    // A null id gives an empty list; only the word "all" asks for the whole list.
    EXPECT_TRUE(query->queryRegionsInfo(nullptr).empty());

    auto cities = query->loadCityFromDB();
    ASSERT_EQ(cities.size(), 50u);
    EXPECT_EQ(cities[0].name, "Brumeval");
    EXPECT_TRUE(cities[0].lat.has_value());

    auto members = query->getMembersList();
    ASSERT_EQ(members.size(), 4u);
    auto member = query->getMembers("x99");
    ASSERT_TRUE(member.has_value());
    EXPECT_EQ(member->name, "Terroirs et Saveurs de Valdoria");
    EXPECT_TRUE(std::filesystem::exists(doc("members/" + *member->logo)));
    EXPECT_FALSE(query->getMembers("zz9").has_value());

    // Cities and members both come from data.db, while the region information has its own file,
    // removed separately below.
    removeContent("data.db");
    EXPECT_TRUE(query->loadCityFromDB().empty());
    EXPECT_TRUE(query->getMembersList().empty());
    EXPECT_FALSE(query->getMembers("x99").has_value());
    removeContent("regionsInfo.db");
    EXPECT_TRUE(query->queryRegionsInfo("all").empty());
}

TEST_F(QueryLookupTest, CircuitsOfEachScopeCarryTheirPackageName) {
    // Around me: the 100 km box around the fix.
    fix(kCentreLat, kCentreLon);
    auto near = query->getICircuit();
    ASSERT_TRUE(near.has_value());
    ASSERT_FALSE(near->empty());
    for (const auto& c : *near) {
        // uId must equal the package name held in downloadFull, which is dereferenced and so has
        // to be set for each circuit found.
        EXPECT_EQ(c.uId, *c.downloadFull);
        EXPECT_TRUE(std::filesystem::exists(doc("circuitIcons/" + *c.img)));
    }
    // The city scope ignores case and accents, both ways.
    setScope({{"queryWhere", "city"}, {"queryCityName", "ARGENTIERE-DES-MONTS"}});
    auto city = query->getICircuit();
    ASSERT_EQ(city->size(), 1u);
    EXPECT_EQ((*city)[0].city, "Argentière-des-Monts");
    // The reverse of the check above: now the stored city is in capitals and the scope is not.
    execOn("iCircuit.db", "UPDATE circuit SET city = 'BRUMEVAL' WHERE city = 'Brumeval'");
    // Only the city name is passed, so this relies on queryWhere still being "city" from the
    // earlier call. The later change to region 999 relies on "region" in the same way.
    setScope({{"queryCityName", "Brumeval"}});
    EXPECT_EQ(query->getICircuit()->size(), 1u);
    // The region scope keeps the circuits inside the region's ring.
    setScope({{"queryWhere", "region"}, {"queryRegId", 1}});
    auto region = query->getICircuit();
    ASSERT_TRUE(region.has_value());
    ASSERT_FALSE(region->empty());
    // Each circuit's region is worked out again from its own coordinates, so the circuits must
    // have both a latitude and a longitude.
    for (const auto& c : *region) EXPECT_EQ(gps->getGPSRegionId(*c.lat, *c.lon), 1);
    // No circuit in the scope: an empty list; no file or no table: nothing.
    setScope({{"queryRegId", 999}});
    ASSERT_TRUE(query->getICircuit().has_value());
    EXPECT_TRUE(query->getICircuit()->empty());
    // The table is dropped while the file still exists, so that the missing table and the missing
    // file are two separate checks.
    execOn("iCircuit.db", "DROP TABLE circuit");
    EXPECT_FALSE(query->getICircuit().has_value());
    removeContent("iCircuit.db");
    EXPECT_FALSE(query->getICircuit().has_value());
}

// These lookups return an optional that is empty when there are no rows, so a caller tests
// has_value() and never receives an empty list. The circuits differ: there an empty list and
// nothing have separate meanings.
TEST_F(QueryLookupTest, ListsWhoseEmptyResultIsNothing) {
    auto offers = query->getAllTravelOffers();
    ASSERT_TRUE(offers.has_value());
    EXPECT_EQ(offers->size(), 5u);
    EXPECT_TRUE(std::filesystem::exists(doc("travelOffer/" + *(*offers)[0].imgP)));
    auto origins = query->getWhereAreYou();
    ASSERT_TRUE(origins.has_value());
    EXPECT_EQ(origins->size(), 10u);
    auto categories = query->getUsefullInfo();
    ASSERT_TRUE(categories.has_value());
    EXPECT_EQ(categories->size(), 6u);
    EXPECT_TRUE(std::filesystem::exists(doc("infoPratiqueIcons/" + *(*categories)[0].icon)));
    auto items = query->getListFromUsefullInfoCatId("1");
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(items->size(), 3u);
    // An unknown category gives nothing, like an empty table.
    EXPECT_FALSE(query->getListFromUsefullInfoCatId("99").has_value());

    // Empty tables give nothing, like missing files.
    execOn("travelOffer.db", "DELETE FROM travelOffer");
    execOn("whereAreYou.db", "DELETE FROM whereAreYou");
    execOn("infoPratique.db", "DELETE FROM category");
    EXPECT_FALSE(query->getAllTravelOffers().has_value());
    EXPECT_FALSE(query->getWhereAreYou().has_value());
    EXPECT_FALSE(query->getUsefullInfo().has_value());
    for (const char* file : {"travelOffer.db", "whereAreYou.db", "infoPratique.db"}) removeContent(file);
    EXPECT_FALSE(query->getAllTravelOffers().has_value());
    EXPECT_FALSE(query->getWhereAreYou().has_value());
    EXPECT_FALSE(query->getUsefullInfo().has_value());
    EXPECT_FALSE(query->getListFromUsefullInfoCatId("1").has_value());
}

TEST_F(QueryLookupTest, HelpAndNewFeatures) {
    auto help = query->getListFromHelpApp();
    EXPECT_EQ(help.size(), 5u);
    EXPECT_FALSE(help[0].catId.has_value());
    // The argument names a folder inside the content, and the rows come from its features.db.
    // Image names are stored without their ending: imgName takes "_l.png" and iconName takes
    // ".png".
    auto features = query->init("newFeatures");
    ASSERT_TRUE(features.has_value());
    ASSERT_EQ(features->size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(doc("newFeatures/" + *(*features)[0].imgName + "_l.png")));
    EXPECT_TRUE(std::filesystem::exists(doc("newFeatures/" + *(*features)[0].iconName + ".png")));
    // A name that leads out of the content folder gives nothing, and so does an unknown folder.
    EXPECT_FALSE(query->init("../newFeatures").has_value());
    EXPECT_FALSE(query->init("elsewhere").has_value());
    execOn("newFeatures/features.db", "DELETE FROM features");
    // Here an emptied table gives an empty list, unlike the offers and origins; only a table that
    // cannot be read gives nothing.
    ASSERT_TRUE(query->init("newFeatures").has_value());
    EXPECT_TRUE(query->init("newFeatures")->empty());
    execOn("newFeatures/features.db", "DROP TABLE features");
    EXPECT_FALSE(query->init("newFeatures").has_value());
    removeContent("helpApp.db");
    EXPECT_TRUE(query->getListFromHelpApp().empty());
}

// The survey goes through its states in order: no file, no table, no row, questions unanswered,
// first question answered. Each step builds on the one before, so the order cannot be changed.
TEST_F(QueryLookupTest, ASurveyIsAvailableUntilItsFirstQuestionIsAnswered) {
    const std::string path = "circuit1brumeval/circuit1brumeval.db";
    EXPECT_FALSE(query->isSurveyAvailable(path));  // no file
    std::filesystem::create_directories(doc("circuit1brumeval"));
    {
        // Creates a database without tables. The inner block closes this handle before the file is
        // used again below.
        auto db = platform::Database::openReadWrite(doc(path), true);
        ASSERT_TRUE(db.has_value());
    }
    EXPECT_FALSE(query->isSurveyAvailable(path));  // no table
    execOn(path, "CREATE TABLE sondage (id INTEGER, question TEXT)");
    EXPECT_FALSE(query->isSurveyAvailable(path));  // no row
    execOn(path, "INSERT INTO sondage VALUES (7, 'Q1'), (8, 'Q2')");
    EXPECT_TRUE(query->isSurveyAvailable(path));
    // An answer is recorded under the path, a colon and the question's id. With ids 7 and 8 the
    // first question is 7, so the key ending in ":8" leaves the survey available and the one
    // ending in ":7" closes it.
    auto store = valdoria::initNewPropertyMgr(sys->folders(), "appSettings.survey");
    store->set(path + ":8", 1);  // a later question does not count
    store->save();
    EXPECT_TRUE(query->isSurveyAvailable(path));
    store->set(path + ":7", 1);
    // isSurveyAvailable() is given the path and not this store, so the answer is saved before
    // asking.
    store->save();
    EXPECT_FALSE(query->isSurveyAvailable(path));
    // A path that climbs out of the content folder offers no survey.
    EXPECT_FALSE(query->isSurveyAvailable("../" + path));
}

}  // namespace
}  // namespace contentfixture
