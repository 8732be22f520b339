// What reaches the home screen from outside: the daily content check against the
// content server on the virtual clock, and a push notification that asks for another
// item while the item screen is up.
#include "app/screens/displayPOI.h"
#include "app/screens/reInit.h"
#include "tests/unit/app/screens/HomeFixture.h"

namespace home_test {
namespace {

TEST_F(HomeTest, TheVersionsFileIsFetchedAtTheFirstShowOfEachCalendarDay) {
    // Two minutes before midnight, so that the three minutes advanced below cross into 16 June
    // while the home screen stays up: 23:58 becomes 00:01.
    boot(Boot().at("2026-06-15 23:58"));
    EXPECT_EQ(versionFetches(), 1);
    EXPECT_EQ(home()->lastCheckDate, "2026-06-15");
    for (int i = 0; i < 2; ++i) {
        tapTile("home.interactCircuit");
        back();
    }
    EXPECT_EQ(versionFetches(), 1) << "once a day";

    driver->advance(3 * 60 * 1000);
    EXPECT_EQ(versionFetches(), 1) << "a day change alone fetches nothing";
    tapTile("home.interactCircuit");
    back();
    EXPECT_EQ(versionFetches(), 2) << "the first show of the new day";
    EXPECT_EQ(home()->lastCheckDate, "2026-06-16");
    EXPECT_FALSE(alert()) << "nothing changed on the server";
    tapTile("home.interactCircuit");
    back();
    EXPECT_EQ(versionFetches(), 2);
}

TEST_F(HomeTest, TheDailyCheckWaitsUntilTheFirstFrameIsUp) {
    // Skips the idle at the end of boot, which would run the clock past the first frame and let
    // the check happen before the test can look.
    boot(Boot().unsettled());
    ASSERT_EQ(current(), kHome);
    EXPECT_FALSE(home()->lastCheckDate);
    EXPECT_FALSE(guide().updateApp->dbVersionDownloadState) << "no transfer, so no network library, before the first frame";
    driver->advance(platform::EventLoop::kFrameIntervalMs);
    EXPECT_EQ(home()->lastCheckDate, guide().dateLib->getCurrentDate());
    EXPECT_EQ(guide().updateApp->dbVersionDownloadState, valdoria::UpdateApp::kRunning);
    ASSERT_TRUE(driver->idle());
    EXPECT_EQ(versionFetches(), 1);
}

TEST_F(HomeTest, AChangedStampIsOfferedAtTheShowAfterTheFetch) {
    // Copied before the stamp is changed: installed as the earlier run, it differs from what the
    // site serves in the events stamp alone. The site has to be written before the boot, whose
    // first show already fetches the file.
    const json earlier = site->versions;
    site->versions["events"] = update_test::kNewStamp;
    site->write();
    boot(Boot().afterVersions(earlier));
    EXPECT_EQ(versionFetches(), 1);
    EXPECT_FALSE(alert()) << "the fetch ends after the show that started it";
    EXPECT_EQ(guide().updateApp->dbVersionDownloadState, valdoria::UpdateApp::kDone);

    tapTile("home.interactCircuit");
    back();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title, text("update.perform"));
    EXPECT_EQ(alert()->message, text("update.newUpdateAvailable"));
    EXPECT_EQ(alert()->buttons, (std::vector<std::string>{text("app.no"), text("app.yes")}));
    EXPECT_FALSE(guide().updateApp->dbVersionDownloadState) << "taken by the home screen";
    // Buttons count from one in the order listed above, so 1 is No and 2 would be Yes.
    ASSERT_TRUE(driver->pressAlert(1));
    driver->idle();
    EXPECT_EQ(guide().appProps->get("dbFile-events"), earlier["events"]) << "No changes nothing";
    EXPECT_EQ(current(), kHome);

    tapTile("home.interactCircuit");
    back();
    EXPECT_FALSE(alert()) << "asked again only after the next day's fetch";
}

TEST_F(HomeTest, TheReInitialisationAfterADownloadRemovesTheCachedScreensAndEmptiesTheBackKeyStack) {
    const json earlier = site->versions;
    site->versions["events"] = update_test::kNewStamp;
    site->write();
    boot(Boot().afterVersions(earlier));
    sys().location().setPosition(45.5, -73.3);
    driver->advance(0);
    tapTile("home.events");
    settle();
    ASSERT_EQ(current(), "screens.whatToDo");
    valdoria::goToScreen(scenes(), "screens.displayPOI", platform::SceneOptions{"", 0, {{"poiId", "p1"}}});
    driver->idle();
    // Kept by reference through the download, so the checks further down read this same stack: the
    // re-initialisation has to empty it in place.
    auto& stack = *guide().helperLib->backButtonStack;
    ASSERT_EQ(stack.size(), 2u) << "the browser's back step, then the item's";
    const size_t resizeListeners = sys().runtime().resize.size();

    guide().updateApp->downloadUpdates(valdoria::UpdateOptions{});
    ASSERT_TRUE(driver->idle());
    for (int poll = 0; poll < 100 && current() != "screens.showFeatures"; ++poll) {
        driver->advance(valdoria::UpdateApp::kPollMs);
        driver->idle();
    }
    ASSERT_EQ(current(), "screens.showFeatures") << "the passage goes on by itself";
    EXPECT_EQ(scenes().getScene("screens.reInit"), nullptr);
    // Walks the list that the re-initialisation class itself declares, so a screen added there is
    // checked here too.
    for (const char* gone : valdoria::ReInit::kCachedScreens) EXPECT_EQ(scenes().getScene(gone), nullptr) << gone;
    EXPECT_NE(scenes().getScene("screens.displayPOI"), nullptr) << "only the screens that hold content go";
    EXPECT_TRUE(stack.empty()) << "no entry leads back into the app as it was before the download";
    EXPECT_FALSE(driver->back()) << "the back key leaves the app, as on the home screen";
    EXPECT_EQ(sys().runtime().resize.size(), resizeListeners) << "hidden screens listen to nothing";

    ASSERT_TRUE(driver->tapText(text("app.skip")));
    driver->idle();
    ASSERT_EQ(current(), kHome);
    EXPECT_EQ(home()->lastCheckDate, "2026-06-15") << "a new home screen checks again";
    // One fetch from the boot and one from the new home screen on the same day: the date of the
    // last check lives in the screen object, so removing the screen forgets it.
    EXPECT_EQ(versionFetches(), 2);

    // The item screen that stayed alive takes the back key again once it is reached forward.
    valdoria::goToScreen(scenes(), "screens.displayPOI", platform::SceneOptions{"", 0, {{"poiId", "p1"}}});
    driver->idle();
    EXPECT_EQ(stack.size(), 1u);
    back();
    EXPECT_EQ(current(), kHome);
}

TEST_F(HomeTest, APushForAnotherItemWhileTheItemScreenIsUpShowsThatItem) {
    boot();
    // The alert is expected once the push delay has passed, and its button 2 opens the item. A
    // failed ASSERT leaves just the lambda, so the current screen is asserted again after each
    // call.
    auto push = [&](const char* poiId) {
        sys().push().deliver({{"boxTitle", "Ce soir"}, {"boxMsg", "Un concert"}, {"goPoi", poiId}});
        driver->advance(valdoria::Main::kPushDelayMs);
        ASSERT_TRUE(driver->pressAlert(2));
        settle();
    };
    push("p1");
    ASSERT_EQ(current(), "screens.displayPOI");
    // The push carries no poiType; the 0 is filled in on the way to the screen.
    EXPECT_EQ(screen(current())->params, json({{"poiId", "p1"}, {"poiType", 0}}));
    push("p2");
    ASSERT_EQ(current(), "screens.displayPOI");
    EXPECT_EQ(screen(current())->params, json({{"poiId", "p2"}, {"poiType", 0}}));
    // The scene name is the same before and after the second push, so only the item tells them
    // apart; the screen's own poiId shows that it took over the new parameters.
    EXPECT_EQ(dynamic_cast<valdoria::DisplayPOI*>(screen(current()))->poiId, "p2");
    // One step back is enough: the second push has added no further item to the way home.
    back();
    settle();
    EXPECT_EQ(current(), kHome) << "its way back is unchanged";
}

}  // namespace
}  // namespace home_test
