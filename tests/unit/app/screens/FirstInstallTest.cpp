// The first-install page on its own: the language radios, the slideshow and what
// the page does when the first download fails.
#include "app/screens/firstInstall.h"
#include "tests/unit/app/screens/HomeFixture.h"

namespace home_test {
namespace {

constexpr const char* kFirstInstall = "screens.firstInstall";

// Gives nullptr both when no scene has that name and when the scene is of another type. The
// pointer lasts only as long as the scene, so look it up again after anything that may remove the
// page.
valdoria::FirstInstall* firstInstall(platform::SceneManager& scenes) {
    return dynamic_cast<valdoria::FirstInstall*>(scenes.getScene(kFirstInstall));
}

TEST_F(HomeTest, TheLanguageRadiosSwitchTheLanguageAndTheDownloadLabelAtOnce) {
    boot(Boot().in("fr").withNothingInstalled());
    ASSERT_EQ(current(), kFirstInstall);
    EXPECT_TRUE(driver->shows("Télécharger le contenu initial"));
    ASSERT_TRUE(driver->tapText("English"));
    driver->idle();
    EXPECT_TRUE(driver->shows("Download initial content"));
    EXPECT_FALSE(driver->shows("Télécharger le contenu initial"));
    EXPECT_EQ(guide().localization->getLanguage(), "en");
    EXPECT_EQ(guide().appProps->get("language"), "en");
    EXPECT_EQ(text("app.skip"), "Skip") << "every later text speaks English";
    // Tapping the row that is already chosen must neither clear the choice nor flip to the other
    // language.
    ASSERT_TRUE(driver->tapText("English"));
    driver->idle();
    EXPECT_EQ(guide().localization->getLanguage(), "en") << "the chosen row stays chosen";
    ASSERT_TRUE(driver->tapText("Français"));
    driver->idle();
    EXPECT_TRUE(driver->shows("Télécharger le contenu initial"));
    EXPECT_EQ(guide().appProps->get("language"), "fr");
}

TEST_F(HomeTest, TheSlideshowCyclesTheSeasonsWithOverlapsAndStopsStartingPicturesAtTheDownload) {
    boot(Boot().in("en").withNothingInstalled());
    valdoria::FirstInstall* page = firstInstall(scenes());
    ASSERT_NE(page, nullptr);
    using Show = valdoria::IntroSlideshow;
    // Asks the page for its slideshow at each call, since the pictures change with the clock.
    // Without a slideshow the list is empty, so the last check of this test also holds when the
    // show itself is gone.
    auto shown = [&] { return page->slideshow() ? page->slideshow()->shown() : std::vector<const platform::Image*>{}; };
    ASSERT_EQ(shown().size(), 1u) << "spring, fading in";
    EXPECT_LT(shown()[0]->alpha, 0.2);
    driver->advance(Show::kFadeInMs + Show::kHoldMs / 2);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_DOUBLE_EQ(shown()[0]->alpha, 1);
    // The larger ratio covers the screen both ways: 320 / 720 is about 0.444 and 568 / 1080 about
    // 0.526, so the height decides and the width, about 379, overflows 320. Half-way through the
    // hold, all of the fade-in growth and half of the hold growth have been added.
    const double coverScale = std::max(320.0 / 720, 568.0 / 1080);
    EXPECT_NEAR(shown()[0]->xScale, coverScale + Show::kFadeInGrowth + Show::kHoldGrowth / 2, 0.01);
    // The second half of the hold, then half of the fade-out: the middle of the overlap.
    driver->advance(Show::kHoldMs / 2 + Show::kFadeOutMs / 2);
    ASSERT_EQ(shown().size(), 2u) << "spring fades out while summer fades in";
    EXPECT_NEAR(shown()[0]->alpha, 0.5, 0.02);
    EXPECT_NEAR(shown()[1]->alpha, 0.5, 0.02);
    driver->advance(Show::kFadeOutMs);
    ASSERT_EQ(shown().size(), 1u) << "spring went";

    // The download stops the show: summer completes and nothing follows it.
    ASSERT_TRUE(driver->tapText("Download initial content"));
    EXPECT_FALSE(page->play);
    // Covers what is left of summer's hold and its fade-out, with 100 ms to spare.
    driver->advance(Show::kHoldMs + Show::kFadeOutMs + 100);
    EXPECT_TRUE(shown().empty());
}

TEST_F(HomeTest, AFailedFirstDownloadKeepsThePageWithAWorkingDownloadButton) {
    // A content server of its own, stopped before the download.
    valdoria::contentserver::ContentServer server(update_test::content().root);
    ASSERT_TRUE(server.start());
    std::string base = site->base();
    // Only the leading server address is swapped; the path of this test's own site stays, and both
    // servers share the same root folder.
    base.replace(0, update_test::content().server->baseUrl().size(), server.baseUrl());
    boot(Boot().in("en").withNothingInstalled().fetchingFrom(base));
    server.stop();

    ASSERT_TRUE(driver->tapText("Download initial content"));
    driver->idle();
    // The failure surfaces while the virtual clock moves on. The loop ends at the first alert or
    // after 50 polls, and the assertion below tells the two apart.
    for (int poll = 0; poll < 50 && !alert(); ++poll) driver->advance(valdoria::UpdateApp::kPollMs);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message, text("app.networkError"));
    EXPECT_FALSE(guide().uiLib->displayHourGlassObj) << "the hour-glass went";
    ASSERT_TRUE(driver->pressAlert(1));
    settle();
    ASSERT_EQ(current(), kFirstInstall);
    EXPECT_TRUE(driver->shows("Download initial content"));
    EXPECT_TRUE(firstInstall(scenes())->play) << "the page plays again";

    // Turned, the page is built again with its controls.
    sys().rotate();
    settle();
    EXPECT_TRUE(driver->shows("Download initial content"));
    EXPECT_TRUE(driver->shows("English"));

    // With the server back, the same button downloads the content.
    guide().config.contentBase = site->base();
    ASSERT_TRUE(driver->tapText("Download initial content"));
    // Each round moves the clock by one poll interval, then lets the work it started finish; the
    // bound of 200 turns a stuck download into a failed check instead of an endless loop.
    for (int poll = 0; poll < 200 && current() != "screens.showFeatures"; ++poll) {
        driver->advance(valdoria::UpdateApp::kPollMs);
        driver->idle();
    }
    EXPECT_EQ(current(), "screens.showFeatures");
    EXPECT_EQ(scenes().getScene(kFirstInstall), nullptr) << "removed by the re-initialisation";
}

TEST_F(HomeTest, AFirstInstallPageLeftForAnItemIsBuiltAgainWhenTheItemIsClosed) {
    boot(Boot().in("en").withNothingInstalled());
    valdoria::goToScreen(scenes(), "screens.displayPOI", platform::SceneOptions{"slideLeft", 500, {{"poiId", "p1"}}});
    settle();
    ASSERT_EQ(current(), "screens.displayPOI");
    back();
    settle();
    ASSERT_EQ(current(), kFirstInstall);
    EXPECT_TRUE(driver->shows("Download initial content"));
    EXPECT_NE(firstInstall(scenes())->slideshow(), nullptr);
}

}  // namespace
}  // namespace home_test
