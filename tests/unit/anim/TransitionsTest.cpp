/*
 * Tests the tween engine on a virtual clock, from the start of a tween through its delay, steps
 * and completion to the ways it can be cut short. Most tests start tweens on rects held by the
 * fixture's root, run frames up to a given time and compare positions and completion callbacks.
 * Frames come at fixed intervals, so runUntil() may stop a little past the time asked for;
 * expected positions in mid-tween are therefore worked out from the clock's actual time. Several
 * tests cancel, destroy or start things from inside a callback, while a frame is still being
 * handled.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AnimFixture.h"

using namespace platform;
using platform::test::AnimFixture;

using TransitionsTest = AnimFixture;

TEST_F(TransitionsTest, ToWaitsForItsDelayThenFollowsTheClockAndSnapsToTheEnd) {
    Rect* r = newRect(10, 20);
    int completed = 0;
    DisplayObject* completedWith = nullptr;
    TweenParams p;
    p.x = 100;
    p.width = 50;
    p.timeMs = 100;
    p.delayMs = 50;
    p.onComplete = [&](DisplayObject* o) {
        ++completed;
        completedWith = o;
        // The final values are in place before the callback runs.
        EXPECT_EQ(r->x, 100);
        EXPECT_EQ(r->width(), 50);
    };
    TransitionId id = transitions.to(r, p);
    EXPECT_TRUE(transitions.isRunning(id));
    EXPECT_EQ(transitions.running(), 1u);

    runUntil(30);  // the frame at 33 ms
    EXPECT_EQ(r->x, 0);
    // Moved by someone else during the delay: the tween starts from there.
    r->x = 20;
    // Asking for 51 rather than 50 gives a frame after the delay has ended, so the tween has
    // already moved. At 60 ms, for example, x would be 20 + 80 * 10 / 100 = 28.
    runUntil(51);
    double now = clock.nowMs();
    EXPECT_NEAR(r->x, 20 + 80 * (now - 50) / 100, 1e-9);
    EXPECT_NEAR(r->width(), 10 + 40 * (now - 50) / 100, 1e-9);

    runUntil(130);  // the frame at 133 ms
    EXPECT_LT(r->x, 100);
    EXPECT_EQ(completed, 0);
    runUntil(150);
    EXPECT_EQ(r->x, 100);
    EXPECT_EQ(r->width(), 50);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(completedWith, r);
    EXPECT_EQ(transitions.running(), 0u);
    EXPECT_FALSE(transitions.isRunning(id));

    // More frames after the end must not call onComplete a second time.
    runUntil(300);
    EXPECT_EQ(completed, 1);
}

// from() is the reverse of to(): the given values are applied during the call, and the values the
// object had before it become the target.
TEST_F(TransitionsTest, FromShowsTheGivenValuesAtOnceAndEasesBack) {
    Rect* r = newRect();
    r->alpha = 0.8;
    r->y = 30;
    TweenParams p;
    p.alpha = 0;
    p.y = -70;
    p.timeMs = 200;
    p.easing = Easing::OutQuad;
    transitions.from(r, p);
    EXPECT_EQ(r->alpha, 0);
    EXPECT_EQ(r->y, -70);

    runUntil(90);
    // Halfway, at 100 ms, OutQuad gives k = 0.75, so alpha would be 0.8 * 0.75 = 0.6 and y would
    // be -70 + 75 = 5.
    double k = ease(Easing::OutQuad, clock.nowMs() / 200);
    EXPECT_NEAR(r->alpha, 0.8 * k, 1e-9);
    EXPECT_NEAR(r->y, -70 + 100 * k, 1e-9);

    runUntil(200);
    EXPECT_EQ(r->alpha, 0.8);
    EXPECT_EQ(r->y, 30);
    EXPECT_EQ(transitions.running(), 0u);
}

TEST_F(TransitionsTest, EachWayOfCancellingStopsOnlyItsTweensWithoutCompleting) {
    // Each case cancels in one way and names the tweens that should still complete. Tweens a and b
    // carry the tag "menu", c has an empty tag, and all three have the same length.
    struct Case {
        std::string name;
        std::function<void(Transitions&, TransitionId a, TransitionId c, DisplayObject* b, Handle& scopedC)> cancel;
        std::set<std::string> expectCompleted;
    };
    // Two cases are easy to misread. Cancelling the empty tag matches nothing, so even the
    // untagged c completes. Assigning an empty Handle over the scoped one drops it, and that alone
    // cancels c.
    const std::vector<Case> cases = {
        {"id", [](Transitions& t, TransitionId a, TransitionId, DisplayObject*, Handle&) { t.cancel(a); }, {"b", "c"}},
        {"tag", [](Transitions& t, TransitionId, TransitionId, DisplayObject*, Handle&) { t.cancelTag("menu"); }, {"c"}},
        {"untagged", [](Transitions& t, TransitionId, TransitionId, DisplayObject*, Handle&) { t.cancelTag(""); },
         {"a", "b", "c"}},
        {"target", [](Transitions& t, TransitionId, TransitionId, DisplayObject* b, Handle&) { t.cancelTarget(b); },
         {"a", "c"}},
        {"all", [](Transitions& t, TransitionId, TransitionId, DisplayObject*, Handle&) { t.cancelAll(); }, {}},
        {"scoped handle", [](Transitions&, TransitionId, TransitionId, DisplayObject*, Handle& h) { h = Handle(); },
         {"a", "b"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        root.removeAll();
        Rect* a = newRect();
        Rect* b = newRect();
        Rect* c = newRect();
        std::set<std::string> completed;
        auto tween = [&](Rect* r, const std::string& name, const std::string& tag) {
            TweenParams p;
            p.x = 100;
            p.timeMs = 100;
            p.tag = tag;
            p.onComplete = [&completed, name](DisplayObject*) { completed.insert(name); };
            return transitions.to(r, p);
        };
        TransitionId ia = tween(a, "a", "menu");
        tween(b, "b", "menu");
        TransitionId ic = tween(c, "c", "");
        Handle scopedC = transitions.scoped(ic);

        // The clock runs on from case to case, so times are relative to now. The cancel falls
        // about halfway through the 100 ms tweens, and the later 100 ms is ample for the survivors
        // to finish.
        runUntil(clock.nowMs() + 50);
        const double cAtCancel = c->x;
        tc.cancel(transitions, ia, ic, b, scopedC);
        runUntil(clock.nowMs() + 100);
        scopedC.detach();

        EXPECT_EQ(completed, tc.expectCompleted);
        EXPECT_EQ(transitions.running(), 0u);
        // A cancelled tween leaves its object where it was, neither reset nor finished.
        if (!tc.expectCompleted.contains("c")) {
            EXPECT_EQ(c->x, cAtCancel);
        }
        // Shows that c had left its start at 0 by the time of the cancel; otherwise the check
        // above could not tell staying put from being reset.
        EXPECT_GT(cAtCancel, 0);
    }
}

TEST_F(TransitionsTest, ADestroyedTargetEndsItsTweenQuietly) {
    Rect* doomed = newRect();
    Rect* other = newRect();
    bool doomedCompleted = false;
    TweenParams p;
    p.x = 100;
    p.timeMs = 100;
    p.onComplete = [&](DisplayObject*) { doomedCompleted = true; };
    TransitionId id = transitions.to(doomed, p);
    p.onComplete = nullptr;
    transitions.to(other, p);

    runUntil(40);
    // Destroys the rect, so the doomed pointer must not be used from here on. The tween has to be
    // gone at once, before another frame runs.
    doomed->removeSelf();
    EXPECT_FALSE(transitions.isRunning(id));
    EXPECT_EQ(transitions.running(), 1u);
    runUntil(120);
    EXPECT_FALSE(doomedCompleted);
    EXPECT_EQ(other->x, 100);
    EXPECT_EQ(transitions.running(), 0u);
}

TEST_F(TransitionsTest, OnCompleteMayChainATweenOrDestroyItsTarget) {
    Rect* r = newRect();
    std::vector<std::string> log;
    // Declared before out because the callback of out refers to it when the first leg ends.
    TweenParams back;
    back.x = 0;
    back.timeMs = 100;
    back.onComplete = [&](DisplayObject* o) {
        log.push_back("back");
        // Destroys the target inside its own callback, so the engine must not touch the object
        // after the call returns.
        o->removeSelf();
    };
    TweenParams out;
    out.x = 100;
    out.timeMs = 100;
    out.onComplete = [&](DisplayObject* o) {
        log.push_back("out");
        transitions.to(o, back);
    };
    transitions.to(r, out);

    runUntil(100);
    EXPECT_EQ(log, (std::vector<std::string>{"out"}));
    EXPECT_EQ(r->x, 100);
    EXPECT_EQ(transitions.running(), 1u);
    runUntil(150);
    // The return leg is timed from 100 ms, the frame where the first leg ended: at 150 ms x would
    // be 100 - 50 = 50.
    EXPECT_NEAR(r->x, 100 - 100 * (clock.nowMs() - 100) / 100, 1e-6);
    runUntil(205);
    EXPECT_EQ(log, (std::vector<std::string>{"out", "back"}));
    EXPECT_EQ(root.numChildren(), 0u);
    EXPECT_EQ(transitions.running(), 0u);
}

// Both tweens have the same length and end in the same frame. The one on a was started first, so
// its callback runs before b takes its last step; b must then stay short of 50 and not complete.
TEST_F(TransitionsTest, CancellingFromACallbackStopsTweensDueInTheSameFrame) {
    Rect* a = newRect();
    Rect* b = newRect();
    bool bCompleted = false;
    TweenParams pb;
    pb.x = 50;
    pb.timeMs = 100;
    pb.onComplete = [&](DisplayObject*) { bCompleted = true; };
    TweenParams pa = pb;
    pa.onComplete = [&](DisplayObject*) { transitions.cancelAll(); };
    transitions.to(a, pa);
    transitions.to(b, pb);

    runUntil(150);
    EXPECT_EQ(a->x, 50);
    EXPECT_FALSE(bCompleted);
    EXPECT_LT(b->x, 50);
}

TEST(TransitionsOwner, MayBeDestroyedFromAnOnComplete) {
    VirtualClock clock;
    EventLoop loop(clock);
    loop.startFrames();
    Group root;
    Rect* a = root.insert(std::make_unique<Rect>(10, 10));
    Rect* b = root.insert(std::make_unique<Rect>(10, 10));
    auto transitions = std::make_unique<Transitions>(loop);
    TweenParams p;
    p.x = 10;
    p.timeMs = 50;
    // Destroys the Transitions object while it is still stepping its tweens, with the one on b
    // pending.
    p.onComplete = [&](DisplayObject*) { transitions.reset(); };
    transitions->to(a, p);
    p.onComplete = nullptr;
    transitions->to(b, p);
    Handle lateCancel = transitions->scoped(1);
    // Goes on well past the 50 ms end, so frames also run after the owner has been destroyed.
    while (clock.nowMs() < 100) {
        clock.advance(EventLoop::kFrameIntervalMs);
        loop.runDue();
    }
    EXPECT_EQ(transitions, nullptr);
    EXPECT_EQ(a->x, 10);
    lateCancel.cancel();  // the owner is gone: the handle does nothing
}

namespace platform::test {

// While nothing moves, transitions keep no frame listener, so a host may sleep; a tween
// still steps before every listener that came earlier, as if it had always listened.
TEST_F(TransitionsTest, FramesAreListenedToOnlyWhileATweenRunsAndTweensStepFirst) {
    EXPECT_TRUE(loop.runtime().enterFrame.empty());
    Rect* r = newRect();
    double seenX = -1;
    // Connected before the tween starts, so in plain order of connection it would run first and
    // see x still at 0.
    auto earlier = loop.runtime().enterFrame.connect([&](const FrameEvent&) { seenX = r->x; });
    TweenParams p;
    p.x = 100;
    p.timeMs = 50;
    transitions.to(r, p);
    frame();
    EXPECT_DOUBLE_EQ(seenX, r->x) << "the tween moved the rect before the earlier listener looked";
    runUntil(200);
    EXPECT_EQ(r->x, 100);
    // The test's own listener has to go first; the list is then empty only if the finished tween
    // left no listener behind.
    earlier.cancel();
    EXPECT_TRUE(loop.runtime().enterFrame.empty());
}

}  // namespace platform::test
