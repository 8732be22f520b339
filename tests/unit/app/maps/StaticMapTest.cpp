// The offline map on the virtual clock: the level conversions, the bounds clamp, the
// tiles a view loads, the tap and double-tap timing, the two-finger hold, and the
// manager's start, zoom buttons, limits, pin move after a level change and clean-up.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "app/libs/UiButton.h"
#include "app/libs/gpsLib.h"
#include "app/maps/staticMapLevels.h"
#include "app/maps/staticMapMgr.h"
#include "platform/host/Flow.h"
#include "tests/support/UiTestApp.h"

namespace valdoria {
namespace {

// The tests work on three layers: the level geometry with its conversions, a tile engine put
// straight into the scene layer, and the manager, which builds its own engine, buttons and marker.
// setUpLevel has to fill a geometry before a conversion or an engine uses it. The manager keeps
// its level and geometry in GpsLib, so they outlast a single map and a new map opens on the level
// left there. Touches are stamped with the virtual clock, which moves only when a test advances
// it, so taps, pin moves and pulses happen at exact times.
class StaticMapTest : public ::testing::Test {
protected:
    GpsLib& gps() { return *d.app->gpsLib; }
    platform::Stage& stage() { return d.sys().stage(); }
    double now() { return d.sys().clock().nowMs(); }
    // The scene layer owns the map and the pointer is only borrowed; cleanUp() takes the map out
    // of the layer, after which it must not be used.
    StaticMapMgr* makeMap(double w = 320, double h = 400) {
        StaticMapMgr::Links links{*d.app->uiLib, *d.app->uiWidget, gps()};
        auto map = std::make_unique<StaticMapMgr>(d.sys(), links, [this](int id) { tapped.push_back(id); }, 0, 0, w,
                                                  h);
        return stage().sceneLayer().insert(std::move(map));
    }
    // A finger that touches down, optionally moves, waits and lifts.
    void touch(int id, double x, double y, double holdMs, double dx = 0) {
        // The move has the same time stamp as the touch-down, so holdMs is spent at the final
        // position. With dx at 0 no move is sent at all, which keeps a still tap free of pan
        // events.
        stage().dispatchTouch(platform::TouchPhase::Began, x, y, id, now());
        if (dx != 0) stage().dispatchTouch(platform::TouchPhase::Moved, x + dx, y, id, now());
        d.driver->advance(holdMs);
        stage().dispatchTouch(platform::TouchPhase::Ended, x + dx, y, id, now());
    }
    int overMessages() {
        int n = 0;
        for (const auto& child : stage().sceneLayer().children()) n += child->name == "overMsg";
        return n;
    }

    testing::UiDriver d;
    std::vector<int> tapped;
};

TEST_F(StaticMapTest, EveryLevelMapsItsCornersAndInvertsThroughTheTileOffset) {
    for (int level = 1; level <= 3; ++level) {
        StaticMapGeometry g;
        StaticMapMgr::setUpLevel(g, level);
        auto topLeft = StaticMapMgr::convertGPSToPixel(g, g.mapLatUp, g.mapLonLeft);
        auto bottomRight = StaticMapMgr::convertGPSToPixel(g, g.mapLatBottom, g.mapLonRight);
        // Exact comparison of doubles works because the forward conversion gives whole pixels.
        EXPECT_EQ(topLeft, std::make_pair(0.0, 0.0)) << level;
        EXPECT_EQ(bottomRight, std::make_pair(g.mapWidth, g.mapHeight)) << level;
        // The inverse expects y one tile further down than the forward conversion gives it: pixel
        // row 512 is the top edge of the map. The round trip below adds the same 512 to py.
        auto [lat, lon] = StaticMapMgr::convertPixelToGPS(g, 0, 512);
        EXPECT_NEAR(lat, g.mapLatUp, 1e-4) << level;
        EXPECT_NEAR(lon, g.mapLonLeft, 1e-9) << level;
        auto [px, py] = StaticMapMgr::convertGPSToPixel(g, 46.2, -72.5);
        auto back = StaticMapMgr::convertPixelToGPS(g, px, py + 512);
        // Within the whole pixel the forward conversion rounds to.
        EXPECT_NEAR(back.first, 46.2, 1 / g.divMapWidthFromMapLonDelta) << level;
        EXPECT_NEAR(back.second, -72.5, 1 / g.divMapWidthFromMapLonDelta) << level;
    }
}

TEST_F(StaticMapTest, TheEngineClampsAndLoadsOnlyTheTilesThatMeetTheView) {
    StaticMapGeometry g;
    StaticMapMgr::setUpLevel(g, 3);
    auto& layer = stage().sceneLayer();
    auto* engine = layer.insert(std::make_unique<StaticMapEngine>(d.sys(), g, StaticMapEngineParams{320, 400, {}, {}}));
    // Tiles are 512 wide and high, and a partly filled one counts: 5888 / 512 is 11.5, so 12
    // columns, and 2816 / 512 is 5.5, so 6 rows.
    EXPECT_EQ(engine->columns(), 12);
    EXPECT_EQ(engine->rows(), 6);
    // Positions are zero or negative as the map moves left and up under the view. Too far right
    // stops at 0, while y may go down to 42. At the other end the map's edge meets the view's
    // edge: x stops at -(5888 - 320), which is -5568, and y at -2416.
    engine->setPos(100, 100);
    EXPECT_DOUBLE_EQ(engine->x, 0);
    EXPECT_DOUBLE_EQ(engine->y, 42);
    engine->setPos(-1e6, -1e6);
    EXPECT_DOUBLE_EQ(engine->x, -(5888 - 320));
    EXPECT_DOUBLE_EQ(engine->y, -(2816 - 400));

    engine->setPos(0, 0);
    // The 320 by 400 view fits inside the first tile, so nothing else is loaded.
    EXPECT_EQ(engine->loadedTiles(), 1u);
    ASSERT_NE(engine->tileAt(0, 0), nullptr);
    auto* wide = layer.insert(std::make_unique<StaticMapEngine>(d.sys(), g, StaticMapEngineParams{512, 400, {}, {}}));
    // A view of 512 ends exactly where column 1 begins, and touching the edge is enough to load
    // that tile.
    wide->setPos(0, 0);
    EXPECT_EQ(wide->loadedTiles(), 2u);
    EXPECT_NE(wide->tileAt(1, 0), nullptr);
    // A pan frees what it leaves.
    wide->setPos(-2000, 0);
    EXPECT_EQ(wide->tileAt(0, 0), nullptr);
    EXPECT_EQ(wide->loadedTiles(), 2u);  // the window 2000 to 2512 meets columns 3 and 4
    // Column 3 covers 1536 to 2048 and column 4 covers 2048 to 2560, so both meet the window.
    EXPECT_NE(wide->tileAt(3, 0), nullptr);
}

TEST_F(StaticMapTest, TapsAndDoubleTapsFollowTheirTiming) {
    StaticMapGeometry g;
    StaticMapMgr::setUpLevel(g, 3);
    int zooms = 0, gestures = 0;
    auto* engine = stage().sceneLayer().insert(std::make_unique<StaticMapEngine>(
        d.sys(), g, StaticMapEngineParams{320, 400, [&] { ++gestures; }, [&] { ++zooms; }}));
    // Well inside the map, so the clamp at the edges can't swallow the 10 pixel move of the last
    // row.
    engine->setPos(-1000, -1000);
    struct Case {
        double gapMs, holdMs, dx;
        int zooms;
    };
    // gapMs runs from one touch-down to the next. In the first row the finger is held for 50 ms,
    // 200 ms pass, and the second touch at 250 ms zooms once; at 350 ms it comes too late. A hold
    // of 150 ms or a move of 10 pixels isn't a tap, so those rows give no zoom.
    for (const Case& c : {Case{250, 50, 0, 1}, Case{350, 50, 0, 0}, Case{100, 150, 0, 0}, Case{100, 50, 10, 0}}) {
        zooms = 0;
        touch(1, 100, 100, c.holdMs, c.dx);
        d.driver->advance(c.gapMs - c.holdMs);
        touch(1, 100, 100, c.holdMs, c.dx);
        EXPECT_EQ(zooms, c.zooms) << c.gapMs << " " << c.holdMs << " " << c.dx;
        // A long pause separates the rows; otherwise the last tap of one could pair with the first
        // tap of the next.
        d.driver->advance(1000);
    }
    EXPECT_GT(gestures, 0);
}

TEST_F(StaticMapTest, TwoFingersHoldTheMapAndTheOneLeftPansOn) {
    StaticMapGeometry g;
    StaticMapMgr::setUpLevel(g, 3);
    auto* engine = stage().sceneLayer().insert(
        std::make_unique<StaticMapEngine>(d.sys(), g, StaticMapEngineParams{320, 400, {}, {}}));
    // Starting away from the edges leaves room to pan in every direction without being clamped.
    engine->setPos(-1000, -1000);
    stage().dispatchTouch(platform::TouchPhase::Began, 100, 100, 1, now());
    stage().dispatchTouch(platform::TouchPhase::Moved, 120, 100, 1, now());
    EXPECT_DOUBLE_EQ(engine->x, -980);  // one finger pans
    stage().dispatchTouch(platform::TouchPhase::Began, 200, 200, 2, now());
    // distance holds a value only while two fingers are down, and while it does, neither finger
    // pans and the scale stays 1.
    ASSERT_TRUE(engine->distance);
    stage().dispatchTouch(platform::TouchPhase::Moved, 160, 140, 1, now());
    stage().dispatchTouch(platform::TouchPhase::Moved, 260, 260, 2, now());
    EXPECT_DOUBLE_EQ(engine->x, -980);
    EXPECT_DOUBLE_EQ(engine->y, -1000);
    EXPECT_DOUBLE_EQ(engine->xScale, 1);
    stage().dispatchTouch(platform::TouchPhase::Ended, 260, 260, 2, now());
    EXPECT_FALSE(engine->distance);
    stage().dispatchTouch(platform::TouchPhase::Moved, 170, 150, 1, now());  // on from where finger 1 stands, no jump
    // Finger 1 was at 160, 140 when the hold ended and moves to 170, 150, so the map goes on by 10
    // each way, from -980 to -970 and from -1000 to -990. Measured from 120, 100, where it stood
    // before the hold, it would jump by 50.
    EXPECT_DOUBLE_EQ(engine->x, -970);
    EXPECT_DOUBLE_EQ(engine->y, -990);
    stage().dispatchTouch(platform::TouchPhase::Ended, 170, 150, 1, now());
    EXPECT_FALSE(engine->isFocus);
    // A second finger exactly on the first starts no hold.
    stage().dispatchTouch(platform::TouchPhase::Began, 100, 100, 3, now());
    stage().dispatchTouch(platform::TouchPhase::Began, 100, 100, 4, now());
    EXPECT_FALSE(engine->distance);
}

TEST_F(StaticMapTest, FlowFingersPlayTheTwoFingerHold) {
    StaticMapMgr* map = makeMap();
    const double x0 = map->engine()->x, y0 = map->engine()->y;
    std::string error;
    // The script drives the same host as the map, so the fingers reach it like real touches. The
    // moves between the second finger's down and up must leave no trace in the final position.
    auto steps = platform::parseFlow(
        "finger 1 down 100 100\n"
        "finger 1 move 130 100 100\n"
        "finger 2 down 200 250\n"
        "finger 1 move 180 180 100\n"
        "finger 2 move 150 300 100\n"
        "finger 2 up\n"
        "finger 1 move 170 190 100\n"
        "finger 1 up\n",
        error);
    ASSERT_TRUE(steps) << error;
    std::ostringstream log;
    platform::FlowRunner runner(d.driver->host(), {}, log);
    ASSERT_TRUE(runner.run(*steps)) << log.str();
    // 30 to the right before the hold, then -10, +10 after it.
    EXPECT_DOUBLE_EQ(map->engine()->x, x0 + 30 - 10);
    EXPECT_DOUBLE_EQ(map->engine()->y, y0 + 10);
    EXPECT_FALSE(map->engine()->isFocus);

    // All three lines parse and fail only when run: finger 3 was never put down, finger 1 has
    // already been lifted, and "wave" isn't an action the runner knows.
    for (const char* bad : {"finger 3 up\n", "finger 1 move 1 2 3\n", "finger 1 wave\n"}) {
        auto wrong = platform::parseFlow(bad, error);
        ASSERT_TRUE(wrong) << error;
        EXPECT_FALSE(runner.run(*wrong)) << bad;
    }
}

TEST_F(StaticMapTest, TheFirstMapOpensAtTheWidestLevelOnTheStartPoint) {
    StaticMapMgr* map = makeMap();
    StaticMapGeometry g;
    StaticMapMgr::setUpLevel(g, 3);
    auto [px, py] = StaticMapMgr::convertGPSToPixel(g, StaticMapMgr::kStartLat, StaticMapMgr::kStartLon);
    // Half of the 320 by 400 view is added to the negated pixel position, which puts the start
    // point in the middle of the view.
    EXPECT_DOUBLE_EQ(map->engine()->x, -px + 160);
    EXPECT_DOUBLE_EQ(map->engine()->y, -py + 200);
    EXPECT_DOUBLE_EQ(gps().mapLevel.mapWidth, 5888);
    // A button at its limit is dimmed to 0.4: level 3 is the widest, so only zooming in is still
    // possible.
    EXPECT_DOUBLE_EQ(map->zoomOutButton()->alpha, 0.4);
    EXPECT_DOUBLE_EQ(map->zoomInButton()->alpha, 0.8);
    // Without a fix the marker stands at 0, 0, far off the map.
    EXPECT_GT(map->youAreHere()->x, gps().mapLevel.mapWidth);

    map->cleanUp();
    // The level must be set before the map is made, because the manager takes it from GpsLib when
    // it starts. At level 1 the dimmed button is the other one.
    gps().currentLevel = 1;
    map = makeMap();
    StaticMapMgr::setUpLevel(g, 1);
    auto close = StaticMapMgr::convertGPSToPixel(g, StaticMapMgr::kStartLat, StaticMapMgr::kStartLon);
    EXPECT_DOUBLE_EQ(map->engine()->x, -close.first + 160);
    EXPECT_DOUBLE_EQ(map->zoomInButton()->alpha, 0.4);
}

TEST_F(StaticMapTest, TheDesktopSimulatorStandsOnTheStartPoint) {
    testing::UiDriver win("phone", false, "Win");
    StaticMapMgr::Links links{*win.app->uiLib, *win.app->uiWidget, *win.app->gpsLib};
    auto* map = win.sys().stage().sceneLayer().insert(
        std::make_unique<StaticMapMgr>(win.sys(), links, nullptr, 0, 0, 320, 400));
    // mapLevel is read after the manager has been made, since the manager fills it for the level
    // it opens on.
    auto at = StaticMapMgr::convertGPSToPixel(win.app->gpsLib->mapLevel, StaticMapMgr::kStartLat, StaticMapMgr::kStartLon);
    EXPECT_DOUBLE_EQ(map->youAreHere()->x, at.first);
    EXPECT_DOUBLE_EQ(map->youAreHere()->y, at.second);
    // It pulses in steps while the map exists.
    win.driver->advance(StaticMapMgr::kPulseStepMs + 1);
    EXPECT_DOUBLE_EQ(map->youAreHere()->xScale, StaticMapMgr::kPulseScale);
}

TEST_F(StaticMapTest, ZoomLimitsShowTheirMessageOncePerDirection) {
    StaticMapMgr* map = makeMap();
    // The map opens at level 3, so both calls hit the limit and only the first shows the message.
    // No time passes in this test, so a message once shown is still there to be counted.
    map->zoomOut();
    map->zoomOut();
    EXPECT_EQ(gps().currentLevel, 3);
    EXPECT_EQ(overMessages(), 1);
    map->zoomIn();
    map->zoomIn();
    EXPECT_EQ(gps().currentLevel, 1);
    // Two steps led from level 3 to level 1, and the shared geometry changed with them. The two
    // further calls add one message, which makes two in all.
    EXPECT_DOUBLE_EQ(gps().mapLevel.mapWidth, 22784);
    map->zoomIn();
    map->zoomIn();
    EXPECT_EQ(gps().currentLevel, 1);
    EXPECT_EQ(overMessages(), 2);
    EXPECT_TRUE(gps().displayZoomMapLimit.minus);
    EXPECT_TRUE(gps().displayZoomMapLimit.plus);
}

TEST_F(StaticMapTest, PinsMoveAfterALevelChangeAndAMapGoneLeavesNothingBehind) {
    StaticMapMgr* map = makeMap();
    platform::Group* pins = d.sys().display().newGroup(map->tileLayer());
    // The group sits in the tile layer so that the pins move with the map, and the manager has to
    // be told of it to find the pins after a level change.
    map->setPinGroup(pins);
    UiButton* pin = map->AddGpsPinNumber(7, 45.6, -73.2, pins, 7);
    // This must be worked out before zoomIn(), which replaces the shared geometry; at2 is taken
    // after it for the same reason.
    auto at3 = StaticMapMgr::convertGPSToPixel(gps().mapLevel, 45.6, -73.2);
    EXPECT_DOUBLE_EQ(pin->x, at3.first);
    EXPECT_DOUBLE_EQ(pin->y, at3.second);
    map->zoomIn();
    auto at2 = StaticMapMgr::convertGPSToPixel(gps().mapLevel, 45.6, -73.2);
    // Until the delay has passed the pin keeps its old coordinates although the tiles have already
    // changed level; 5 ms after the due time it has moved.
    d.driver->advance(StaticMapMgr::kPinMoveDelayMs - 5);
    EXPECT_DOUBLE_EQ(pin->x, at3.first);
    d.driver->advance(10);
    EXPECT_DOUBLE_EQ(pin->x, at2.first);
    // A moved pin stands 16 above the converted point, whereas a newly added one stands exactly on
    // it.
    EXPECT_DOUBLE_EQ(pin->y, at2.second - 16);

    d.driver->tap(*pin->rect);
    d.driver->idle();
    EXPECT_EQ(tapped, std::vector<int>{7});

    // A map removed while its pin move is pending: the move and the pulse are gone with it.
    map->zoomIn();
    map->cleanUp();
    d.driver->advance(2000);
    // The pointer serves only as an address to look for; the map is no longer in the layer.
    EXPECT_EQ(stage().sceneLayer().indexOf(map), -1);
}

}  // namespace
}  // namespace valdoria
