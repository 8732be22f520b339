// The screen pattern on the booted guide: the order of the lifecycle events of
// changes, back steps and overlays; rebuilds after a resize while hidden; quick
// transitions; and the rules that keep a screen from showing stale or missing
// content or leaving anything behind when it goes.
#include "tests/unit/app/screens/ScreenProbe.h"

namespace screens_test {
namespace {

using valdoria::Removal;
using valdoria::RebuildAtShow;
using valdoria::ScreenTraits;
using Lines = std::vector<std::string>;

// The log is compared in slices: each take() hands over the lines since the previous one and
// empties the log, so every expectation covers just the step before it. The probes have default
// traits, under which "a" stays alive behind "b" while "b" is destroyed by its back step.
TEST_F(ScreenTest, AForwardChangeAndItsBackStepSendTheEventsInOrder) {
    registerProbe("a");
    registerProbe("b");
    show("a", {{"item", 1}});
    EXPECT_EQ(log.take(), (Lines{"a:create {\"item\":1}", "a:show will", "a:show did"}));
    // Back-stack sizes are compared with a count taken here, not with fixed numbers, so the test
    // does not depend on what the boot left on the stack.
    const size_t entries = backEntries();

    probe("a")->goTo("b", "slideLeft", 500, {{"item", 2}});
    // No time has passed since goTo, so the 500 ms effect is still at its start. Both "did" events
    // come out only when finish() moves the clock by 600 ms; an effect longer than that would need
    // a larger kPastEffectMs.
    EXPECT_EQ(log.take(), (Lines{"a:hide will", "b:create {\"item\":2}", "b:show will"}))
        << "the leaving screen's hide \"will\" first; the rest waits for the effect";
    finish();
    EXPECT_EQ(log.take(), (Lines{"a:hide did", "b:show did"}));
    EXPECT_EQ(backEntries(), entries + 1);
    EXPECT_EQ(probe("b")->prevScene, "a");

    EXPECT_TRUE(driver->back());
    finish();
    EXPECT_EQ(log.take(), (Lines{"b:hide will", "a:show will", "b:hide did", "b:destroy", "a:show did"}))
        << "a screen left by its back step goes at its hide \"did\"";
    EXPECT_EQ(probe("b"), nullptr);
    ASSERT_NE(probe("a"), nullptr);
    EXPECT_EQ(probe("a")->dataRuns, 1) << "the screen gone forward comes back as it was";
    EXPECT_EQ(backEntries(), entries);

    // Opened again after its back step, it is new, with the new params.
    probe("a")->goTo("b", "", 0, {{"item", 3}});
    // With an empty effect and 0 ms there is nothing to wait for, so idle() ends the change
    // without moving the clock. dataRuns is 1 here because this "b" is another object than the
    // destroyed one, whose count went with it.
    driver->idle();
    EXPECT_EQ(probe("b")->params, json({{"item", 3}}));
    EXPECT_EQ(probe("b")->dataRuns, 1);
}

// An overlay puts its own entry on the back stack, on top of those of the scene beneath. The first
// back key therefore takes the overlay away and leaves the current scene's name as it was.
TEST_F(ScreenTest, AnOverlayTalksToTheSceneBeneathAndTheBackKeyClosesItFirst) {
    registerProbe("a");
    registerProbe("o", overlayTraits());
    show("a");
    log.take();
    const size_t entries = backEntries();

    probe("a")->showOverlay("o", "crossFade", 300, {{"mode", "city"}});
    // The overlay is looked up before finish(), while its effect is still running, because
    // myParent and prevScene must already be set by the time its willShow() runs.
    Probe* overlay = probe("o");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->myParent, probe("a")) << "from show \"will\" on";
    EXPECT_EQ(overlay->prevScene, "a");
    finish();
    EXPECT_EQ(log.take(), (Lines{"o:create {\"mode\":\"city\"}", "o:show will", "o:show did"}))
        << "the scene beneath gets no event";
    EXPECT_EQ(backEntries(), entries + 1);

    EXPECT_TRUE(driver->back());
    finish();
    EXPECT_EQ(log.take(), (Lines{"o:hide will", "o:hide did", "o:destroy"}));
    EXPECT_EQ(scenes().currentSceneName(), "a");
    EXPECT_EQ(backEntries(), entries);

    probe("a")->showOverlay("o", "", 0, {{"mode", "region"}});
    driver->idle();
    EXPECT_EQ(probe("o")->params, json({{"mode", "region"}})) << "shown again, the overlay is new";
}

// Worked through for "a", which has 1 build after create. Stamp: 2 on return after the resize,
// still 2 after a plain hide and return, 3 after the last rotation. Hidden: 2, 3, 4. Never: 1, 1,
// 2, so Never rules out a rebuild on return but not the one at a resize while the screen is shown.
TEST_F(ScreenTest, AResizeWhileHiddenRebuildsAtTheNextShowOnlyWhereTheTraitsSaySo) {
    struct Case {
        RebuildAtShow rebuild;
        int buildsAtReturnAfterResize, buildsAtReturnWithoutResize;
    };
    for (const Case& c : {Case{RebuildAtShow::Stamp, 1, 0}, Case{RebuildAtShow::Hidden, 1, 1},
                          Case{RebuildAtShow::Never, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.rebuild));
        // Each case needs a fresh guide: the names "a" and "b" are registered again with other
        // traits, and the orientation and the build counts must start anew.
        boot();
        ScreenTraits traits;
        traits.rebuild = c.rebuild;
        // This rule lets the rotation change the landscape flag, which makes the flag a witness of
        // the orientation the last build was made for.
        traits.landscape = valdoria::LandscapeRule::ContentWider;
        registerProbe("a", traits);
        registerProbe("b");
        show("a");
        Probe* a = probe("a");
        ASSERT_EQ(a->builds, 1) << "built once at create";

        a->goTo("b", "", 0);
        driver->idle();
        guide().sys().rotate();
        EXPECT_EQ(probe("b")->builds, 2) << "the shown screen rebuilds at once";
        EXPECT_EQ(a->builds, 1) << "the hidden one waits";
        EXPECT_TRUE(driver->back());
        driver->idle();
        EXPECT_EQ(a->builds, 1 + c.buildsAtReturnAfterResize);
        // Under Never the screen comes back with its portrait build, so its flag must still say
        // portrait although the device has been turned. A flag that ran ahead of the build would
        // describe a layout that is not there.
        EXPECT_EQ(a->landscape, c.rebuild != RebuildAtShow::Never) << "the flag follows its build";

        // A new baseline, so the second round trip counts only its own builds, whatever the resize
        // added in the first.
        const int before = a->builds;
        a->goTo("b", "", 0);
        driver->idle();
        EXPECT_TRUE(driver->back());
        driver->idle();
        EXPECT_EQ(a->builds - before, c.buildsAtReturnWithoutResize);

        guide().sys().rotate();
        EXPECT_EQ(a->builds - before, c.buildsAtReturnWithoutResize + 1) << "shown: rebuilt at once";
    }
}

// The setting has to be in the stored file before the guide starts, hence the second boot. It
// replaces the guide made by SetUp, so the probes are registered after it; earlier registrations
// would have gone with the old one.
TEST_F(ScreenTest, QuickTransitionsMakeValidatedChangesImmediateAndLeaveTheOthersTheirEffect) {
    boot({{"uiQuickTransition", true}});
    ScreenTraits ownEffect;
    // "web" names its own back effect and passes false as the last value of the style. That keeps
    // its back step at 250 ms, where the default style of "b" is cut to an immediate change.
    ownEffect.back = valdoria::BackStepStyle{"slideRight", 250, false};
    registerProbe("a");
    registerProbe("b");
    registerProbe("web", ownEffect);
    registerProbe("o", overlayTraits());
    show("a");

    probe("a")->goTo("b", "slideLeft", 500);
    EXPECT_FALSE(scenes().busy()) << "no effect: the change is over at once";
    EXPECT_EQ(scenes().currentSceneName(), "b");
    probe("b")->backStep();
    EXPECT_FALSE(scenes().busy());
    EXPECT_EQ(scenes().currentSceneName(), "a");

    // The trailing false takes this single change out of the quick-transition rule. The same call
    // without it, a few lines above, was over at once.
    probe("a")->goTo("b", "slideLeft", 500, nullptr, false);
    EXPECT_TRUE(scenes().busy()) << "a change that bypasses the rule keeps its effect";
    finish();
    probe("b")->backStep();
    driver->idle();

    probe("a")->goTo("web", "slideLeft", 250);
    driver->idle();
    probe("web")->backStep();
    EXPECT_TRUE(scenes().busy()) << "a back step of its own effect";
    finish();

    probe("a")->showOverlay("o", "crossFade", 150);
    EXPECT_TRUE(scenes().busy()) << "an overlay keeps its effect";
    finish();
    EXPECT_EQ(guide().helperLib->defaultTransitionTime, 150);
}

// Both back steps are made in a row, with no idle() between them, so the second arrives while the
// first is still being carried out. Were it to count, it would take the entry of an earlier screen
// off the stack, or make the scene manager write a console line about a change it refuses.
TEST_F(ScreenTest, ASecondBackStepDuringTheWayBackChangesNothing) {
    registerProbe("a");
    registerProbe("b");
    std::vector<std::string> console;
    scenes().onConsoleLine = [&](const std::string& line) { console.push_back(line); };
    show("a");
    probe("a")->goTo("b", "", 0);
    driver->idle();
    Probe* b = probe("b");
    const size_t entries = backEntries();
    b->backStep();
    b->backStep();
    EXPECT_EQ(backEntries(), entries - 1) << "one entry off, not the one beneath";
    finish();
    EXPECT_EQ(scenes().currentSceneName(), "a");
    EXPECT_TRUE(console.empty()) << (console.empty() ? "" : console.front());
}

// The main menu's home entry empties the back-key stack and goes home; the tiles then
// open screens that may still be alive from before.
TEST_F(ScreenTest, ALiveScreenReachedForwardWithOtherParamsShowsWhatTheyAskFor) {
    registerProbe("home", rootTraits());
    registerProbe("list");
    registerProbe("item");
    show("home");
    probe("home")->goTo("list", "", 0, {{"viewing", "favorite"}});
    driver->idle();
    probe("list")->goTo("item", "", 0, {{"poiId", "p1"}});
    driver->idle();

    // Clearing the stack removes the entries but not the screens: "list" and "item" were never
    // left by a back step, so both are still alive when home is shown.
    guide().helperLib->clearAllBackButtonFromKeyHandler();
    show("home");
    log.take();
    probe("home")->goTo("list", "", 0, {{"viewing", "visited"}});
    driver->idle();
    Probe* list = probe("list");
    EXPECT_EQ(list->params, json({{"viewing", "visited"}}));
    // Two data runs on one probe show that the live screen was reused and given its data again; a
    // recreated one would stand at 1. This is also why the log has a "list:create" line with no
    // "list:destroy" before it.
    EXPECT_EQ(list->dataRuns, 2);
    EXPECT_EQ(log.take(), (Lines{"home:hide will", "list:create {\"viewing\":\"visited\"}", "list:show will",
                                 "home:hide did", "list:show did"}));
    EXPECT_EQ(list->prevScene, "home") << "it goes back to the screen that opened it now";
    // The exact count is possible here because the stack was emptied and home, with pushesBackStep
    // off, adds nothing. The one entry is that of "list".
    EXPECT_EQ(backEntries(), 1u) << "its back step is on the emptied stack";
    EXPECT_TRUE(driver->back());
    driver->idle();
    EXPECT_EQ(scenes().currentSceneName(), "home");

    // Same params: the same content, as it was, but the back step is there again.
    show("item");
    guide().helperLib->clearAllBackButtonFromKeyHandler();
    show("home");
    probe("home")->goTo("item", "", 0, {{"poiId", "p1"}});
    driver->idle();
    // Since its creation with "p1" the item has been shown once with null params and once more
    // with "p1". Neither counts as a request for other content, so its data ran only the first
    // time.
    EXPECT_EQ(probe("item")->dataRuns, 1);
    EXPECT_EQ(backEntries(), 1u);
    EXPECT_TRUE(driver->back());
    driver->idle();
    EXPECT_EQ(scenes().currentSceneName(), "home");
}

// A change to the screen already shown has no screen to leave. With equal params it does nothing;
// with others the data and the UI are made again in the same object, while the back stack and
// prevScene stay. If prevScene became "item" itself, the back step would lead nowhere.
TEST_F(ScreenTest, AChangeToTheShownScreenWithOtherParamsShowsThemInPlace) {
    registerProbe("list");
    registerProbe("item");
    show("list");
    probe("list")->goTo("item", "", 0, {{"poiId", "p1"}});
    driver->idle();
    Probe* item = probe("item");
    const size_t entries = backEntries();

    valdoria::goToScreen(scenes(), "item", platform::SceneOptions{"slideLeft", 500, {{"poiId", "p1"}}});
    EXPECT_EQ(item->dataRuns, 1) << "the same item: nothing to do";
    // The results are checked right after the call, with no finish(): although a 500 ms effect is
    // asked for, new params for the shown screen are applied at once.
    valdoria::goToScreen(scenes(), "item", platform::SceneOptions{"slideLeft", 500, {{"poiId", "p2"}}});
    EXPECT_EQ(item->params, json({{"poiId", "p2"}}));
    EXPECT_EQ(item->dataRuns, 2);
    EXPECT_EQ(item->builds, 2);
    EXPECT_EQ(backEntries(), entries);
    EXPECT_EQ(item->prevScene, "list");
    EXPECT_TRUE(driver->back());
    driver->idle();
    EXPECT_EQ(scenes().currentSceneName(), "list");
}

// Removal::Always destroys "web" as soon as "child" covers it, so the way back cannot rely on the
// object. The params and the previous scene's name have to outlive it, or the recreated screen
// would open empty and without a way home.
TEST_F(ScreenTest, AScreenRemovedAtEveryHideIsRecreatedWithItsParamsByABackStep) {
    ScreenTraits always;
    always.removal = Removal::Always;
    registerProbe("home", rootTraits());
    registerProbe("web", always);
    registerProbe("child");
    show("home");
    probe("home")->goTo("web", "", 0, {{"url", "https://valdoria.example/a"}});
    driver->idle();
    probe("web")->goTo("child", "", 0);
    driver->idle();
    EXPECT_EQ(probe("web"), nullptr) << "removed as it was hidden";
    log.take();

    EXPECT_TRUE(driver->back());
    driver->idle();
    Probe* web = probe("web");
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->params, json({{"url", "https://valdoria.example/a"}}));
    EXPECT_EQ(web->prevScene, "home") << "and with its own way back";
    EXPECT_TRUE(driver->back());
    driver->idle();
    EXPECT_EQ(scenes().currentSceneName(), "home");
    EXPECT_EQ(probe("home")->dataRuns, 1);
}

// Both ways of keeping a connection are covered: keepForLife on "list", which is alive but hidden,
// and keepWhileShown on "item", which is removed while shown and so without an ordinary change to
// another scene.
TEST_F(ScreenTest, RemovedScreensLeaveNoBackEntryTimerOrListenerBehind) {
    registerProbe("home", rootTraits());
    registerProbe("list");
    registerProbe("item");
    show("home");
    auto& runtime = guide().sys().runtime();
    const size_t resizeListeners = runtime.resize.size();
    const size_t entries = backEntries();
    int ticks = 0;
    probe("home")->goTo("list", "", 0);
    driver->idle();
    probe("list")->keepForLife(guide().sys().loop().setInterval(100, [&] { ++ticks; }));
    probe("list")->goTo("item", "", 0);
    driver->idle();
    probe("item")->keepWhileShown(guide().sys().loop().setInterval(100, [&] { ++ticks; }));
    probe("item")->keepWhileShown(runtime.heading.connect([&](const platform::HeadingEvent&) { ++ticks; }));
    ASSERT_EQ(backEntries(), entries + 2);

    // What the re-initialisation does after a content download.
    for (const char* name : {"list", "item"}) scenes().removeScene(name);
    EXPECT_EQ(probe("list"), nullptr);
    EXPECT_EQ(backEntries(), entries);
    // Home was shown when the baseline was taken, so that count includes its resize listener. Now
    // no probe is shown: home gave its listener up when it was hidden and "item" when it was
    // removed, which leaves one fewer.
    EXPECT_EQ(runtime.resize.size(), resizeListeners - 1) << "the shown screen's listener went too";
    EXPECT_TRUE(runtime.heading.empty());
    // Ticks from before the removal do not matter. From here a surviving 100 ms timer would fire
    // about ten times in the 1000 ms, and a surviving heading listener once at the emit.
    ticks = 0;
    driver->advance(1000);
    runtime.heading.emit(platform::HeadingEvent{});
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(driver->back()) << "an empty stack leaves the key to the system";
}

// All screens share one image library with a single current pool and timer. A screen that is
// hidden must therefore stop only its own pool, since by its hide "did" the next screen may
// already have started another.
TEST_F(ScreenTest, AScreensImagePoolRunsWhileItIsShownAndIsItsOwnAgainWhenItComesBack) {
    ScreenTraits places, circuits;
    places.imagePool = "POI";
    circuits.imagePool = "CIRCUIT";
    circuits.imagePoolFromDid = true;
    registerProbe("list", places);
    registerProbe("circuit", circuits);
    registerProbe("plain");
    const valdoria::ImgLib& pool = *guide().imgLib;
    show("list");
    EXPECT_EQ(pool.currentPoolId, "POI");
    EXPECT_TRUE(pool.imgTimerId);

    // A 500 ms effect is used so that the gap can be seen: between the list's hide "will" and the
    // circuit's show "did" no pool runs, because imagePoolFromDid delays the circuit's start.
    probe("list")->goTo("circuit", "slideLeft", 500);
    EXPECT_FALSE(pool.imgTimerId) << "stopped at the list's hide \"will\"";
    finish();
    EXPECT_EQ(pool.currentPoolId, "CIRCUIT") << "from the circuit's show \"did\"";
    EXPECT_TRUE(pool.imgTimerId);

    // The list starts its pool at show "will", before the circuit's hide "did" stops its own.
    EXPECT_TRUE(driver->back());
    finish();
    EXPECT_EQ(scenes().currentSceneName(), "list");
    EXPECT_EQ(pool.currentPoolId, "POI");
    EXPECT_TRUE(pool.imgTimerId) << "the list's pool runs on";

    probe("list")->goTo("plain", "", 0);
    driver->idle();
    EXPECT_FALSE(pool.imgTimerId) << "a screen without remote pictures runs no pool";
}

}  // namespace
}  // namespace screens_test
