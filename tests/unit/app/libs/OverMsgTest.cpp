// The over-message on the virtual clock: the dim fading in and out, the text sliding
// in and out, the message gone after delayShow + delayHide + 1000 ms, the frame
// growing with the text around the middle of the screen, and a touch on the dim
// closing the message at once while every other animation keeps running.
#include <gtest/gtest.h>

#include <string>

#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "tests/support/UiTestApp.h"

namespace valdoria {
namespace {

class OverMsgTest : public ::testing::Test {
protected:
    UiLib& ui() { return d.ui(); }
    UiWidget& widget() { return *d.app->uiWidget; }
    platform::Group& layer() { return d.sys().stage().sceneLayer(); }
    void show(const std::string& text, double delayShow = 0, double delayHide = 5000) {
        UiWidget::OverMsgParams p;
        p.msg = text;
        p.delayShow = delayShow;
        p.delayHide = delayHide;
        widget().displayOverMsg(p);
    }
    // The n-th (from 0, oldest first) object of that name above the screens.
    platform::DisplayObject* find(const std::string& name, int n = 0) {
        for (const auto& child : layer().children()) {
            if (child->name == name && n-- == 0) return child.get();
        }
        return nullptr;
    }
    platform::DisplayObject* dim(int n = 0) { return find("overMsgDim", n); }
    platform::Group* msg(int n = 0) { return static_cast<platform::Group*>(find("overMsg", n)); }
    // Moves the clock to ms after the start of the test.
    void at(double ms) { d.driver->advance(start + ms - d.sys().clock().nowMs()); }
    void touchDim() {
        const double t = d.sys().clock().nowMs();
        d.sys().stage().dispatchTouch(platform::TouchPhase::Began, 10, 10, 3, t);
        d.sys().stage().dispatchTouch(platform::TouchPhase::Ended, 10, 10, 3, t + 30);
        d.sys().loop().runDue();
    }

    testing::UiDriver d;
    double start = d.sys().clock().nowMs();
};

TEST_F(OverMsgTest, DefaultTimingFadesSlidesStaysAndGoesAtSixSeconds) {
    show("Thank you");
    ASSERT_NE(dim(), nullptr);
    ASSERT_NE(msg(), nullptr);
    const double w = ui().screenW;
    EXPECT_DOUBLE_EQ(dim()->alpha, 0);
    EXPECT_DOUBLE_EQ(msg()->x, -w);
    EXPECT_LT(layer().indexOf(&d.sys().scenes().layer()), layer().indexOf(dim()));
    EXPECT_LT(layer().indexOf(dim()), layer().indexOf(msg()));

    at(250);
    EXPECT_NEAR(dim()->alpha, 0.25, 0.02);
    EXPECT_GT(msg()->x, -w);
    at(520);
    EXPECT_DOUBLE_EQ(dim()->alpha, 0.5);
    EXPECT_LT(msg()->x, 0);
    at(1020);
    EXPECT_DOUBLE_EQ(msg()->x, 0);
    at(4990);
    EXPECT_DOUBLE_EQ(msg()->x, 0);
    EXPECT_DOUBLE_EQ(dim()->alpha, 0.5);
    at(5250);
    EXPECT_NEAR(dim()->alpha, 0.25, 0.02);
    EXPECT_GT(msg()->x, 0);
    at(5520);
    EXPECT_DOUBLE_EQ(dim()->alpha, 0);
    ASSERT_NE(msg(), nullptr);
    at(5980);
    ASSERT_NE(msg(), nullptr);
    at(6020);
    EXPECT_EQ(msg(), nullptr);
    EXPECT_EQ(dim(), nullptr);
    EXPECT_TRUE(d.driver->idle());
}

TEST_F(OverMsgTest, DelayShowHoldsEverythingBack) {
    show("Later", 1000, 2000);
    at(980);
    EXPECT_DOUBLE_EQ(dim()->alpha, 0);
    EXPECT_DOUBLE_EQ(msg()->x, -ui().screenW);
    at(2020);
    EXPECT_DOUBLE_EQ(msg()->x, 0);
    at(3980);
    EXPECT_NE(msg(), nullptr);
    at(4020);
    EXPECT_EQ(msg(), nullptr);
}

TEST_F(OverMsgTest, FrameGrowsWithTheTextAndStaysCentred) {
    const double r = ui().sizeRatio, w = ui().screenW, h = ui().screenH;
    for (const char* text : {"One line", "A first line\nand a second line"}) {
        show(text);
        platform::Group* g = msg();
        ASSERT_EQ(g->numChildren(), 2u);
        auto* frame = static_cast<platform::Rect*>(g->child(0));
        auto* label = static_cast<platform::Text*>(g->child(1));
        EXPECT_EQ(label->text(), text);
        EXPECT_DOUBLE_EQ(frame->height(), label->height() + 40 * r) << text;
        EXPECT_NEAR(frame->y + frame->height() / 2, h / 2, 1e-9) << text;
        EXPECT_DOUBLE_EQ(frame->x, 20 * r);
        EXPECT_DOUBLE_EQ(frame->width(), w - 40 * r);
        EXPECT_DOUBLE_EQ(frame->strokeWidth, 5 * r);
        EXPECT_EQ(frame->strokeColor, ui().accentTextColor);
        EXPECT_EQ(frame->fill.color, ui().colorBottomBar);
        EXPECT_NEAR(label->contentBounds().xMin - g->x, 30 * r, 1e-9);
        EXPECT_EQ(label->wrapWidth(), w - 60 * r);
        touchDim();
        ASSERT_EQ(msg(), nullptr);
    }
    // Two lines are taller than one.
    show("One line");
    const double one = msg()->child(0)->height();
    touchDim();
    show("A first line\nand a second line");
    EXPECT_GT(msg()->child(0)->height(), one);
}

TEST_F(OverMsgTest, TouchOnTheDimClosesAtOnceAndStopsOnlyItsOwnAnimations) {
    // Something else of the app moving at the same time, and an older message.
    platform::Rect* mover = d.sys().display().newRect(nullptr, 0, 0, 10, 10);
    platform::TweenParams move;
    move.x = 300;
    move.timeMs = 8000;
    d.sys().transitions().to(mover, move);
    show("Older", 0, 3000);
    at(300);
    show("Newer");
    at(500);
    EXPECT_LT(msg(1)->x, 0);  // the newer one is still sliding in

    touchDim();  // lands on the newer message's dim, the topmost
    EXPECT_EQ(dim(1), nullptr);
    EXPECT_EQ(msg(1), nullptr);
    ASSERT_NE(msg(0), nullptr);
    const double moverX = mover->x;
    at(700);
    EXPECT_GT(mover->x, moverX);

    // The older message still slides out on its own time and goes at 4000 ms.
    at(3980);
    ASSERT_NE(msg(), nullptr);
    EXPECT_GT(msg()->x, 0);
    at(4020);
    EXPECT_EQ(msg(), nullptr);
    EXPECT_EQ(dim(), nullptr);
    EXPECT_GT(mover->x, moverX);
}

TEST_F(OverMsgTest, TheClosingTouchReachesNothingUnderTheDim) {
    // A screen's object under the finger, which would take the rest of the touch or its tap.
    int phases = 0, taps = 0;
    platform::Rect* button = d.sys().display().newRect(&d.sys().scenes().layer(), 10, 10, 40, 40);
    auto touching = button->touch.connect([&](platform::TouchEvent&) {
        ++phases;
        return true;
    });
    auto tapping = button->tap.connect([&](platform::TapEvent&) {
        ++taps;
        return true;
    });
    show("Sent");
    at(200);
    touchDim();
    EXPECT_EQ(phases, 0);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(msg(), nullptr);
    EXPECT_EQ(dim(), nullptr);
    at(7000);  // nothing of the closed message fires later
    touchDim();
    EXPECT_EQ(phases, 2);
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace valdoria
