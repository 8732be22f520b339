// The around-me screen over generated content: the rows of each tab at several radii
// against the same query in the sqlite3 shell, the list and the map of every tab, the
// events without a category, the radius slider, and the screen without a fix.
#include <algorithm>

#include "app/maps/map.h"
#include "app/render/renderLists.h"
#include "app/screens/aroundMe.h"
#include "platform/display/Image.h"
#include "platform/display/Text.h"
#include "platform/storage/Sqlite.h"
#include "tests/unit/app/screens/search/SearchFixture.h"

namespace search_test {
namespace {

using valdoria::AroundMe;

// The expected numbers come from two sources: the sqlite3 shell for what a query reads, and
// tabCount() for what a tab keeps of it. The lists and the map pins are then compared with these.
class AroundMeTest : public SearchTest {
protected:
    AroundMe* aroundMe() { return screenAs<AroundMe>(AroundMe::kSceneName); }
    void open() {
        valdoria::goToScreen(scenes(), AroundMe::kSceneName, platform::SceneOptions{"", 0, nullptr});
        settle();
        ASSERT_EQ(current(), AroundMe::kSceneName);
    }
    void tapTab(size_t n) { tapIn(AroundMe::kSceneName, "aroundMe.tab." + std::to_string(n)); }
    // Counts the rows of content in the list, leaving out the "show more" row. Rows are numbered
    // from 1, and a screen without a list counts as 0.
    size_t shownRows() {
        valdoria::ItemListView* list = aroundMe()->listView();
        if (!list) return 0;
        size_t n = 0;
        for (size_t i = 1; i <= list->getNumRows(); ++i)
            if (!list->isShowMore(i)) ++n;
        return n;
    }
    // What a tab shows in all: its rows under the list's filter.
    size_t tabCount(size_t tab) {
        AroundMe& a = *aroundMe();
        // Tabs are numbered from 1, the table from 0.
        const auto& entry = a.filterButtonTable[tab - 1];
        valdoria::ItemListParams p;
        // An empty category key marks the events tab, which is counted from the event table under
        // all categories. The other tabs filter the item table by their own key.
        if (entry.catKey.empty()) {
            p.catKey = valdoria::kAllCategories;
            return static_cast<size_t>(std::count_if(a.eventTable->begin(), a.eventTable->end(), [&](const auto& row) {
                return valdoria::RenderLists::passesFilter(valdoria::ItemListView::Kind::Events, p, row);
            }));
        }
        p.catKey = entry.catKey;
        p.eType = "1";
        return static_cast<size_t>(std::count_if(a.itemTable->begin(), a.itemTable->end(), [&](const auto& row) {
            return valdoria::RenderLists::passesFilter(valdoria::ItemListView::Kind::Places, p, row);
        }));
    }
    int pins() {
        auto calls = sys().recorder().callsOf("map.pins");
        return calls.empty() ? -1 : calls.back().value("count", -1);
    }
};

TEST_F(AroundMeTest, EachRadiusFindsWhatTheSameQueryFindsInTheShellSortedByDistance) {
    boot(Boot().in("en"));
    fix();
    open();
    AroundMe& a = *aroundMe();
    EXPECT_EQ(a.radius, 25) << "the default radius";
    // The default radius comes third, after two smaller ones, so it is queried again here and not
    // just left from the opening.
    for (double km : {0.25, 5.0, 25.0, 225.0}) {
        SCOPED_TRACE(km);
        // Called directly with the value in kilometres, which avoids having to drag the slider to
        // an exact position.
        a.onSliderEnded(km);
        settle();
        // The expected set is a box around the fix, not a circle, so a row in a corner of the box
        // counts even if it lies farther away than the radius.
        const std::string box = boxSql(kLat, kLon, km);
        EXPECT_EQ(static_cast<long>(a.itemTable->size()), shellCount("data.db", "SELECT count(*) FROM poi WHERE " + box));
        // Events must also be running today: ended no earlier and begun no later. An event whose
        // first and last day are both today counts.
        EXPECT_EQ(static_cast<long>(a.eventTable->size()),
                  shellCount("events.db", "SELECT count(*) FROM events WHERE " + box + " AND eDate >= '" + kToday +
                                              "' AND bDate <= '" + kToday + "'"));
        // Each change of radius is stored, so the setting follows the slider at every step.
        EXPECT_EQ(setting("queryRadius"), km);
        const auto& gps = *guide().gpsLib;
        for (const auto* rows : {a.itemTable.get(), a.eventTable.get()}) {
            // Starts again for each table, since places and events are sorted separately. Equal
            // distances are allowed.
            double last = 0;
            for (const auto& row : *rows) {
                const double d = gps.getDistFrom2GpsPoints(kLat, kLon, row.lat, row.lon.value_or(0));
                EXPECT_GE(d, last);
                last = d;
            }
        }
    }
    // The tables still hold the last radius of the loop, 225. Without this, empty results on both
    // sides would pass the comparisons above.
    EXPECT_GT(a.itemTable->size(), 100u) << "the largest radius holds the content";
    EXPECT_GT(a.eventTable->size(), 0u);
}

TEST_F(AroundMeTest, TheFirstShowingWaitsThenListsSportAndNatureAndLogsOnce) {
    boot(Boot().in("en"));
    fix();
    // Not open(), which settles and would go past the waiting text.
    valdoria::goToScreen(scenes(), AroundMe::kSceneName, platform::SceneOptions{"", 0, nullptr});
    driver->advance(1);
    EXPECT_TRUE(driver->shows(text("query.waiting")));
    settle();
    EXPECT_FALSE(driver->shows(text("query.waiting")));
    AroundMe& a = *aroundMe();
    ASSERT_EQ(a.catId, "n");
    const auto events = analytics("AroundMe");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"]["search"], "n");
    // The second tab is the one shown first. Its list stops at one page: with a page of 20, a tab
    // of 35 rows would show 20 and a tab of 12 would show 12.
    EXPECT_EQ(shownRows(), std::min(tabCount(2), valdoria::ItemListView::kPageSize));
    EXPECT_NE(inScene(AroundMe::kSceneName, "aroundMe.title"), nullptr);
}

TEST_F(AroundMeTest, EveryTabListsItsRowsAndPinsThemOnTheMap) {
    boot(Boot().in("fr"));
    fix();
    open();
    AroundMe& a = *aroundMe();
    for (size_t tab = 1; tab <= 8; ++tab) {
        SCOPED_TRACE(tab);
        tapTab(tab);
        EXPECT_TRUE(a.filterButtonTable[tab - 1].active);
        EXPECT_EQ(shownRows(), std::min(tabCount(tab), valdoria::ItemListView::kPageSize));
        // The empty text must be there exactly when the tab has no rows, so both a missing and a
        // needless one fail.
        EXPECT_EQ(inScene(AroundMe::kSceneName, "aroundMe.empty") != nullptr, tabCount(tab) == 0);
    }
    // On the map: a tab change re-pins and logs nothing.
    tapTab(2);
    tapIn(AroundMe::kSceneName, "aroundMe.mapButton");
    ASSERT_TRUE(a.isMapDisplayed());
    // Counted after the map is open, so that only what the tab changes log can alter it.
    const size_t logged = analytics("AroundMe").size();
    for (size_t tab = 1; tab <= 8; ++tab) {
        SCOPED_TRACE(tab);
        tapTab(tab);
        EXPECT_TRUE(a.isMapDisplayed());
        auto* group = a.screenMap()->staticPinGroup();
        ASSERT_NE(group, nullptr);
        // The map has no pages: every row of the tab gets a pin, where the list stops at
        // kPageSize.
        EXPECT_EQ(group->children().size(), tabCount(tab));
    }
    EXPECT_EQ(analytics("AroundMe").size(), logged);
    tapIn(AroundMe::kSceneName, "aroundMe.mapButton");
    EXPECT_FALSE(a.isMapDisplayed());
    // Going back to the list logs once more, unlike the tab changes on the map.
    EXPECT_EQ(analytics("AroundMe").size(), logged + 1);
}

// The list shows its first page as soon as that page is read; the rest comes under the
// drawn rows without moving them, and the rows that follow are those of the whole list.
// A row touched or a tab changed before the rest came is the one the whole list has there.
TEST_F(AroundMeTest, TheFirstPageIsDrawnBeforeTheRestAndTheRestComesUnderIt) {
    boot(Boot().in("en"));
    fix();
    open();
    AroundMe& a = *aroundMe();
    // The largest radius used here, so that the tab has enough rows for several pages.
    a.onSliderEnded(225);
    settle();
    // Copies, not references: the queries below replace the contents of both tables, and these are
    // what the finished result is compared with.
    const valdoria::ItemTable whole = *a.itemTable;
    const valdoria::ItemTable wholeEvents = *a.eventTable;
    std::vector<valdoria::PoiRow> tab;  // what the sport and nature tab lists, in order
    for (const auto& row : whole)
        if (valdoria::RenderLists::codeListContains(row.eCat, "n")) tab.push_back(row);
    const size_t page = valdoria::ItemListView::kPageSize;
    // More than two pages, so that the second page is full and rows remain after it.
    ASSERT_GT(tab.size(), 2 * page) << "the list fills pages";
    auto shown = [&] { return home_test::listedIds(a.listView()); };
    // The ids of rows from up to but not including to, counted from 0 and cut at the end of the
    // table.
    auto idsOf = [](const std::vector<valdoria::PoiRow>& rows, size_t from, size_t to) {
        std::vector<std::string> ids;
        for (size_t i = from; i < std::min(to, rows.size()); ++i) ids.push_back(rows[i].id);
        return ids;
    };

    // Three ways for the rest to arrive: read by itself, forced by a touch on a row, or forced by
    // a change of tab. All must end with the same tables.
    for (const char* then : {"nothing", "touch", "tab"}) {
        SCOPED_TRACE(then);
        // The two steps are called directly, with no time passing between or after them, so that
        // the state with the rest still pending can be examined.
        a.doFirstPageQuery();
        a.onBuildResultList();
        ASSERT_TRUE(a.restPending());
        // The table holds one page, and the list shows the tab's first page from it. So the first
        // query reads rows of the shown tab only, while the full table also holds the other
        // categories.
        EXPECT_EQ(a.itemTable->size(), page) << "only the page is read";
        EXPECT_EQ(shown(), idsOf(tab, 0, page));
        ASSERT_TRUE(a.listView()->isShowMore(page + 1));
        // Remembered to prove that the rest is added to this list. A rebuilt one would lose the
        // scroll position and anything held on its rows.
        valdoria::ItemListView* list = a.listView();
        const std::string then_ = then;
        if (then_ == "nothing") {
            a.readRest();
            EXPECT_EQ(a.listView(), list) << "the same list, not a new one";
            EXPECT_EQ(shown(), idsOf(tab, 0, page));
            // More results: the next page of the whole list.
            list->scrollToIndex(page + 1);
            settle();
            const auto bounds = list->row(page + 1)->contentBounds();
            // The "show more" row, just scrolled into view, is touched at its centre. Its bounds
            // are read after settling because scrolling moves it.
            driver->tapAt((bounds.xMin + bounds.xMax) / 2, (bounds.yMin + bounds.yMax) / 2);
            settle();
            EXPECT_EQ(shown(), idsOf(tab, 0, 2 * page));
        } else if (then_ == "touch") {
            a.onRowTouch(3);
            ASSERT_TRUE(a.displayPOI);
            // displayPOI counts from 1 in the full item table, where rows of other categories may
            // stand between those of the tab. The third row of the tab can therefore have a higher
            // number than 3, so the ids are compared.
            EXPECT_EQ((*a.itemTable)[*a.displayPOI - 1].id, tab[2].id);
            settle();
            EXPECT_TRUE(driver->shows(tab[2].name.value_or("?")));
            back();
        } else {
            // The events tab cannot be listed from a page of places, so all events must be there
            // at once. Going back to tab 2 also leaves the next pass on the tab it expects.
            tapTab(1);
            EXPECT_EQ(a.eventTable->size(), wholeEvents.size());
            tapTab(2);
        }
        // Checked after each way: nothing is left to read, and the tables match the whole result
        // in both rows and order.
        EXPECT_FALSE(a.restPending());
        EXPECT_EQ(*a.itemTable, whole);
        EXPECT_EQ(*a.eventTable, wholeEvents);
    }
}

TEST_F(AroundMeTest, EventsWithoutACategoryListAreListedAndPinned) {
    boot(Boot().in("en"));
    // One of today's events near the fix loses its category list.
    {
        // Changed before the screen opens, so its first query already reads the edited row. The
        // block ends the life of the statement and the database before that.
        auto db = platform::Database::openReadWrite(documents() / "events.db", false);
        ASSERT_TRUE(db);
        // Takes the event from the same box as the radius queried below, so it is sure to be among
        // the results. ?1 stands twice in the text, and one bind fills both places.
        auto st = db->prepare("UPDATE events SET eCat = NULL WHERE rowid = (SELECT rowid FROM events WHERE " +
                              boxSql(kLat, kLon, 225) + " AND bDate <= ?1 AND eDate >= ?1 LIMIT 1)");
        ASSERT_TRUE(st && st->bind(1, std::string(kToday)) && st->run());
        // Fails when no event matched, which would leave nothing to test.
        ASSERT_EQ(db->changes(), 1);
    }
    fix();
    open();
    AroundMe& a = *aroundMe();
    tapTab(1);
    a.onSliderEnded(225);
    settle();
    const size_t events = a.eventTable->size();
    // Makes sure the row without a list was read at all. The counts below then show that neither
    // the list nor the map drops it.
    ASSERT_TRUE(std::any_of(a.eventTable->begin(), a.eventTable->end(), [](const auto& e) { return !e.eCat; }));
    EXPECT_EQ(shownRows(), std::min(events, valdoria::ItemListView::kPageSize));
    tapIn(AroundMe::kSceneName, "aroundMe.mapButton");
    ASSERT_NE(a.screenMap()->staticPinGroup(), nullptr);
    // Pins are not paged, so this count catches a dropped event even when the list is cut at one
    // page.
    EXPECT_EQ(a.screenMap()->staticPinGroup()->children().size(), events);
}

TEST_F(AroundMeTest, WithoutAFixItSaysSoAndQueriesWhenTheFixComes) {
    boot(Boot().in("en"));
    open();
    AroundMe& a = *aroundMe();
    EXPECT_TRUE(driver->shows(text("app.noGpsSignal")));
    // Without a position nothing is queried: there is no list pane, and the visit is not logged
    // yet.
    EXPECT_EQ(a.listPane(), nullptr);
    EXPECT_TRUE(analytics("AroundMe").empty());
    // The position arrives while the screen is open. The screen must take it up by itself, without
    // being opened again, and log the search once.
    fix();
    settle();
    EXPECT_FALSE(driver->shows(text("app.noGpsSignal")));
    ASSERT_NE(a.listPane(), nullptr);
    EXPECT_GT(a.itemTable->size(), 0u);
    EXPECT_FALSE(driver->shows(text("search.nothingAroundMe")));
    EXPECT_EQ(analytics("AroundMe").size(), 1u);
}

TEST_F(AroundMeTest, WithoutAFixTheTitleIsCentredOnTheWholeTurnedScreenAboveThePicture) {
    boot(Boot().in("en").on("tablet", true));
    open();
    auto* title = dynamic_cast<const platform::Text*>(find(*aroundMe()->sceneGroup, "titleBar.title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "AROUND ME");
    EXPECT_EQ(title->x, guide().uiLib->screenW / 2) << "one pane: not the middle of the left half";
    // The shipped picture above the text.
    auto* noFix = dynamic_cast<const platform::Group*>(find(*aroundMe()->sceneGroup, "aroundMe.noGps"));
    ASSERT_NE(noFix, nullptr);
    EXPECT_TRUE(std::any_of(noFix->children().begin(), noFix->children().end(),
                            [](const auto& c) { return dynamic_cast<const platform::Image*>(c.get()) != nullptr; }));
}

TEST_F(AroundMeTest, ARowOpensItsPageAsASecondPageUprightAndBesideTheListTurned) {
    boot(Boot().in("en").on("tablet"));
    fix();
    open();
    AroundMe& a = *aroundMe();
    // The events tab, so that the touched row is looked up in the event table and not in the item
    // table.
    tapTab(1);
    ASSERT_FALSE(a.eventTable->empty());
    a.onRowTouch(1);
    settle();
    EXPECT_EQ(a.displayPage, 2);
    EXPECT_TRUE(driver->shows((*a.eventTable)[0].name.value_or("?")));
    // Upright, the detail pane starts at the left edge, in the list's place, as page 2.
    EXPECT_EQ(a.detailPane()->x, 0);
    sys().rotate();
    settle();
    // Turned, both panes are on page 1 and the chosen event stays open beside the list.
    EXPECT_EQ(a.displayPage, 1);
    EXPECT_GT(a.detailPane()->x, 0) << "side by side";
    EXPECT_TRUE(driver->shows((*a.eventTable)[0].name.value_or("?")));
    // One step is enough to leave, since there is no second page to go back from when turned.
    back();
    EXPECT_EQ(current(), home_test::kHome);
}

}  // namespace
}  // namespace search_test
