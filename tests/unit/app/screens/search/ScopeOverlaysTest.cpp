// The search scope overlays over the home screen: the drop-down under the starting
// point bar, the filterable list of regions or cities, what each choice stores and
// what the home bar then shows.
#include <algorithm>

#include "app/libs/strLib.h"
#include "app/screens/overlaySelectStartingPoi.h"
#include "app/screens/queryFilters.h"
#include "platform/widget/TableView.h"
#include "tests/unit/app/screens/search/SearchFixture.h"

namespace search_test {
namespace {

using valdoria::OverlaySelectStartingPoi;
using valdoria::QueryFilters;

// Every choice starts at the home bar: the drop-down opens, then a region or city choice opens the
// list in its place. Tests read the stored settings and the bar afterwards, so they check both
// what is kept and what is shown.
class ScopeTest : public SearchTest {
protected:
    void openDropDown() {
        const platform::DisplayObject* bar = named("home.startingPoint");
        ASSERT_NE(bar, nullptr);
        driver->tap(*bar);
        settle();
        ASSERT_EQ(scenes().overlayName(), OverlaySelectStartingPoi::kSceneName);
    }
    // The drop-down's entries are named by kind: "region" taps "startingPoi.region".
    void pick(const std::string& queryName) {
        tapIn(OverlaySelectStartingPoi::kSceneName, "startingPoi." + queryName);
    }
    QueryFilters* list() { return screenAs<QueryFilters>(QueryFilters::kSceneName); }
    void openList(const std::string& kind) {
        openDropDown();
        pick(kind);
        ASSERT_EQ(scenes().overlayName(), QueryFilters::kSceneName);
        ASSERT_NE(list(), nullptr);
    }
    // Adds to what the field already holds; it does not clear it first.
    void typeFilter(const std::string& text) {
        ASSERT_NE(list()->filterField(), nullptr);
        driver->tap(*list()->filterField());
        ASSERT_TRUE(driver->type(text));
        settle();
    }
    // Reads the filtered data, not the drawn rows; the tests compare getNumRows separately where
    // the view matters.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& row : list()->rows) out.push_back(row.name);
        return out;
    }
    // A missing bar or one without a label reads as an empty text, so a comparison fails instead
    // of crashing.
    std::string barText() {
        auto* bar = dynamic_cast<const valdoria::UiButton*>(named("home.startingPoint"));
        return bar && bar->text ? bar->text->text() : "";
    }
    // The index counts from 1. The row is scrolled into view before it is asked for, since the tap
    // needs its place on the screen; it lands in the middle of the row's bounds.
    void tapRow(size_t index) {
        platform::TableView* view = list()->listView();
        ASSERT_NE(view, nullptr);
        view->scrollToIndex(index);
        driver->idle();
        platform::Group* row = view->row(index);
        ASSERT_NE(row, nullptr);
        const auto b = row->contentBounds();
        driver->tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
        settle();
    }
};

TEST_F(ScopeTest, EachChoiceWritesOnlyTheKeysOfItsKindAndTheHomeBarFollows) {
    boot(Boot().in("fr"));
    fix();
    openList("region");
    typeFilter("arvel");
    // The filter must leave exactly one name, otherwise tapping row 1 could choose another region.
    ASSERT_EQ(names(), std::vector<std::string>{"Plaines-d'Arvel"});
    tapRow(1);
    EXPECT_TRUE(scenes().overlayName().empty());
    EXPECT_EQ(setting("queryWhere"), "region");
    EXPECT_EQ(setting("queryRegName"), "Plaines-d'Arvel");
    EXPECT_EQ(setting("queryRegId"), 5);
    EXPECT_EQ(barText(), "Plaines-d'Arvel");
    EXPECT_NE(named("home.regionInfo"), nullptr) << "the region has a text: its page is offered";

    openList("city");
    typeFilter("melisse");
    ASSERT_EQ(names(), std::vector<std::string>{"Pont-Mélisse"});
    tapRow(1);
    EXPECT_EQ(setting("queryWhere"), "city");
    EXPECT_EQ(setting("queryCityName"), "Pont-Mélisse");
    EXPECT_NEAR(setting("queryCityLat").get<double>(), 45.822055, 1e-9);
    EXPECT_EQ(setting("queryRegName"), "Plaines-d'Arvel") << "the region keys stay";
    EXPECT_EQ(barText(), "Pont-Mélisse");
    // The region keys are still stored, yet the icon goes: it follows queryWhere, not the leftover
    // region id.
    EXPECT_EQ(named("home.regionInfo"), nullptr);

    openDropDown();
    pick("aroundMe");
    EXPECT_TRUE(scenes().overlayName().empty());
    EXPECT_EQ(setting("queryWhere"), "aroundMe");
    // Around me needs no key but queryWhere, so the city and region chosen before both stay.
    EXPECT_EQ(setting("queryCityName"), "Pont-Mélisse");
    EXPECT_EQ(setting("queryRegId"), 5);
    EXPECT_EQ(barText(), text("query.aroundMe"));
}

TEST_F(ScopeTest, TheFilterFoldsAccentsAndCaseMatchesAnyPartAndTakesPatternCharactersLiterally) {
    boot(Boot().in("fr"));
    openList("city");
    const std::vector<std::string> all = names();
    ASSERT_GT(all.size(), 20u);
    // Compared as bytes, an accented capital in UTF-8 sorts after all the ASCII letters.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end())) << "byte order";
    EXPECT_EQ(all.size(), static_cast<size_t>(shellCount("data.db", "SELECT count(*) FROM city")));
    EXPECT_EQ(list()->listView()->getNumRows(), all.size());

    // The first three spellings fold to one needle, "e" matches in any position, and the last
    // three must be taken as they are typed.
    for (const char* typed : {"ILE-VERD", "île-verd", "Ile-Verd", "e", "%", "_", "  "}) {
        SCOPED_TRACE(typed);
        std::vector<std::string> expected;
        // Both sides are folded with searchForm and compared by plain substring, so % or _ finds
        // only names that contain that character.
        const std::string needle = valdoria::StrLib::searchForm(typed);
        for (const auto& name : all)
            if (valdoria::StrLib::searchForm(name).find(needle) != std::string::npos) expected.push_back(name);
        // The loop empties the field by hand, because each text has to replace the one before.
        platform::TextField* field = list()->filterField();
        driver->tap(*field);
        while (!field->text().empty()) sys().native().deleteBackward();
        ASSERT_TRUE(driver->type(typed));
        settle();
        EXPECT_EQ(names(), expected);
        EXPECT_EQ(list()->listView()->getNumRows(), expected.size());
    }
    // The two spaces typed last are still the filter here.
    EXPECT_TRUE(names().empty()) << "no city name holds two spaces";
}

TEST_F(ScopeTest, BackOrAVeilTouchLeavesTheScopeAndTheBarAsTheyWere) {
    boot(Boot().in("en"));
    fix();
    const std::string before = barText();
    openList("region");
    typeFilter("brumes");
    ASSERT_TRUE(driver->back());
    settle();
    // One back closes the list and does not bring the drop-down up again.
    EXPECT_TRUE(scenes().overlayName().empty());
    // Null means that the key was never written, not that a default was stored.
    EXPECT_TRUE(setting("queryWhere").is_null());
    EXPECT_EQ(barText(), before);

    openDropDown();
    // Touches on the veil close it once.
    driver->tapAt(10, guide().uiLib->screenH - 10);
    // This second touch comes before settle(), while the first may still be closing the overlay;
    // it must neither close anything more nor reach the home screen.
    driver->tapAt(10, guide().uiLib->screenH - 10);
    settle();
    EXPECT_TRUE(scenes().overlayName().empty());
    EXPECT_EQ(current(), "screens.home");
    EXPECT_TRUE(setting("queryWhere").is_null());
    // The home screen's own back entry is on top again: the drop-down opens once more.
    openDropDown();
    ASSERT_TRUE(driver->back());
    settle();
    EXPECT_TRUE(scenes().overlayName().empty());
}

TEST_F(ScopeTest, TheRegionListShowsPicturesAndMarksTheRegionOfTheFix) {
    boot(Boot().in("fr"));
    fix();
    openList("region");
    const auto all = names();
    ASSERT_EQ(all.size(), 10u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    const auto here = guide().gpsLib->getGPSRegionId();
    ASSERT_TRUE(here.has_value());
    size_t marked = 0;
    // Each row is scrolled to before it is looked at, because a row outside the view may not be
    // built. Rows count from 1 and the data from 0, hence rows[i - 1].
    for (size_t i = 1; i <= list()->rows.size(); ++i) {
        list()->listView()->scrollToIndex(i);
        driver->idle();
        platform::Group* row = list()->listView()->row(i);
        ASSERT_NE(row, nullptr);
        if (find(*row, "queryFilters.here")) {
            ++marked;
            EXPECT_EQ(list()->rows[i - 1].regId, *here);
        }
    }
    // Exactly one mark: none missing, and no second row left marked after scrolling.
    EXPECT_EQ(marked, 1u);
}

TEST_F(ScopeTest, RotatingKeepsTheFilterTextAndTheFilteredList) {
    boot(Boot().in("fr").on("tablet"));
    openList("city");
    typeFilter("saint");
    const auto filtered = names();
    ASSERT_FALSE(filtered.empty());
    sys().rotate();
    settle();
    // The list is fetched again after the turn, and both its text and its rows must have come
    // through.
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->filterField()->text(), "saint");
    EXPECT_EQ(names(), filtered);
    EXPECT_EQ(list()->listView()->getNumRows(), filtered.size());
}

}  // namespace
}  // namespace search_test
