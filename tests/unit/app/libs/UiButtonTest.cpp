// The buttons' own touch handling: the pressed look follows the finger, one
// callback on a release inside, the hand-over to a scroll view after more than 10
// units, consumption of every touch, and the layouts that change what is shown.
#include <gtest/gtest.h>

#include "app/libs/uiWidget.h"
#include "tests/support/UiTestApp.h"

namespace valdoria {
namespace {

// Fixture for the buttons: one app per test, touches sent straight to the stage, and a shared
// callback that records how often it ran and which state it saw.
class ButtonTest : public ::testing::Test {
protected:
    // Fills in the group and callback just where the caller left them out, so a test that sets its
    // own callBack must do its own counting. The parameters come by value, so the caller can pass
    // the same p again.
    UiButton* make(UiButtonParams p) {
        if (!p.group) p.group = &stage().sceneLayer();
        if (!p.callBack) p.callBack = [this](UiButton& b) {
            ++calls;
            // Read while the callback runs, so it holds what the button reports at that moment,
            // not its state after the release.
            stateSeen = b.isSelected();
        };
        return d.app->uiWidget->createButton(std::move(p));
    }
    // In the scene layer this covers x 100 to 200 and y 100 to 140, so a touch at (150, 120) hits
    // the middle.
    UiButtonParams basic() {
        UiButtonParams p;
        p.x = 100;
        p.y = 100;
        p.w = 100;
        p.h = 40;
        p.text = "Press";
        return p;
    }
    // Events share touch id 1, which focusOf(1) relies on, and each is stamped 16 later than the
    // one before.
    void touch(platform::TouchPhase phase, double x, double y) { stage().dispatchTouch(phase, x, y, 1, time += 16); }
    platform::Stage& stage() { return d.sys().stage(); }
    // Covers y 60 to 360 on the screen. Content y therefore shifts by 60: a button at content y 40
    // sits at 100. The content height of 1000 leaves room to scroll.
    platform::ScrollView* scrollView() {
        platform::ScrollViewOptions o;
        o.left = 0;
        o.top = 60;
        o.width = 320;
        o.height = 300;
        o.scrollHeight = 1000;
        return d.sys().widgets().newScrollView(&stage().sceneLayer(), o);
    }

    testing::UiDriver d;
    int calls = 0;
    bool stateSeen = false;
    double time = 0;
};

TEST_F(ButtonTest, LookFollowsTheFingerAndOneCallbackOnReleaseInside) {
    UiButton* b = make(basic());
    touch(platform::TouchPhase::Began, 150, 120);
    EXPECT_TRUE(b->isSelected());
    EXPECT_TRUE(b->isFocus);
    // This is 100 units from the press point, yet the button keeps the touch, as basic() sets no
    // scrollParent to hand it to.
    touch(platform::TouchPhase::Moved, 250, 120);  // off
    EXPECT_FALSE(b->isSelected());
    touch(platform::TouchPhase::Moved, 200, 140);  // on the edge counts as inside
    EXPECT_TRUE(b->isSelected());
    touch(platform::TouchPhase::Ended, 190, 130);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(b->isSelected());
    EXPECT_FALSE(b->isFocus);
}

TEST_F(ButtonTest, ReleaseOutsideRestoresTheLookWithoutCallback) {
    UiButton* b = make(basic());
    b->select(true);  // a toggle that is on: the press previews off
    touch(platform::TouchPhase::Began, 150, 120);
    // The pressed look is the opposite of the resting state, so a button that is on shows off
    // while the finger is inside.
    EXPECT_FALSE(b->isSelected());
    touch(platform::TouchPhase::Moved, 150, 300);
    EXPECT_TRUE(b->isSelected());
    touch(platform::TouchPhase::Ended, 150, 300);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(b->isSelected());
}

// The press shows the opposite state, but the look is put back before the callback runs: an off
// button reports false and an on button reports true. The callback must therefore do the switching
// itself.
TEST_F(ButtonTest, ToggleCallbackSeesTheStateBeforeThePress) {
    UiButton* b = make(basic());
    touch(platform::TouchPhase::Began, 150, 120);
    touch(platform::TouchPhase::Ended, 150, 120);
    EXPECT_EQ(calls, 1);
    // stateSeen also starts out false, so the count checked just above is what shows that the
    // callback ran.
    EXPECT_FALSE(stateSeen);
    b->select(true);
    touch(platform::TouchPhase::Began, 150, 120);
    touch(platform::TouchPhase::Ended, 150, 120);
    EXPECT_TRUE(stateSeen);
}

TEST_F(ButtonTest, TravelOfMoreThanTenHandsOverToTheScrollView) {
    struct Case {
        double dx, dy;
        bool handsOver;
    };
    // The limit is strict and taken per axis. 10 on one axis keeps the touch and 11 gives it up,
    // while (-10, 10) keeps it although the straight distance is about 14.1.
    const Case cases[] = {{10, 0, false}, {0, 10, false}, {11, 0, true}, {0, -11, true}, {-10, 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
        platform::ScrollView* view = scrollView();
        UiButtonParams p = basic();
        p.group = view->content();
        p.scrollParent = view;
        p.y = 40;  // 100 on the screen
        p.w = 200;
        UiButton* b = make(p);
        // The cases share one fixture, so the count has to start again at 0 for each.
        calls = 0;
        touch(platform::TouchPhase::Began, 150, 120);
        // Every end point stays within the button (x 140 to 161, y 109 to 130), so a lost look
        // comes from the hand-over and not from leaving the button.
        touch(platform::TouchPhase::Moved, 150 + c.dx, 120 + c.dy);
        EXPECT_EQ(stage().focusOf(1) == view, c.handsOver);
        EXPECT_EQ(b->isSelected(), !c.handsOver);
        EXPECT_EQ(b->isFocus, !c.handsOver);
        touch(platform::TouchPhase::Ended, 150 + c.dx, 120 + c.dy);
        // The release is inside the button in every case. After a hand-over it no longer belongs
        // to the button, so the count stays 0.
        EXPECT_EQ(calls, c.handsOver ? 0 : 1);
        EXPECT_FALSE(b->isSelected());
        // The next case builds its view at the same place, so this one goes first; b must not be
        // used after this.
        view->removeSelf();
        d.driver->advance(1000);
    }
}

// With the default touch handling a disabled button still takes the touch, so nothing reaches the
// rect beneath it. The tap variant in the next test lets it through.
TEST_F(ButtonTest, DisabledButtonShowsNothingCallsNothingAndConsumes) {
    int beneath = 0;
    platform::Rect* under = d.sys().display().newRect(&stage().sceneLayer(), 160, 160, 320, 320);
    auto h = under->touch.connect([&](platform::TouchEvent&) {
        ++beneath;
        return true;
    });
    UiButton* b = make(basic());
    b->disable(true);
    EXPECT_DOUBLE_EQ(b->text->alpha, 0.3);
    touch(platform::TouchPhase::Began, 150, 120);
    EXPECT_FALSE(b->isSelected());
    touch(platform::TouchPhase::Ended, 150, 120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(beneath, 0);
    // Enabling again has to bring both the label and the rect back to full alpha, not just the
    // label that was checked above.
    b->disable(false);
    EXPECT_DOUBLE_EQ(b->text->alpha, 1);
    EXPECT_DOUBLE_EQ(b->rect->alpha, 1);
}

TEST_F(ButtonTest, TapButtonsCallOnTapAndLetDisabledTapsThrough) {
    int beneath = 0;
    platform::Rect* under = d.sys().display().newRect(&stage().sceneLayer(), 160, 160, 320, 320);
    auto h = under->tap.connect([&](platform::TapEvent&) {
        ++beneath;
        return true;
    });
    UiButtonParams p = basic();
    p.eventType = "tap";
    UiButton* b = make(p);
    d.driver->tapAt(150, 120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(beneath, 0);
    EXPECT_FALSE(b->isSelected());  // no pressed look
    b->disable(true);
    d.driver->tapAt(150, 120);
    EXPECT_EQ(calls, 1);
    // The disabled button leaves the tap unhandled, so the rect gets it. calls stays at 1 from the
    // first tap.
    EXPECT_EQ(beneath, 1);
}

TEST_F(ButtonTest, UnderlineAndLeftAlignmentWithoutRoom) {
    UiButtonParams p = basic();
    p.selectionType = "underline";
    p.underlineColor = {1, 0, 0, 1};
    UiButton* tab = make(p);
    ASSERT_TRUE(tab->underlineRc);
    // The underline exists from the start and select() just shows or hides it.
    EXPECT_FALSE(tab->underlineRc->isVisible);
    tab->select(true);
    EXPECT_TRUE(tab->underlineRc->isVisible);
    EXPECT_DOUBLE_EQ(tab->underlineRc->width(), 88);
    tab->select(false);
    EXPECT_FALSE(tab->underlineRc->isVisible);

    UiButtonParams left = basic();
    left.align = "left";
    left.text = "A rather long label";
    left.w = 120;
    left.iconNormal = "menu";
    left.iconW = left.iconH = 30;
    left.iconSheet = d.ui().AppImageSheet;
    left.iconSheetRef = d.ui().AppImageSheetRef;
    UiButton* narrow = make(left);
    // At 120 wide the label leaves no room for the 30 wide icon, so neither picture is made and
    // the text goes to the middle, 120 / 2 = 60.
    EXPECT_EQ(narrow->img, nullptr);
    EXPECT_EQ(narrow->imgOver, nullptr);
    EXPECT_DOUBLE_EQ(narrow->text->x, 60);
    narrow->disable(true);
    // Disabling and redrawing must both cope with img and imgOver being null, and the redraw must
    // keep the dimmed alpha.
    narrow->redraw();
    EXPECT_DOUBLE_EQ(narrow->text->alpha, 0.3);

    // make() took a copy, so changing the width alone is enough to get the same button with its
    // icon.
    left.w = 300;
    UiButton* wide = make(left);
    ASSERT_TRUE(wide->img && wide->imgOver);
    EXPECT_FALSE(wide->imgOver->isVisible);
    EXPECT_DOUBLE_EQ(wide->text->x, 30);  // icon at 0, 30 wide, textX 0
}

// The given w of 100 is not used: the width is the measured label plus textX. The right edge lands
// 10 left of p.x, so a width of 45 gives x = 245 and an edge at 290.
TEST_F(ButtonTest, RightAlignedButtonIsSizedToItsContent) {
    UiButtonParams p = basic();
    p.buttonAlign = "right";
    p.x = 300;
    p.textX = 5;
    UiButton* b = make(p);
    const double width = b->text->measured().width + 5;
    EXPECT_DOUBLE_EQ(b->rect->width(), width);
    EXPECT_DOUBLE_EQ(b->x, 300 - width - 10);
}

class RectButtonTest : public ButtonTest {
protected:
    // Unlike make(), this replaces whatever callBack the caller set, and it keeps just the button
    // from the returned pair.
    RectButton* key(RectButtonParams p) {
        if (!p.group) p.group = &stage().sceneLayer();
        p.callBack = [this](RectButton&) { ++calls; };
        return d.app->uiWidget->createRectButton(std::move(p)).first;
    }
};

// On the screen the key covers x 50 to 150 and y 100 to 160, so both moves end inside it. 40
// sideways keeps the touch, while 12 downwards passes it to the view.
TEST_F(RectButtonTest, OnlyVerticalTravelHandsOver) {
    platform::ScrollView* view = scrollView();
    RectButtonParams p;
    p.group = view->content();
    p.scrollParent = view;
    p.x = 50;
    p.y = 40;
    p.w = 100;
    p.h = 60;
    p.rcBkColor = {0.2, 0.4, 0.6, 1};
    p.text = "7";
    RectButton* k = key(p);
    // At rest the fill is almost clear, although rcBkColor was passed with alpha 1. The hand-over
    // below must bring this value back.
    EXPECT_DOUBLE_EQ(k->rect->fill.color.a, 0.01);
    touch(platform::TouchPhase::Began, 100, 130);
    EXPECT_EQ(k->rect->fill.color, RectButton::kPressedFill);
    touch(platform::TouchPhase::Moved, 140, 130);  // 40 sideways: still pressed
    EXPECT_EQ(stage().focusOf(1), k);
    touch(platform::TouchPhase::Ended, 140, 130);
    EXPECT_EQ(calls, 1);
    touch(platform::TouchPhase::Began, 100, 130);
    touch(platform::TouchPhase::Moved, 100, 142);
    EXPECT_EQ(stage().focusOf(1), view);
    EXPECT_DOUBLE_EQ(k->rect->fill.color.a, 0.01);
    touch(platform::TouchPhase::Ended, 100, 142);
    EXPECT_EQ(calls, 1);
}

// Without textW the label keeps its left anchor at 20 + 4 = 24 and is centred by its alignment.
// With textW = 60 its x becomes 20 + 4 + 100 / 2 = 74.
TEST_F(RectButtonTest, CentredLabelOfFullWidthKeepsItsLeftEdge) {
    RectButtonParams p;
    p.x = 20;
    p.y = 30;
    p.w = 100;
    p.h = 50;
    p.textX = 4;
    p.textPos = "center";
    p.text = "=";
    RectButton* k = key(p);
    EXPECT_DOUBLE_EQ(k->text->anchorX, 0);
    EXPECT_DOUBLE_EQ(k->text->x, 24);
    EXPECT_EQ(k->text->align(), platform::TextAlign::Center);
    p.textW = 60;
    RectButton* narrow = key(p);
    EXPECT_DOUBLE_EQ(narrow->text->x, 20 + 4 + 50);
}

}  // namespace
}  // namespace valdoria
