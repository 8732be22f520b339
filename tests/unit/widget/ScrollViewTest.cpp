/*
 * Drives a ScrollView with made-up touches and a virtual clock, then reads back its position, its
 * motion and the phases its listener heard. Time passes only inside frame and runFor, so a
 * position read right after a touch shows what that touch did by itself, with no glide mixed in.
 * Content positions are zero at the start and fall as the content moves up or left; the lowest one
 * is the view's size less the content's, such as 300 - 1000 = -700. Waiting 200 ms before a lift
 * kills the finger's speed, while lifting at once after paced moves leaves a glide.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"

namespace platform::test {
namespace {

class ScrollViewTest : public WidgetFixture {
protected:
    // 300 x 300 at (10, 20) over a content 1000 high: it scrolls from 0 to -700.
    ScrollView* tallView(ScrollViewOptions opts = {}) {
        // Position and size are overwritten whatever the caller passed, so a test that needs
        // another box must build its view itself. A scrollHeight of 0 counts as not given and
        // becomes 1000; other options pass through untouched.
        opts.left = 10;
        opts.top = 20;
        opts.width = opts.height = 300;
        if (opts.scrollHeight == 0) opts.scrollHeight = 1000;
        auto* view = widgets.newScrollView(nullptr, opts);
        // A test that sets its own onScroll replaces this recorder, and phases then stays empty.
        view->onScroll = [this](const ScrollEvent& e) { phases.emplace_back(touchPhaseName(e.phase)); };
        return view;
    }
    // A drag that pauses before lifting, so that it leaves no speed behind.
    void slowDrag(double x0, double y0, double x1, double y1) {
        touch(TouchPhase::Began, x0, y0);
        touch(TouchPhase::Moved, (x0 + x1) / 2, (y0 + y1) / 2);
        touch(TouchPhase::Moved, x1, y1);
        runFor(200);
        touch(TouchPhase::Ended, x1, y1);
    }
    // Frame-paced moves of dy each, then a lift at once: a flick.
    void flick(double x, double y, double dy, int moves) {
        // Offsets are counted from the start, so the whole travel is dy * moves: flick(100, 280,
        // -20, 5) lifts at y = 180. The frame before each move gives the touches different times,
        // without which there would be no speed to measure.
        touch(TouchPhase::Began, x, y);
        for (int i = 1; i <= moves; ++i) {
            frame();
            touch(TouchPhase::Moved, x, y + dy * i);
        }
        touch(TouchPhase::Ended, x, y + dy * moves);
    }

    std::vector<std::string> phases;
};

TEST_F(ScrollViewTest, ContentFollowsTheFingerFromItsStartOncePastTheSlop) {
    ScrollViewOptions opts;
    opts.horizontalScrollDisabled = true;
    auto* view = tallView(opts);

    // The finger goes from 200 to 192, a travel of 8, which is still within the slop. At 150 the
    // content jumps to -50, and at 100 it stands at -100.
    touch(TouchPhase::Began, 100, 200);
    touch(TouchPhase::Moved, 100, 192);
    EXPECT_EQ(view->getContentPosition().y, 0) << "within the slop nothing moves";
    touch(TouchPhase::Moved, 100, 150);
    EXPECT_EQ(view->getContentPosition().y, -50) << "the whole travel counts, not only the part past the slop";
    // This move also goes 60 sideways, so that the lock on x is really put to the test.
    touch(TouchPhase::Moved, 160, 100);
    EXPECT_EQ(view->getContentPosition().x, 0) << "sideways scrolling is off";
    EXPECT_EQ(view->getContentPosition().y, -100);
    runFor(200);
    touch(TouchPhase::Ended, 160, 100);
    runFor(1000);
    EXPECT_EQ(view->getContentPosition().y, -100);
    EXPECT_FALSE(view->isMoving());
    // Three moves are heard, though the first one shifted nothing: the listener is told of moves
    // within the slop too.
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "moved", "moved", "ended"}));
}

TEST_F(ScrollViewTest, DragPastAnEndStretchesThenSpringsBackToIt) {
    struct Case {
        double travel;
        bool bounce;
        double whileDragging, settled;
    };
    // Beyond an end the content follows at half the finger's travel. With -900 the end at -700 is
    // passed by 200, which shows as 100 more, so -800; with 100 the start is passed by 100, which
    // shows as 50. Without bounce the position stops at the end itself.
    for (const Case& c : {Case{-900, true, -800, -700}, Case{100, true, 50, 0}, Case{-900, false, -700, -700},
                          Case{100, false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "travel " << c.travel << " bounce " << c.bounce);
        ScrollViewOptions opts;
        opts.isBounceEnabled = c.bounce;
        auto* view = tallView(opts);
        touch(TouchPhase::Began, 100, 200);
        touch(TouchPhase::Moved, 100, 200 + c.travel);
        EXPECT_DOUBLE_EQ(view->getContentPosition().y, c.whileDragging);
        runFor(200);
        touch(TouchPhase::Ended, 100, 200 + c.travel);
        // The 50 ms on top leave room for the clock, which moves in whole frames.
        runFor(ScrollView::kBounceBackMs + 50);
        EXPECT_DOUBLE_EQ(view->getContentPosition().y, c.settled);
        EXPECT_FALSE(view->isMoving());
        // The next case puts its view in the same place, so this one has to go first.
        view->removeSelf();
    }
}

TEST_F(ScrollViewTest, LockedAxisNeitherMovesNorStartsADrag) {
    ScrollViewOptions opts;
    // tallView still makes the content 1000 high, so there is room both ways and it is the lock
    // that holds y still, not a lack of content.
    opts.scrollWidth = 1000;
    opts.verticalScrollDisabled = true;
    auto* view = tallView(opts);
    touch(TouchPhase::Began, 100, 200);
    // A travel of 100 along the locked axis does not count towards the slop. The drag starts with
    // the next move, and x then takes the full 60 from where the finger went down.
    touch(TouchPhase::Moved, 100, 100);
    EXPECT_FALSE(view->isDragging());
    touch(TouchPhase::Moved, 40, 100);
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(view->getContentPosition().x, -60);
    EXPECT_EQ(view->getContentPosition().y, 0);
    touch(TouchPhase::Ended, 40, 100);
}

TEST_F(ScrollViewTest, FlickKeepsGoingThenComesToRestWithinBounds) {
    ScrollViewOptions opts;
    opts.scrollHeight = 5000;
    auto* view = tallView(opts);
    flick(100, 280, -20, 5);
    const double released = view->getContentPosition().y;
    EXPECT_EQ(released, -100);
    EXPECT_TRUE(view->isMoving());
    // The glide must add more than 50 to the -100 of the drag itself. Bounds are checked instead
    // of exact places, so the slowing curve can be tuned without touching this test.
    runFor(100);
    EXPECT_LT(view->getContentPosition().y, released - 50);
    runFor(5000);
    EXPECT_FALSE(view->isMoving());
    EXPECT_LT(view->getContentPosition().y, -300);
    // The lowest position here is 300 - 5000 = -4700.
    EXPECT_GE(view->getContentPosition().y, -4700);

    // A strong flick on a short content stops exactly at its end.
    auto* shortView = tallView();
    // Both views cover the same area; with the first one gone, the flick can reach only the short
    // one.
    view->removeSelf();
    // The drag covers 4 * 60 = 240 of the 700 available, so the glide has to carry the content
    // over the other 460 and then stop at the end without staying past it.
    flick(100, 300, -60, 4);
    runFor(5000);
    EXPECT_EQ(shortView->getContentPosition().y, -700);
}

TEST_F(ScrollViewTest, FingerDownCatchesMovingContent) {
    ScrollViewOptions opts;
    opts.scrollHeight = 5000;
    auto* view = tallView(opts);
    flick(100, 280, -20, 5);
    runFor(50);
    ASSERT_TRUE(view->isMoving());
    touch(TouchPhase::Began, 100, 200);
    // Checked before a frame runs: the touch itself stops the motion, not the next tick.
    EXPECT_FALSE(view->isMoving());
    const double caught = view->getContentPosition().y;
    runFor(500);
    EXPECT_EQ(view->getContentPosition().y, caught);
    touch(TouchPhase::Ended, 100, 200);
}

TEST_F(ScrollViewTest, ScrollToPositionArrivesOnTheClockAndCompletesOnce) {
    auto* view = tallView();
    int completed = 0;
    // nullopt leaves that axis out of the scroll.
    view->scrollToPosition(std::nullopt, -300, 400, [&] { ++completed; });
    runFor(200);
    EXPECT_LT(view->getContentPosition().y, 0);
    EXPECT_GT(view->getContentPosition().y, -300);
    EXPECT_EQ(completed, 0);
    // 200 + 220 ms is just past the 400 ms asked for, with some room for whole frames.
    runFor(220);
    EXPECT_EQ(view->getContentPosition().y, -300);
    EXPECT_EQ(completed, 1);
    runFor(500);
    EXPECT_EQ(completed, 1);

    // Targets are kept within the content; no time moves at once.
    view->scrollToPosition(std::nullopt, -5000, 0, [&] { ++completed; });
    EXPECT_EQ(view->getContentPosition().y, -700);
    EXPECT_EQ(completed, 2);

    EXPECT_TRUE(view->scrollTo("top", 100));
    runFor(120);
    EXPECT_EQ(view->getContentPosition().y, 0);
    EXPECT_TRUE(view->scrollTo("bottom", 0));
    EXPECT_EQ(view->getContentPosition().y, -700);
    // An unknown place name is refused with false.
    EXPECT_FALSE(view->scrollTo("middle"));
}

TEST_F(ScrollViewTest, ListenerMaySettleTheContentItselfAtTheEnd) {
    // A pager snaps to a page when the finger lifts, whatever speed the finger had.
    ScrollViewOptions opts;
    // Three pages of 300, the width of the view, so page two lies at x = -300.
    opts.scrollWidth = 900;
    opts.verticalScrollDisabled = true;
    auto* view = tallView(opts);
    int snapped = 0;
    view->onScroll = [&](const ScrollEvent& e) {
        // The scroll is started from inside the Ended event, while the view is still dealing with
        // a fast lift. The glide from that lift must not replace it, or snapped would stay 0.
        if (e.phase == TouchPhase::Ended) view->scrollToPosition(-300, std::nullopt, 200, [&] { ++snapped; });
    };
    touch(TouchPhase::Began, 250, 100);
    // Four paced moves of 30 leave the content at -120 with speed left over.
    for (int i = 1; i <= 4; ++i) {
        frame();
        touch(TouchPhase::Moved, 250 - 30 * i, 100);
    }
    touch(TouchPhase::Ended, 130, 100);
    runFor(1000);
    EXPECT_EQ(view->getContentPosition().x, -300);
    EXPECT_EQ(snapped, 1);
}

TEST_F(ScrollViewTest, InterruptedScrollNeverCompletes) {
    auto* view = tallView();
    int completed = 0;
    view->scrollToPosition(std::nullopt, -600, 400, [&] { ++completed; });
    runFor(100);
    touch(TouchPhase::Began, 100, 200);
    const double caught = view->getContentPosition().y;
    // The finger stays down well past the 300 ms the scroll had left, so a scroll that was merely
    // paused would show up here.
    runFor(1000);
    touch(TouchPhase::Ended, 100, 200);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(view->getContentPosition().y, caught);
}

TEST_F(ScrollViewTest, ScrollBarShowsWhileScrollingThenFades) {
    ScrollViewOptions opts;
    opts.scrollBar = ScrollBarOptions{sheetOf(3, 10, 10)};
    auto* view = tallView(opts);
    ScrollBar* bar = view->scrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->numChildren(), 3u);
    EXPECT_EQ(bar->alpha, 0);

    touch(TouchPhase::Began, 100, 300);
    // The finger travels 350 of the 700 there are to scroll, which puts the bar in the middle of
    // its free way.
    touch(TouchPhase::Moved, 100, -50);  // content at -350: half way
    EXPECT_EQ(bar->alpha, ScrollBar::kShownAlpha);
    const double track = 300 - 2 * ScrollBar::kInset;
    // The bar takes the same share of its track as the view does of the content, 300 / 1000, and
    // moves over what is left of the track.
    EXPECT_DOUBLE_EQ(bar->length(), track * 300 / 1000);
    EXPECT_DOUBLE_EQ(bar->y, ScrollBar::kInset + 0.5 * (track - bar->length()));
    // Measured inside the view, so its left of 10 plays no part; the 10 here is the width of a
    // sheet frame.
    EXPECT_EQ(bar->x, 300 - 10 - ScrollBar::kInset);
    runFor(200);
    touch(TouchPhase::Ended, 100, -50);
    runFor(ScrollBar::kFadeDelayMs + ScrollBar::kFadeMs + 50);
    EXPECT_EQ(bar->alpha, 0);
}

TEST_F(ScrollViewTest, ScrollBarStaysHiddenWhenAllTheContentIsInView) {
    ScrollViewOptions opts;
    // Built without tallView, which would set a content height of 1000 and so give the bar
    // something to show.
    opts.left = opts.top = 0;
    opts.width = opts.height = 300;
    opts.scrollBar = ScrollBarOptions{};  // the plain look
    auto* view = widgets.newScrollView(nullptr, opts);
    touch(TouchPhase::Began, 100, 200);
    touch(TouchPhase::Moved, 100, 100);
    EXPECT_EQ(view->scrollBar()->alpha, 0);
    touch(TouchPhase::Ended, 100, 100);
}

TEST_F(ScrollViewTest, TouchOutsideTheViewDoesNotScroll) {
    auto* view = tallView();
    // x = 5 lies left of the view's edge at 10, while y is well within it.
    touch(TouchPhase::Began, 5, 200);
    touch(TouchPhase::Moved, 5, 100);
    touch(TouchPhase::Ended, 5, 100);
    EXPECT_EQ(view->getContentPosition().y, 0);
    EXPECT_TRUE(phases.empty());
}

TEST_F(ScrollViewTest, DestroyedViewStopsItsMotionAndCallbacks) {
    int completed = 0;
    auto* view = tallView();
    view->scrollToPosition(std::nullopt, -300, 400, [&] { ++completed; });
    runFor(100);
    view->removeSelf();
    runFor(1000);
    // The callback is dropped with the view, not called early.
    EXPECT_EQ(completed, 0);

    // A listener may remove the view while it hears the end of a flick.
    auto* second = tallView();
    // The view leaves the stage while it is still sending this event, so whatever runs in it after
    // the listener returns must cope with that.
    second->onScroll = [](const ScrollEvent& e) {
        if (e.phase == TouchPhase::Ended) e.target->removeSelf();
    };
    flick(100, 280, -20, 5);
    runFor(1000);
    EXPECT_EQ(stage.sceneLayer().numChildren(), 0u);
}

TEST_F(ScrollViewTest, WhatGoesIntoTheViewGoesIntoItsContent) {
    auto* view = tallView();
    Rect* moved = view->insert(display.newRect(nullptr, 0, 0, 10, 10));
    Button* button = widgets.newButton(view, ButtonOptions{.label = "Go"});
    EXPECT_EQ(moved->parent(), view->content());
    EXPECT_EQ(button->parent(), view->content());

    // The content's own extent counts with the least scroll size.
    Rect* tall = view->insert(std::make_unique<Rect>(10, 1500));
    // With the anchor at its top the rectangle reaches from 0 to 1500; centred, half of it would
    // lie above the content's start.
    tall->anchorY = 0;
    // The extent of 1500 wins over the scrollHeight of 1000, so the limit is -1200 and not -700.
    EXPECT_EQ(view->limits().minY, 300 - 1500);
}

}  // namespace
}  // namespace platform::test
