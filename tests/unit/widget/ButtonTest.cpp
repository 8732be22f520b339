/*
 * Drives buttons with simulated touches and checks their callbacks, their look and their
 * cooperation with a scroll view. The fixture's makeButton() puts a button at a known place and
 * records presses, releases and touch phases, so a test sends touches at fixed points and compares
 * the counts. Inside a scroll view, a finger that travels far enough is taken from the button and
 * given to the view. The last tests cover removal during a callback, pictures and the size taken
 * from a label.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"

namespace platform::test {
namespace {

// The button callbacks write into the counters of this object. The counters start at zero for each
// test, but add up over the touches within one.
class ButtonTest : public WidgetFixture {
protected:
    // A 100 x 40 button whose top-left corner is at (50, 50) on the stage.
    Button* makeButton(Group* parent, ButtonOptions opts = {}) {
        // Position and size override whatever the caller passed, so the options are only good for
        // the other settings. The button covers x from 50 to 150 and y from 50 to 90, with its
        // centre at (100, 70).
        opts.left = 50;
        opts.top = 50;
        opts.width = 100;
        opts.height = 40;
        if (opts.label.empty()) opts.label = "OK";
        Button* b = widgets.newButton(parent, opts);
        b->onPress = [this](Button&) { ++presses; };
        b->onRelease = [this](Button&) { ++releases; };
        b->onEvent = [this](Button&, const TouchEvent& ev) { phases.emplace_back(touchPhaseName(ev.phase)); };
        return b;
    }
    // A view over the whole stage top with room to scroll both ways.
    ScrollView* makeView() {
        ScrollViewOptions opts;
        opts.width = opts.height = 300;
        // Content of 1000 in a window of 300 leaves 700 to scroll each way.
        opts.scrollWidth = opts.scrollHeight = 1000;
        return widgets.newScrollView(nullptr, opts);
    }

    int presses = 0, releases = 0;
    std::vector<std::string> phases;
};

TEST_F(ButtonTest, ReleasesOnceOnlyWhenTheFingerLiftsOnIt) {
    Button* b = makeButton(nullptr);
    touch(TouchPhase::Began, 100, 70);
    EXPECT_TRUE(b->isOver());
    touch(TouchPhase::Ended, 100, 70);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(b->isOver());

    // Off and back on: the look follows the finger, one release.
    touch(TouchPhase::Began, 100, 70);
    touch(TouchPhase::Moved, 250, 200);
    EXPECT_FALSE(b->isOver());
    touch(TouchPhase::Moved, 100, 70);
    EXPECT_TRUE(b->isOver());
    touch(TouchPhase::Ended, 150, 90);  // the corner counts as on it
    // The touch left the button and came back but counts as one, so the total rises from 1 to 2.
    EXPECT_EQ(releases, 2);

    // Off and lifted outside: no release.
    touch(TouchPhase::Began, 100, 70);
    touch(TouchPhase::Moved, 250, 200);
    touch(TouchPhase::Ended, 250, 200);
    EXPECT_EQ(releases, 2);
    EXPECT_FALSE(b->isOver());
    // One press for each of the three touches; sliding back on did not add another.
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(stage.focusOf(1), nullptr);
}

TEST_F(ButtonTest, SecondFingerDoesNotPressAgain) {
    makeButton(nullptr);
    touch(TouchPhase::Began, 100, 70, 1);
    touch(TouchPhase::Began, 110, 70, 2);
    // Finger 2 lifts on the button while finger 1 still holds it; the pair of fingers must give
    // one press and one release in total.
    touch(TouchPhase::Ended, 110, 70, 2);
    touch(TouchPhase::Ended, 100, 70, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
}

TEST_F(ButtonTest, InAScrollViewATravelOfMoreThanTenHandsTheTouchOver) {
    struct Case {
        double dx, dy;
        bool handsOver;
    };
    // The limit applies to each axis by itself: (-10, -10) is a path of about 14 and still stays
    // with the button, while 11 along one axis hands the touch over.
    for (const Case& c : {Case{0, -10, false}, Case{-10, 0, false}, Case{-10, -10, false}, Case{0, -11, true},
                          Case{-11, 0, true}, Case{-11, -11, true}}) {
        SCOPED_TRACE(testing::Message() << "travel " << c.dx << ", " << c.dy);
        releases = 0;
        phases.clear();
        ScrollView* view = makeView();
        Button* b = makeButton(view, {.scrollParent = view});

        touch(TouchPhase::Began, 100, 70);
        touch(TouchPhase::Moved, 100 + c.dx, 70 + c.dy);
        if (c.handsOver) {
            // The move that crosses the limit is not reported as moved; the button hears only that
            // its touch is cancelled.
            EXPECT_EQ(phases, (std::vector<std::string>{"began", "cancelled"}));
            EXPECT_FALSE(b->isOver());
            EXPECT_FALSE(b->isHeld());
            EXPECT_EQ(stage.focusOf(1), view);
            // The content follows the full travel, including the first ten units, so it stands at
            // -11 and not at -1.
            EXPECT_EQ(view->getContentPosition().x, c.dx);
            EXPECT_EQ(view->getContentPosition().y, c.dy);
            touch(TouchPhase::Moved, 100 + c.dx, 70 + c.dy - 40);
            // For a travel of (0, -11), another 40 upwards brings the content to -51.
            EXPECT_EQ(view->getContentPosition().y, c.dy - 40) << "the view keeps scrolling with the finger";
            touch(TouchPhase::Ended, 100 + c.dx, 70 + c.dy - 40);
            EXPECT_EQ(releases, 0);
        } else {
            EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved"}));
            EXPECT_TRUE(b->isOver());
            EXPECT_EQ(view->getContentPosition().x, 0);
            EXPECT_EQ(view->getContentPosition().y, 0);
            // At the furthest, the finger is at (90, 60), still on the button, so lifting it
            // releases.
            touch(TouchPhase::Ended, 100 + c.dx, 70 + c.dy);
            EXPECT_EQ(releases, 1);
        }
        runFor(1000);
        // The button is a child of the view and goes with it, so the next case meets only its own
        // pair at the same place.
        view->removeSelf();
    }
}

TEST_F(ButtonTest, VerticalOnlyHandOverKeepsASidewaysPress) {
    ScrollView* view = makeView();
    Button* b = makeButton(view, {.scrollParent = view, .handOverVerticalOnly = true});
    touch(TouchPhase::Began, 100, 70);
    // 40 sideways is well over the limit, but x = 60 is still on the button, so the hold and the
    // release both count.
    touch(TouchPhase::Moved, 60, 70);
    EXPECT_TRUE(b->isHeld());
    touch(TouchPhase::Ended, 60, 70);
    EXPECT_EQ(releases, 1);

    touch(TouchPhase::Began, 100, 70);
    // 11 upwards ends at y = 59, still on the button: the touch is lost because of the travel, not
    // because the finger left.
    touch(TouchPhase::Moved, 100, 59);
    EXPECT_FALSE(b->isHeld());
    EXPECT_EQ(stage.focusOf(1), view);
    touch(TouchPhase::Ended, 100, 59);
    EXPECT_EQ(releases, 1);
}

TEST_F(ButtonTest, DisabledButtonConsumesItsTouchesAndCallsNothing) {
    int beneath = 0;
    // Lies under the touch point and is created before the button, so it would count any touch the
    // disabled button let through.
    Rect* under = display.newRect(nullptr, 100, 70, 300, 300);
    auto counting = under->touch.connect([&](TouchEvent&) {
        ++beneath;
        return true;
    });
    Button* b = makeButton(nullptr, {.isEnabled = false});
    EXPECT_EQ(b->labelText()->alpha, Button::kDisabledAlpha);

    touch(TouchPhase::Began, 100, 70);
    EXPECT_FALSE(b->isOver());
    touch(TouchPhase::Ended, 100, 70);
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(presses + releases, 0);
    // The phase callback stays silent too, not just press and release.
    EXPECT_TRUE(phases.empty());

    b->setEnabled(true);
    EXPECT_EQ(b->labelText()->alpha, 1);
    touch(TouchPhase::Began, 100, 70);
    touch(TouchPhase::Ended, 100, 70);
    EXPECT_EQ(releases, 1);
}

TEST_F(ButtonTest, DisabledButtonStillLetsItsScrollViewScroll) {
    ScrollView* view = makeView();
    makeButton(view, {.scrollParent = view, .isEnabled = false});
    touch(TouchPhase::Began, 100, 70);
    touch(TouchPhase::Moved, 100, 30);
    // The finger goes from 70 to 30 and the content follows by -40, as it would over an enabled
    // button.
    EXPECT_EQ(view->getContentPosition().y, -40);
    touch(TouchPhase::Ended, 100, 30);
}

TEST_F(ButtonTest, ReleaseMayRemoveTheButton) {
    Button* b = makeButton(nullptr);
    // Replaces the counting callback and removes the button while that button is still handling
    // its touch.
    b->onRelease = [](Button& self) { self.removeSelf(); };
    touch(TouchPhase::Began, 100, 70);
    touch(TouchPhase::Ended, 100, 70);
    EXPECT_EQ(stage.sceneLayer().numChildren(), 0u);
}

TEST_F(ButtonTest, PicturesSwapWhilePressed) {
    auto sheet = sheetOf(2, 40, 30);
    // No size is given, so the button takes that of its picture, 40 by 30.
    Button* b = widgets.newButton(nullptr, {.label = "Go", .sheet = sheet, .defaultFrame = 1, .overFrame = 2});
    EXPECT_EQ(b->width(), 40);
    EXPECT_EQ(b->height(), 30);
    // The casts rely on the order of the children: the normal picture first, the pressed one
    // second.
    auto* normal = static_cast<Image*>(b->child(0));
    auto* over = static_cast<Image*>(b->child(1));
    EXPECT_EQ(normal->frame(), 1u);
    EXPECT_EQ(over->frame(), 2u);
    touch(TouchPhase::Began, 20, 15);
    EXPECT_FALSE(normal->isVisible);
    EXPECT_TRUE(over->isVisible);
    touch(TouchPhase::Ended, 20, 15);
    EXPECT_TRUE(normal->isVisible);
    EXPECT_FALSE(over->isVisible);

    // One picture alone is shaded while pressed.
    Button* single = widgets.newButton(nullptr, {.left = 200, .defaultFile = "icons/go.png"});
    EXPECT_EQ(images.loaded.back(), "/resource/icons/go.png");
    auto* picture = static_cast<Image*>(single->child(0));
    touch(TouchPhase::Began, 210, 10);
    EXPECT_EQ(picture->tint, Button::kPictureOverShade);
    touch(TouchPhase::Ended, 210, 10);
    EXPECT_EQ(picture->tint, (Color{1, 1, 1, 1}));
}

TEST_F(ButtonTest, WithoutASizeItFitsItsLabel) {
    Button* b = widgets.newButton(nullptr, {.label = "Hello", .fontSize = 14});
    // Five letters count 7 each, half the font size of 14, which makes 35 plus the padding on both
    // sides. The height is one line of 1.2 times the font size, 16.8, plus the same padding.
    EXPECT_DOUBLE_EQ(b->width(), 5 * 7 + 2 * Button::kLabelPadding);
    EXPECT_DOUBLE_EQ(b->height(), 14 * 1.2 + 2 * Button::kLabelPadding);
    // The label is placed by its centre, so its x is half the button's width.
    EXPECT_DOUBLE_EQ(b->labelText()->x, b->width() / 2);
    b->setLabel("Bye");
    EXPECT_EQ(b->label(), "Bye");
}

}  // namespace
}  // namespace platform::test
