// The navigation helpers on the booted guide: the back-key stack and its key, the
// quick-transition rule, going back, the directions link, the duration sentence,
// the search origin's label and text measuring.
#include <gtest/gtest.h>

#include "app/Guide.h"
#include "platform/testing/Driver.h"

namespace valdoria {
namespace {

// Boots a whole guide for each test. The guide and helper are looked up through the driver on each
// use, so a second boot() within a test leaves no old reference behind.
class HelperLibTest : public ::testing::Test {
protected:
    void boot(const std::string& platformName = "Android", const std::string& language = "en") {
        // The old guide is destroyed before the new one is built, so two never exist side by side.
        driver.reset();
        platform::DriverOptions o;
        o.platformName = platformName;
        o.language = language;
        driver = std::make_unique<platform::Driver>(makeGuide, o);
        driver->idle();
    }
    // The cast to a reference throws std::bad_cast if the app is not a Guide, which fails the test
    // at once.
    Guide& guide() { return dynamic_cast<Guide&>(driver->app()); }
    HelperLib& helper() { return *guide().helperLib; }
    // Returns true if a listener took the key, and false if it is left to the system.
    bool key(const std::string& name, platform::KeyPhase phase) {
        return driver->system().runtime().key.emitUntilHandled(platform::KeyEvent{name, phase});
    }
    std::unique_ptr<platform::Driver> driver;
};

TEST(BackButtonStack, PushPopAndCurrent) {
    BackButtonStack stack;
    std::string log;
    // The list is dropped as a whole: the second handler is valid, but it is not added either.
    auto none = stack.push(std::vector<BackButtonStack::Handler>{nullptr, [&] { log += "x"; }});
    EXPECT_TRUE(stack.empty());  // an absent first value adds nothing
    auto two = stack.push({[&] { log += "a"; }, [&] { log += "b"; }});
    // Entries normally go when their handle does; after detach they stay until they are popped.
    two.detach();
    EXPECT_EQ(stack.size(), 2u);
    (*stack.getCurrent())();
    EXPECT_EQ(log, "b");
    // Asking for three when there are two returns both, top entry first: the log already holds
    // "b", and the two calls add "b" and then "a".
    auto popped = stack.pop(3);
    ASSERT_EQ(popped.size(), 2u);
    popped[0]();
    popped[1]();
    EXPECT_EQ(log, "bba");
    EXPECT_TRUE(stack.empty());
    EXPECT_TRUE(stack.pop().empty());
    EXPECT_FALSE(stack.getCurrent());
}

TEST(BackButtonStack, AnEntryGoesWithItsOwnerWhereverItLies) {
    BackButtonStack stack;
    std::string log;
    auto home = stack.push([&] { log += "home"; });
    // Held in an optional so that the test can destroy this one handle while the others live on.
    std::optional<platform::Handle> list = stack.push([&] { log += "list"; });
    auto item = stack.push([&] { log += "item"; });
    list.reset();  // the list screen removed by a re-initialisation, not by its back step
    ASSERT_EQ(stack.size(), 2u);
    // With the middle entry gone, the pop takes `item` and `home` comes to the top.
    stack.pop();  // the item's back step
    (*stack.getCurrent())();
    EXPECT_EQ(log, "home");
    // A handle stands for its own entry and not for a place in the stack, so `home` stays.
    item.cancel();  // already popped: dropping it takes nothing else off
    EXPECT_EQ(stack.size(), 1u);
}

TEST_F(HelperLibTest, ReleaseRunsTheTopHandlerOncePressGoesToTheSystemWhenEmpty) {
    boot("Android");
    ASSERT_TRUE(helper().isBackKey);
    // Removes whatever the guide pushed while starting, so that the next two keys meet an empty
    // stack.
    helper().clearAllBackButtonFromKeyHandler();
    EXPECT_FALSE(key("back", platform::KeyPhase::Down));
    EXPECT_FALSE(key("back", platform::KeyPhase::Up));
    int runs = 0;
    auto owner = helper().pushBackButtonToKeyHandler([&] { ++runs; });
    // The press is claimed as soon as the stack has an entry, but the handler waits for the
    // release, so `runs` is still 0.
    EXPECT_TRUE(key("back", platform::KeyPhase::Down));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(key("back", platform::KeyPhase::Up));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(key("volumeUp", platform::KeyPhase::Up));
    EXPECT_TRUE(driver->back());  // press and release from the host
    // Press and release together run the handler once. It also stays on the stack after running,
    // until it is removed explicitly.
    EXPECT_EQ(runs, 2);
    helper().removeBackButtonFromKeyHandler();
    EXPECT_FALSE(driver->back());
    EXPECT_EQ(runs, 2);
}

TEST_F(HelperLibTest, NoBackKeyOnIos) {
    boot("iPhone OS");
    EXPECT_FALSE(helper().isBackKey);
    // Without a back key no stack is created, so push returns an empty handle and the remove and
    // clear calls must cope with a null stack.
    EXPECT_EQ(helper().backButtonStack, nullptr);
    auto h = helper().pushBackButtonToKeyHandler([] {});
    EXPECT_FALSE(h);
    helper().removeBackButtonFromKeyHandler();
    helper().clearAllBackButtonFromKeyHandler();
    EXPECT_EQ(helper().backButtonStack, nullptr);
}

TEST_F(HelperLibTest, QuickTransitionsDropTheEffectOnly) {
    boot();
    // The three stored values are true, false and JSON null; only a real true empties the effect,
    // while the time and parameters stay as given.
    for (nlohmann::json stored : {nlohmann::json(true), nlohmann::json(false), nlohmann::json()}) {
        SCOPED_TRACE(stored.dump());
        guide().appProps->set("uiQuickTransition", stored);
        platform::SceneOptions o{"slideLeft", 400, {{"id", 3}}};
        helper().validateComposerTransition(o);
        EXPECT_EQ(o.effect, stored == nlohmann::json(true) ? "" : "slideLeft");
        EXPECT_EQ(o.timeMs, 400);
        EXPECT_EQ(o.params, (nlohmann::json{{"id", 3}}));
    }
}

TEST_F(HelperLibTest, GoBackUsesSlideRightAndTheTransitionTime) {
    boot();
    auto& scenes = driver->system().scenes();
    double seenMs = -1;
    // Registering under this name puts the test's own effect in the way of the scene change.
    // `seenMs` starts at -1, so an effect that never ran can be told from one with time 0.
    scenes.registerEffect("slideRight", [&](platform::SceneEffect& fx) { seenMs = fx.timeMs; });
    scenes.registerScene("test.target", [] { return std::make_unique<platform::Scene>(); });
    // With quick transitions on, the effect name would be emptied and the recording effect would
    // not run.
    guide().appProps->set("uiQuickTransition", false);
    helper().defaultTransitionTime = 321;
    helper().goBackFromScene("test.target");
    driver->idle();
    EXPECT_EQ(scenes.currentSceneName(), "test.target");
    EXPECT_EQ(seenMs, 321);
}

TEST_F(HelperLibTest, DurationSentence) {
    boot("Android", "en");
    EXPECT_EQ(helper().formatItemDuration(std::string("1,3")), "Between 1h and 3h");
    // Only the first two numbers count: "1,2,3" gives 1h and 2h. A single number or no value gives
    // an empty sentence.
    EXPECT_EQ(helper().formatItemDuration(std::string("1,2,3")), "Between 1h and 2h");
    EXPECT_EQ(helper().formatItemDuration(std::string("3")), "");
    EXPECT_EQ(helper().formatItemDuration(std::nullopt), "");
    boot("Android", "fr");
    EXPECT_EQ(helper().formatItemDuration(std::string("1,3")), "Entre 1h et 3h");
}

TEST_F(HelperLibTest, DirectionsLink) {
    boot();
    const std::string base = std::string(HelperLib::kDefaultWebMap) + "/maps?saddr=";
    // `a` has no latitude and is left out, so {a, b, c} gives the same start and first destination
    // as {b, c}.
    const CarStop a{std::nullopt, -73.5}, b{45.5, -73.25}, c{46, -72}, d{45.1, -71.9};
    // With no fix the first usable stop becomes the start, the next one the destination, and later
    // ones are joined with "%20to:".
    guide().gpsLib->isOn = false;
    EXPECT_EQ(helper().carDirectionLink({a, b, c}), base + "45.5,-73.25&daddr=46,-72");
    EXPECT_EQ(helper().carDirectionLink({b, c, d}), base + "45.5,-73.25&daddr=46,-72%20to:45.1,-71.9");
    EXPECT_EQ(helper().carDirectionLink({b}), base + "45.5,-73.25&daddr=");
    // A list with no usable stop still gives the bare link, while an empty list gives no link at
    // all.
    EXPECT_EQ(helper().carDirectionLink({a}), base);
    EXPECT_EQ(helper().carDirectionLink({}), std::nullopt);
    // With a fix, the current position is the start and all three stops become destinations, `b`
    // included.
    guide().gpsLib->isOn = true;
    guide().gpsLib->curLat = 45.25;
    guide().gpsLib->curLon = -73;
    EXPECT_EQ(helper().carDirectionLink({b, c, d}),
              base + "45.25,-73&daddr=45.5,-73.25%20to:46,-72%20to:45.1,-71.9");
    helper().computeCarDirection({b, c});
}

TEST_F(HelperLibTest, StartingPointLabel) {
    boot("Android", "en");
    auto& props = *guide().appProps;
    // With no stored choice, the label falls back to the localized "around me" text.
    props.removeProp("queryWhere");
    EXPECT_EQ(helper().getStartingPoiName(), guide().localization->get("query.aroundMe").value_or("?"));
    props.set("queryWhere", "city");
    props.set("queryCityName", "Lac-Vert");
    EXPECT_EQ(helper().getStartingPoiName(), "Lac-Vert");
    props.set("queryWhere", "region");
    props.set("queryRegName", "North Shore");
    EXPECT_EQ(helper().getStartingPoiName(), "North Shore");
    // A value other than city or region is used as the label itself.
    props.set("queryWhere", "Somewhere else");
    EXPECT_EQ(helper().getStartingPoiName(), "Somewhere else");
}

TEST_F(HelperLibTest, TextMeasureWrapsAtTheWidthAndLeavesNothingBehind) {
    boot();
    auto& layer = driver->system().stage().sceneLayer();
    // Counted before measuring and compared at the end, so a text object made for the measurement
    // must be gone again.
    const size_t objects = layer.numChildren();
    const std::string text = "A sentence long enough to need three or four lines at this width";
    auto line = helper().getStrSize(text, "Roboto", 16);
    auto wrapped = helper().getStrSize(text, "Roboto", 16, 100);
    EXPECT_GT(line.width, 100);
    EXPECT_LE(wrapped.width, 100);
    // More than twice the height of one line, so the text really wrapped at the width of 100 and
    // was not just cut or squeezed.
    EXPECT_GT(wrapped.height, 2 * line.height);
    EXPECT_GT(helper().getStrSize(text, "Roboto", 24).width, line.width);
    EXPECT_EQ(layer.numChildren(), objects);
}

}  // namespace
}  // namespace valdoria
