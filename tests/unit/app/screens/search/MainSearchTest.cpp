// The text search over generated content: names typed with or without accents and
// capitals, a debounce per keystroke, pattern characters taken literally, the
// pickers of activities, rental services and members, and the text field that hides
// under the detail page and an overlay.
#include <algorithm>

#include "app/database/contentIndex.h"
#include "app/database/query.h"
#include "app/libs/strLib.h"
#include "app/screens/mainSearch.h"
#include "platform/storage/Sqlite.h"
#include "platform/widget/TableView.h"
#include "tests/unit/app/screens/search/SearchFixture.h"

namespace search_test {
namespace {

using valdoria::MainSearch;

// Each test boots, takes a fix, opens the search screen from the home icon and then works it by
// keys, taps or direct calls. What the screen lists is compared with an answer reached another
// way: a count from shellCount, a plain walk over the poi table, or a whole query result sorted in
// the test.
class MainSearchTest : public SearchTest {
protected:
    // The pointer is null once the screen has been left, so it is fetched again after a step that
    // may replace or close the screen.
    MainSearch* search() { return screenAs<MainSearch>(MainSearch::kSceneName); }
    // A failed ASSERT in a helper returns from the helper only; the calling test runs on.
    void open() {
        const platform::DisplayObject* icon = named("home.search");
        ASSERT_NE(icon, nullptr);
        driver->tap(*icon);
        settle();
        ASSERT_EQ(current(), MainSearch::kSceneName);
    }
    // Keys go to the native field that holds the focus, so this tap has to come before typeText or
    // clearField.
    void focusField() {
        ASSERT_NE(search()->searchField(), nullptr);
        driver->tap(*search()->searchField());
        driver->advance(0);
    }
    // Deletes one character at a time until the text is empty; it ends only if the field has the
    // focus and takes the keys.
    void clearField() {
        while (!search()->searchField()->text().empty()) sys().native().deleteBackward();
    }
    // With no list drawn the count is 0 and itemTable is not read, so 0 does not tell a missing
    // list from an empty one.
    size_t results() {
        auto* list = search()->resultList();
        if (!list) return 0;
        return search()->itemTable->size();
    }
    // Sorted, so that two results compare equal whatever order their rows come in. It reads
    // itemTable unchecked and needs a search to have run.
    std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (const auto& row : *search()->itemTable) out.push_back(row.id);
        std::sort(out.begin(), out.end());
        return out;
    }
    // The restricted searches' box in the around-me scope.
    std::string scopeSql() { return boxSql(kLat, kLon, 100); }
};

TEST_F(MainSearchTest, ANameIsFoundWithOrWithoutAccentsAndCapitalsOneQueryAQuarterSecondAfterTheLastKey) {
    boot(Boot().in("fr"));
    fix();
    open();
    focusField();
    // Three keys within the debounce: nothing until 250 ms after the third.
    for (const char* key : {"c", "è", "d"}) {
        ASSERT_TRUE(sys().native().typeText(key));
        driver->advance(100);
    }
    // The clock stands at 300 ms, but only 100 ms after the third key. A wait counted from the
    // first key would have run out at 250 ms and drawn a list here.
    EXPECT_EQ(search()->resultList(), nullptr);
    // Now 300 ms after the third key, past the 250 ms wait.
    driver->advance(200);
    ASSERT_NE(search()->resultList(), nullptr);
    clearField();
    // Lets the wait started by the deletions run out before the spellings are typed.
    driver->advance(300);

    std::vector<std::string> first;
    for (const char* typed : {"CÈDRES", "cedres", "Cèdres"}) {
        SCOPED_TRACE(typed);
        clearField();
        ASSERT_TRUE(sys().native().typeText(typed));
        driver->advance(300);
        driver->idle();
        // The first spelling sets the reference; the two others must find the same places.
        if (first.empty()) first = ids();
        EXPECT_EQ(ids(), first);
        // One count serves the three spellings, because the text is folded to "cedres" before it
        // is compared with stripName.
        EXPECT_EQ(static_cast<long>(results()),
                  shellCount("data.db", "SELECT count(*) FROM poi WHERE stripName LIKE '%cedres%' AND " + scopeSql()));
    }
    // Without this, three empty results would also agree with each other.
    EXPECT_FALSE(first.empty());
    // The rows come nearest first.
    const auto& gps = *guide().gpsLib;
    double last = 0;
    for (const auto& row : *search()->itemTable) {
        const double d = gps.getDistFrom2GpsPoints(kLat, kLon, row.lat, row.lon.value_or(0));
        // Equal distances are allowed: only a row nearer than the one before it fails.
        EXPECT_GE(d, last);
        last = d;
    }
    // "Search" is logged for texts of five characters and more.
    EXPECT_FALSE(analytics("Search").empty());
    EXPECT_EQ(analytics("Search").back()["params"]["type"], "search.poi");
}

// The expected ids come from a plain substring search in C++, where % and _ have no special
// meaning. The same text put unescaped in a LIKE gives a second count, which shows that the data
// can tell the two readings apart.
TEST_F(MainSearchTest, TypedTextIsMatchedLiterally) {
    boot(Boot().in("fr"));
    fix();
    open();
    focusField();
    struct Case {
        const char* typed;
        const char* like;  // the same text in a LIKE that escapes nothing
    };
    // Read as patterns, "%%%" matches any name, "___" any name of three characters or more, and
    // "e_d" an e and a d with one character between. "l'a" holds no pattern character; its quote
    // is doubled to stay inside the SQL string.
    for (const Case c : {Case{"%%%", "%%%%%"}, Case{"___", "%___%"}, Case{"e_d", "%e_d%"}, Case{"l'a", "%l''a%"}}) {
        SCOPED_TRACE(c.typed);
        clearField();
        ASSERT_TRUE(sys().native().typeText(c.typed));
        driver->advance(300);
        driver->idle();
        std::vector<std::string> expected;
        const valdoria::BoundingBox box = valdoria::GpsLib::gpsGetBoundingBox(kLat, kLon, 100);
        auto db = platform::Database::openReadOnly(documents() / "data.db");
        ASSERT_TRUE(db);
        auto st = db->prepare("SELECT id, stripName, lat, lon FROM poi");
        ASSERT_TRUE(st);
        while (st->step()) {
            const auto name = st->text(1);
            const auto lat = st->real(2), lon = st->real(3);
            // Rows lacking a name or a coordinate are left out, and the edges of the box count as
            // inside.
            if (name && name->find(c.typed) != std::string::npos && lat && lon && box.latMin <= *lat &&
                *lat <= box.latMax && box.lonMin <= *lon && *lon <= box.lonMax)
                expected.push_back(st->text(0).value_or(""));
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ids(), expected);
        const long unescaped = shellCount("data.db", std::string("SELECT count(*) FROM poi WHERE stripName LIKE '") +
                                                        c.like + "' AND " + scopeSql());
        // For "l'a" both counts may be equal, since nothing in it acts as a pattern; that case is
        // about the quote.
        if (std::string(c.typed) != "l'a") {
            EXPECT_GT(unescaped, static_cast<long>(expected.size())) << "a pattern would match more";
        }
    }
    clearField();
    ASSERT_TRUE(sys().native().typeText("ce"));
    driver->advance(300);
    // The list of the previous text must not be counted any more either.
    EXPECT_EQ(results(), 0u) << "two characters search nothing";
}

TEST_F(MainSearchTest, PickersListTheirValuesAndAPickSearchesIt) {
    boot(Boot().in("en"));
    // A member whose name is shorter than the least typed text.
    {
        // Written before the screen opens, so that the member picker can list it; the block closes
        // this connection before the database is read again.
        auto db = platform::Database::openReadWrite(documents() / "data.db", false);
        ASSERT_TRUE(db);
        std::string why;
        ASSERT_TRUE(db->exec("INSERT INTO members (eCat, name) VALUES ('v99', 'Vi')", &why)) << why;
    }
    ASSERT_EQ(shellCount("data.db", "SELECT count(*) FROM members WHERE name = 'Vi'"), 1);
    fix();
    open();
    MainSearch& s = *search();
    tapIn(MainSearch::kSceneName, "mainSearch.tab.2");
    ASSERT_NE(s.picker(), nullptr);
    auto rows = s.pickerRows();
    EXPECT_EQ(s.picker()->getNumRows(), rows.size());
    // Picker rows are pairs: first is the label shown, second the key stored. Exclusion is checked
    // on keys, order on labels.
    for (const auto& key : MainSearch::excludedActivities())
        EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [&](const auto& r) { return r.second == key; })) << key;
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.second == "activity"; }));
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; }));
    EXPECT_FALSE(s.searchField()->isVisible) << "the field belongs to the name tab";

    struct Case {
        int tab;
        std::string column;
    };
    for (const Case& c : {Case{2, "eAct"}, Case{3, "eLocation"}, Case{4, "member"}}) {
        SCOPED_TRACE(c.column);
        // The strip scrolls: the last tab lies past the phone's edge.
        s.selectTab(c.tab);
        rows = s.pickerRows();
        ASSERT_FALSE(rows.empty());
        // The first value that some place in the scope carries.
        size_t pick = 0;
        // pick counts rows from 1, as pickRow does, so 0 can mean that none was found and also
        // stops the loop.
        for (size_t i = 0; i < rows.size() && !pick; ++i) {
            const std::string& label = rows[i].first;
            // Tabs 2 and 3 take the first label of five characters or more, long enough for the
            // second "Search" event expected below. Tab 4 takes only "Vi".
            if (c.tab == 4 ? label != "Vi" : valdoria::StrLib::len(label) < 5) continue;
            pick = i + 1;
        }
        if (c.tab == 4) {
            // If "Vi" is absent, find_if gives the end and pick becomes rows.size() + 1, which the
            // upper bound check below catches.
            pick = static_cast<size_t>(std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.first == "Vi"; }) - rows.begin()) + 1;
        }
        ASSERT_GT(pick, 0u);
        ASSERT_LE(pick, rows.size()) << rows.size();
        const size_t logged = analytics("Search").size();
        s.pickRow(pick);
        driver->idle();
        EXPECT_EQ(s.text, rows[pick - 1].first);
        ASSERT_NE(s.resultList(), nullptr);
        std::string any;
        if (c.tab == 4) {
            // A member is matched by its key, here v99, and not by its name.
            any = "member LIKE '%" + rows[pick - 1].second + "%'";
        } else {
            const auto* lang = guide().localization->langTable();
            const auto& table = c.tab == 2 ? lang->activityTable : lang->eLocationTable;
            // A picked label is searched as text, so other values whose folded label contains it
            // match too. Each of their codes adds one LIKE, joined with OR.
            const std::string needle = valdoria::StrLib::searchForm(rows[pick - 1].first);
            for (const auto& [code, label] : table)
                if (valdoria::StrLib::searchForm(label).find(needle) != std::string::npos)
                    any += (any.empty() ? "" : " OR ") + c.column + " LIKE '%" + code + "%'";
        }
        // The parentheses keep the scope applied to every alternative, since AND binds tighter
        // than OR.
        EXPECT_EQ(static_cast<long>(results()), shellCount("data.db", "SELECT count(*) FROM poi WHERE (" + any + ") AND " + scopeSql()));
        if (c.tab == 4) {
            EXPECT_GT(results(), 0u) << "a short member name is searched";
        }
        // A pick logs one event, and a text of five characters or more a second one: "Vi" adds 1,
        // a longer label 2.
        EXPECT_EQ(analytics("Search").size(), logged + (valdoria::StrLib::len(s.text) >= 5 ? 2 : 1));
        // The selected tab again: back to its picker.
        s.selectTab(c.tab);
        EXPECT_NE(s.picker(), nullptr);
        EXPECT_TRUE(s.text.empty());
    }
}

TEST_F(MainSearchTest, TheFieldHidesUnderTheDetailPageAndOverlaysAndComesBackOnTheList) {
    boot(Boot().in("en"));
    fix();
    open();
    MainSearch& s = *search();
    EXPECT_TRUE(s.searchField()->isVisible);
    focusField();
    ASSERT_TRUE(sys().native().typeText("lac"));
    driver->advance(300);
    driver->idle();
    ASSERT_GT(results(), 0u);
    s.onRowTouch(1);
    settle();
    // displayPage is 2 on the detail page and 1 on the list.
    EXPECT_EQ(s.displayPage, 2);
    EXPECT_FALSE(s.searchField()->isVisible);
    // The focus must go with the field, or keys would still reach a field that is not shown.
    EXPECT_EQ(sys().native().focusedField(), nullptr);
    back();
    EXPECT_EQ(s.displayPage, 1);
    EXPECT_TRUE(s.searchField()->isVisible);
    // An overlay over the screen covers the field while it is up.
    scenes().showOverlay("screens.overlayAddToTrip", platform::OverlayOptions{true, "", 0, nullptr});
    settle();
    EXPECT_FALSE(s.searchField()->isVisible);
    scenes().hideOverlay();
    settle();
    EXPECT_TRUE(s.searchField()->isVisible);
    // Turning keeps the text and the results.
    const auto before = ids();
    sys().rotate();
    settle();
    EXPECT_EQ(s.text, "lac");
    // The field is fetched again through search(), as turning may have built a new one.
    EXPECT_EQ(search()->searchField()->text(), "lac");
    EXPECT_EQ(ids(), before);
    back();
    EXPECT_EQ(current(), home_test::kHome);
    // The screen is gone after this back, so the reference s must not be used from here on.
    EXPECT_EQ(search(), nullptr);
}

// With the guide's index, a name's list shows its first page as soon as that page is
// read; the rest comes under the drawn rows without moving them, and a row touched
// before the rest came is the one the whole list has there.
TEST_F(MainSearchTest, ANamesFirstPageIsDrawnBeforeTheRestAndTheRestComesUnderIt) {
    boot(Boot().in("fr"));
    {
        const fs::path index = valdoria::contentIndex::indexPathFor(documents(), "data.db");
        fs::create_directories(index.parent_path());
        std::string error;
        // The index has to be complete on disk before the query object is told to use it.
        ASSERT_TRUE(valdoria::contentIndex::build(documents() / "data.db", index, {}, &error)) << error;
        guide().query->useContentIndexes(true);  // the kept connection takes the index
    }
    fix();
    open();
    MainSearch& s = *search();
    // Set directly, so no debounce runs and the test decides when the list is drawn.
    s.text = "des";
    valdoria::ItemTable whole = s.getQueryResult();
    // The whole result, nearest first, is the reference for both the first page and the finished
    // list.
    valdoria::sortNearestFirst(whole, *guide().gpsLib, guide().gpsLib->curLat, guide().gpsLib->curLon);
    const size_t page = valdoria::ItemListView::kPageSize;
    ASSERT_GT(whole.size(), 2 * page) << "the list fills pages";
    auto shown = [&] { return home_test::listedIds(s.resultList()); };
    std::vector<std::string> head;
    for (size_t i = 0; i < page; ++i) head.push_back(whole[i].id);

    // The first pass lets the rest arrive with the clock, the second touches a row while it is
    // still pending. Each pass starts the list afresh.
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "nothing");
        s.onUpdateList();
        ASSERT_TRUE(s.restPending());
        EXPECT_EQ(s.itemTable->size(), page) << "only the page is read";
        EXPECT_EQ(shown(), head);
        valdoria::ItemListView* list = s.resultList();
        // The row just after the page is the "show more" row: the list already tells that more
        // will come.
        ASSERT_TRUE(list && list->isShowMore(page + 1));
        if (touch) {
            s.onRowTouch(3);
            ASSERT_TRUE(s.displayPOI);
            // displayPOI counts from 1, so touching row 3 must open whole[2], even if the table
            // has grown in between.
            EXPECT_EQ((*s.itemTable)[*s.displayPOI - 1].id, whole[2].id);
            settle();
            back();
        } else {
            // Moving the clock by 0 ms is enough for the pending rest to be read.
            driver->advance(0);
            // The same pointer means that rows were added in place, so the drawn ones did not
            // move.
            EXPECT_EQ(s.resultList(), list) << "the same list, not a new one";
            EXPECT_EQ(shown(), head);
        }
        EXPECT_FALSE(s.restPending());
        EXPECT_TRUE(*s.itemTable == whole);
    }
}

}  // namespace
}  // namespace search_test
