// The home screen over generated content: the tile grids, the order of the theme
// tiles, where every tile and button leads (and back), the location check, the
// ad's delay, the pane and scroll position kept across a trip away, the starting
// point and origin operations the overlays call, and the back key.
#include "tests/unit/app/screens/HomeFixture.h"

#include "app/libs/UiButton.h"
#include "app/libs/strLib.h"
#include "app/render/adsLib.h"

namespace home_test {
namespace {

using Texts = std::vector<std::string>;

// The theme tiles as the grid shows them when no theme has a rating. The rating test derives its
// expected orders from this list, so the sequence matters and not only the names.
const Texts kThemeOrder = {"home.events",     "home.sportNature",      "home.visitePatrimoine",
                           "home.agrotourism", "home.restaurant",      "home.hotel",
                           "home.interactCircuit", "home.store",        "home.others"};

// Reduces the tiles to their names, so that one comparison covers the whole order and a failure
// prints both lists.
Texts tileNames(const std::vector<valdoria::HomeTile>& tiles) {
    Texts names;
    for (const auto& t : tiles) names.push_back(t.name);
    return names;
}

// The layout is checked by arithmetic: with gaps of 2 around the tiles, two phone columns take 2 +
// 157 + 2 + 157 + 2 = 320, and three columns on the turned tablet take 3 * 338 + 4 * 2 = 1022.
// Nine tiles in two columns leave one place open in the fifth row, which a filler rectangle takes;
// in three columns they come out even.
TEST_F(HomeTest, TheThemeGridHasTwoColumnsOnAPhoneAndThreeOnATurnedTablet) {
    struct Case {
        std::string device;
        bool landscape;
        int columns;
        double tileWidth;
        int fillers;
    };
    for (const Case& c : {Case{"phone", false, 2, 157, 1}, Case{"tablet", true, 3, 338, 0},
                          Case{"tablet", false, 2, 381, 1}}) {
        SCOPED_TRACE(c.device + (c.landscape ? " turned" : ""));
        boot(Boot().on(c.device, c.landscape));
        ASSERT_EQ(current(), kHome);
        EXPECT_EQ(home()->tileColumns(), c.columns);
        const platform::Group* content = home()->paneScrollView()->content();
        int tiles = 0, fillers = 0;
        // Tiles are counted in the order of the pane's children, so the position checks also prove
        // that the children run row by row. In two phone columns, i = 3 gives x = 2 + 1 * 159 =
        // 161 and y = 1 * 106; the row needs the integer division of i by the columns.
        for (const auto& child : content->children()) {
            if (child->name.rfind("home.tile.", 0) == 0) {
                // The cast is unchecked and relies on the name: whatever is called home.tile.
                // something in the pane has to be a UiButton.
                auto* tile = static_cast<const valdoria::UiButton*>(child.get());
                const int i = tiles++;
                EXPECT_DOUBLE_EQ(tile->x, 2 + (i % c.columns) * (c.tileWidth + 2)) << child->name;
                EXPECT_DOUBLE_EQ(tile->y, (i / c.columns) * 106.0) << child->name;
                EXPECT_DOUBLE_EQ(tile->rect->width(), c.tileWidth);
            } else if (dynamic_cast<const platform::Rect*>(child.get())) {
                ++fillers;
                EXPECT_DOUBLE_EQ(child->y, 4 * 106.0 + 2) << "2 below the last row's tiles";
            }
        }
        EXPECT_EQ(tiles, 9);
        EXPECT_EQ(fillers, c.fillers);
    }
}

// Themes with a rating above 0 come first, highest first: store (5), then restaurant (3). The
// hotel is rated 0 and so stays at its usual place among the others.
TEST_F(HomeTest, RatedThemesComeFirstAndTheOthersKeepTheOrderTheyWereShownIn) {
    boot(Boot().withPreferences({{"home.store", 5}, {"home.hotel", 0}, {"home.restaurant", 3}}));
    Texts expected = {"home.store", "home.restaurant"};
    for (const auto& name : kThemeOrder)
        if (name != "home.store" && name != "home.restaurant") expected.push_back(name);
    EXPECT_EQ(tileNames(home()->guideButtonTable), expected) << "0 counts as no rating";

    // The preferences change: the unrated tiles keep the order of the last build.
    guide().gMainParams.userPrefProps->set("home.store", 0);
    // The ratings are now restaurant 3 and others 4, with the store at 0. Nothing on screen
    // changes yet; the order is worked out again when the home screen is next built.
    guide().gMainParams.userPrefProps->set("home.others", 4);
    // A trip away and back makes the home screen build its tiles anew. The circuits serve for this
    // because their tile opens without a position.
    tapTile("home.interactCircuit");
    back();
    // Traced on the front of the list: store, restaurant, events becomes others, store,
    // restaurant, events, and the swap gives others, restaurant, store, events. The store stays
    // ahead of the events because the last build showed it there, although kThemeOrder has it near
    // the end.
    expected.erase(std::find(expected.begin(), expected.end(), "home.others"));
    expected.insert(expected.begin(), "home.others");
    std::swap(expected[1], expected[2]);  // the restaurant (3) before the store, now unrated
    EXPECT_EQ(tileNames(home()->guideButtonTable), expected);
}

// Two passes over the same tiles. Without a position, a theme tile raises an alert and the home
// screen stays; once a position is set, the same tap opens the theme. The scope is the one the app
// boots with, around the visitor.
TEST_F(HomeTest, ThemeTilesOpenTheirThemeWithAFixAndAreRefusedAroundMeWithoutOne) {
    boot();
    for (const auto& name : kThemeOrder) {
        SCOPED_TRACE(name);
        tapTile(name);
        if (name == "home.interactCircuit") {
            EXPECT_EQ(current(), "screens.iCircuitList") << "the circuits need no fix";
            settle();
            back();
            continue;
        }
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->message, text("app.noGpsSignalThematic"));
        EXPECT_EQ(alert()->buttons, Texts{text("app.ok")});
        EXPECT_EQ(current(), kHome);
        // Alert buttons count from 1. The alert has to be closed here, or it would still be up
        // when the next tile is tapped.
        ASSERT_TRUE(driver->pressAlert(1));
    }

    sys().location().setPosition(45.5, -73.3);
    driver->advance(0);
    // The loop runs over a copy because each trip away and back rebuilds guideButtonTable, which
    // would invalidate iterators into the original.
    for (const auto& tile : std::vector<valdoria::HomeTile>(home()->guideButtonTable)) {
        // Tiles without a category id are left out: the parameters expected below are made from
        // that id.
        if (!tile.catId) continue;
        SCOPED_TRACE(tile.name);
        tapTile(tile.name);
        EXPECT_FALSE(alert());
        settle();
        ASSERT_EQ(current(), "screens.whatToDo");
        // The whole parameter object is compared, so an additional key fails the test as much as a
        // missing one.
        EXPECT_EQ(screen(current())->params, json({{"catId", *tile.catId}, {"titleId", tile.name}}));
        EXPECT_TRUE(driver->shows(valdoria::StrLib::utf8Upper(text(tile.name))));
        back();
        settle();
        EXPECT_EQ(current(), kHome);
    }
}

// No position is set anywhere in this test. The search is refused in the scope the app boots with,
// and the change to a city alone makes both the search icon and a theme tile open their screens.
TEST_F(HomeTest, ARegionOrCityScopeNeedsNoFixAndTheSearchIconFollowsTheSameRule) {
    boot();
    driver->tap(*named("home.search"));
    ASSERT_TRUE(alert());
    ASSERT_TRUE(driver->pressAlert(1));
    EXPECT_EQ(current(), kHome);

    // The scope is read at the moment of the tap: no refresh or rebuild happens between setting
    // these properties and pressing the icon.
    guide().appProps->set("queryWhere", "city");
    guide().appProps->set("queryCityName", "Brumeval");
    driver->tap(*named("home.search"));
    settle();
    EXPECT_EQ(current(), "screens.mainSearch");
    EXPECT_EQ(screen(current())->params, json({{"searchMode", "restricted"}}));
    back();
    settle();
    tapTile("home.events");
    settle();
    EXPECT_EQ(current(), "screens.whatToDo");
}

// Walks through two panes of the home screen, first My book and then the useful information. Each
// trip has to end on home again, since the next tap looks for its tile in the pane that was left.
TEST_F(HomeTest, MyBookAndUsefulInformationLeadToTheirScreensAndBack) {
    boot(Boot().in("en"));
    ASSERT_TRUE(driver->tapText(text("home.myBook")));
    struct Case {
        std::string tile, scene;
        // A null value stands for a screen opened without any parameters, which is not the same as
        // an empty object.
        json params;
    };
    const std::vector<Case> myBook = {
        {"home.myTrip", "screens.userTripList", nullptr},
        {"home.myStuff", "screens.userChoice", {{"viewing", "toSee"}, {"title", "home.myStuff"}}},
        {"home.myFavorite", "screens.userChoice", {{"viewing", "favorite"}, {"title", "home.myFavorite"}}},
        {"home.visited", "screens.userChoice", {{"viewing", "visited"}, {"title", "home.visited"}}},
        {"budget.title", "screens.budget", nullptr},
    };
    for (const Case& c : myBook) {
        SCOPED_TRACE(c.tile);
        tapTile(c.tile);
        settle();
        ASSERT_EQ(current(), c.scene);
        EXPECT_EQ(screen(current())->params, c.params);
        back();
        settle();
        EXPECT_EQ(current(), kHome);
        // Without the pane being restored, the next tile of the table would not be found and the
        // loop would fail one step later.
        EXPECT_EQ(home()->currentPane, valdoria::Home::kMyBookPane);
    }
    driver->tap(*named("home.userPref"));
    settle();
    EXPECT_EQ(current(), "screens.userPref");
    // One event so far means that the visits to the five My book tiles logged nothing under
    // Account.
    ASSERT_EQ(analytics("Account").size(), 1u);
    EXPECT_EQ(analytics("Account")[0]["params"]["type"], "Pref");
    back();
    settle();
    driver->tap(*named("home.account"));
    settle();
    EXPECT_EQ(current(), "screens.myAccount");
    back();
    settle();

    ASSERT_TRUE(driver->tapText(text("home.usefulInfo")));
    driver->tap(*named("home.help"));
    settle();
    ASSERT_EQ(current(), "screens.displayGenericItemList");
    const json helpParams = screen(current())->params;
    EXPECT_EQ(helpParams["title"], text("menu.help"));
    // The help rows travel inside the scene parameters, so the list screen shows what the home
    // screen has already read.
    EXPECT_EQ(helpParams["itemTable"].size(), guide().query->getListFromHelpApp().size());
    back();
    settle();

    // Each category by the count of its items: a list, one item, or nothing at all.
    auto categories = guide().query->getUsefullInfo();
    ASSERT_TRUE(categories && !categories->empty());
    EXPECT_EQ(home()->catListButtonTable.size(), categories->size() + 3)
        << "and the services, the travel offers and the calculator last";
    // A category's picture takes the tiles' icon colours, as the sheet's icons do.
    auto* tile = dynamic_cast<const valdoria::UiButton*>(named("home.tile." + *categories->front().name));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->params().baseDir, platform::BaseDir::Documents);
    EXPECT_EQ(tile->params().iconColor, guide().uiLib->tileTextIconColor);
    EXPECT_EQ(tile->params().iconSelColor, guide().uiLib->homeTileIconSelColor);
    for (const auto& category : *categories) {
        SCOPED_TRACE(*category.name);
        // A query that yields no value at all counts like an empty list, so both cases end in the
        // branch for 0 items below.
        const auto items = guide().query->getListFromUsefullInfoCatId(*category.catId)
                               .value_or(std::vector<valdoria::InfoItemRow>{})
                               .size();
        tapTile(*category.name);
        settle();
        // A tap on an empty category opens nothing, so there is also no screen to come back from.
        if (items == 0) {
            EXPECT_EQ(current(), kHome);
            continue;
        }
        ASSERT_EQ(current(), items == 1 ? "screens.displayGenericItem" : "screens.displayGenericItemList");
        EXPECT_EQ(screen(current())->params["title"], *category.name);
        back();
        settle();
    }
    // The services open without a position, although none has been set in this test; the theme
    // tiles would raise the alert here.
    tapTile("home.services");
    settle();
    EXPECT_EQ(current(), "screens.whatToDo");
    EXPECT_EQ(screen(current())->params, json({{"catId", "s"}, {"titleId", "home.services"}}));
}

// Time is driven by hand: the first build needs the clock moved past the delay and the slide
// before the banner stands still, while a rebuilt screen has to show it with no time added by the
// test.
TEST_F(HomeTest, TheFirstBuildSlidesTheAdInAfterTwoSecondsAndEveryLaterBuildShowsItAtOnce) {
    boot(Boot().on("tablet", true));
    const auto& ads = *guide().adsLib;
    ASSERT_TRUE(ads.lastShown());
    EXPECT_EQ(ads.lastShown()->id, 2) << "the first home ad only starts tomorrow";
    const auto* banner = named("ads.banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_DOUBLE_EQ(banner->xScale, 1024.0 / valdoria::AdsLib::kWideHomeW) << "the wide picture of a wide layout";
    // The delay and the slide follow one another, so both are added up; after 2000 alone the slide
    // would still have to run.
    driver->advance(2000 + valdoria::AdsLib::kSlideInMs);
    driver->idle();
    EXPECT_DOUBLE_EQ(banner->alpha, 1);
    EXPECT_DOUBLE_EQ(banner->x, 0);
    EXPECT_EQ(analytics("Ads").size(), 1u);

    tapTile("home.interactCircuit");
    back();
    // The banner is looked up again because leaving releases the home screen's display, and the
    // earlier pointer goes with it.
    banner = named("ads.banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_DOUBLE_EQ(banner->alpha, 1) << "no delay after the first build";

    driver->tap(*banner);
    driver->idle();
    EXPECT_EQ(current(), "screens.displayPOI");
    // The default in value() keeps a missing key from throwing: it yields null, which differs from
    // 0 and fails the check normally.
    EXPECT_EQ(screen(current())->params.value("poiType", json()), json(0));
    EXPECT_EQ(analytics("Ads").back().value("params", json()).value("action", ""), "click");
}

TEST_F(HomeTest, ComingBackShowsTheSamePaneAtTheSameScrollPosition) {
    boot();
    platform::ScrollView* pane = home()->paneScrollView();
    // Scrolling down makes the content position negative: at -150 the pane shows its content from
    // 150 on.
    pane->setContentPosition({0, -150});
    driver->tap(*named("home.tile.home.interactCircuit"));
    settle();
    EXPECT_EQ(current(), "screens.iCircuitList");
    EXPECT_EQ(home()->sceneGroup, nullptr) << "released while hidden";
    back();
    // The scroll view is asked for again, as the one held in pane was released with the scene
    // group. The offset therefore has to be kept outside the display objects.
    EXPECT_DOUBLE_EQ(home()->paneScrollView()->getContentPosition().y, -150);

    ASSERT_TRUE(driver->tapText(text("home.usefulInfo")));
    EXPECT_EQ(home()->currentPane, valdoria::Home::kUsefulInfoPane);
    EXPECT_DOUBLE_EQ(home()->paneScrollView()->getContentPosition().y, 0) << "a new pane starts at its top";
    tapTile("home.services");
    settle();
    back();
    settle();
    EXPECT_EQ(home()->currentPane, valdoria::Home::kUsefulInfoPane);
    EXPECT_TRUE(driver->shows(text("menu.help")));
}

// The bar and the info icon follow properties that the test sets directly, and refreshStartingPoi
// applies them to the screen already built. The scope goes from around the visitor to a region
// with information and then to a city, which takes the icon away again.
TEST_F(HomeTest, TheStartingPointBarFollowsTheScopeAndTheRegionInfoIconItsRegion) {
    boot();
    EXPECT_TRUE(driver->shows(text("query.aroundMe")));
    EXPECT_EQ(named("home.regionInfo"), nullptr);

    const auto regions = guide().query->queryRegionsInfo("all");
    // The region is picked by its text instead of a fixed id, since the test needs one whose
    // information is present and not empty.
    auto withInfo = std::find_if(regions.begin(), regions.end(), [](const valdoria::RegionRow& r) {
        return r.info && !r.info->empty();
    });
    ASSERT_NE(withInfo, regions.end());
    // The three properties belong together and are all set before the refresh, which shows the
    // name and decides on the icon in one go.
    guide().appProps->set("queryWhere", "region");
    guide().appProps->set("queryRegId", *withInfo->regId);
    guide().appProps->set("queryRegName", *withInfo->title);
    home()->refreshStartingPoi();
    EXPECT_TRUE(driver->shows(*withInfo->title));
    ASSERT_NE(named("home.regionInfo"), nullptr) << "at once, without a new build";
    driver->tap(*named("home.regionInfo"));
    settle();
    ASSERT_EQ(current(), "screens.infoRegions");
    EXPECT_EQ(screen(current())->params["regionItem"]["regId"], *withInfo->regId);
    back();
    settle();
    ASSERT_NE(named("home.regionInfo"), nullptr);

    guide().appProps->set("queryWhere", "city");
    guide().appProps->set("queryCityName", "Brumeval");
    home()->refreshStartingPoi();
    EXPECT_TRUE(driver->shows("Brumeval"));
    EXPECT_EQ(named("home.regionInfo"), nullptr);

    driver->tap(*named("home.startingPoint"));
    driver->idle();
    EXPECT_EQ(scenes().overlayName(), "screens.overlaySelectStartingPoi");
    // The overlay is told where to open: 40 below the top of the home screen's display area.
    EXPECT_EQ(screen("screens.overlaySelectStartingPoi")->params["yDisplay"], home()->topDisplayY + 40);
    EXPECT_TRUE(driver->back()) << "the overlay takes the key first";
    driver->idle();
    EXPECT_TRUE(scenes().overlayName().empty());
    EXPECT_EQ(current(), kHome);

    // Choosing a region does not change the scope by itself here; it opens the filters as another
    // overlay, told to show regions.
    home()->selectStartingPoi("region");
    settle();
    EXPECT_EQ(scenes().overlayName(), "screens.queryFilters");
    EXPECT_EQ(screen("screens.queryFilters")->params, json({{"displayMode", "region"}}));
}

TEST_F(HomeTest, TheVisitorsOriginDecidesTheAroundMeButtonAndOpensTheOffers) {
    boot();
    EXPECT_TRUE(driver->shows(text("query.aroundMe")));
    const auto& content = *guide().updateApp->info;
    home()->onSetWhereAreYouFrom("BE", "WAL", true);
    driver->idle();
    EXPECT_EQ(guide().gpsLib->countryDetectionCompleted, 1);
    EXPECT_EQ(guide().gpsLib->countryCode, "BE");
    ASSERT_EQ(current(), "screens.travelOffer") << "at once, without an effect";
    EXPECT_EQ(screen(current())->params, json({{"countryCode", "BE"}}));
    back();
    settle();
    const auto* offerButton = static_cast<const valdoria::UiButton*>(named("home.aroundMe"));
    ASSERT_NE(offerButton, nullptr);
    EXPECT_EQ(offerButton->text->text(), text("query.showOffer"));
    tapInPane("home.aroundMe", false);
    // This has to be asked before settle, which lets the transition run to its end.
    EXPECT_TRUE(scenes().busy()) << "from the button: with its slide";
    settle();
    EXPECT_EQ(current(), "screens.travelOffer");
    back();
    settle();

    home()->onSetWhereAreYouFrom(*content.countryCode, *content.countryAdminCode, false);
    EXPECT_FALSE(guide().gpsLib->countryDetectionCompleted);
    // The trip away rebuilds the home screen, so the button pressed next is made after the change
    // of origin.
    tapTile("home.interactCircuit");
    back();
    tapInPane("home.aroundMe");
    settle();
    EXPECT_EQ(current(), "screens.aroundMe");
}

TEST_F(HomeTest, WithQuickTransitionsTilesAndBackButtonsChangeScreensAtOnce) {
    boot(Boot().withSettings({{"uiQuickTransition", true}}));
    // The three theme tiles need a position; without one the tap would end in an alert and no
    // change of screen could be seen.
    sys().location().setPosition(45.5, -73.3);
    driver->advance(0);
    for (const char* tile : {"home.events", "home.sportNature", "home.agrotourism"}) {
        SCOPED_TRACE(tile);
        // The change runs inside the tile's own callback and releases the home screen's
        // display, the tile with it.
        const platform::DisplayObject* button = named(std::string("home.tile.") + tile);
        ASSERT_NE(button, nullptr);
        driver->tap(*button);
        EXPECT_NE(current(), kHome);
        // There is no settle after the tap on purpose: the new screen has to be in place when the
        // tap returns.
        EXPECT_FALSE(scenes().busy());
        const valdoria::Screen* shown = screen(current());
        const platform::DisplayObject* backButton = find(*shown->sceneGroup, "titleBar.back");
        ASSERT_NE(backButton, nullptr);
        driver->tap(*backButton);
        EXPECT_EQ(current(), kHome);
        EXPECT_FALSE(scenes().busy());
    }
}

// A false result means that nobody took the key. It is asked twice, because the screen visited in
// between must not leave a back step behind that would swallow the key on home.
TEST_F(HomeTest, TheBackKeyOnHomeIsLeftToTheSystem) {
    boot();
    EXPECT_FALSE(driver->back()) << "the home screen pushes no back step: the key leaves the app";
    tapTile("home.interactCircuit");
    settle();
    back();
    settle();
    EXPECT_FALSE(driver->back());
    EXPECT_EQ(current(), kHome);
}

}  // namespace
}  // namespace home_test
