/*
 * Shows overlays above a scene A and checks the order of their events, which touches reach the
 * scene beneath, and what remains once the overlay is gone. Hooks on the create events put a
 * touch-counting rect over all of A and a small button in overlay O. Both counters live in the
 * test class, so they outlast the scenes. Taps enter through the stage, and takeLog empties the
 * log, so each check sees only the events since the previous one.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/display/Shapes.h"

using namespace platform;
using namespace platform::test;

namespace {

// A rect that counts the touches that begin on it.
Rect* touchCounter(Group& parent, double x, double y, double w, double h, int& count, Handle& listener) {
    // The parent takes ownership; the raw pointer is good only while the rect lives.
    Rect* r = parent.insert(std::make_unique<Rect>(w, h));
    // With both anchors at 0, x and y give the top left corner.
    r->anchorX = r->anchorY = 0;
    r->x = x;
    r->y = y;
    listener = r->touch.connect([&count](TouchEvent& e) {
        // Only the beginning counts, so a tap, which sends Began and Ended, adds one. The count is
        // held by reference and must outlive the listener.
        if (e.phase == TouchPhase::Began) ++count;
        return true;
    });
    return r;
}

}  // namespace

class Overlays : public SceneFixture {
protected:
    Overlays() {
        // Scene A is covered by one big touchable rect; the overlay has a small
        // button in the middle of the screen.
        hooks["A create"] = [this](RecordingScene& s, const SceneEvent&) {
            touchCounter(s.view(), 0, 0, kWidth, kHeight, backgroundTouches, backgroundListener);
        };
        hooks["O create"] = [this](RecordingScene& s, const SceneEvent&) {
            // On the 320 by 480 screen the button covers x from 140 to 180 and y from 220 to 260,
            // so a tap at (10, 10) misses it and one at the centre hits it.
            touchCounter(s.view(), kWidth / 2 - 20, kHeight / 2 - 20, 40, 40, buttonTouches, buttonListener);
        };
    }

    void tapAt(double x, double y) {
        stage.dispatchTouch(TouchPhase::Began, x, y, 1, clock.nowMs());
        stage.dispatchTouch(TouchPhase::Ended, x, y, 1, clock.nowMs());
    }

    int backgroundTouches = 0, buttonTouches = 0;
    Handle backgroundListener, buttonListener;
};

TEST_F(Overlays, AModalOverlayKnowsItsParentAndBlocksTouchesBeneath) {
    scenes.gotoScene("A");
    takeLog();
    // The effect lasts 200 ms, so only "show will" has been sent when the call returns; "show did"
    // needs settle.
    scenes.showOverlay("O", {true, "fromBottom", 200, {{"yDisplay", 64}}});
    EXPECT_EQ(takeLog(), (Log{"O create", "O show will"}));
    EXPECT_EQ(scenes.overlayName(), "O");
    settle();
    EXPECT_EQ(takeLog(), (Log{"O show did"}));
    Scene* a = scenes.getScene("A");
    for (const auto& e : scene("O")->events) EXPECT_EQ(e.parent, a) << e.name << " " << e.phase;
    EXPECT_EQ(scene("O")->events.front().params["yDisplay"], 64);
    // visibleViews looks only at A, B and C, which is why O is not listed although it is showing.
    EXPECT_EQ(visibleViews(), (Log{"A"}));  // the scene beneath stays drawn

    tapAt(10, 10);
    EXPECT_EQ(backgroundTouches, 0);
    tapAt(kWidth / 2, kHeight / 2);
    EXPECT_EQ(buttonTouches, 1);

    // The blocker follows a new content size.
    stage.setContentSize(kHeight, kWidth);
    loop.runtime().resize.emit();
    tapAt(kHeight - 5, 5);
    EXPECT_EQ(backgroundTouches, 0);
    stage.setContentSize(kWidth, kHeight);
    loop.runtime().resize.emit();

    scenes.hideOverlay("crossFade", 200);
    EXPECT_EQ(takeLog(), (Log{"O hide will"}));
    tapAt(10, 10);  // still blocked while the overlay fades out
    EXPECT_EQ(backgroundTouches, 0);
    settle();
    EXPECT_EQ(takeLog(), (Log{"O hide did", "O destroy"}));
    EXPECT_EQ(scenes.overlayName(), "");
    // Hiding an overlay destroys it, unlike a scene left by gotoScene, which stays alive.
    EXPECT_EQ(scenes.getScene("O"), nullptr);
    EXPECT_EQ(scenes.currentSceneName(), "A");

    // The tap now counts, which shows that the zeros before came from the blocker and not from a
    // dead listener.
    tapAt(10, 10);
    EXPECT_EQ(backgroundTouches, 1);
}

TEST_F(Overlays, ANonModalOverlayLetsTouchesThrough) {
    scenes.gotoScene("A");
    // No effect and no time, so the overlay is fully shown when the call returns and no settle is
    // needed.
    scenes.showOverlay("O", {false, "", 0, {}});
    tapAt(10, 10);
    EXPECT_EQ(backgroundTouches, 1);
    tapAt(kWidth / 2, kHeight / 2);
    EXPECT_EQ(buttonTouches, 1);
    // The button's listener returns true, so its touch does not go on to A, and the count stays at
    // 1.
    EXPECT_EQ(backgroundTouches, 1);
}

TEST_F(Overlays, ShowingAgainGivesANewOverlayWithNewParams) {
    scenes.gotoScene("A");
    scenes.showOverlay("O", {true, "", 0, {{"n", 1}}});
    scenes.hideOverlay();
    scenes.showOverlay("O", {true, "", 0, {{"n", 2}}});
    // The first O is already gone at this point, and the new one starts its own event list with
    // "create".
    EXPECT_EQ(destructed, 1);
    EXPECT_EQ(scene("O")->events.front().name, "create");
    EXPECT_EQ(scene("O")->events.front().params["n"], 2);
}

TEST_F(Overlays, AGotoHidesTheOverlayFirstAndTheParentSeesNothingOfIt) {
    scenes.gotoScene("A");
    scenes.showOverlay("O", {true, "crossFade", 200, {}});
    settle();
    takeLog();
    scenes.gotoScene("B", {"slideLeft", 200, {}});
    settle();
    // The overlay is hidden and destroyed completely before A hears "hide will", so the two
    // changes do not mix.
    EXPECT_EQ(takeLog(), (Log{"O hide will", "O hide did", "O destroy", "A hide will", "B create", "B show will",
                              "A hide did", "B show did"}));
    EXPECT_EQ(scenes.overlayName(), "");
    tapAt(10, 10);  // the blocker went with the overlay (B has no listener, A is hidden)
    EXPECT_EQ(backgroundTouches, 0);
    scenes.gotoScene("A");
    tapAt(10, 10);
    EXPECT_EQ(backgroundTouches, 1);
}

TEST_F(Overlays, RemovingTheParentClosesTheOverlayFirst) {
    scenes.gotoScene("A");
    scenes.showOverlay("O", {true, "", 0, {}});
    takeLog();
    scenes.removeScene("A");
    // Removing the current scene sends it no hide events, only "destroy", and leaves no current
    // scene.
    EXPECT_EQ(takeLog(), (Log{"O hide will", "O hide did", "O destroy", "A destroy"}));
    EXPECT_EQ(scenes.overlayName(), "");
    EXPECT_EQ(scenes.currentSceneName(), "");
}

TEST_F(Overlays, AnOverlayMayRemoveItselfWhileItIsBeingHidden) {
    scenes.gotoScene("A");
    // Both hooks ask to remove the overlay while the manager is already taking it down. It must
    // still get one "destroy" and be freed once; a second round would show in the log or in
    // destructed.
    hooks["O hide did"] = [&](RecordingScene& self, const SceneEvent&) { scenes.removeScene(self.name()); };
    hooks["O destroy"] = [&](RecordingScene& self, const SceneEvent&) { scenes.removeScene(self.name()); };
    scenes.showOverlay("O", {true, "", 0, {}});
    takeLog();
    scenes.hideOverlay("slideLeft", 200);
    settle();
    EXPECT_EQ(takeLog(), (Log{"O hide will", "O hide did", "O destroy"}));
    EXPECT_EQ(destructed, 1);
    EXPECT_EQ(scenes.overlayName(), "");
}
