// The origin chooser and the travel offers over the content server: the offers of
// the chosen country from a package fetched at each opening, a server that refuses
// or cannot be reached, a versions file that names no package, and a package that
// brings files that are not its own.
#include "app/screens/travelOffer.h"
#include "app/screens/whereAreYou.h"
#include "tests/unit/app/database/ZipCraft.h"
#include "tests/unit/app/screens/PagesFixture.h"

namespace home_test {
namespace {

using valdoria::TravelOffer;
using valdoria::WhereAreYou;

// The bytes of an offers database holding the rows that sql inserts.
std::string offersDatabase(const std::string& sql) {
    // The process id keeps test programs running at the same time from writing to one file.
    const fs::path file = fs::temp_directory_path() / ("valdoria-offers-" + std::to_string(::getpid()) + ".db");
    // A file left by an interrupted run would make CREATE TABLE fail.
    fs::remove(file);
    sqlite3* db = nullptr;
    const std::string all = "CREATE TABLE travelOffer (countryCode TEXT, web TEXT, imgL TEXT, imgP TEXT);" + sql;
    // Either failure is reported with SQLite's own message. The handle is closed below in both
    // cases, since SQLite asks for that even after a failed open.
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK || sqlite3_exec(db, all.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    // Read after the close, when the database is complete on disk. A file that cannot be read
    // gives an empty string.
    std::string bytes = platform::readFile(file).value_or("");
    fs::remove(file);
    return bytes;
}

// A test reaches the offers through chooseOrigin() or by opening the scene with a country code,
// then calls fetched() before it looks at the outcome. Both scene getters give null when their
// scene is not there.
class TravelOfferTest : public PagesTest {
protected:
    TravelOffer* offers() { return dynamic_cast<TravelOffer*>(scenes().getScene(TravelOffer::kSceneName)); }
    WhereAreYou* chooser() { return dynamic_cast<WhereAreYou*>(scenes().getScene(WhereAreYou::kSceneName)); }
    // Lets the download and the install end.
    void fetched() {
        // At most 100 rounds of 100 ms, ten seconds on the driver's clock. The loop also ends when
        // the scene goes away, and the assertions below tell that apart from a download that never
        // finished.
        for (int i = 0; i < 100 && offers() && offers()->downloadState == TravelOffer::kFetching; ++i) {
            driver->advance(100);
            driver->idle();
        }
        ASSERT_NE(offers(), nullptr);
        ASSERT_NE(offers()->downloadState, TravelOffer::kFetching);
        settle();
    }
    // From the useful-information tile through the origin chooser, choosing the named origin.
    void chooseOrigin(const std::string& origin) {
        openUsefulInfoTile("query.showOffer");
        ASSERT_NE(chooser(), nullptr);
        const auto& table = chooser()->itemTable;
        // Names are matched as displayed, so the caller has to give them in the language of the
        // boot.
        auto it = std::find_if(table.begin(), table.end(),
                               [&](const valdoria::OriginRow& r) { return r.countryCodeName == origin; });
        ASSERT_NE(it, table.end()) << origin;
        // List rows count from 1 and the table from 0: an origin found at position 0 is row 1.
        const size_t index = static_cast<size_t>(it - table.begin()) + 1;
        platform::TableView* list = chooser()->listView();
        // The list is moved and left to settle before the bounds are read, because scrolling
        // changes where the row lies.
        list->scrollToIndex(index);
        driver->idle();
        const auto bounds = list->row(index)->contentBounds();
        driver->tapAt((bounds.xMin + bounds.xMax) / 2, (bounds.yMin + bounds.yMax) / 2);
        settle();
        ASSERT_EQ(current(), TravelOffer::kSceneName);
    }
    int offerFetches(const std::string& lang) {
        int n = 0;
        // Each comparison adds 0 or 1. The count runs over the server's whole request log, so
        // tests compare it with a number taken earlier.
        for (const auto& target : update_test::content().server->requests()) n += target == site->packagePath(lang, "travelOffer");
        return n;
    }
    std::vector<std::string> shownPages() {
        std::vector<std::string> pages;
        // An offer without a page is kept as an empty string, so the result has one entry per
        // offer shown.
        for (const auto& offer : offers()->shownOffers()) pages.push_back(offer.web.value_or(""));
        return pages;
    }
};

TEST_F(TravelOfferTest, TheChosenOriginsOffersComeFromTheServerAtEachOpening) {
    for (const Boot& b : {Boot().in("en").withScheme("white"), Boot().in("fr").withScheme("dark")}) {
        SCOPED_TRACE(runName(b));
        boot(b);
        // With the local database gone, the offers shown below can come only from the new
        // download.
        std::filesystem::remove(sys().folders().documents / "travelOffer.db");
        // The log already holds requests of earlier runs, so later counts are given relative to
        // this one.
        const int before = offerFetches(b.language);
        openUsefulInfoTile("query.showOffer");
        ASSERT_NE(chooser(), nullptr);
        const valdoria::ContentSettings& content = *guide().updateApp->info;
        EXPECT_EQ(chooser()->itemTable.front().countryCodeName, content.countryName) << "the own area first";
        takeSnapshot("origins.png");
        expectLikeReference("origins.png", "travelOffer", runName(b) + "-origins");
        // The chooser is left again without a choice; chooseOrigin() opens it anew from the tile.
        back();
        settle();

        chooseOrigin("France");
        EXPECT_EQ(offers()->countryCode, "FR");
        fetched();
        EXPECT_EQ(offers()->downloadState, TravelOffer::kRead);
        EXPECT_EQ(shownPages(), (std::vector<std::string>{"https://voyages.valdoria.example/offre-fr"}));
        // The choice reaches beyond this screen: the guide's position library takes over the
        // country and counts its detection as completed.
        EXPECT_EQ(guide().gpsLib->countryCode, "FR");
        EXPECT_EQ(guide().gpsLib->countryDetectionCompleted, 1);
        takeSnapshot("offers.png");
        expectLikeReference("offers.png", "travelOffer", runName(b) + "-offers");

        const auto bounds = offers()->listView()->row(1)->contentBounds();
        driver->tapAt((bounds.xMin + bounds.xMax) / 2, (bounds.yMin + bounds.yMax) / 2);
        settle();
        ASSERT_EQ(current(), "screens.embedWebsite");
        // The last recorded load is the page just opened, whatever was loaded before it.
        EXPECT_EQ(sys().recorder().callsOf("webView.load").back()["url"], "https://voyages.valdoria.example/offre-fr");
        back();
        settle();
        ASSERT_EQ(current(), TravelOffer::kSceneName);
        // Returning from the web page shows the same opening of the offers again, which does not
        // count as a new one.
        EXPECT_EQ(offerFetches(b.language), before + 1) << "back from the page, no new download";
        back();
        settle();
        ASSERT_EQ(current(), kHome);

        // An origin with a state: the offers are those of the country, while the state is kept
        // apart as NY.
        chooseOrigin(b.language == "en" ? "United States - New York" : "États-Unis - New York");
        fetched();
        EXPECT_EQ(shownPages(), (std::vector<std::string>{"https://voyages.valdoria.example/offre-us"}));
        EXPECT_EQ(guide().gpsLib->countryAdminCode, "NY");
        EXPECT_EQ(offerFetches(b.language), before + 2) << "each opening fetches the package again";

        back();
        settle();
        // A country without rows in the package: a successful download that shows the no-offers
        // text, and no alert, unlike a server that cannot be reached.
        chooseOrigin(b.language == "en" ? "Japan" : "Japon");
        fetched();
        EXPECT_TRUE(shownPages().empty());
        EXPECT_TRUE(driver->shows(text("travelOffer.none")));
        EXPECT_FALSE(alert());
    }
}

TEST_F(TravelOfferTest, AServerThatRefusesOrCannotBeReachedIsAlertedAndEndsWithNoOffers) {
    struct Case {
        const char* what;
        std::function<void(update_test::Site&)> breakIt;
        bool alerted;
    };
    // The alert is expected when the server refuses the package or cannot be reached. A reply that
    // is no zip, or a versions file without the package, ends as failed too but silently.
    const std::vector<Case> cases = {
        {"no package on the server", [](update_test::Site& s) { s.replacePackage("en", "travelOffer", std::nullopt); },
         true},
        {"no server", [](update_test::Site& s) {
             s.versions["path"] = "http://127.0.0.1:" + std::to_string(update_test::deadPort()) + "/valdoria/content";
             s.write();
         }, true},
        {"an error page instead of a zip",
         [](update_test::Site& s) { s.replacePackage("en", "travelOffer", std::string("<html>503</html>")); }, false},
        {"a versions file naming no offers",
         [](update_test::Site& s) {
             // The entry is taken from the versions file while the server stays up, so no network
             // error is involved.
             s.versions.erase("travelOffer");
             s.write();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop variable refers to an element of the vector, so the subtraction gives its
        // index: offers-0 to offers-3, a site of its own for each case. It is broken before
        // boot(), so the guide never sees it whole.
        site = std::make_unique<update_test::Site>(std::string("offers-") + std::to_string(&c - cases.data()));
        c.breakIt(*site);
        boot(Boot().in("en"));
        guide().gpsLib->countryCode = "FR";
        valdoria::goToScreen(scenes(), TravelOffer::kSceneName, platform::SceneOptions{"", 0, {{"countryCode", "FR"}}});
        fetched();
        EXPECT_EQ(offers()->downloadState, TravelOffer::kFailed);
        // The explicit conversion turns whatever alert() gives into a plain yes or no to compare
        // with the case.
        EXPECT_EQ(static_cast<bool>(alert()), c.alerted);
        if (alert()) {
            EXPECT_EQ(alert()->title, text("query.showOffer"));
            EXPECT_EQ(alert()->message, text("app.networkError"));
            // Closed first, so that the checks below look at the screen left behind once the alert
            // is gone.
            ASSERT_TRUE(driver->pressAlert(1));
            driver->idle();
        }
        EXPECT_TRUE(shownPages().empty()) << "offers of an earlier opening are not shown";
        EXPECT_NE(onScreen("travelOffer.none"), nullptr);
        EXPECT_TRUE(driver->shows(text("travelOffer.none")));
        // The spinner has to go on failure as well, or the screen would seem to be loading still.
        EXPECT_EQ(onScreen("progressWaiting"), nullptr);
    }
}

TEST_F(TravelOfferTest, OnlyTheOffersOwnFilesAreInstalledAndRowsKeepTheirOwnOffer) {
    boot(Boot().in("en"));
    const std::filesystem::path docs = sys().folders().documents;
    // The Belgian offer stands between the two French ones, so the second row shown is the third
    // in the table; a row that opened its offer by table position would show the wrong page. The
    // third offer's upright banner name climbs out of its folder.
    const std::string db = offersDatabase(
        "INSERT INTO travelOffer (countryCode, web, imgL, imgP) VALUES"
        " ('FR', 'https://a.example/1', 'a_l.jpg', 'a.jpg'), ('BE', 'https://a.example/2', 'b_l.jpg', 'b.jpg'),"
        " ('FR', 'https://a.example/3', 'c_l.jpg', '../../appSettings.params');");
    // Kept for comparison, because two of the names below could damage this file if they were
    // unpacked or followed.
    const std::string settingsBefore = platform::readFile(docs / "appSettings.params").value_or("");
    // Each of these goes into a package next to a good database: a file of another package, a path
    // that climbs out, a deeper folder, and an unrelated script.
    for (const auto& hostile : std::vector<std::pair<std::string, std::string>>{
             {"data.db", "not the offers' file"},
             {"travelOffer/../appSettings.params", "{}"},
             {"travelOffer/sub/deep.jpg", "x"},
             {"offers.sh", "rm -rf /"}}) {
        SCOPED_TRACE(hostile.first);
        site->replacePackage("en", "travelOffer", update_test::craftZip({{"travelOffer.db", db}, hostile}));
        valdoria::goToScreen(scenes(), TravelOffer::kSceneName, platform::SceneOptions{"", 0, {{"countryCode", "FR"}}});
        fetched();
        // One foreign entry fails the whole package, although the offers database beside it is
        // valid.
        EXPECT_EQ(offers()->downloadState, TravelOffer::kFailed);
        EXPECT_FALSE(alert());
        EXPECT_EQ(platform::readFile(docs / "appSettings.params").value_or(""), settingsBefore);
        EXPECT_FALSE(std::filesystem::exists(docs / "offers.sh"));
        // Leaving the screen makes the next round a new opening, which fetches the package just
        // replaced.
        back();
        settle();
    }
    // The content is compared and not the file's existence, since the guide may have a data.db of
    // its own here.
    EXPECT_TRUE(platform::readFile(docs / "data.db").value_or("") != "not the offers' file");

    site->replacePackage("en", "travelOffer", update_test::craftZip({{"travelOffer.db", db}}));
    valdoria::goToScreen(scenes(), TravelOffer::kSceneName, platform::SceneOptions{"", 0, {{"countryCode", "FR"}}});
    fetched();
    ASSERT_EQ(offers()->downloadState, TravelOffer::kRead);
    // This time the package holds the database alone. The refused banner name costs the third
    // offer its picture, not its place in the list.
    EXPECT_EQ(shownPages(), (std::vector<std::string>{"https://a.example/1", "https://a.example/3"}));
    ASSERT_EQ(offers()->listView()->getNumRows(), 2u);
    const auto bounds = offers()->listView()->row(2)->contentBounds();
    driver->tapAt((bounds.xMin + bounds.xMax) / 2, (bounds.yMin + bounds.yMax) / 2);
    settle();
    EXPECT_EQ(sys().recorder().callsOf("webView.load").back()["url"], "https://a.example/3")
        << "the second row opens the third offer, whose banner name is refused";
}

TEST_F(TravelOfferTest, BackWhileTheSpinnerTurnsCancelsTheDownloadWithoutAlert) {
    boot(Boot().in("en"));
    valdoria::goToScreen(scenes(), TravelOffer::kSceneName, platform::SceneOptions{"", 0, {{"countryCode", "FR"}}});
    // Checked right after opening, with no idle() or settle() in between, since either could let
    // the download end.
    ASSERT_TRUE(offers()->downloading());
    EXPECT_NE(onScreen("progressWaiting"), nullptr);
    EXPECT_EQ(onScreen("travelOffer.none"), nullptr);
    ASSERT_TRUE(driver->back());
    settle();
    EXPECT_EQ(current(), kHome);
    EXPECT_EQ(offers(), nullptr);
    // Two more seconds pass after the scene is gone, so that a late answer would have time to
    // raise its alert.
    driver->advance(2000);
    driver->idle();
    EXPECT_FALSE(alert());
}

}  // namespace
}  // namespace home_test
