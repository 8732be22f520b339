// The theme, food-type, event and around-me queries on the generated fixture: each
// scope (a 100 km box, a city, a region), each date window on the virtual clock, and
// the category sets, checked against the rows read straight from the files.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "ContentProbe.h"
#include "app/libs/gpsLib.h"

namespace contentfixture {
namespace {

using valdoria::BoundingBox;
using valdoria::CategorySet;
using valdoria::GpsLib;
using valdoria::ThematicQuery;

constexpr double kCentreLat = 45.9973606, kCentreLon = -73.2766034;  // the territory's centre, Brumeval
// The region and the city must hold rows for each theme letter tested, or the checks that the
// expected set is not empty fail.
constexpr std::int64_t kRegion = 3;
const char* kCity = "Havre-Orvanne";

class QueryAreaTest : public ContentTest {
protected:
    // Fills in the fields of all three scopes at once; queryWhere alone decides which of them
    // count. A test can therefore switch scope or change one field without building a new query.
    ThematicQuery scope(const std::string& where, const std::string& eType = "") const {
        ThematicQuery q;
        q.eType = eType;
        q.queryWhere = where;
        q.latCenter = kCentreLat;
        q.lonCenter = kCentreLon;
        q.rayon = 100;
        q.city = kCity;
        q.regId = kRegion;
        return q;
    }
    // The rows of a scope, worked out apart from the query layer.
    static bool inScope(const ProbeRow& r, const ThematicQuery& q) {
        if (q.queryWhere == "aroundMe") {
            // The box comes from GpsLib, so this checks which rows are taken from the box, not how
            // the box is computed. Its edges belong to it, and a row lacking either coordinate is
            // never inside.
            BoundingBox b = GpsLib::gpsGetBoundingBox(q.latCenter, q.lonCenter, q.rayon);
            return r.lat && r.lon && *r.lat >= b.latMin && *r.lat <= b.latMax && *r.lon >= b.lonMin && *r.lon <= b.lonMax;
        }
        if (q.queryWhere == "city") return r.city == q.city;
        // Whatever is not "aroundMe" or "city" is treated as a region, and a row without a regId
        // belongs to none.
        return r.regId && q.regId && *r.regId == *q.regId;
    }
    // Collects the codes of the rows named in ids. The member pointer chooses the column, eCat or
    // eFood, and a letter keeps only the codes containing it; an empty letter keeps them all.
    static CategorySet expectedSet(const std::vector<ProbeRow>& rows, const std::set<std::string>& ids,
                                   std::string ProbeRow::*list, const std::string& letter) {
        CategorySet set;
        for (const auto& r : rows) {
            if (!ids.count(r.id)) continue;
            std::string codes = r.*list;
            for (std::size_t start = 0; start <= codes.size();) {
                // For "h15,r12" and the letter h, the first comma is at 3 and h15 is kept; the
                // next piece runs from 4 to 7 and r12 is dropped; start becomes 8, past the size
                // of 7, and the loop ends. Taking the minimum with the size matters for the last
                // piece: npos + 1 would wrap to 0 and the loop would never finish.
                std::size_t comma = std::min(codes.find(',', start), codes.size());
                std::string piece = codes.substr(start, comma - start);
                if (!piece.empty() && (letter.empty() || contains(piece, letter))) set.insert(piece);
                start = comma + 1;
            }
        }
        // The "wtd.all" entry stands only beside real codes, so rows without a matching code leave
        // the set empty.
        if (!set.empty()) set.insert("wtd.all");
        return set;
    }
};

TEST_F(QueryAreaTest, EveryThemeInEveryScopeFindsItsRowsAndCategories) {
    const auto places = probe(doc("data.db"), "poi");
    // The letter r is left out because restaurants take their categories from eFood and have their
    // own test below.
    for (const std::string letter : {"n", "v", "a", "h", "m", "z", "s"}) {
        for (const std::string where : {"aroundMe", "city", "region"}) {
            SCOPED_TRACE(letter + " " + where);
            ThematicQuery q = scope(where, letter);
            auto expected = idsWhere(places, [&](const ProbeRow& r) { return inScope(r, q) && contains(r.eType, letter); });
            // Without this, two empty sets would compare equal and the case would prove nothing.
            ASSERT_FALSE(expected.empty());
            auto result = query->queryThematic(q);
            EXPECT_EQ(idsOf(result.rows), expected);
            // The sets hide repeated ids, so the count is what shows a row returned twice.
            EXPECT_EQ(result.rows.size(), expected.size());
            EXPECT_EQ(result.categories, expectedSet(places, expected, &ProbeRow::eCat, letter));
            for (const auto& row : result.rows) EXPECT_FALSE(row.isEvent);
        }
    }
}

TEST_F(QueryAreaTest, RestaurantsGoByFoodType) {
    const auto places = probe(doc("data.db"), "poi");
    for (const std::string where : {"aroundMe", "city", "region"}) {
        SCOPED_TRACE(where);
        ThematicQuery q = scope(where, "r");
        auto expected = idsWhere(places, [&](const ProbeRow& r) { return inScope(r, q) && contains(r.eType, "r"); });
        ASSERT_FALSE(expected.empty());
        auto viaTheme = query->queryThematic(q);
        auto direct = query->queryFoodType(q);
        EXPECT_EQ(idsOf(viaTheme.rows), expected);
        EXPECT_EQ(idsOf(direct.rows), expected);
        // The letter is empty here because food codes begin with q, not with the theme's r;
        // filtering by r would drop them.
        CategorySet food = expectedSet(places, expected, &ProbeRow::eFood, "");
        EXPECT_EQ(viaTheme.categories, food);
        EXPECT_EQ(direct.categories, food);
        for (const auto& code : food) EXPECT_TRUE(code == "wtd.all" || code[0] == 'q') << code;
    }
}

TEST_F(QueryAreaTest, TheBoxIsTheWholeAreaCornersIncluded) {
    // Rows in the corners of the box lie farther than the radius and still count.
    ThematicQuery q = scope("aroundMe", "n");
    auto result = query->queryThematic(q);
    bool farCorner = false;
    for (const auto& row : result.rows) {
        // A square reaching 100 km each way from its centre has corners about 141 km out. One row
        // beyond the radius is enough to show that the result is not cut to a circle.
        farCorner |= gps->getDistFrom2GpsPoints(kCentreLat, kCentreLon, row.lat, *row.lon) > q.rayon;
    }
    EXPECT_TRUE(farCorner);
}

TEST_F(QueryAreaTest, MixedThemesGiveOnlyTheCodesOfTheAskedOne) {
    // The type 'hr' puts one place in two themes with a code for each, and the doubled quotes
    // store apostrophes in its name and city, so the city comparison is tried with them too.
    execOn("data.db",
           "INSERT INTO poi (id, name, eType, eCat, eFood, city, lat, lon, regId) VALUES "
           "('990001', 'L''Auberge du Quai', 'hr', 'h15,r12', 'q26', 'L''Anse-à-l''Eau', 46.1, -73.1, 3)");
    ThematicQuery q = scope("city", "h");
    // Exactly one row is expected for this city, so the categories below come from the inserted
    // place alone: h15 without r12 for hotels, then q26 from eFood for restaurants.
    q.city = "L'Anse-à-l'Eau";
    auto hotels = query->queryThematic(q);
    ASSERT_EQ(hotels.rows.size(), 1u);
    EXPECT_EQ(hotels.rows[0].name, "L'Auberge du Quai");
    EXPECT_EQ(hotels.categories, (CategorySet{"h15", "wtd.all"}));
    q.eType = "r";
    EXPECT_EQ(query->queryThematic(q).categories, (CategorySet{"q26", "wtd.all"}));
}

TEST_F(QueryAreaTest, NothingFoundGivesAnEmptySetWithoutAll) {
    ThematicQuery q = scope("city", "h");
    q.city = "Nulle-Part";
    auto result = query->queryThematic(q);
    EXPECT_TRUE(result.rows.empty());
    EXPECT_TRUE(result.categories.empty());
    // A typed '%' is a character, not "any text": no theme letter is "%".
    q = scope("region", "%");
    EXPECT_TRUE(query->queryThematic(q).rows.empty());
}

TEST_F(QueryAreaTest, MissingOrTablelessFilesGiveTheEmptyResultAndStayMissing) {
    removeContent("data.db");
    auto result = query->queryThematic(scope("region", "h"));
    EXPECT_TRUE(result.rows.empty());
    EXPECT_TRUE(result.categories.empty());
    EXPECT_FALSE(std::filesystem::exists(doc("data.db")));  // read-only: never created
    // Here the file is still there and opens, but the table is gone; that must end in the same
    // empty result as a missing file.
    execOn("events.db", "DROP TABLE events");
    EXPECT_TRUE(query->queryEvents(scope("region")).rows.empty());
}

// Date windows on Monday 15 June 2026 (the clock of the fixture).
struct Window {
    // JSON, because a window is given as a word, as a month number or as that number in a string.
    nlohmann::json when;
    const char* from;
    const char* to;
};

class EventWindowTest : public QueryAreaTest, public ::testing::WithParamInterface<Window> {};

TEST_P(EventWindowTest, EventsMeetTheirWindow) {
    const Window w = GetParam();
    const auto events = probe(doc("events.db"), "events");
    for (const std::string where : {"aroundMe", "city", "region"}) {
        SCOPED_TRACE(where + " " + w.when.dump());
        ThematicQuery q = scope(where, "events");
        q.when = w.when;
        auto expected = idsWhere(events, [&](const ProbeRow& r) {
            // An event counts when its span overlaps the window, not only when it starts inside
            // it: one from 2026-06-10 to 2026-06-16 meets the week from the 15th to the 21st.
            // Dates in this form sort as text in date order, so an upper bound of 2026-06-31 works
            // although June has no such day. The test for an empty bDate is needed because ""
            // sorts before every date.
            return inScope(r, q) && !r.bDate.empty() && r.eDate >= w.from && r.bDate <= w.to;
        });
        auto result = query->queryEvents(q);
        EXPECT_EQ(idsOf(result.rows), expected);
        EXPECT_EQ(result.categories, expectedSet(events, expected, &ProbeRow::eCat, ""));
        for (const auto& row : result.rows) EXPECT_TRUE(row.isEvent);
    }
    // The loop above accepts empty results, since a small scope may have no event in some window;
    // this wide query makes sure that each window is tried on real rows.
    ThematicQuery all = scope("aroundMe", "events");
    all.rayon = 1000;  // the whole territory
    all.when = w.when;
    EXPECT_FALSE(query->queryEvents(all).rows.empty()) << "the fixture has events in every window";
}

// With the clock on Monday the 15th, the week runs to Sunday the 21st, and "thisMonth" starts
// today while the month number 6 goes back to the 1st. December is still ahead and stays in 2026.
INSTANTIATE_TEST_SUITE_P(
    Windows, EventWindowTest,
    ::testing::Values(Window{"today", "2026-06-15", "2026-06-15"}, Window{"thisWeek", "2026-06-15", "2026-06-21"},
                      Window{"thisMonth", "2026-06-15", "2026-06-31"}, Window{6, "2026-06-01", "2026-06-31"},
                      Window{"6", "2026-06-01", "2026-06-31"}, Window{12, "2026-12-01", "2026-12-31"},
                      // An earlier month than the current one is next year's.
                      Window{3, "2027-03-01", "2027-03-31"}, Window{"1", "2027-01-01", "2027-01-31"}));

TEST_F(QueryAreaTest, TheMonthNumberStartsOnTheFirstUnlikeThisMonth) {
    ThematicQuery q = scope("aroundMe", "events");
    q.rayon = 1000;
    q.when = "thisMonth";
    auto thisMonth = idsOf(query->queryEvents(q).rows);
    q.when = 6;
    auto june = idsOf(query->queryEvents(q).rows);
    // std::includes needs sorted ranges, which the id sets are.
    EXPECT_TRUE(std::includes(june.begin(), june.end(), thisMonth.begin(), thisMonth.end()));
    EXPECT_GT(june.size(), thisMonth.size()) << "events that ended earlier this month";
}

TEST_F(QueryAreaTest, ThisWeekOnASundayIsToday) {
    // The restart comes before the queries because the windows are counted from the device's
    // clock. The week ends on Sunday, so on the 21st both its ends are today.
    boot("2026-06-21 09:00");
    ThematicQuery q = scope("aroundMe", "events");
    q.rayon = 1000;
    q.when = "today";
    auto today = idsOf(query->queryEvents(q).rows);
    q.when = "thisWeek";
    EXPECT_EQ(idsOf(query->queryEvents(q).rows), today);
}

TEST_F(QueryAreaTest, EventsWithoutDatesOrAnUnknownWindowMeetNothing) {
    // bDate and eDate are not named, so they are NULL. City and region match the scope, which
    // leaves the missing dates as the only reason to keep the row out.
    execOn("events.db",
           "INSERT INTO events (id, name, eCat, city, lat, lon, regId) VALUES ('990002', 'Sans date', 'k10', "
           "'Havre-Orvanne', 46.0, -73.0, 3)");
    for (nlohmann::json when : {nlohmann::json("today"), nlohmann::json(6), nlohmann::json("thisMonth")}) {
        ThematicQuery q = scope("city", "events");
        q.when = when;
        EXPECT_EQ(idsOf(query->queryEvents(q).rows).count("990002"), 0u);
    }
    ThematicQuery q = scope("city", "events");
    // An unknown word, a month past 12 and a null each give no rows at all, rather than falling
    // back to every event.
    for (nlohmann::json when : {nlohmann::json("yesterday"), nlohmann::json(13), nlohmann::json()}) {
        q.when = when;
        EXPECT_TRUE(query->queryEvents(q).rows.empty()) << when.dump();
    }
}

TEST_F(QueryAreaTest, AroundMeGivesPlacesAndTodaysEventsOfTheBox) {
    const auto places = probe(doc("data.db"), "poi");
    const auto events = probe(doc("events.db"), "events");
    ThematicQuery box = scope("aroundMe");
    box.rayon = 25;
    auto inBox = [&](const ProbeRow& r) { return inScope(r, box); };
    auto result = query->queryAllAroundMe(kCentreLat, kCentreLon, 25, "today");
    EXPECT_EQ(idsOf(result.places), idsWhere(places, inBox));
    EXPECT_EQ(idsOf(result.events), idsWhere(events, [&](const ProbeRow& r) {
                  return inBox(r) && r.bDate <= kDate && r.eDate >= kDate;
              }));
    // Any other window: past and future events of the box alike.
    auto all = query->queryAllAroundMe(kCentreLat, kCentreLon, 25, "thisWeek");
    // Unlike queryEvents, which reads "thisWeek" as a date range, this query applies no date limit
    // for it, so the expected rows are simply all those in the box.
    EXPECT_EQ(idsOf(all.events), idsWhere(events, inBox));
    bool past = false;
    // eDate is read without a check, so each event in this box must have an end date.
    for (const auto& e : all.events) past |= *e.eDate < kDate;
    EXPECT_TRUE(past);
    // Each file on its own: without events.db the places still come.
    removeContent("events.db");
    auto placesOnly = query->queryAllAroundMe(kCentreLat, kCentreLon, 25, "today");
    EXPECT_EQ(placesOnly.places.size(), result.places.size());
    EXPECT_TRUE(placesOnly.events.empty());
    // Without a fix the box lies around 0, 0 and holds nothing.
    EXPECT_TRUE(query->queryAllAroundMe(0, 0, 25, "today").places.empty());
}

}  // namespace
}  // namespace contentfixture
