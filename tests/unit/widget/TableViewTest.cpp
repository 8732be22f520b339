/*
 * Checks a table that draws only the rows near its window and turns touches on them into row
 * events. makeTable sets the recording listeners before it inserts rows, since inserting draws the
 * near ones at once; touches and clock steps then drive the table, and the tests compare what was
 * recorded. Row indexes start at 1 and shift when rows are deleted, while the "n" in a row's
 * params stays with it, so the two together tell which rows are left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "WidgetFixture.h"

namespace platform::test {
namespace {

// Row n starts at (n - 1) * 50, so six rows fill the window of 300, and a touch at y = 120 in an
// unscrolled table lands on row 3, which covers 100 to 150.
constexpr double kRowHeight = 50;

class TableViewTest : public WidgetFixture {
protected:
    // 300 x 300 at the stage's top-left corner; rows 50 high, numbered from 1 in their params.
    TableView* makeTable(int rows) {
        TableViewOptions opts;
        opts.width = opts.height = 300;
        TableView* t = widgets.newTableView(nullptr, opts);
        t->onRowRender = [this, t](const RowRenderEvent& e) {
            renders.push_back(e.index);
            ++renderCount[e.index];
            // The row and its params must already be reachable through the table when the listener
            // runs, so a listener may look them up by index.
            EXPECT_EQ(e.params, t->rowParams(e.index)->params);
            EXPECT_EQ(e.row, t->row(e.index));
            EXPECT_EQ(e.width, 300);
            EXPECT_EQ(e.height, kRowHeight);
        };
        t->onRowTouch = [this](const RowTouchEvent& e) {
            touches.emplace_back(rowTouchPhaseName(e.phase));
            touchedIndexes.push_back(e.index);
        };
        for (int n = 1; n <= rows; ++n) t->insertRow({.height = kRowHeight, .params = {{"n", n}}});
        return t;
    }
    // Tells which rows are drawn now, since row gives null for the others. renders is the history
    // instead: it keeps rows that were released since.
    std::vector<size_t> rendered(const TableView& t) const {
        std::vector<size_t> out;
        for (size_t i = 1; i <= t.getNumRows(); ++i) {
            if (t.row(i)) out.push_back(i);
        }
        return out;
    }
    // Both ends are included, so range(1, 7) has seven entries.
    static std::vector<size_t> range(size_t first, size_t last) {
        std::vector<size_t> out;
        for (size_t i = first; i <= last; ++i) out.push_back(i);
        return out;
    }

    std::vector<size_t> renders;
    // Counts by index, so a row drawn again after its release shows up as 2.
    std::map<size_t, int> renderCount;
    std::vector<std::string> touches;
    std::vector<size_t> touchedIndexes;
};

TEST_F(TableViewTest, DrawsOnlyTheRowsNearTheWindow) {
    TableView* t = makeTable(100);
    // The window shows 0 to 300; rows that start before 300 + kRenderAhead are drawn.
    static_assert(TableView::kRenderAhead < kRowHeight);
    EXPECT_EQ(renders, range(1, 7));
    EXPECT_EQ(rendered(*t), range(1, 7));
    EXPECT_EQ(t->rowParams(7)->params["n"], 7);
    EXPECT_EQ(t->row(3)->y, 2 * kRowHeight);
    EXPECT_EQ(t->row(8), nullptr);
    EXPECT_EQ(t->getNumRows(), 100u);
    EXPECT_EQ(t->limits().minY, 300 - 100 * kRowHeight);
}

TEST_F(TableViewTest, ScrollingDrawsRowsComingIntoViewAndReleasesFarOnes) {
    TableView* t = makeTable(100);
    touch(TouchPhase::Began, 100, 250);
    touch(TouchPhase::Moved, 100, 50);  // the window now shows 200 to 500
    // Row 11 starts at 500, the window's lower edge. Row 1 ends 150 above the window and yet
    // stays, so drawn rows are kept farther out than new ones are drawn.
    EXPECT_EQ(rendered(*t), range(1, 11));
    EXPECT_EQ(renders.size(), 11u) << "rows already drawn are not drawn again";
    runFor(200);
    touch(TouchPhase::Ended, 100, 50);

    t->setContentPosition({0, -2000});  // 2000 to 2300: the first rows are far away
    // After the jump row 40, which ends at 2000 just where the window starts, is the first one
    // drawn, and row 47, which starts at 2300, is the last.
    EXPECT_EQ(rendered(*t), range(40, 47));
    EXPECT_EQ(t->renderedRowCount(), 8u);

    t->setContentPosition({0, 0});
    EXPECT_EQ(rendered(*t), range(1, 7));
    // Once when it was inserted, and once more on the way back, because the jump had released it.
    EXPECT_EQ(renderCount[1], 2);
}

TEST_F(TableViewTest, InsertDeleteReloadAndCount) {
    TableView* t = makeTable(10);
    EXPECT_TRUE(t->deleteRow(2));
    EXPECT_EQ(t->getNumRows(), 9u);
    EXPECT_EQ(t->rowParams(2)->params["n"], 3);
    EXPECT_EQ(t->row(2)->y, kRowHeight) << "the rows below move up";
    // Nine rows are left, so 0 and 10 are the nearest indexes outside the valid range; both are
    // refused.
    EXPECT_FALSE(t->deleteRow(0));
    EXPECT_FALSE(t->deleteRow(10));

    renders.clear();
    t->onRowRender = [this](const RowRenderEvent& e) { renders.push_back(e.index); };
    t->reloadData();
    EXPECT_EQ(renders, range(1, 7));

    // The indexes mean the rows as they stood before the call. The table holds 1, 3, 4, 5 and so
    // on; deleting index 1 first and then index 3 without allowing for the shift would take the
    // row numbered 5 instead of 4.
    t->deleteRows({1, 3});  // the rows numbered 1 and 4
    ASSERT_EQ(t->getNumRows(), 7u);
    EXPECT_EQ(t->rowParams(1)->params["n"], 3);
    EXPECT_EQ(t->rowParams(2)->params["n"], 5);

    size_t index = t->insertRow({.height = 20, .params = {{"n", 99}}});
    EXPECT_EQ(index, 8u);
    // The top is the sum of the heights above, seven rows of 50, and the new row's own height of
    // 20 plays no part.
    EXPECT_EQ(t->rowTop(8), 7 * kRowHeight);

    t->deleteAllRows();
    EXPECT_EQ(t->getNumRows(), 0u);
    EXPECT_EQ(t->content()->numChildren(), 0u);
    EXPECT_EQ(t->row(1), nullptr);
}

TEST_F(TableViewTest, DeletingRowsAtTheBottomKeepsTheContentInBounds) {
    TableView* t = makeTable(100);
    t->scrollTo("bottom", 0);
    EXPECT_EQ(t->getContentPosition().y, 300 - 100 * kRowHeight);
    std::vector<size_t> lastTen = range(91, 100);
    t->deleteRows(lastTen);
    // The content shrinks from 5000 to 4500, so the lowest position rises from -4700 to -4200.
    // Left where it was, the window would lie past the last row.
    EXPECT_EQ(t->getContentPosition().y, 300 - 90 * kRowHeight);
    EXPECT_NE(t->row(90), nullptr);
    // The window now shows 4200 to 4500, which is rows 85 to 90, and these must be drawn without a
    // further scroll.
    EXPECT_NE(t->row(85), nullptr);
}

TEST_F(TableViewTest, EachRowTouchEndsInOneTapOrReleaseAtMost) {
    struct Case {
        const char* name;
        std::function<void()> gesture;
        std::vector<std::string> phases;
    };
    // The gestures here begin on row 3, at y = 120 or 145, so that one check of the index fits the
    // whole list.
    const std::vector<Case> cases = {
        {"quick tap", [this] { touch(TouchPhase::Began, 100, 120), touch(TouchPhase::Ended, 100, 120); }, {"tap"}},
        {"hold then lift",
         [this] {
             touch(TouchPhase::Began, 100, 120);
             runFor(TableView::kPressDelayMs + 50);
             touch(TouchPhase::Ended, 100, 120);
         },
         {"press", "release"}},
        {"hold then scroll",
         [this] {
             touch(TouchPhase::Began, 100, 120);
             runFor(TableView::kPressDelayMs + 50);
             // A move of 40 turns the touch into a scroll, and a press that was already reported
             // ends as cancelled, not as a release.
             touch(TouchPhase::Moved, 100, 80);
             touch(TouchPhase::Ended, 100, 80);
         },
         {"press", "cancelled"}},
        {"quick scroll",
         [this] {
             touch(TouchPhase::Began, 100, 120);
             // The scroll begins before the press delay is over. No press was reported, so there
             // is nothing to cancel, and the wait shows that none follows late.
             touch(TouchPhase::Moved, 100, 80);
             runFor(TableView::kPressDelayMs + 50);
             touch(TouchPhase::Ended, 100, 80);
         },
         {}},
        {"small jitter", [this] { touch(TouchPhase::Began, 100, 120), touch(TouchPhase::Moved, 110, 127), touch(TouchPhase::Ended, 110, 127); },
         {"tap"}},
        {"swipe left", [this] { touch(TouchPhase::Began, 200, 120), touch(TouchPhase::Moved, 150, 120), touch(TouchPhase::Ended, 150, 120); },
         {"swipeLeft"}},
        {"swipe right", [this] { touch(TouchPhase::Began, 100, 120), touch(TouchPhase::Moved, 150, 120), touch(TouchPhase::Ended, 150, 120); },
         {"swipeRight"}},
        {"held, lifted on the next row",
         [this] {
             touch(TouchPhase::Began, 100, 145);
             runFor(TableView::kPressDelayMs + 50);
             // The move of 10 is no longer than the jitter that still counts as a tap, but it
             // crosses the edge at 150 into row 4, and that alone cancels the press.
             touch(TouchPhase::Moved, 100, 155);
             touch(TouchPhase::Ended, 100, 155);
         },
         {"press", "cancelled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        touches.clear();
        touchedIndexes.clear();
        TableView* t = makeTable(100);
        c.gesture();
        EXPECT_EQ(touches, c.phases);
        // One index for each event, and each must be row 3; for the quick scroll both lists are
        // empty.
        EXPECT_EQ(touchedIndexes, std::vector<size_t>(c.phases.size(), 3));
        // Long enough for a press timer left running to fire.
        runFor(1000);
        EXPECT_EQ(touches, c.phases) << "nothing comes later";
        t->removeSelf();
    }
}

TEST_F(TableViewTest, PressShowsTheRowsPressedColour) {
    TableView* t = makeTable(0);
    const Color white{1, 1, 1, 1}, blue{0, 0, 1, 1};
    t->insertRow({.height = kRowHeight, .rowColor = white, .rowOverColor = blue, .params = {{"n", 1}}});
    // Looks the row up anew at each call and takes its first child as the background, so that
    // child has to stay a Rect.
    auto fillOf = [&] { return static_cast<Rect*>(t->row(1)->child(0))->fill.color; };
    touch(TouchPhase::Began, 100, 20);
    // The colour waits for the press delay just as the press event does.
    EXPECT_EQ(fillOf(), white);
    runFor(TableView::kPressDelayMs + 20);
    EXPECT_EQ(fillOf(), blue);
    touch(TouchPhase::Ended, 100, 20);
    EXPECT_EQ(fillOf(), white);
}

TEST_F(TableViewTest, RowTouchMayDeleteTheTouchedRow) {
    TableView* t = makeTable(10);
    t->onRowTouch = [](const RowTouchEvent& e) {
        // The row is deleted while its own event is being sent, so the table must not use that row
        // once the listener returns.
        if (e.phase == RowTouchPhase::Tap || e.phase == RowTouchPhase::Release) e.view->deleteRow(e.index);
    };
    touch(TouchPhase::Began, 100, 120);
    touch(TouchPhase::Ended, 100, 120);
    EXPECT_EQ(t->getNumRows(), 9u);
    EXPECT_EQ(t->rowParams(3)->params["n"], 4);

    // The same deletion again by way of press and release, which leaves the table with a pressed
    // row that is gone.
    touch(TouchPhase::Began, 100, 120);
    runFor(TableView::kPressDelayMs + 20);
    touch(TouchPhase::Ended, 100, 120);
    EXPECT_EQ(t->getNumRows(), 8u);
    EXPECT_EQ(t->rowParams(3)->params["n"], 5);
}

TEST_F(TableViewTest, CategoryRowsTakeNoRowTouch) {
    TableView* t = makeTable(0);
    bool sawCategory = false;
    t->onRowRender = [&](const RowRenderEvent& e) { sawCategory = e.isCategory; };
    t->insertRow({.height = kRowHeight, .isCategory = true});
    // Already true here, because the insert draws the row and calls the listener before it
    // returns.
    EXPECT_TRUE(sawCategory);
    touch(TouchPhase::Began, 100, 20);
    // On a plain row this hold and lift would give a press and a release.
    runFor(TableView::kPressDelayMs + 20);
    touch(TouchPhase::Ended, 100, 20);
    EXPECT_TRUE(touches.empty());
}

TEST_F(TableViewTest, FingerThatStopsAMovingListPressesNothing) {
    TableView* t = makeTable(100);
    t->scrollToPosition(std::nullopt, -1000, 400);
    runFor(100);
    // The finger lands a quarter of the way through the scroll. That touch is used up by stopping
    // the list, so even a hold longer than the press delay reports nothing.
    touch(TouchPhase::Began, 100, 120);
    runFor(TableView::kPressDelayMs + 50);
    touch(TouchPhase::Ended, 100, 120);
    EXPECT_TRUE(touches.empty());
    EXPECT_FALSE(t->isMoving());
}

TEST_F(TableViewTest, ScrollToIndexPutsTheRowAtTheTop) {
    TableView* t = makeTable(100);
    int completed = 0;
    EXPECT_TRUE(t->scrollToIndex(20, 300, [&] { ++completed; }));
    runFor(320);
    EXPECT_EQ(t->getContentPosition().y, -19 * kRowHeight);
    EXPECT_EQ(completed, 1);
    EXPECT_NE(t->row(20), nullptr);
    EXPECT_TRUE(t->scrollToIndex(100));
    // Row 100 starts at 4950, but the content can go no farther than -4700, so the row ends up at
    // the bottom of the window.
    EXPECT_EQ(t->getContentPosition().y, 300 - 100 * kRowHeight);
    EXPECT_FALSE(t->scrollToIndex(0));
    EXPECT_FALSE(t->scrollToIndex(101));
}

TEST_F(TableViewTest, ButtonInARowHandsItsTouchToTheTable) {
    TableView* t = makeTable(0);
    int released = 0;
    t->onRowRender = [&](const RowRenderEvent& e) {
        // Giving the table as scrollParent is what lets a drag that begins on the button move the
        // list.
        Button* b = widgets.newButton(e.row, {.left = 200, .top = 5, .width = 80, .height = 40, .label = "x",
                                               .scrollParent = e.view});
        b->onRelease = [&](Button&) { ++released; };
    };
    for (int i = 0; i < 20; ++i) t->insertRow({.height = kRowHeight});
    // Row 2 covers 50 to 100 and its button 55 to 95, from x = 200 to 280.
    touch(TouchPhase::Began, 240, 75);  // the button of row 2
    touch(TouchPhase::Moved, 240, 60);
    // The whole 15 from where the finger went down count, including what the button saw before it
    // gave the touch away.
    EXPECT_EQ(t->getContentPosition().y, -15);
    touch(TouchPhase::Moved, 240, 20);
    EXPECT_EQ(t->getContentPosition().y, -55);
    touch(TouchPhase::Ended, 240, 20);
    // Once handed over, the touch counts neither as a release of the button nor as a touch of the
    // row.
    EXPECT_EQ(released, 0);
    EXPECT_TRUE(touches.empty());
}

}  // namespace
}  // namespace platform::test
