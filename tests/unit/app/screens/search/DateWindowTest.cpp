// The date window over the thematic browser's events: each row stores its window,
// the browser queries again only when the window changed, the events it then shows
// are those the sqlite3 shell finds for the same dates, and the back key changes
// nothing.
#include "app/screens/dateFilters.h"
#include "app/screens/whatToDo.h"
#include "tests/unit/app/screens/search/SearchFixture.h"

namespace search_test {
namespace {

using valdoria::DateFilters;
using valdoria::WhatToDo;

class DateWindowTest : public SearchTest {
protected:
    WhatToDo* browser() { return screenAs<WhatToDo>(WhatToDo::kSceneName); }
    DateFilters* overlay() { return screenAs<DateFilters>(DateFilters::kSceneName); }
    void openEvents() {
        valdoria::goToScreen(scenes(), WhatToDo::kSceneName,
                             platform::SceneOptions{"", 0, {{"catId", "events"}, {"titleId", "home.events"}}});
        settle();
        ASSERT_EQ(current(), WhatToDo::kSceneName);
    }
    void openOverlay() {
        tapIn(WhatToDo::kSceneName, "locationBarWhen");
        ASSERT_EQ(scenes().overlayName(), DateFilters::kSceneName);
    }
    void choose(int row) {
        openOverlay();
        overlay()->chooseRow(row);
        settle();
        ASSERT_TRUE(scenes().overlayName().empty());
    }
    size_t queries() { return analytics("ExploreThematic").size(); }
    long shellEvents(const std::string& from, const std::string& to) {
        return shellCount("events.db", "SELECT count(*) FROM events WHERE " + boxSql(kLat, kLon, 100) +
                                           " AND eDate >= '" + from + "' AND bDate <= '" + to + "'");
    }
};

TEST_F(DateWindowTest, EachRowStoresItsWindowAndTheBrowserShowsItsEvents) {
    boot(Boot().in("en"));  // Monday 15 June 2026
    fix();
    openEvents();
    // The value already in force (unset reads as today): no new query.
    size_t before = queries();
    choose(1);
    EXPECT_EQ(setting("queryWhen"), "today");
    EXPECT_EQ(queries(), before);

    struct Case {
        int row;
        json stored;
        std::string from, to;
    };
    const Case cases[] = {
        {2, "thisWeek", "2026-06-15", "2026-06-21"},
        {3, "thisMonth", "2026-06-15", "2026-06-31"},
        {6, 3, "2027-03-01", "2027-03-31"},    // March has gone by: next year's
        {9, 6, "2026-06-01", "2026-06-31"},    // June is this June
        {15, 12, "2026-12-01", "2026-12-31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        before = queries();
        choose(c.row);
        EXPECT_EQ(setting("queryWhen"), c.stored);
        EXPECT_GT(queries(), before) << "queried again";
        // Every event of the window in the list of all.
        tapIn(WhatToDo::kSceneName, "whatToDo.tile.wtd.all");
        EXPECT_EQ(static_cast<long>(browser()->itemTable->size()), shellEvents(c.from, c.to));
        ASSERT_TRUE(driver->back());
        settle();
        // The location bar names the window.
        const std::string label = c.row == 2   ? text("events.thisWeek")
                                  : c.row == 3 ? text("events.thisMonth")
                                               : guide().localization->langTable()->fullMonthTable[static_cast<size_t>(c.row - 4)];
        EXPECT_TRUE(driver->shows(label)) << label;
    }
    // The same month again, then the back key: nothing changes.
    before = queries();
    choose(15);
    EXPECT_EQ(queries(), before);
    openOverlay();
    ASSERT_TRUE(driver->back());
    settle();
    EXPECT_TRUE(scenes().overlayName().empty());
    EXPECT_EQ(setting("queryWhen"), 12);
    EXPECT_EQ(queries(), before);
    EXPECT_EQ(current(), WhatToDo::kSceneName);
}

TEST_F(DateWindowTest, TheRowsReadInTheCurrentLanguage) {
    for (const char* lang : {"fr", "en"}) {
        SCOPED_TRACE(lang);
        boot(Boot().in(lang));
        fix();
        openEvents();
        openOverlay();
        DateFilters& o = *overlay();
        EXPECT_EQ(o.labelOfRow(1), text("events.today"));
        EXPECT_EQ(o.labelOfRow(4), std::string(lang) == "fr" ? "Janvier" : "January");
        EXPECT_EQ(o.labelOfRow(15), std::string(lang) == "fr" ? "Décembre" : "December");
        EXPECT_TRUE(driver->shows(o.labelOfRow(4)));
        EXPECT_EQ(DateFilters::valueOfRow(4), 1);
        takeSnapshot("date-window.png");
        expectLikeReference("date-window.png", "search", std::string("date-window-") + lang + "-phone-portrait-dark");
    }
}

}  // namespace
}  // namespace search_test
