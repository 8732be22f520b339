/*
 * Drives scene changes on a virtual clock and checks the order of their events, which scene is
 * current at each moment, where the views stand and how requests wait for each other. Every test
 * goes to A first, then changes from there. The "will" events come before the effect and the "did"
 * events after it. Time passes only when a test steps frames, so the state in the middle of an
 * effect can be examined.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"

using namespace platform;
using namespace platform::test;

using SceneChange = SceneFixture;

TEST_F(SceneChange, EventsWrapTheEffectInOrderOnTheVirtualClock) {
    scenes.gotoScene("A");
    takeLog();
    std::string currentAtCreate, previousAtCreate;
    // This runs inside gotoScene, so it records that B already counts as current while it is still
    // being created.
    hooks["B create"] = [&](RecordingScene&, const SceneEvent&) {
        currentAtCreate = scenes.currentSceneName();
        previousAtCreate = scenes.previousSceneName();
    };

    scenes.gotoScene("B", {"slideLeft", 300, {{"id", 7}}});
    EXPECT_EQ(takeLog(), (Log{"A hide will", "B create", "B show will"}));
    EXPECT_EQ(currentAtCreate, "B");
    EXPECT_EQ(previousAtCreate, "A");
    EXPECT_TRUE(scenes.busy());
    // The references stay good to the end of the test, because leaving a scene hides it and does
    // not destroy it.
    Group& a = scene("A")->view();
    Group& b = scene("B")->view();
    EXPECT_EQ(b.x, kWidth);  // the new scene starts off the right edge
    EXPECT_EQ(visibleViews(), (Log{"A", "B"}));

    // Half of the 300 ms. Frames have a fixed length, so the clock stops at the first frame at or
    // after 150, and the checks ask only for positions between start and end.
    runUntil(150);
    EXPECT_GT(b.x, 0);
    EXPECT_LT(b.x, kWidth);
    EXPECT_LT(a.x, 0);
    EXPECT_GT(a.x, -kWidth);
    // No event is sent while the effect is running.
    EXPECT_TRUE(log.empty());

    runUntil(300);
    EXPECT_EQ(takeLog(), (Log{"A hide did", "B show did"}));
    EXPECT_FALSE(scenes.busy());
    EXPECT_EQ(scenes.currentSceneName(), "B");
    EXPECT_EQ(scenes.previousSceneName(), "A");
    EXPECT_EQ(visibleViews(), (Log{"B"}));
    // Views come to rest where scenes live, whatever the effect did to them.
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.alpha, 1);

    const auto& ev = scene("B")->events;
    // The three events are create, show will and show did. The size is asserted first because the
    // lines below index into the list.
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].params["id"], 7);
    EXPECT_EQ(ev[2].params["id"], 7);
    // Only an overlay has a parent, so a plain scene sees null.
    EXPECT_EQ(ev[0].parent, nullptr);
}

TEST_F(SceneChange, WithoutEffectTheWholeChangeRunsAtOnce) {
    scenes.gotoScene("A");
    EXPECT_EQ(takeLog(), (Log{"A create", "A show will", "A show did"}));
    scenes.gotoScene("B");
    // The order is the same as with an effect: both "will" events come before either "did", though
    // no frame has run.
    EXPECT_EQ(takeLog(), (Log{"A hide will", "B create", "B show will", "A hide did", "B show did"}));
    EXPECT_FALSE(scenes.busy());
    EXPECT_EQ(visibleViews(), (Log{"B"}));

    // Back to a scene that is still alive: shown again, not created again.
    scenes.gotoScene("A", {"", 0, {{"ignored", true}}});
    EXPECT_EQ(takeLog(), (Log{"B hide will", "A show will", "B hide did", "A show did"}));
}

TEST_F(SceneChange, RequestsItCannotFollowAreReportedAndChangeNothingElse) {
    scenes.gotoScene("A");
    takeLog();

    // Going to the current scene sends no events and starts no effect; it only writes a console
    // line.
    scenes.gotoScene("A", {"slideLeft", 300, {}});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(scenes.busy());

    scenes.gotoScene("nowhere");
    // A name that was not registered must be refused before A is told to hide.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scenes.currentSceneName(), "A");

    // An unknown effect changes at once.
    scenes.gotoScene("B", {"spinAround", 300, {}});
    EXPECT_EQ(takeLog(), (Log{"A hide will", "B create", "B show will", "A hide did", "B show did"}));
    EXPECT_FALSE(scenes.busy());

    // One line for each of the three requests, in order. The size must hold before the lines are
    // indexed.
    ASSERT_EQ(console.size(), 3u);
    EXPECT_NE(console[0].find("already the current scene"), std::string::npos);
    EXPECT_NE(console[1].find("nowhere"), std::string::npos);
    EXPECT_NE(console[2].find("spinAround"), std::string::npos);
}

TEST_F(SceneChange, GotoFromShowDidRunsAfterTheChangeEnds) {
    scenes.gotoScene("A");
    takeLog();
    hooks["B show did"] = [&](RecordingScene&, const SceneEvent&) {
        // The change to B is still ending here, so this request has to wait. The marker pushed
        // after it must come before "B hide will" in the log.
        scenes.gotoScene("C", {"slideLeft", 200, {}});
        // Nothing of the next change may start inside this handler.
        log.push_back("B show did returns");
    };
    scenes.gotoScene("B", {"crossFade", 200, {}});
    // The waiting change keeps the manager busy, so one settle runs both of them to the end.
    settle();
    EXPECT_EQ(takeLog(), (Log{"A hide will", "B create", "B show will", "A hide did", "B show did",
                              "B show did returns", "B hide will", "C create", "C show will", "B hide did",
                              "C show did"}));
    EXPECT_EQ(scenes.currentSceneName(), "C");
    EXPECT_EQ(scenes.previousSceneName(), "B");
    EXPECT_EQ(visibleViews(), (Log{"C"}));
}

TEST_F(SceneChange, RequestsDuringAnEffectWaitAndRunInOrder) {
    scenes.gotoScene("A");
    takeLog();
    scenes.gotoScene("B", {"slideLeft", 300, {}});
    runUntil(100);
    // Asked mid-effect, as a timer or a tap would.
    scenes.gotoScene("C", {"slideRight", 300, {}});
    // A is a valid target although it was the starting scene: when its turn comes, C is current.
    scenes.gotoScene("A");
    // A waiting request does not alter the current scene until it runs.
    EXPECT_EQ(scenes.currentSceneName(), "B");
    settle();
    // Each change sends both of its "did" events before the next one starts. A is still alive, so
    // the last change shows it without a "create".
    EXPECT_EQ(takeLog(), (Log{"A hide will", "B create", "B show will", "A hide did", "B show did",  //
                              "B hide will", "C create", "C show will", "B hide did", "C show did",  //
                              "C hide will", "A show will", "C hide did", "A show did"}));
    EXPECT_EQ(visibleViews(), (Log{"A"}));
}
