/*
 * Checks the effects that move views during a scene change: one registered here, one ended by a
 * callback, the built-in ones, and a slide on a screen with three device pixels per unit. An
 * effect gets the entering and leaving views and starts tweens on them. The change stays busy
 * until those end or until the function from finishLater is called, and then the views return to
 * rest. The last two tests build their own clock, loop and stage, because one destroys the manager
 * halfway and the other gives it a scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SceneFixture.h"

using namespace platform;
using namespace platform::test;

using SceneEffects = SceneFixture;

namespace {

// Part of the width that the old view travels: at a width of 320 it ends at x = -96.
constexpr double kLeftoverShare = 0.3;

// The app's slide: the new scene comes in from the right above the old one,
// which moves a third of the way the other way beneath it.
void slideOver(SceneEffect& fx) {
    TweenParams p;
    p.timeMs = fx.timeMs;
    p.easing = Easing::OutQuad;
    // Either view may be missing; the first scene ever shown, for one, has nothing leaving.
    if (fx.entering) {
        // The start is set by hand because the tween is given only its end value.
        fx.entering->x = fx.contentWidth;
        p.x = 0;
        fx.to(fx.entering, p);
    }
    if (fx.leaving) {
        // The same parameters are used again with a new x, so both views keep the same time and
        // easing.
        p.x = -kLeftoverShare * fx.contentWidth;
        fx.to(fx.leaving, p);
    }
}

}  // namespace

TEST_F(SceneEffects, ARegisteredEffectMovesBothViewsAndTheChangeWaitsForIt) {
    scenes.registerEffect("slideOver", slideOver);
    scenes.gotoScene("A");
    takeLog();
    scenes.gotoScene("B", {"slideOver", 400, {}});
    Group& a = scene("A")->view();
    Group& b = scene("B")->view();
    Group* views = b.parent();
    EXPECT_GT(views->indexOf(&b), views->indexOf(&a));  // the new scene is drawn above

    runUntil(200);
    // Taken from the clock and not from 200, since the last frame may pass it. With a quadratic
    // ease-out, exactly half the time gives k = 0.75, so b.x = 80 and a.x = -72.
    const double k = ease(Easing::OutQuad, clock.nowMs() / 400);
    EXPECT_NEAR(b.x, kWidth * (1 - k), 1e-9);
    EXPECT_NEAR(a.x, -kLeftoverShare * kWidth * k, 1e-9);
    EXPECT_TRUE(scenes.busy());

    settle();
    EXPECT_EQ(takeLog(), (Log{"A hide will", "B create", "B show will", "A hide did", "B show did"}));
    EXPECT_EQ(a.x, 0);
    EXPECT_FALSE(a.isVisible);
    // The change may run over its 400 ms by one frame at most.
    EXPECT_LE(clock.nowMs(), 400 + EventLoop::kFrameIntervalMs);
}

TEST_F(SceneEffects, AnEffectMayEndByOtherMeans) {
    std::function<void()> finish;
    scenes.registerEffect("manual", [&](SceneEffect& fx) { finish = fx.finishLater(); });
    scenes.gotoScene("A", {"manual", 100, {}});
    // Far past the 100 ms asked for: once finishLater is taken, time alone does not end the
    // change.
    runUntil(1000);
    EXPECT_TRUE(scenes.busy());
    EXPECT_EQ(takeLog(), (Log{"A create", "A show will"}));
    finish();
    finish();  // a second call is harmless
    frame();
    EXPECT_FALSE(scenes.busy());
    EXPECT_EQ(takeLog(), (Log{"A show did"}));
}

TEST_F(SceneEffects, BuiltInEffectsAllEndWithOnlyTheNewSceneAtRest) {
    const char* names[] = {"slideLeft", "slideRight", "slideUp", "slideDown", "fromTop",
                           "fromBottom", "fromLeft", "fromRight", "crossFade", "fade"};
    scenes.gotoScene("A");
    std::string next = "B";
    for (const char* effect : names) {
        SCOPED_TRACE(effect);
        scenes.gotoScene(next, {effect, 300, {}});
        // An unknown name would change at once, so being busy shows that the effect exists and is
        // running.
        EXPECT_TRUE(scenes.busy());
        settle();
        EXPECT_EQ(visibleViews(), (Log{next}));
        Group& v = scene(next)->view();
        EXPECT_EQ(v.x, 0);
        EXPECT_EQ(v.y, 0);
        EXPECT_EQ(v.alpha, 1);
        // Alternates between A and B, because going to the current scene would be refused.
        next = next == "A" ? "B" : "A";
    }
    // No console line means that no request was refused and no effect name was unknown.
    EXPECT_TRUE(console.empty());
    EXPECT_EQ(transitions.running(), 0u);
}

TEST(SceneManagerLifetime, MayGoAwayInTheMiddleOfAnEffect) {
    VirtualClock clock;
    EventLoop loop(clock);
    loop.startFrames();
    Stage stage(320, 480);
    Transitions transitions(loop);
    // Held by pointer so that it can be destroyed before the stage, loop and transitions it was
    // given.
    auto scenes = std::make_unique<SceneManager>(stage, loop, transitions);
    scenes->registerScene("A", [] { return std::make_unique<Scene>(); });
    scenes->registerScene("B", [] { return std::make_unique<Scene>(); });
    scenes->gotoScene("A");
    scenes->gotoScene("B", {"slideLeft", 300, {}});
    clock.advance(100);
    loop.runDue();
    EXPECT_GT(transitions.running(), 0u);
    scenes.reset();
    EXPECT_EQ(transitions.running(), 0u);
    EXPECT_EQ(stage.sceneLayer().numChildren(), 0u);
    // Keeps the loop running after the manager is gone, so a callback still pointing at it would
    // run here.
    for (int i = 0; i < 30; ++i) {
        clock.advance(EventLoop::kFrameIntervalMs);
        loop.runDue();
    }
}

// A slide on a screen of three device pixels per unit moves both views by whole
// device pixels along its curve, and marks them to be drawn as layers only while
// it runs.
TEST(SceneSlides, MoveTheViewsByWholeDevicePixelsAndMarkThemOnlyWhileTheyMove) {
    constexpr double kScale = 3, kWidth = 320, kTimeMs = 400;
    VirtualClock clock;
    EventLoop loop(clock);
    loop.startFrames();
    Stage stage(kWidth, 480);
    Transitions transitions(loop);
    SceneManager scenes(stage, loop, transitions, kScale);
    scenes.registerScene("A", [] { return std::make_unique<Scene>(); });
    scenes.registerScene("B", [] { return std::make_unique<Scene>(); });
    scenes.gotoScene("A");
    Group& a = scenes.getScene("A")->view();
    EXPECT_FALSE(a.drawAsLayer);
    scenes.gotoScene("B", {"slideLeft", kTimeMs, {}});
    Group& b = scenes.getScene("B")->view();
    int frames = 0;
    // The limit keeps a change that fails to end from hanging the test.
    while (scenes.busy() && frames < 100) {
        clock.advance(EventLoop::kFrameIntervalMs);
        loop.runDue();
        ++frames;
        // The frame that ends the change puts the views at rest and clears their marks, so the
        // checks below no longer apply.
        if (!scenes.busy()) break;
        SCOPED_TRACE(clock.nowMs());
        EXPECT_TRUE(a.drawAsLayer && b.drawAsLayer);
        // Capped at 1, as a frame may land after the 400 ms.
        const double k = ease(Easing::OutQuad, std::min(clock.nowMs() / kTimeMs, 1.0));
        for (double x : {a.x * kScale, b.x * kScale}) EXPECT_NEAR(x, std::round(x), 1e-9);
        // Rounding to the nearest device pixel moves a view by at most half a pixel, which is 0.5
        // / 3, about 0.17 units.
        EXPECT_NEAR(b.x, kWidth * (1 - k), 0.5 / kScale);
        EXPECT_NEAR(a.x, -kWidth * k, 0.5 / kScale);
    }
    EXPECT_FALSE(scenes.busy());
    // Makes sure the slide really ran over many frames and the checks in the loop were made.
    EXPECT_GT(frames, 10);
    EXPECT_FALSE(a.drawAsLayer || b.drawAsLayer);
    EXPECT_EQ(b.x, 0);
}
