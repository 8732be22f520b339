// The settings screen on the booted guide over installed content: every setting
// changed, applied at once and kept after a restart; the language switched with the
// content fetched again in it, or kept when that download fails; the choices that
// change nothing.
#include "app/screens/settings.h"
#include "platform/storage/AtomicFile.h"
#include "tests/unit/app/screens/HomeFixture.h"

namespace home_test {
namespace {

using valdoria::Settings;

// Helpers that work on the screen by row name, as in "settings.unitType.km". Screen and rows are
// looked up anew at every call and must not be held: a theme change rebuilds the rows, and the
// screen is destroyed when it is hidden.
class SettingsTest : public HomeTest {
protected:
    Settings* settingsScreen() { return dynamic_cast<Settings*>(scenes().getScene(Settings::kSceneName)); }
    void openSettings() {
        scenes().gotoScene(Settings::kSceneName, platform::SceneOptions{"", 0, nullptr});
        driver->idle();
        ASSERT_NE(settingsScreen(), nullptr);
    }
    // A missing row ends only this helper, not the calling test, since ASSERT returns from the
    // function it stands in. The name in the message tells which tap failed.
    void tapRow(const std::string& name) {
        const platform::DisplayObject* row = find(*settingsScreen()->sceneGroup, name);
        ASSERT_NE(row, nullptr) << name;
        tapInView(*row);
    }
    // A name without a row, or a row that is not a UiButton, reads as not selected.
    bool selected(const std::string& name) {
        auto* row = dynamic_cast<const valdoria::UiButton*>(find(*settingsScreen()->sceneGroup, name));
        return row && row->isSelected();
    }
    // Values come back in the order they were logged, repeats included, so a test can check how
    // often a choice was recorded as well as which.
    std::vector<json> logged(const std::string& name) {
        std::vector<json> values;
        for (const json& event : analytics("Params")) {
            if (event["params"]["name"] == name) values.push_back(event["params"]["value"]);
        }
        return values;
    }
    // Reads the file on disk, not the store in memory. A missing file gives null and unreadable
    // JSON a discarded value, with no exception in either case, so contains() is simply false on
    // the result.
    json savedSettings() {
        auto bytes = platform::readFile(sys().folders().documents / "appSettings.params");
        return bytes ? json::parse(*bytes, nullptr, false) : json();
    }
};

// Runs in two halves: the choices are made and checked in the running guide, then a second guide
// is booted from the saved file alone. What the second shows cannot come from memory left by the
// first.
TEST_F(SettingsTest, EverySettingIsAppliedAtOnceAndKeptAfterARestart) {
    const Boot b = Boot().in("en").on("phone").withScheme("dark");
    boot(b);
    openSettings();
    EXPECT_TRUE(selected("settings.language.en"));
    EXPECT_TRUE(selected("settings.unitType.km"));
    EXPECT_TRUE(selected("settings.mapType.mapStatic"));
    EXPECT_TRUE(selected("settings.themeTitle.dark"));
    EXPECT_FALSE(selected("settings.quickTransition"));
    takeSnapshot("settings.png");
    expectLikeReference("settings.png", "settings", runName(b));

    tapRow("settings.unitType.mi");
    tapRow("settings.unitType.mi");  // the chosen one again: written and logged again
    EXPECT_EQ(guide().gpsLib->unitMetric, 0);
    EXPECT_EQ(guide().gpsLib->distanceToString(3), "1 mi");
    // Each choice is checked at the part of the guide that uses it (map, gpsLib, helperLib,
    // uiLib), not only at the row, because a row could look selected without its setting having
    // taken effect.
    tapRow("settings.mapType.mapGoogle");
    EXPECT_EQ(guide().map->type, valdoria::Map::kNativeMap);
    tapRow("settings.quickTransition");
    EXPECT_EQ(guide().helperLib->defaultTransitionTime, valdoria::HelperLib::kQuickTransitionMs);
    tapRow("settings.themeTitle.white");
    EXPECT_EQ(guide().uiLib->uiSheme, "white");
    EXPECT_TRUE(selected("settings.themeTitle.white")) << "rebuilt in the new colours";
    EXPECT_TRUE(selected("settings.quickTransition")) << "and with the choices made";
    EXPECT_EQ(logged("dUnit"), (std::vector<json>{"mi", "mi"}));
    EXPECT_EQ(logged("map"), (std::vector<json>{"mapGoogle"}));
    EXPECT_EQ(logged("qTransition"), (std::vector<json>{true}));
    EXPECT_EQ(logged("theme"), (std::vector<json>{"white"}));
    EXPECT_TRUE(logged("language").empty());
    EXPECT_FALSE(savedSettings().contains("distanceUnit")) << "the screen only changes the store in memory";

    // Quick transitions: the back step changes at once, without its effect.
    back();
    EXPECT_EQ(current(), kHome);
    EXPECT_EQ(settingsScreen(), nullptr) << "removed at its hide";

    // The app is suspended (the store is saved), then started again over what it saved.
    sys().runtime().system.emit(platform::SystemEvent{platform::SystemEventType::ApplicationSuspend, ""});
    // Only the suspend event brings the choices to disk; before it the file had no "distanceUnit".
    // A test that skipped the event would restart with the old values.
    json kept = savedSettings();
    EXPECT_EQ(kept["distanceUnit"], "mi");
    EXPECT_EQ(kept["mapType"], "mapGoogle");
    EXPECT_EQ(kept["uiQuickTransition"], true);
    // The saved JSON goes in as the stored settings of the new boot. The device changes from phone
    // to tablet as well, so the second snapshot has a reference of its own under another run name.
    const Boot again = Boot().in("en").on("tablet", true).withScheme("white").withSettings(kept);
    boot(again);
    EXPECT_EQ(guide().gpsLib->unitMetric, 0);
    EXPECT_EQ(guide().map->type, valdoria::Map::kNativeMap);
    EXPECT_EQ(guide().helperLib->defaultTransitionTime, valdoria::HelperLib::kQuickTransitionMs);
    openSettings();
    EXPECT_TRUE(selected("settings.unitType.mi"));
    EXPECT_TRUE(selected("settings.mapType.mapGoogle"));
    EXPECT_TRUE(selected("settings.themeTitle.white"));
    EXPECT_TRUE(selected("settings.quickTransition"));
    takeSnapshot("settings.png");
    expectLikeReference("settings.png", "settings", runName(again));
}

// Goes through the three possible answers in turn: the language in use, which asks nothing;
// another one refused; and the same one accepted. The first two must leave the language alone, so
// the last starts from an unchanged guide.
TEST_F(SettingsTest, TheLanguageIsSwitchedAfterYesWithTheContentFetchedAgainInIt) {
    boot(Boot().in("en"));
    openSettings();
    // The language in use: no question.
    tapRow("settings.language.en");
    EXPECT_FALSE(alert());
    // No: nothing changes.
    tapRow("settings.language.fr");
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message, text("settings.switchLanguage"));
    // Buttons count from 1: 1 is No and 2 is Yes.
    ASSERT_TRUE(driver->pressAlert(1));
    driver->idle();
    EXPECT_EQ(guide().localization->getLanguage(), "en");
    EXPECT_TRUE(selected("settings.language.en"));
    EXPECT_TRUE(logged("language").empty());

    // The boot may already have made requests, so the count is noted here and only later ones are
    // examined.
    const int before = static_cast<int>(update_test::content().server->requests().size());
    tapRow("settings.language.fr");
    ASSERT_TRUE(driver->pressAlert(2));
    // The download needs both pending work and time, so each round runs what is ready and then
    // moves the clock by 100 ms. 300 rounds allow 30 seconds of driver time; after that the loop
    // gives up and the expectation below reports the scene it stopped at.
    for (int poll = 0; poll < 300 && current() != update_test::kAfterReInit; ++poll) {
        driver->idle();
        driver->advance(100);
    }
    EXPECT_EQ(current(), update_test::kAfterReInit);
    EXPECT_EQ(guide().localization->getLanguage(), "fr");
    EXPECT_EQ(guide().appProps->get("language"), "fr");
    EXPECT_EQ(logged("language"), (std::vector<json>{"fr"}));
    int frenchPackages = 0;
    const auto& requests = update_test::content().server->requests();
    for (std::size_t i = static_cast<std::size_t>(before); i < requests.size(); ++i) {
        if (requests[i].find("/fr/") != std::string::npos) ++frenchPackages;
    }
    // The number must match the table exactly: fewer would mean a package was left in the old
    // language, more that one was fetched twice.
    EXPECT_EQ(frenchPackages, static_cast<int>(valdoria::UpdateApp::dbTable.size())) << "every package again";
    // Each package has its own language stamp beside the guide's language, so a package that was
    // fetched but not marked as French would show up here by name.
    for (const std::string& name : valdoria::UpdateApp::dbTable) {
        EXPECT_EQ(guide().appProps->get(valdoria::UpdateApp::kStampLanguagePrefix + name), "fr") << name;
    }
    EXPECT_EQ(settingsScreen(), nullptr);
    EXPECT_TRUE(guide().helperLib->backButtonStack->empty() ||
                scenes().getScene(Settings::kSceneName) == nullptr);
}

// One package, "events", is made unavailable in French. That is enough to undo the whole switch:
// the language goes back to "en" both in localization and in the stored property, so the two
// cannot disagree at the next start.
TEST_F(SettingsTest, ALanguageWhoseContentDoesNotComeIsNotKeptAndTheUserIsTold) {
    site->replacePackage("fr", "events", std::nullopt);
    boot(Boot().in("en"));
    openSettings();
    tapRow("settings.language.fr");
    ASSERT_TRUE(driver->pressAlert(2));
    // Waits for this particular message, since another alert could come first. alert() is tested
    // before it is used because there may be none in a given round.
    for (int poll = 0; poll < 300 && !(alert() && alert()->message == text("settings.languageError")); ++poll) {
        driver->idle();
        driver->advance(100);
    }
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message, text("settings.languageError"));
    // Compared with the guide's own localization too, which shows that the message is in the
    // language that was kept, not in the one that failed.
    EXPECT_EQ(alert()->message, guide().localization->get("settings.languageError").value_or(""));
    EXPECT_EQ(guide().localization->getLanguage(), "en");
    EXPECT_EQ(guide().appProps->get("language"), "en");
    EXPECT_FALSE(guide().uiLib->hourGlass);
    ASSERT_TRUE(driver->pressAlert(1));
    driver->idle();
    // A successful switch ends on the scene update_test::kAfterReInit; a failed one leaves the
    // user on the settings screen.
    EXPECT_EQ(current(), Settings::kSceneName) << "no restart of the screens";
    EXPECT_TRUE(selected("settings.language.en"));
    EXPECT_EQ(guide().appProps->get("dbFileLanguage-events"), "en") << "the package that failed keeps its content";
}

}  // namespace
}  // namespace home_test
