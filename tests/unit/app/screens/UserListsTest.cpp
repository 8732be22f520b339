// The user lists screen over generated content: the favourite, to-see and visited
// lists marked in user.db, opened from the home screen's my-book tiles, nearest
// first (the database order without a fix), each item's page on the second page
// or beside the list, the edit mode that removes rows down to the empty state, and
// the empty state of each list, in both languages on a phone upright and a tablet
// turned against reviewed references.
#include "tests/unit/app/screens/BrowserFixture.h"

#include "app/libs/UiButton.h"
#include "app/libs/strLib.h"
#include "app/screens/userChoice.h"

namespace browser_test {
namespace {

using valdoria::UserChoice;

struct ListCase {
    std::string viewing, tile, emptyKey;
};
const std::vector<ListCase> kLists = {
    {"favorite", "home.myFavorite", "app.noFavorite"},
    {"toSee", "home.myStuff", "app.noToSee"},
    {"visited", "home.visited", "app.noVisited"},
};

class UserListsTest : public BrowserTest {
protected:
    UserChoice* lists() { return dynamic_cast<UserChoice*>(scenes().getScene(UserChoice::kSceneName)); }
    const platform::DisplayObject* inLists(const std::string& name) {
        UserChoice* u = lists();
        return u && u->sceneGroup ? find(*u->sceneGroup, name) : nullptr;
    }
    // Places of the content with a position (themes of region 1, in the query's order).
    std::vector<valdoria::PoiRow> places(size_t n) {
        std::vector<valdoria::PoiRow> out;
        valdoria::ThematicQuery q;
        q.queryWhere = "region";
        q.regId = 1;
        for (const char* theme : {"h", "v", "a", "r"}) {
            q.eType = theme;
            for (auto& row : guide().query->queryThematic(q).rows) {
                const bool seen = std::any_of(out.begin(), out.end(), [&](const auto& o) { return o.id == row.id; });
                if (row.lat && !seen && out.size() < n) out.push_back(row);
            }
        }
        EXPECT_EQ(out.size(), n) << "not enough places in the content";
        return out;
    }
    void mark(const std::string& viewing, const std::vector<valdoria::PoiRow>& items) {
        for (const auto& item : items) {
            const int type = item.isEvent ? 1 : 0;
            if (viewing == "favorite") guide().userDB->updateFavorite(item.id, true, type);
            if (viewing == "toSee") guide().userDB->updateToSee(item.id, true, type);
            if (viewing == "visited") guide().userDB->updateVisited(item.id, true, type);
        }
    }
    // Opens a list from its my-book tile, as a finger does.
    void openFromHome(const ListCase& list) {
        ASSERT_TRUE(driver->tapText(text("home.myBook")));
        driver->idle();
        tapTile(list.tile);
        settle();
        ASSERT_EQ(current(), UserChoice::kSceneName);
    }
    void open(const std::string& viewing, const std::string& title = "home.myFavorite") {
        valdoria::goToScreen(scenes(), UserChoice::kSceneName,
                             platform::SceneOptions{"", 0, {{"viewing", viewing}, {"title", title}}});
        settle();
        ASSERT_EQ(current(), UserChoice::kSceneName);
    }
    std::vector<std::string> tableIds() {
        std::vector<std::string> ids;
        for (const auto& row : *lists()->itemTable) ids.push_back(row.id);
        return ids;
    }
    void tapRow(size_t index) {
        valdoria::ItemListView* list = lists()->listView();
        ASSERT_NE(list, nullptr);
        list->scrollToIndex(index);
        driver->idle();
        platform::Group* row = list->row(index);
        ASSERT_NE(row, nullptr) << index;
        const auto b = row->contentBounds();
        driver->tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
        settle();
    }
    // Taps the remove button of the first row.
    void removeFirstRow() {
        valdoria::ItemListView* list = lists()->listView();
        ASSERT_NE(list, nullptr);
        platform::Group* row = list->row(1);
        ASSERT_NE(row, nullptr);
        const platform::DisplayObject* remove = find(*row, "list.remove");
        ASSERT_NE(remove, nullptr);
        driver->tap(*remove);
        driver->idle();
    }
    void tapEdit() {
        const platform::DisplayObject* edit = inLists("userChoice.edit");
        ASSERT_NE(edit, nullptr);
        driver->tap(*edit);
        driver->idle();
    }
};

TEST_F(UserListsTest, EachListFullEditedDownToEmptyAndEmptyOnPhoneAndTablet) {
    struct Case {
        std::string language, device;
        bool landscape;
        std::string scheme;
    };
    const std::vector<Case> cases = {
        {"en", "phone", false, "dark"},
        {"fr", "phone", false, "white"},
        {"fr", "tablet", true, "dark"},
        {"en", "tablet", true, "white"},
    };
    for (const Case& c : cases) {
        const Boot b = Boot().in(c.language).on(c.device, c.landscape).withScheme(c.scheme);
        const std::string run = runName(b);
        SCOPED_TRACE(run);
        boot(b);
        fix();
        const auto items = places(3);
        mark("favorite", items);
        mark("visited", {items[0]});

        // The favourites, full: the list nearest first, then the nearest one's page.
        openFromHome(kLists[0]);
        UserChoice& u = *lists();
        EXPECT_TRUE(driver->shows(valdoria::StrLib::utf8Upper(text("home.myFavorite"))));
        EXPECT_EQ(u.itemTable->size(), 3u);
        ASSERT_NE(u.listView(), nullptr);
        ASSERT_NE(u.editButton(), nullptr);
        takeSnapshot("list.png");
        tapRow(1);
        EXPECT_EQ(u.displayPage, c.landscape ? 1 : 2);
        const valdoria::PoiRow first = (*u.itemTable)[0];
        EXPECT_TRUE(driver->shows(valdoria::StrLib::utf8Upper(*first.name)));
        takeSnapshot("item.png");
        expectLikeReference("list.png", "userChoice", run + "-list");
        expectLikeReference("item.png", "userChoice", run + "-item");
        // This list's own toggle is off on the page; the others work.
        auto* favourite = dynamic_cast<const valdoria::UiButton*>(inLists("choice.favorite"));
        auto* toSee = dynamic_cast<const valdoria::UiButton*>(inLists("choice.toSee"));
        ASSERT_TRUE(favourite && toSee);
        EXPECT_TRUE(favourite->isDisable);
        EXPECT_FALSE(toSee->isDisable);
        if (!c.landscape) {
            back();
            settle();
            EXPECT_EQ(current(), UserChoice::kSceneName) << "back from the page returns to the list";
            EXPECT_EQ(u.displayPage, 1);
        }

        // Edited down to empty: every remove button, then within 500 ms the empty state.
        tapEdit();
        EXPECT_TRUE(u.editButton()->isSelected());
        EXPECT_TRUE(u.editCheckRunning());
        for (int i = 0; i < 3; ++i) removeFirstRow();
        EXPECT_EQ(guide().userDB->queryUserchoiceItems("favorite").size(), 0u);
        driver->advance(UserChoice::kEditCheckMs);
        driver->idle();
        EXPECT_NE(inLists("userChoice.empty"), nullptr);
        EXPECT_EQ(inLists("userChoice.edit"), nullptr) << "no bottom bar nor edit button once empty";
        EXPECT_FALSE(u.editCheckRunning());
        EXPECT_TRUE(driver->shows(text("app.noFavorite")));
        EXPECT_TRUE(guide().userDB->getUserChoiceState(items[0].id).visited) << "other lists keep their marks";
        takeSnapshot("emptied.png");
        expectLikeReference("emptied.png", "userChoice", run + "-emptied");
        back();
        settle();
        EXPECT_EQ(current(), home_test::kHome);

        // The other two: visited holds one item, to-see is empty from the start.
        openFromHome(kLists[2]);
        EXPECT_EQ(lists()->itemTable->size(), 1u);
        back();
        settle();
        openFromHome(kLists[1]);
        EXPECT_NE(inLists("userChoice.empty"), nullptr);
        EXPECT_TRUE(driver->shows(text("app.noToSee")));
        EXPECT_EQ(lists()->groupScreen2, nullptr) << "nothing on the second page";
        back();
        settle();
        EXPECT_EQ(current(), home_test::kHome);
    }
}

TEST_F(UserListsTest, NearestFirstWithAFixAndTheDatabaseOrderWithout) {
    boot(Boot().in("en"));
    const auto items = places(6);
    // Marked farthest first from the fix, so the two orders differ.
    std::vector<valdoria::PoiRow> marked = items;
    const valdoria::GpsLib& gps = *guide().gpsLib;
    auto distance = [&](const valdoria::PoiRow& r) { return gps.getDistFrom2GpsPoints(kLat, kLon, r.lat, r.lon.value_or(0)); };
    std::sort(marked.begin(), marked.end(), [&](const auto& a, const auto& b) { return distance(a) > distance(b); });
    mark("toSee", marked);
    std::vector<std::string> stored;
    for (const auto& row : guide().userDB->queryUserchoiceItems("toSee")) stored.push_back(row.id);

    open("toSee", "home.myStuff");
    EXPECT_EQ(tableIds(), stored) << "no fix: the order of user.db, not the distance from 0, 0";
    back();
    settle();

    fix();
    open("toSee", "home.myStuff");
    std::vector<std::string> nearest;
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) nearest.push_back(it->id);
    EXPECT_EQ(tableIds(), nearest);
}

TEST_F(UserListsTest, EditModeTouchesAndAResizeLeavingIt) {
    boot(Boot().in("en").on("tablet"));
    fix();
    mark("favorite", places(3));
    open("favorite");
    UserChoice& u = *lists();
    tapEdit();
    tapRow(1);
    EXPECT_EQ(u.displayPage, 1) << "upright in edit mode a row touch does nothing";
    EXPECT_FALSE(u.displayPOI);
    // A second touch turns it off; a third on again runs one check only.
    tapEdit();
    EXPECT_FALSE(u.editCheckRunning());
    EXPECT_FALSE(u.listView()->inEditMode);
    tapEdit();
    EXPECT_TRUE(u.editCheckRunning());

    sys().rotate();
    settle();
    ASSERT_TRUE(u.landscape);
    ASSERT_NE(u.editButton(), nullptr);
    EXPECT_FALSE(u.editButton()->isSelected()) << "the rebuilt list is out of edit mode";
    EXPECT_FALSE(u.listView()->inEditMode);
    EXPECT_FALSE(u.editCheckRunning());
    const double fifth = std::round(sys().display().contentWidth() / 5);
    EXPECT_DOUBLE_EQ(u.listWidth(), fifth * 2);
    ASSERT_NE(u.groupScreen2, nullptr);
    EXPECT_DOUBLE_EQ(u.groupScreen2->x, fifth * 2);

    // Turned, edit mode still lets a row show its page beside the list.
    tapEdit();
    tapRow(2);
    EXPECT_EQ(u.displayPOI, 2u);
    EXPECT_TRUE(driver->shows(valdoria::StrLib::utf8Upper(*(*u.itemTable)[1].name)));
    back();
    settle();
    EXPECT_EQ(current(), home_test::kHome) << "turned, one back leaves";
}

TEST_F(UserListsTest, RemovingAWholePageOfALongerListLeavesTheShowMoreRow) {
    boot(Boot().in("en"));
    fix();
    mark("visited", places(valdoria::ItemListView::kPageSize + 1));
    open("visited", "home.visited");
    UserChoice& u = *lists();
    tapEdit();
    for (size_t i = 0; i < valdoria::ItemListView::kPageSize; ++i) removeFirstRow();
    driver->advance(UserChoice::kEditCheckMs);
    driver->idle();
    ASSERT_NE(u.listView(), nullptr);
    EXPECT_EQ(u.listView()->getNumRows(), 1u);
    EXPECT_TRUE(u.listView()->isShowMore(1));
    EXPECT_EQ(inLists("userChoice.empty"), nullptr) << "the item behind the show-more row keeps the list";
    EXPECT_EQ(guide().userDB->queryUserchoiceItems("visited").size(), 1u);
}

}  // namespace
}  // namespace browser_test
