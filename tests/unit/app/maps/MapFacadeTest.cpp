// The map facade over both kinds of map: the kind chosen from the settings, the pin
// filter and numbering, centring on the first pin, the native placement 250 ms later
// (a later call replacing a pending one), pin taps giving the item's position, and
// each screen's map living and going with its screen.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/libs/UiButton.h"
#include "app/libs/gpsLib.h"
#include "app/maps/map.h"
#include "app/maps/staticMapMgr.h"
#include "tests/support/UiTestApp.h"

namespace valdoria {
namespace {

// A Map of the test's own is built over the libraries of the test app, and each screen gets its
// ScreenMap from newScreenMap(). createMap reads the settings and makes either the tile map or the
// native view, so the settings must be changed before it is called. updateMapPOI then filters the
// items and places the pins, at once on the tile map and after a delay on the native one, which is
// why those tests move the driver's clock. Pin taps come back through the callback in the params
// and collect in taps. The kind of map is shared by all screens of one Map, while each view
// belongs to its screen.
class MapFacadeTest : public ::testing::Test {
protected:
    MapFacadeTest() {
        map = std::make_unique<Map>(Map::Links{d.sys(), *d.app->uiLib, *d.app->uiWidget, *d.app->gpsLib,
                                               *d.app->appProps, [] { return 500.0; }});
    }
    void useNative() { d.app->appProps->set("mapType", "mapGoogle"); }
    ScreenMap::Params params() {
        ScreenMap::Params p;
        p.left = 0;
        p.top = 60;
        p.leftGoogleMap = 0;
        p.width = 320;
        p.height = 400;
        p.group = &d.sys().stage().sceneLayer();
        p.pinTouchCallback = [this](int index) { taps.push_back(index); };
        return p;
    }
    // A null argument leaves the field unset, which isn't the same as an empty list: the filter
    // test needs an item that has no categories at all.
    static MapItem item(double lat, double lon, const char* eCat = "h15", const char* eFood = nullptr) {
        MapItem it;
        it.lat = lat;
        it.lon = lon;
        if (eCat) it.eCat = eCat;
        if (eFood) it.eFood = eFood;
        return it;
    }
    // Each item lies 0.05 degrees north and west of the one before, so no two pins share a point:
    // item 0 is at 45.6, -73.2 and item 1 at 45.65, -73.25.
    static std::vector<MapItem> near(size_t n) {
        std::vector<MapItem> items;
        for (size_t i = 0; i < n; ++i) items.push_back(item(45.6 + 0.05 * i, -73.2 - 0.05 * i));
        return items;
    }
    // Gives the pins in the order of the group's children, or nothing while there is no pin group.
    // The pointers belong to the group, so the tests ask again after each updateMapPOI instead of
    // keeping them.
    std::vector<const UiButton*> pins(const ScreenMap& m) {
        std::vector<const UiButton*> out;
        if (platform::Group* g = m.staticPinGroup()) {
            for (const auto& c : g->children()) out.push_back(dynamic_cast<const UiButton*>(c.get()));
        }
        return out;
    }

    // Declared before map, so it is built first and destroyed last; the Map is made from its
    // libraries.
    testing::UiDriver d;
    std::unique_ptr<Map> map;
    std::vector<int> taps;
};

TEST_F(MapFacadeTest, ThePinFilterReadsTheListOfTheTheme) {
    struct Case {
        MapItem it;
        const char* catKey;
        std::optional<std::string> eType;
        bool passes;
    };
    MapItem noLat;
    noLat.eCat = "h15";
    MapItem noList = item(46, -73, nullptr);
    // The key is searched for as a part of the list, so "h" passes "h15,h22". An item without a
    // latitude fails even for "wtd.all", while one without a list passes "wtd.all" but not the
    // empty key. With type "r" the food list is read instead: "q26" passes when it stands in eFood
    // and fails when it stands only in eCat.
    for (const Case& c : {Case{item(46, -73, "h15,h16"), "h16", std::nullopt, true},
                          Case{item(46, -73, "h15"), "h16", std::nullopt, false},
                          Case{noLat, "wtd.all", std::nullopt, false}, Case{noList, "wtd.all", std::nullopt, true},
                          Case{noList, "", std::nullopt, false}, Case{item(46, -73, "m17"), "", std::nullopt, true},
                          Case{item(46, -73, "h15,h22"), "h", std::nullopt, true},
                          Case{item(46, -73, "v11", "q26"), "q26", "r", true},
                          Case{item(46, -73, "q26", "q10"), "q26", "r", false}}) {
        EXPECT_EQ(mapItemPasses(c.it, c.catKey, c.eType), c.passes) << c.catKey;
    }
}

TEST_F(MapFacadeTest, ListsUnder32ItemsGetNumberedPinsThatKeepTheirPositions) {
    auto m = map->newScreenMap();
    m->createMap(params());
    ASSERT_TRUE(m->isMapDisplayed());
    EXPECT_EQ(map->type, Map::kOfflineTiles);
    // 31 is the longest list that gets numbers; one item more and the pins all use the plain icon.
    m->updateMapPOI(near(31), "wtd.all", std::nullopt, true);
    auto shown = pins(*m);
    ASSERT_EQ(shown.size(), 31u);
    EXPECT_EQ(*shown[30]->params().iconNormal, "icons/maps/pin31.png");
    m->updateMapPOI(near(32), "wtd.all", std::nullopt, true);
    shown = pins(*m);
    ASSERT_EQ(shown.size(), 32u);
    EXPECT_EQ(*shown[0]->params().iconNormal, "icons/maps/pin.png");

    auto five = near(5);
    // The third item loses its latitude and gets no pin, yet the ones after it aren't renumbered:
    // the third pin shown is number 4, in its tag, its icon and the tap below. Numbering the shown
    // pins from 1 to 4 would open the wrong item.
    five[2].lat.reset();
    m->updateMapPOI(five, "wtd.all", std::nullopt, true);
    std::vector<int> ids;
    for (const UiButton* p : pins(*m)) ids.push_back(p->tag["pinId"].get<int>());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(*pins(*m)[2]->params().iconNormal, "icons/maps/pin4.png");
    // A pin tap gives the item's position in the list.
    d.driver->tap(*pins(*m)[2]->rect);
    d.driver->idle();
    EXPECT_EQ(taps, std::vector<int>{4});
}

TEST_F(MapFacadeTest, TheOfflineMapCentresOnTheFirstPinUnlessItLiesOffTheLevel) {
    auto m = map->newScreenMap();
    m->createMap(params());
    StaticMapMgr* s = m->staticMap();
    const double x0 = s->engine()->x, y0 = s->engine()->y;
    // Only the first item counts for centring. It lies off the level, so the map stays where it
    // was, although the second item could have been shown.
    m->updateMapPOI({item(60, -100), item(46.2, -72.6)}, "wtd.all", std::nullopt, false);
    EXPECT_DOUBLE_EQ(s->engine()->x, x0);
    EXPECT_DOUBLE_EQ(s->engine()->y, y0);
    m->updateMapPOI({item(46.2, -72.6), item(60, -100)}, "wtd.all", std::nullopt, false);
    EXPECT_NE(s->engine()->x, x0);
}

TEST_F(MapFacadeTest, TheKindFollowsTheSettingsAndOfflineModeWins) {
    auto m = map->newScreenMap();
    useNative();
    // Both settings are present at once, and offlineMode takes precedence over the mapType that
    // asks for the native view.
    d.app->appProps->set("offlineMode", "yes");
    m->createMap(params());
    EXPECT_EQ(map->type, Map::kOfflineTiles);
    EXPECT_NE(m->staticMap(), nullptr);
    EXPECT_EQ(m->googleMapInstance(), nullptr);
}

TEST_F(MapFacadeTest, NativePinsArePlacedLaterFromTheLatestCallOnly) {
    useNative();
    auto m = map->newScreenMap();
    m->createMap(params());
    platform::MapView* view = m->googleMapInstance();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(map->type, Map::kNativeMap);
    EXPECT_GT(view->drawnTiles(), 0u);  // the same tiles as the offline map
    // These 40 pins must never appear. Their placement would be due at 250 ms, but a new call
    // arrives at 100 ms.
    m->updateMapPOI(near(40), "wtd.all", std::nullopt, true);
    d.driver->advance(100);
    const std::vector<MapItem> three{item(45.6, -73.2), item(45.61, -73.21), item(45.62, -73.22)};
    m->updateMapPOI(three, "wtd.all", std::nullopt, true);
    // The delay counts from the second call. This point is 240 ms after it and 340 ms after the
    // first, so zero markers shows that the first placement was dropped; 20 ms later only the
    // three new pins are there.
    d.driver->advance(ScreenMap::kPlacementDelayMs - 10);
    EXPECT_EQ(view->markerCount(), 0u);
    d.driver->advance(20);
    ASSERT_EQ(view->markerCount(), 3u);
    EXPECT_EQ(m->googleMarkerTable().size(), 3u);
    EXPECT_NEAR(view->region().latitude, 45.6, 1e-9);

    // A second createMap keeps the view, its pins and its callback.
    m->createMap(params());
    EXPECT_EQ(m->googleMapInstance(), view);
    EXPECT_EQ(view->markerCount(), 3u);
    // The second marker is tapped where the view reports it, and 2 comes back: positions count
    // from 1 here as on the tile map.
    auto at = view->markerContentPosition(view->markerIds()[1]);
    ASSERT_TRUE(at);
    d.driver->tapAt(at->x, at->y);
    d.driver->idle();
    EXPECT_EQ(taps, std::vector<int>{2});

    // removeMap(true) keeps it across a rebuild; removeMap() removes it.
    m->removeMap(true);
    EXPECT_TRUE(m->isMapDisplayed());
    // This leaves a placement pending for removeMap() to cancel; the clock then runs well past its
    // due time.
    m->updateMapPOI(near(2), "wtd.all", std::nullopt, false);
    m->removeMap();
    EXPECT_FALSE(m->isMapDisplayed());
    d.driver->advance(1000);  // the pending placement went with the view
}

TEST_F(MapFacadeTest, HideAndShowAreExplicitAndTheMenuCoverRestoresOnlyWhatWasShown) {
    useNative();
    auto mine = map->newScreenMap(), other = map->newScreenMap();
    mine->createMap(params());
    other->createMap(params());
    platform::MapView* a = mine->googleMapInstance();
    platform::MapView* b = other->googleMapInstance();
    ASSERT_NE(a, b);  // the second screen makes its own view
    mine->hide();
    mine->hide();
    EXPECT_FALSE(a->isVisible);
    EXPECT_TRUE(mine->isMapDisplayed());  // hidden still counts
    // The cover hides b and finds a hidden already. Lifting it must bring back b alone, so the map
    // has to remember which views the cover itself hid.
    EXPECT_TRUE(map->showGoogleMap(false));
    EXPECT_FALSE(b->isVisible);
    map->showGoogleMap(true);
    EXPECT_TRUE(b->isVisible);
    EXPECT_FALSE(a->isVisible);  // its screen hid it
    mine->show();
    mine->show();
    EXPECT_TRUE(a->isVisible);

    // A screen that goes takes its own view only.
    other.reset();
    EXPECT_EQ(mine->googleMapInstance(), a);
    // Only the address is looked up here; the view behind b went with its screen.
    EXPECT_EQ(d.sys().stage().nativeLayer().indexOf(b), -1);
}

TEST_F(MapFacadeTest, TheSlideStartsWhereTheViewStands) {
    useNative();
    auto m = map->newScreenMap();
    auto p = params();
    // The view starts at 200 and slides to 0. After 1 ms it must still be beyond 100, which fails
    // if the slide begins at its target or at another position.
    p.leftGoogleMap = 200;
    m->createMap(p);
    m->transition(0);
    d.driver->advance(1);
    EXPECT_GT(m->googleMapInstance()->x, 100);  // on its way from 200, not from elsewhere
    d.driver->idle();
    EXPECT_DOUBLE_EQ(m->googleMapInstance()->x, 0);
}

TEST_F(MapFacadeTest, SwitchingToTheNativeMapRemovesOfflineMapsAndAGoneScreenLeavesNothing) {
    auto kept = map->newScreenMap(), gone = map->newScreenMap();
    kept->createMap(params());
    gone->createMap(params());
    gone->updateMapPOI(near(3), "wtd.all", std::nullopt, true);
    gone->staticMap()->zoomIn();  // a pin move is pending
    gone.reset();
    // The clock runs past the delay of the pin move while its map no longer exists, so a timer
    // that outlived the screen would act on a destroyed map here.
    d.driver->advance(1000);
    ASSERT_NE(kept->staticMap(), nullptr);
    // Changing the kind reaches into the screens that exist: kept is still a valid ScreenMap but
    // has no map until createMap is called again.
    map->setType(Map::kNativeMap);
    EXPECT_EQ(kept->staticMap(), nullptr);
    EXPECT_FALSE(kept->isMapDisplayed());
    for (const auto& child : d.sys().stage().sceneLayer().children()) EXPECT_NE(child->name, "staticMap");
}

}  // namespace
}  // namespace valdoria
