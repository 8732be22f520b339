// The waiting displays of the UI context: the hour-glass (one blocker over every
// screen that takes every touch, refuses a second show with a warning, takes a value
// and a title, follows a turn of the device and goes with a hide) and the inline
// spinner (sizes by scale, turning until cleared).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/libs/ProgressWaiting.h"
#include "app/libs/uiLib.h"
#include "platform/core/Console.h"
#include "tests/support/UiTestApp.h"

namespace valdoria {
namespace {

using Params = UiLib::HourGlassParams;

// Each test drives the hour-glass through displayHourGlass alone and then reads what UiLib
// exposes: displayHourGlassObj, the group on the stage, and hourGlass, the parts inside it. Both
// are empty while nothing is shown.
class HourGlassTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to put the old one back: d is declared
        // before console and is destroyed after it, and a line printed then would be pushed into a
        // dead vector.
        previousSink = platform::setConsoleSink([this](const std::string& line) { console.push_back(line); });
    }
    void TearDown() override { platform::setConsoleSink(previousSink); }

    UiLib& ui() { return d.ui(); }
    platform::Stage& stage() { return d.sys().stage(); }
    void show(double alpha = 1) { ui().displayHourGlass({Params::kShow, alpha, "", ""}); }
    void hide() { ui().displayHourGlass({Params::kHide, 1, "", ""}); }
    // Mode two is the one mode that writes the texts; the alpha of 1 merely fills its place in the
    // parameter list.
    void texts(const std::string& value, const std::string& title) {
        ui().displayHourGlass({Params::kSetTexts, 1, value, title});
    }
    // Valid only between a show and a hide, because hourGlass is null otherwise.
    std::string valueText() { return ui().hourGlass->updateValue->text(); }
    std::string titleText() { return ui().hourGlass->updateTitle->text(); }
    // A screen's button in the middle of the screen that counts its touches.
    platform::Rect* underneath() {
        platform::Rect* r = d.sys().display().newRect(&d.sys().scenes().layer(), ui().screenW / 2, ui().screenH / 2,
                                                      100, 100);
        // Counts only Began, so one tap of touchMiddle() adds one although it sends two events.
        // The handle is kept in the fixture so that the connection outlives this method.
        connection = r->touch.connect([this](platform::TouchEvent& ev) {
            if (ev.phase == platform::TouchPhase::Began) ++touchesUnder;
            return true;
        });
        return r;
    }
    void touchMiddle() {
        // The lift is stamped 50 ms after the press, but the virtual clock itself does not move,
        // so no frame runs between the two.
        const double x = ui().screenW / 2, y = ui().screenH / 2, t = d.sys().clock().nowMs();
        stage().dispatchTouch(platform::TouchPhase::Began, x, y, 1, t);
        stage().dispatchTouch(platform::TouchPhase::Ended, x, y, 1, t + 50);
    }

    testing::UiDriver d;
    std::vector<std::string> console;
    platform::ConsoleSink previousSink;
    platform::Handle connection;
    int touchesUnder = 0;
};

TEST_F(HourGlassTest, SecondShowIsRefusedWithAWarningAndOneHideRemovesIt) {
    show();
    // Kept to prove by identity that the second show neither replaces nor rebuilds the group.
    platform::Group* group = ui().displayHourGlassObj.get();
    ASSERT_NE(group, nullptr);
    texts("12%", "Downloading");
    show();
    // Comparing the whole list also proves that the first show and the texts print nothing.
    EXPECT_EQ(console, std::vector<std::string>{"Warning : uiLib:displayHourGlass was called when its already displayed"});
    EXPECT_EQ(ui().displayHourGlassObj.get(), group);
    EXPECT_EQ(valueText(), "12%");
    EXPECT_EQ(titleText(), "Downloading");
    // The raw pointer would dangle after the hide; the weak reference turns empty instead, which
    // shows that the group was destroyed and not just taken off the stage.
    platform::WeakRef<platform::Group> gone = group;

    hide();
    EXPECT_FALSE(ui().displayHourGlassObj);
    EXPECT_FALSE(gone);
    EXPECT_EQ(ui().hourGlass, nullptr);
    hide();  // while hidden: nothing
    // Setting texts while hidden must not bring the display up.
    texts("1%", "t");
    EXPECT_FALSE(ui().displayHourGlassObj);
}

TEST_F(HourGlassTest, TextsComeOnlyWithModeTwo) {
    texts("5%", "before");  // hidden: draws nothing and fails in no way
    EXPECT_EQ(ui().hourGlass, nullptr);
    // The strings handed over with a show are dropped: both texts start empty until a call with
    // mode two.
    ui().displayHourGlass({Params::kShow, 1, "99%", "given with the show"});
    EXPECT_EQ(valueText(), "");
    EXPECT_EQ(titleText(), "");
    texts("42%", "Downloading");
    EXPECT_EQ(valueText(), "42%");
    EXPECT_EQ(titleText(), "Downloading");
    texts("", "Unpacking");  // a title and no value empties the value
    EXPECT_EQ(valueText(), "");
    EXPECT_EQ(titleText(), "Unpacking");
    ui().displayHourGlass({7, 1, "x", "y"});  // another mode does nothing
    EXPECT_EQ(titleText(), "Unpacking");
}

TEST_F(HourGlassTest, BlockerCoversTheScreenAndTakesEveryTouchEvenSeeThrough) {
    underneath();
    // At half alpha the screen below shows through, yet the blocker must take touches just as it
    // does when opaque.
    for (double alpha : {1.0, 0.5}) {
        // Set back for each alpha, since the tap after the hide leaves the count at 1.
        touchesUnder = 0;
        show(alpha);
        platform::Rect* rect = ui().hourGlass->rect.get();
        EXPECT_DOUBLE_EQ(rect->alpha, alpha);
        EXPECT_DOUBLE_EQ(rect->width(), ui().screenW);
        EXPECT_DOUBLE_EQ(rect->height(), ui().screenH);
        EXPECT_EQ(rect->contentBounds().xMin, 0);
        EXPECT_EQ(rect->contentBounds().yMin, 0);
        // Above every screen: the topmost thing under a finger.
        auto hits = stage().hitTest({ui().screenW / 2, ui().screenH / 2});
        ASSERT_FALSE(hits.empty());
        // The front hit must be a direct child of the hour-glass group, so nothing of a screen
        // lies over it.
        EXPECT_EQ(hits.front()->parent(), ui().displayHourGlassObj.get());
        touchMiddle();
        EXPECT_EQ(touchesUnder, 0) << alpha;
        hide();
        // The same tap reaches the button once the blocker is gone, which proves that the zero
        // before came from the blocker and not from a tap that missed.
        touchMiddle();
        EXPECT_EQ(touchesUnder, 1) << alpha;
    }
}

TEST_F(HourGlassTest, StaysAboveScreensDrawnWhileItIsUp) {
    show();
    platform::Rect* later = underneath();  // a screen draws while the hour-glass is up
    touchMiddle();
    EXPECT_EQ(touchesUnder, 0);
    // Both groups are children of the scene layer and a higher index lies on top. New screens draw
    // inside the scenes' own layer, so they cannot climb over the hour-glass.
    EXPECT_LT(stage().sceneLayer().indexOf(&d.sys().scenes().layer()),
              stage().sceneLayer().indexOf(ui().displayHourGlassObj.get()));
    EXPECT_NE(later, nullptr);
}

TEST_F(HourGlassTest, SpinnerTurnsEightDegreesAFrameAroundTheValue) {
    show();
    platform::Image* spinner = ui().hourGlass->animIcon.get();
    ASSERT_NE(spinner, nullptr);
    EXPECT_DOUBLE_EQ(spinner->width(), 101);
    EXPECT_DOUBLE_EQ(spinner->x, ui().screenW / 2);
    // The spinner and the value share a centre 50 above the middle, so the value sits inside the
    // ring; the title goes 50 below the middle.
    EXPECT_DOUBLE_EQ(spinner->y, ui().screenH / 2 - 50);
    EXPECT_DOUBLE_EQ(ui().hourGlass->updateValue->y, ui().screenH / 2 - 50);
    EXPECT_DOUBLE_EQ(ui().hourGlass->updateTitle->y, ui().screenH / 2 + 50);
    int frames = 0;
    // Counts the frames really delivered, so the angle is checked against frames and not against
    // elapsed time.
    auto counting = d.sys().runtime().enterFrame.connect([&](const platform::FrameEvent&) { ++frames; });
    const double before = spinner->rotation;
    d.driver->advance(1000);
    // A second at about 60 frames each second, with one frame of leeway at the edge.
    EXPECT_GE(frames, 59);
    // The angle is not wrapped at 360: 60 frames give 480 degrees.
    EXPECT_DOUBLE_EQ(spinner->rotation - before, 8.0 * frames);
    hide();
    d.driver->advance(100);  // the listener went with the hide
}

TEST_F(HourGlassTest, TurningTheDeviceKeepsTheWholeScreenCovered) {
    show();
    texts("50%", "Downloading");
    d.sys().rotate();
    EXPECT_GT(ui().screenW, ui().screenH);
    // Fetched after the turn, so the check holds whether the parts were resized or built anew.
    platform::Rect* rect = ui().hourGlass->rect.get();
    EXPECT_DOUBLE_EQ(rect->width(), ui().screenW);
    EXPECT_DOUBLE_EQ(rect->height(), ui().screenH);
    EXPECT_DOUBLE_EQ(ui().hourGlass->animIcon->x, ui().screenW / 2);
    EXPECT_DOUBLE_EQ(ui().hourGlass->animIcon->y, ui().screenH / 2 - 50);
    EXPECT_DOUBLE_EQ(ui().hourGlass->updateTitle->x, ui().screenW / 2);
    EXPECT_DOUBLE_EQ(ui().hourGlass->updateTitle->y, ui().screenH / 2 + 50);
    hide();
    d.sys().rotate();  // no listener left behind
}

TEST_F(HourGlassTest, InlineSpinnerSizesByScaleAndTurnsUntilCleared) {
    platform::Group* screen = d.sys().display().newGroup(nullptr);
    ProgressWaiting* small = ui().displayProgressWaiting(screen, 100, 200, 150, std::nullopt, std::nullopt, 0.75);
    ASSERT_NE(small->loadingImg, nullptr);
    ASSERT_NE(small->loadingImg2, nullptr);
    // Sizes are the unscaled ones times 0.75: the large picture is 37.5 by 48 and the small one 18
    // by 13, giving 28.125 by 36 and 13.5 by 9.75.
    EXPECT_DOUBLE_EQ(small->loadingImg->width(), 28.125);
    EXPECT_DOUBLE_EQ(small->loadingImg->height(), 36);
    EXPECT_DOUBLE_EQ(small->loadingImg2->width(), 13.5);
    EXPECT_DOUBLE_EQ(small->loadingImg2->height(), 9.75);
    // With no colour given, the tint falls back to the accent colour of the icons.
    EXPECT_EQ(small->loadingImg->tint, ui().accentIconColor);
    EXPECT_EQ(small->numChildren(), 2u);  // no text

    const platform::Color red{1, 0, 0, 1};
    ProgressWaiting* withText = ui().displayProgressWaiting(screen, 160, 100, 200, std::string("Loading"), red);
    ASSERT_EQ(withText->numChildren(), 3u);
    // The two pictures come first and the text third; the cast relies on the count asserted just
    // above.
    auto* text = static_cast<platform::Text*>(withText->child(2));
    EXPECT_EQ(text->text(), "Loading");
    EXPECT_DOUBLE_EQ(text->contentBounds().yMin, 100 + ProgressWaiting::kTextGap);
    EXPECT_DOUBLE_EQ(text->x, 160);
    EXPECT_EQ(text->wrapWidth(), 200);

    // Copied now because clearAnim() nulls the members while the pictures stay in the group.
    platform::Image* big = withText->loadingImg;
    platform::Image* little = withText->loadingImg2;
    d.driver->advance(500);
    const double turned = big->rotation;
    EXPECT_GT(turned, 0);
    // The small picture turns the other way at twice the speed: when the large one stands at 80
    // degrees, the small one stands at -160.
    EXPECT_DOUBLE_EQ(little->rotation, -2 * turned);
    withText->clearAnim();
    // A second clear must be harmless.
    withText->clearAnim();
    EXPECT_EQ(withText->loadingImg, nullptr);
    d.driver->advance(500);
    EXPECT_DOUBLE_EQ(big->rotation, turned);
    EXPECT_EQ(withText->numChildren(), 3u);  // the pictures stay until the screen goes
    // The first spinner was never cleared, so removing its screen has to end its turning too; the
    // frames that follow would otherwise reach destroyed pictures.
    screen->removeSelf();
    d.driver->advance(100);
}

}  // namespace
}  // namespace valdoria
