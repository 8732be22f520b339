// The thematic browser over generated content: the order of the sub-category tiles,
// the list of a category with its pages, the item page a row opens, the scope and
// date window the rows follow, and the pages sliding upright and standing side by
// side on a turned tablet.
#include "tests/unit/app/screens/BrowserFixture.h"

#include <algorithm>
#include <set>

#include "app/libs/UiButton.h"
#include "app/libs/strLib.h"

namespace browser_test {
namespace {

using Texts = std::vector<std::string>;

// The first code of a result that is a real sub-category.
std::string firstCode(const valdoria::CategorySet& set) {
    // The codes are tried in the set's own order and the catch-all code is skipped, since its tile
    // would narrow nothing. A set that holds only that code, or no code, gives an empty string.
    for (const auto& code : set)
        if (code != valdoria::kAllCategories) return code;
    return "";
}

// Going through a set drops the order and any duplicates, so two results compared this way need
// only hold the same items. Tests that care about order compare the tables row by row.
std::set<std::string> idsOf(const std::vector<valdoria::PoiRow>& rows) {
    std::set<std::string> ids;
    for (const auto& row : rows) ids.insert(row.id);
    return ids;
}

TEST_F(BrowserTest, TilesComeInRatingThenTextOrderWithTheAbsentCodesLastAndDisabled) {
    for (const std::string lang : {"fr", "en"}) {
        // Both languages are run because the unrated and absent tiles are ordered by their
        // translated label, so the same codes can come in another order after each boot.
        SCOPED_TRACE(lang);
        // n11 and n15 rated, n12 stored 0 (the preferences screen's "not rated").
        boot(Boot().in(lang).withPreferences({{"n15", 5}, {"n11", 3}, {"n12", 0}}));
        fix();
        open("n", "home.sportNature");
        valdoria::WhatToDo& b = *browser();
        const auto tiles = b.orderedTiles();
        ASSERT_FALSE(tiles.empty());
        EXPECT_EQ(tiles.front().code, "wtd.all");
        // The first tile stands for the whole result, so it is enabled by the result having any
        // code, not by a rating or by its place in the text order.
        EXPECT_EQ(tiles.front().enabled, !b.catIdTable.empty());

        // What the order must be: present codes by rating, unrated ones in text order, then
        // the absent ones in text order.
        Texts rated, unrated, absent;
        // The label comes first in each pair, so the sort goes by label and falls back on the code
        // when two labels are equal. A code without a translation is sorted under the code itself.
        std::vector<std::pair<std::string, std::string>> byText;
        for (const auto& code : valdoria::WhatToDo::themeCodes("n"))
            byText.push_back({guide().localization->get(code).value_or(code), code});
        std::sort(byText.begin(), byText.end());
        for (const auto& [label, code] : byText) {
            const bool present = b.catIdTable.count(code) > 0;
            // Absence is tested before rating, so a rated code that the result lacks goes with the
            // absent ones. n12 was stored as 0 and is not singled out here, so it is expected
            // among the unrated codes in text order.
            if (!present) absent.push_back(code);
            else if (code != "n15" && code != "n11") unrated.push_back(code);
        }
        // Written from the highest rating down: n15 has 5 and n11 has 3. If the result had no n11,
        // the expected order would be wtd.all, n15, the unrated codes, then the absent ones with
        // n11 among them.
        for (const char* code : {"n15", "n11"})
            if (b.catIdTable.count(code)) rated.push_back(code);
        Texts expected = {"wtd.all"};
        for (const Texts* part : {&rated, &unrated, &absent}) expected.insert(expected.end(), part->begin(), part->end());
        Texts shown;
        for (const auto& tile : tiles) shown.push_back(tile.code);
        EXPECT_EQ(shown, expected);

        for (const auto& tile : tiles) {
            // The model and the drawn tile are checked against each other: the button's flag says
            // disabled while the tile's says enabled, hence the negation.
            auto* button = dynamic_cast<const valdoria::UiButton*>(inBrowser("whatToDo.tile." + tile.code));
            ASSERT_NE(button, nullptr) << tile.code;
            EXPECT_EQ(button->isDisable, !tile.enabled) << tile.code;
        }
        // A second visit shows the same order.
        back();
        open("n", "home.sportNature");
        Texts again;
        for (const auto& tile : browser()->orderedTiles()) again.push_back(tile.code);
        EXPECT_EQ(again, shown);
    }
}

TEST_F(BrowserTest, EveryThemeOffersItsCodesAndEnablesThoseOfTheResult) {
    boot(Boot().in("en"));
    fix();
    for (const char* theme : {"events", "n", "v", "a", "r", "h", "m", "z", "s"}) {
        SCOPED_TRACE(theme);
        // The same title is passed for each theme. It is only the heading, and the theme code
        // alone decides which tiles are expected below.
        open(theme, "home.events");
        const auto tiles = browser()->orderedTiles();
        // One more than the theme's own codes, for the wtd.all tile in front. That tile is left
        // out of the loop because its state follows the whole result rather than one code.
        EXPECT_EQ(tiles.size(), valdoria::WhatToDo::themeCodes(theme).size() + 1);
        for (const auto& tile : tiles) {
            if (tile.code != "wtd.all") {
                EXPECT_EQ(tile.enabled, browser()->catIdTable.count(tile.code) > 0) << tile.code;
            }
        }
        back();
    }
}

TEST_F(BrowserTest, ACategoryListsItsRowsFortyNineAPageAndTheShowMoreRowAddsTheNext) {
    boot(Boot().in("en"));
    fix();
    open("v", "home.visitePatrimoine");
    tapCategory("wtd.all");
    valdoria::WhatToDo& b = *browser();
    ASSERT_EQ(b.displayPage, 2);
    // More than 98 rows are needed so that a show-more row is still there after the second page.
    // With fewer, the count of 99 below could not hold.
    ASSERT_GT(b.itemTable->size(), 2 * valdoria::ItemListView::kPageSize) << "the content is large enough";
    valdoria::ItemListView* list = b.listView();
    ASSERT_NE(list, nullptr);
    // The 49 items of a page plus the show-more row, which takes the last index. Row indexes start
    // at 1, so that row is number 50.
    EXPECT_EQ(list->getNumRows(), 50u);
    EXPECT_TRUE(list->isShowMore(50));
    Texts firstPage = rowIds();
    ASSERT_EQ(firstPage.size(), 49u);
    for (size_t i = 0; i < 49; ++i) EXPECT_EQ(firstPage[i], (*b.itemTable)[i].id) << "in distance order";

    // Touching row 50 puts the next 49 items in the list: 49 + 49 + 1 = 99 rows. The show-more row
    // moves to 99, and row 50 becomes an ordinary item, the one at index 49 of the table.
    tapRow(50);
    EXPECT_EQ(list->getNumRows(), 99u);
    EXPECT_TRUE(list->isShowMore(99));
    EXPECT_FALSE(list->isShowMore(50));
    EXPECT_EQ(rowIds()[49], (*b.itemTable)[49].id);

    // The rows are sorted by distance from the fix.
    const auto& gps = *guide().gpsLib;
    // Distances are worked out again from the position that fix() gave, and each must be no
    // shorter than the one before. The tiny margin absorbs floating-point noise between rows at
    // the same distance.
    double last = 0;
    for (const auto& row : *b.itemTable) {
        const double d = gps.getDistFrom2GpsPoints(kLat, kLon, row.lat, row.lon.value_or(0));
        EXPECT_GE(d + 1e-9, last);
        last = d;
    }
}

// The list of all draws its first page before the rest of the theme is read: the rest comes
// at a later turn of the loop under the drawn rows, and a row touched before then opens
// the item that row shows.
TEST_F(BrowserTest, TheListOfAllDrawsItsFirstPageThenTheRestUnderIt) {
    boot(Boot().in("en"));
    fix();
    // The first pass lets the loop read the rest by itself. The second touches a row while the
    // rest is still pending.
    for (bool touchFirst : {false, true}) {
        SCOPED_TRACE(touchFirst);
        open("v", "home.visitePatrimoine");
        valdoria::WhatToDo& b = *browser();
        // The list is built by a direct call instead of tapCategory, which settles at its end and
        // would let the rest be read before the pending state could be seen.
        b.currentCatKey = valdoria::kAllCategories;
        b.onBuildScreen2(true);
        ASSERT_TRUE(b.restPending());
        EXPECT_EQ(b.itemTable->size(), valdoria::ItemListView::kPageSize);
        const Texts page = rowIds();
        ASSERT_EQ(page.size(), valdoria::ItemListView::kPageSize);
        if (touchFirst) {
            // The touch handler is also called directly, because tapRow runs the loop before it
            // taps. The touch has to complete the table itself, so nothing is pending right after
            // it. Row 3 is page[2], and displayItemRef counts from 1 as rows do.
            b.listView()->listParams().onRowTouch(3);
            EXPECT_FALSE(b.restPending());
            ASSERT_TRUE(b.displayItemRef);
            EXPECT_EQ((*b.itemTable)[*b.displayItemRef - 1].id, page[2]);
        }
        settle();
        EXPECT_FALSE(b.restPending());
        EXPECT_GT(b.itemTable->size(), 2 * valdoria::ItemListView::kPageSize);
        EXPECT_EQ(rowIds(), page) << "the drawn rows stay";
        for (size_t i = 0; i < page.size(); ++i) EXPECT_EQ((*b.itemTable)[i].id, page[i]) << "the head of the whole list";
        driver->back();
        settle();
        // A touched row left the item page open above the list, so this pass needs one step back
        // more to reach the tiles before the last back leaves the screen.
        if (touchFirst) {
            driver->back();
            settle();
        }
        back();
    }
}

TEST_F(BrowserTest, ACategoryTileListsOnlyTheRowsOfItsCode) {
    boot(Boot().in("fr"));
    fix();
    // Each theme keeps its category codes in a different column of the row, so the two themes
    // cover both columns.
    for (const auto& [theme, column] : std::vector<std::pair<std::string, std::string>>{{"h", "eCat"}, {"r", "eFood"}}) {
        SCOPED_TRACE(theme);
        open(theme, "home.hotel");
        valdoria::WhatToDo& b = *browser();
        ASSERT_FALSE(b.catIdTable.empty());
        const std::string key = firstCode(b.catIdTable);
        tapCategory(key);
        valdoria::ThematicQuery q;
        q.eType = theme;
        q.latCenter = kLat;
        q.lonCenter = kLon;
        // The expected count comes from the whole theme, queried without a category and filtered
        // here by hand. A row with nothing in the column does not count.
        size_t matching = 0;
        for (const auto& row : guide().query->queryThematic(q).rows) {
            const auto& list = column == "eCat" ? row.eCat : row.eFood;
            if (list && list->find(key) != std::string::npos) ++matching;
        }
        EXPECT_EQ(b.itemTable->size(), matching);
        // The list draws one page at first, so with 60 matching rows the table would hold 60 and
        // the list would show 49 ids.
        EXPECT_EQ(rowIds().size(), std::min(matching, valdoria::ItemListView::kPageSize));
        for (const auto& id : rowIds()) {
            auto it = std::find_if(b.itemTable->begin(), b.itemTable->end(), [&](auto& r) { return r.id == id; });
            const auto& list = column == "eCat" ? it->eCat : it->eFood;
            EXPECT_NE(list->find(key), std::string::npos) << id;
        }
        back();
        back();
    }
}

TEST_F(BrowserTest, TheRowsFollowTheScope) {
    struct Case {
        const char* name;
        json settings;
        bool withFix;
    };
    // Only the first case has a position. The city and the region are read from stored settings
    // and must give rows without one.
    const std::vector<Case> cases = {
        {"around me", json::object(), true},
        {"city", {{"queryWhere", "city"}, {"queryCityName", "Brumeval"}, {"queryCityLat", 45.98}, {"queryCityLon", -73.2}},
         false},
        {"region", {{"queryWhere", "region"}, {"queryRegId", 2}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot(Boot().in("en").withSettings(c.settings));
        if (c.withFix) fix();
        open("h", "home.hotel");
        valdoria::ThematicQuery q;
        q.eType = "h";
        // The first case stores no scope, so the query falls back on the same scope the screen
        // uses by default.
        q.queryWhere = c.settings.value("queryWhere", "aroundMe");
        q.latCenter = kLat;
        q.lonCenter = kLon;
        q.city = c.settings.value("queryCityName", "");
        if (c.settings.contains("queryRegId")) q.regId = c.settings["queryRegId"].get<int>();
        const auto expected = guide().query->queryThematic(q);
        ASSERT_FALSE(expected.rows.empty());
        // The tiles' codes of the result enable theirs; the rows are read when a list opens.
        valdoria::CategorySet tileCodes;
        // The result may carry codes that are not tiles of this theme, so only the theme's own
        // codes are kept. The catch-all code is then added, as the screen's table holds it too.
        for (const auto& code : valdoria::WhatToDo::themeCodes("h"))
            if (expected.categories.count(code)) tileCodes.insert(code);
        tileCodes.insert(valdoria::kAllCategories);
        EXPECT_EQ(browser()->catIdTable, tileCodes);
        tapCategory(valdoria::kAllCategories);
        EXPECT_EQ(idsOf(*browser()->itemTable), idsOf(expected.rows));
        // The name is turned into a string so that its text is compared, not its address. Order is
        // checked for this case alone, as the sets above ignore it.
        if (std::string(c.name) == "region") {
            // Without a fix: the database order and no distances.
            EXPECT_FALSE(browser()->curLat);
            for (size_t i = 0; i < expected.rows.size(); ++i) EXPECT_EQ((*browser()->itemTable)[i].id, expected.rows[i].id);
        }
        EXPECT_FALSE(analytics("ExploreThematic").empty());
    }
}

TEST_F(BrowserTest, AroundMeWithoutAFixShowsTheMessageInPlaceOfTheTiles) {
    boot(Boot().in("en"));
    // No position is given and no scope is stored, so the browser has no centre to search around.
    // The title must still appear although the tiles do not.
    open("h", "home.hotel");
    EXPECT_NE(inBrowser("whatToDo.noGps"), nullptr);
    EXPECT_EQ(inBrowser("whatToDo.tile.wtd.all"), nullptr);
    EXPECT_TRUE(driver->shows(valdoria::StrLib::utf8Upper(text("home.hotel"))));
}

TEST_F(BrowserTest, TheEventsFollowTheDateWindow) {
    boot(Boot().in("en"));
    fix();
    open("events", "home.events");
    // The stored window can be a word or a number, and both kinds must reach the query unchanged.
    for (const json& when : {json("today"), json("thisMonth"), json(9)}) {
        SCOPED_TRACE(when.dump());
        // The property has to be stored first: setNewDateFilter takes no argument, and the rows
        // must match the value just set. The browser then stands on its tiles page, from which the
        // list is opened again.
        guide().appProps->set("queryWhen", when);
        browser()->setNewDateFilter();
        valdoria::ThematicQuery q;
        q.eType = "events";
        q.latCenter = kLat;
        q.lonCenter = kLon;
        q.when = when;
        EXPECT_EQ(browser()->displayPage, 1);
        tapCategory(valdoria::kAllCategories);
        EXPECT_EQ(idsOf(*browser()->itemTable), idsOf(guide().query->queryEvents(q).rows));
        back();
    }
    // Two empty sets would compare equal in the loop, so this makes sure that the last window
    // really returned rows.
    EXPECT_GT(browser()->itemTable->size(), 0u);
}

TEST_F(BrowserTest, UprightPagesSlideAndTheBackKeyReturnsPageByPage) {
    boot(Boot().in("fr"));
    fix();
    open("h", "home.hotel");
    valdoria::WhatToDo& b = *browser();
    // Upright, each page fills the width. The current one stands at 0, those already passed at -W
    // and those still to come at W, so the positions tell which way the slide went.
    const double W = sys().display().contentWidth();
    tapCategory("wtd.all");
    EXPECT_EQ(b.displayPage, 2);
    EXPECT_DOUBLE_EQ(b.groupScreen1->x, -W);
    EXPECT_DOUBLE_EQ(b.groupScreen2->x, 0);
    tapRow(1);
    EXPECT_EQ(b.displayPage, 3);
    EXPECT_DOUBLE_EQ(b.groupScreen2->x, -W);
    EXPECT_DOUBLE_EQ(b.groupScreen3->x, 0);
    EXPECT_EQ(analytics("VisitItem").size(), 1u);
    back();
    settle();
    EXPECT_EQ(b.displayPage, 2);
    EXPECT_DOUBLE_EQ(b.groupScreen2->x, 0);
    EXPECT_DOUBLE_EQ(b.groupScreen3->x, W);
    back();
    settle();
    EXPECT_EQ(b.displayPage, 1);
    EXPECT_DOUBLE_EQ(b.groupScreen1->x, 0);
    back();
    settle();
    EXPECT_EQ(current(), home_test::kHome);
}

TEST_F(BrowserTest, ATurnedTabletShowsTheTilesBesideTheListThenTheListBesideTheItem) {
    boot(Boot().in("en").on("tablet", true));
    fix();
    open("h", "home.hotel");
    valdoria::WhatToDo& b = *browser();
    ASSERT_TRUE(b.landscape);
    const double W = sys().display().contentWidth();
    // The width is split in fifths, and the fifth is rounded before it is multiplied. For a width
    // of 1024, a fifth is 205, so A is 615 and B is 410; rounding after the product would give 614
    // for A.
    const double A = std::round(W / 5) * 3, B = std::round(W / 5) * 2;
    EXPECT_EQ(b.currentCatKey, std::optional<std::string>("wtd.all")) << "the list of everything from the start";
    EXPECT_DOUBLE_EQ(b.groupScreen2->x, A);
    ASSERT_NE(b.listView(), nullptr);
    tapRow(1);
    // Two panes show at once, so there are only two pages: tiles with list, then list with item.
    // The list moves from A to 0 and the item takes the place at B.
    EXPECT_EQ(b.displayPage, 2);
    EXPECT_DOUBLE_EQ(b.groupScreen1->x, -A);
    EXPECT_DOUBLE_EQ(b.groupScreen2->x, 0);
    EXPECT_DOUBLE_EQ(b.groupScreen3->x, B);
    // Another row replaces the item in place.
    tapRow(2);
    EXPECT_EQ(b.displayPage, 2);
    EXPECT_DOUBLE_EQ(b.groupScreen3->x, B);
    EXPECT_EQ(b.displayItemRef, std::optional<size_t>(2));
    back();
    settle();
    EXPECT_EQ(b.displayPage, 1);
    EXPECT_DOUBLE_EQ(b.groupScreen2->x, A);
    // Going back sends the item pane off the right edge and the tiles return beside the list.
    EXPECT_DOUBLE_EQ(b.groupScreen3->x, W);
}

TEST_F(BrowserTest, TurningATabletOnTheItemPageShowsTheListBesideTheItemAndBackTheListPage) {
    boot(Boot().in("en").on("tablet"));
    fix();
    open("h", "home.hotel");
    tapCategory("wtd.all");
    tapRow(1);
    valdoria::WhatToDo& b = *browser();
    ASSERT_EQ(b.displayPage, 3);
    sys().rotate();
    settle();
    EXPECT_TRUE(b.landscape);
    // Upright the item is page 3, but turned it shares page 2 with the list, so the number has to
    // change with the turn.
    EXPECT_EQ(b.displayPage, 2);
    const double W = sys().display().contentWidth();
    EXPECT_DOUBLE_EQ(b.groupScreen3->x, std::round(W / 5) * 2) << "the item beside the list";
    EXPECT_DOUBLE_EQ(b.groupScreen2->x, 0);
    EXPECT_EQ(analytics("ExploreThematic").size(), 1u) << "the rows are not queried again";
    sys().rotate();
    settle();
    EXPECT_FALSE(b.landscape);
    // The number stays 2 on the way back, and upright that means the list alone. The item pane
    // therefore goes off to the right, at the new width, which is read again after the turn.
    EXPECT_EQ(b.displayPage, 2);
    EXPECT_DOUBLE_EQ(b.groupScreen2->x, 0) << "the list page";
    EXPECT_DOUBLE_EQ(b.groupScreen3->x, sys().display().contentWidth());
}

TEST_F(BrowserTest, TheMapToggleReplacesTheListAndComesBackForTheNextCategory) {
    boot(Boot().in("en"));
    fix();
    open("h", "home.hotel");
    tapCategory("wtd.all");
    tapNamed("whatToDo.mapToggle");
    EXPECT_TRUE(browser()->isMapDisplayed());
    back();
    settle();
    tapCategory(firstCode(browser()->catIdTable));
    EXPECT_TRUE(browser()->isMapDisplayed()) << "the map is shown again";
    const std::string code = *browser()->currentCatKey;
    // The expected pins are counted with the map's own filter, applied to each row with the
    // category's code and the theme. The pin group must hold exactly that many children, so pins
    // left from the previous category would show up here.
    const size_t passing = static_cast<size_t>(std::count_if(
        browser()->itemTable->begin(), browser()->itemTable->end(),
        [&](const valdoria::PoiRow& r) { return valdoria::mapItemPasses(valdoria::mapItemOf(r), code, "h"); }));
    ASSERT_NE(browser()->screenMap().staticPinGroup(), nullptr);
    EXPECT_EQ(browser()->screenMap().staticPinGroup()->children().size(), passing) << "the new category's pins";
    tapNamed("whatToDo.mapToggle");
    EXPECT_FALSE(browser()->isMapDisplayed());
    EXPECT_NE(browser()->listView(), nullptr);
}

}  // namespace
}  // namespace browser_test
