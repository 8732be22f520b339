// The page carousel under a finger on the virtual clock: quick swipes move one
// page (at most 300 ms and at least 30 units), slow drags settle on the nearest
// page with halfway going to the lower one, moves past either end go back to the
// current page, and the page is set when the move starts and reported when it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/libs/imgCarousel.h"
#include "platform/core/Console.h"
#include "tests/support/UiTestApp.h"

namespace valdoria {
namespace {

// Runs a carousel of three pages, each 300 units wide, on a test stage with a virtual clock. The
// tests move it by simulated touches or by goToPage, and mostly read the page at once, then
// advance the clock beyond the 200 ms move and check the content position and the completion
// callback. The fixture records the page of each callback in completions, so a test sees both
// which page was reported and how often.
constexpr double kPageW = 300, kPageH = 200, kMoveMs = 200;
constexpr int kPages = 3;
constexpr double kY = 100;

class CarouselTest : public ::testing::Test {
protected:
    void SetUp() override {
        carousels = std::make_unique<ImgCarousel>(d.sys());
        make();
    }
    // Gives a fresh carousel on page 1 with no recorded callbacks. Tables call it once per case,
    // so the old carousel is removed before its pointer is overwritten.
    void make() {
        if (carousel) carousel->removeSelf();
        completions.clear();
        carousel = carousels->newCarousel(nullptr, kPageW, kPageH, kPages,
                                          [this](Carousel& c) { completions.push_back(c.page); },
                                          ImgCarousel::Options{kMoveMs});
    }
    // The jump takes no time, and completions is cleared after it so that a report of the jump
    // cannot be mistaken for one of the move under test.
    void startOn(int page) {
        carousel->goToPage(page, 0);
        completions.clear();
    }
    // The content moves left as pages go up, so page n rests at -(n - 1) * 300: page 1 at 0 and
    // page 3 at -600.
    double contentX() const { return carousel->view->getContentPosition().x; }
    platform::Driver& driver() { return *d.driver; }

    testing::UiDriver d;
    std::unique_ptr<ImgCarousel> carousels;
    Carousel* carousel = nullptr;
    std::vector<int> completions;
};

TEST_F(CarouselTest, BuildsAHorizontalWindowOfOnePage) {
    platform::ScrollView* view = carousel->view;
    EXPECT_EQ(carousel->page, 1);
    EXPECT_DOUBLE_EQ(view->width(), kPageW);
    EXPECT_DOUBLE_EQ(view->height(), kPageH);
    EXPECT_DOUBLE_EQ(view->x, 0);
    EXPECT_DOUBLE_EQ(view->y, 0);
    EXPECT_DOUBLE_EQ(view->scrollWidth(), kPageW * kPages);
    EXPECT_TRUE(view->verticalScrollDisabled());
    EXPECT_EQ(view->scrollBar(), nullptr);
}

TEST_F(CarouselTest, ReleasesGoToTheFlickedOrTheNearestPage) {
    struct Case {
        const char* what;
        int startPage;
        double fromX, toX, ms;
        int page;
    };
    // The slow cases follow from finger travel over the page width: 280 to 100 is 180 of 300
    // units, 60%, and goes on to page 2; 280 to 130 is 150, exactly half, and stays on page 1.
    // From page 2, 299 to -350 is 649 units, more than two pages, which would land beyond page 3,
    // so page 2 is kept.
    const Case cases[] = {
        {"a 40-unit swipe left in 250 ms", 1, 200, 160, 250, 2},
        {"the same swipe on the last page", 3, 200, 160, 250, 3},
        {"a swipe right on the first page", 1, 160, 200, 250, 1},
        {"a swipe right on the middle page", 2, 100, 160, 150, 1},
        {"a quick 20-unit move is no flick", 1, 200, 180, 100, 1},
        {"a slow drag to 60% of the way", 1, 280, 100, 1000, 2},
        {"a slow drag to exactly halfway", 1, 280, 130, 1000, 1},
        {"a slow drag to 40% back from page 3", 3, 100, 220, 1000, 3},
        {"less than half a page past the last end", 3, 290, 190, 1000, 3},
        {"nearer to a page beyond the last end", 2, 299, -350, 1500, 2},
        {"nearer to a page before the first end", 1, 1, 400, 1000, 1},
    };
    for (const auto& c : cases) {
        make();
        startOn(c.startPage);
        driver().drag(c.fromX, kY, c.toX, kY, c.ms);
        // The page is the target as soon as the finger lifts.
        EXPECT_EQ(carousel->page, c.page) << c.what;
        driver().advance(kMoveMs + 100);
        EXPECT_DOUBLE_EQ(contentX(), -(c.page - 1) * kPageW) << c.what;
        // Exactly one report is expected, also when the carousel only returns to the page it was
        // on.
        EXPECT_EQ(completions, std::vector<int>{c.page}) << c.what;
    }
}

// Touches are dispatched with their own time stamps, without advancing the clock, so that 300 and
// 301 ms can be told apart. The travel is far below half a page, so a move that misses a limit
// falls back to page 1.
TEST_F(CarouselTest, FlickLimitsAreInclusive) {
    struct Case {
        const char* what;
        double travel, ms;
        int page;
    };
    const Case cases[] = {
        {"30 units in 300 ms", 30, 300, 2},
        {"29 units in 100 ms", 29, 100, 1},
        {"30 units in 301 ms", 30, 301, 1},
    };
    platform::Stage& stage = d.sys().stage();
    for (const auto& c : cases) {
        make();
        const double t0 = d.sys().clock().nowMs();
        stage.dispatchTouch(platform::TouchPhase::Began, 200, kY, 7, t0);
        stage.dispatchTouch(platform::TouchPhase::Moved, 200 - c.travel / 2, kY, 7, t0 + c.ms / 2);
        stage.dispatchTouch(platform::TouchPhase::Ended, 200 - c.travel, kY, 7, t0 + c.ms);
        EXPECT_EQ(carousel->page, c.page) << c.what;
        driver().advance(kMoveMs + 100);
        EXPECT_EQ(completions, std::vector<int>{c.page}) << c.what;
    }
}

TEST_F(CarouselTest, MoveTakesTheCarouselsTimeAndReportsItsEnd) {
    driver().drag(200, kY, 160, kY, 100);
    EXPECT_EQ(carousel->page, 2);
    driver().advance(kMoveMs / 2);
    EXPECT_TRUE(completions.empty());
    // Halfway through the move the content must lie strictly between the two pages, which rules
    // out a jump.
    EXPECT_LT(contentX(), 0);
    EXPECT_GT(contentX(), -kPageW);
    driver().advance(kMoveMs / 2 + 20);
    EXPECT_EQ(completions, std::vector<int>{2});
}

TEST_F(CarouselTest, GoToPageMovesAndReportsAndRefusesPagesOutside) {
    std::vector<std::string> console;
    auto previous = platform::setConsoleSink([&](const std::string& l) { console.push_back(l); });
    carousels->goToPage(*carousel, 3);
    EXPECT_EQ(carousel->page, 3);
    driver().advance(kMoveMs + 20);
    EXPECT_DOUBLE_EQ(contentX(), -2 * kPageW);
    EXPECT_EQ(completions, std::vector<int>{3});

    carousels->goToPage(*carousel, 4);
    carousels->goToPage(*carousel, 0);
    EXPECT_EQ(carousel->page, 3);
    // One line for page 4 and one for page 0; the valid move to page 3 wrote none.
    EXPECT_EQ(console.size(), 2u);
    // The sink refers to the local vector, so it must be put back before the test returns.
    platform::setConsoleSink(previous);
}

TEST_F(CarouselTest, CallbackMayRemoveTheCarousel) {
    carousel->onScrollComplete = [this](Carousel& c) {
        completions.push_back(c.page);
        c.removeSelf();
        // The pointer is cleared with the removal, because the fixture must not use the carousel
        // afterwards. The clock then runs past the end of the move, so any work after the callback
        // has to cope with the carousel being gone.
        carousel = nullptr;
    };
    driver().drag(200, kY, 160, kY, 100);
    driver().advance(kMoveMs + 100);
    EXPECT_EQ(completions, std::vector<int>{2});
    EXPECT_EQ(carousel, nullptr);
}

}  // namespace
}  // namespace valdoria
