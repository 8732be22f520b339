// The banner ads over generated content whose ads table a test rewrites: which row is
// chosen for a place on screen (dates, target, region, country and province, the user's
// origin before the content's home country), rows whose picture is missing or leaves
// the ads folder, the narrow wide-photo screen, and where a touch leads.
#include "tests/unit/app/screens/HomeFixture.h"

#include "app/libs/gpsLib.h"
#include "app/libs/uiLib.h"
#include "app/render/adsLib.h"
#include "platform/storage/Sqlite.h"

namespace home_test {
namespace {

using valdoria::AdsLib;

struct Ad {
    int id;
    std::string target, bDate, eDate;
    std::optional<std::string> regId;
    std::string country;
    std::optional<std::string> province;
    std::string img = "ad2.jpg";
    std::optional<std::string> poiId = std::nullopt, poiType = std::nullopt, web = std::nullopt;
};

class AdsTest : public HomeTest {
protected:
    // Replaces the rows of the installed ads table and has the next display read them.
    void rewriteAds(const std::vector<Ad>& ads) {
        auto db = platform::Database::openReadWrite(sys().folders().documents / "ads.db", false);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec("DELETE FROM ads"));
        for (const Ad& a : ads) {
            auto st = db->prepare(
                "INSERT INTO ads (id, img, poiId, poiType, web, bDate, eDate, target, regId, countryCode, "
                "countryAdminCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            ASSERT_TRUE(st);
            st->bind(1, std::int64_t{a.id}), st->bind(2, a.img), st->bind(3, a.poiId), st->bind(4, a.poiType);
            st->bind(5, a.web), st->bind(6, a.bDate), st->bind(7, a.eDate), st->bind(8, a.target);
            st->bind(9, a.regId), st->bind(10, a.country), st->bind(11, a.province);
            ASSERT_FALSE(st->step());
            ASSERT_FALSE(st->failed()) << st->error();
        }
        guide().uiLib->flushAdsTable = true;
    }
    // The id of the ad shown for that place on screen, 0 for none.
    int shown(const std::string& target, std::optional<int> region = std::nullopt) {
        group_ = sys().display().newGroup(nullptr);
        const double h = guide().adsLib->display(group_, 0, 360, false, target, 0, region);
        const auto& row = guide().adsLib->lastShown();
        EXPECT_EQ(h > 0, row.has_value());
        return row && row->id ? static_cast<int>(*row->id) : 0;
    }
    platform::Group* group_ = nullptr;
};

TEST_F(AdsTest, TheFirstRowThatRunsTodayForThePlaceRegionAndCountryIsShown) {
    boot();
    const std::string today = "2026-06-15", tomorrow = "2026-06-16", past = "2026-01-01", later = "2026-12-31";
    rewriteAds({
        {1, "home", tomorrow, later, {}, "XV", {}},
        {2, "home", past, later, {}, "FR", {}},
        {3, "home", past, later, "5", "XV", {}},
        {4, "home", past, later, {}, "XV", "OT"},
        {5, "home", past, today, {}, "XV", {}, "missing.jpg"},
        {6, "home", past, today, {}, "XV", {}, "../ads.db"},
        {7, "home", past, today, {}, "XV", "VD"},
        {8, "restaurant", past, later, "abc", "XV", {}},
        {9, "restaurant", past, later, "6", "XV", {}},
        {10, "restaurant", past, later, "5", "XV", {}, "ad2.jpg", "p1", {}, "https://www.valdoria.example/ete"},
    });
    struct Case {
        std::string why, target;
        std::optional<int> region;
        int id;
    };
    for (const Case& c : {
             Case{"later rows stand behind one that starts tomorrow, another country, a region, another "
                  "province, a missing picture and one outside the folder",
                  "home", std::nullopt, 7},
             Case{"a region that holds no number is no region on a screen without one", "restaurant", std::nullopt, 8},
             Case{"the region's own ad", "restaurant", 5, 10},
             Case{"no ad of the region", "restaurant", 4, 0},
             Case{"no ad of that target", "hotel", std::nullopt, 0},
         }) {
        EXPECT_EQ(shown(c.target, c.region), c.id) << c.why;
    }
    // The showing is logged only for the ad that was drawn.
    const auto shows = analytics("Ads");
    ASSERT_FALSE(shows.empty());
    for (const auto& e : shows) EXPECT_NE(e["params"]["id"], json(5));

    // The user's origin goes before the content's home country.
    guide().gpsLib->countryCode = "FR";
    EXPECT_EQ(shown("home"), 2);
}

TEST_F(AdsTest, ANarrowWidePhotoScreenHasNoBrowserAdButStillTheHomeOne) {
    boot();
    rewriteAds({{1, "home", "2026-01-01", "2026-12-31", {}, "XV", {}},
                {2, "store", "2026-01-01", "2026-12-31", {}, "XV", {}}});
    valdoria::UiLib& ui = *guide().uiLib;
    ui.landscapePhotoMode = true;
    ui.screenH = 360;
    EXPECT_EQ(shown("store"), 0);
    EXPECT_EQ(shown("home"), 1);
    ui.screenH = 400;
    EXPECT_EQ(shown("store"), 2);
}

TEST_F(AdsTest, ATouchOpensThePlaceOrElseTheWebPageAndARowWithNeitherStays) {
    struct Case {
        std::optional<std::string> poiId, poiType, web;
        std::string scene;
    };
    for (const Case& c : {Case{"p1", "1", "https://www.valdoria.example/ete", "screens.displayPOI"},
                          Case{"p1", {}, "https://www.valdoria.example/ete", "screens.embedWebsite"},
                          Case{{}, {}, {}, kHome}}) {
        boot();
        rewriteAds({{1, "store", "2026-01-01", "2026-12-31", {}, "XV", {}, "ad2.jpg", c.poiId, c.poiType, c.web}});
        ASSERT_EQ(shown("store"), 1);
        driver->tap(*group_->children().front());
        driver->idle();
        EXPECT_EQ(current(), c.scene);
        if (c.scene == "screens.displayPOI") {
            EXPECT_EQ(screen(current())->params["poiId"], "p1");
            EXPECT_EQ(screen(current())->params["poiType"], 1);
        }
    }
}

}  // namespace
}  // namespace home_test
