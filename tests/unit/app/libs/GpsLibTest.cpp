// The location module: distances and their texts, bounding boxes, the
// point-in-ring test, the territory's regions (inside, outside, on a border, in
// the overlap) and location fixes reaching its fields on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/libs/gpsLib.h"
#include "app/libs/gpsRegionData.h"
#include "platform/core/Console.h"
#include "platform/host/System.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using valdoria::GpsLib;

// A point expected to lie in region 1, used wherever a test needs a fix inside the territory.
constexpr double kCentreLat = 45.9973606, kCentreLon = -73.2766034;

// SetUp prepares only the folder and the console sink. Each test calls boot() itself, since the
// platform name and settings must be known before the system is built.
class GpsLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = tmp_.path();
        ASSERT_FALSE(root_.empty());
        previousSink_ = platform::setConsoleSink([this](const std::string& line) { console.push_back(line); });
    }
    void TearDown() override {
        // The module goes before the system it was built on, and the sink is restored last, so
        // lines printed while they shut down still reach a live `console`.
        gps.reset();
        sys.reset();
        platform::setConsoleSink(previousSink_);
    }

    // A fresh device on a virtual clock, and the location module on it.
    void boot(const std::string& platformName = platform::kPlatformAndroid,
              nlohmann::json settings = nlohmann::json::object()) {
        // A test may boot several times; the old module and system are destroyed in this order
        // before new ones are made.
        gps.reset();
        sys.reset();
        platform::SystemConfig config;
        config.device.platformName = platformName;
        config.dataRoot = root_;
        config.resourceDir = root_ / "resources";
        config.settings = std::move(settings);
        auto clockOwned = std::make_unique<platform::VirtualClock>();
        // The raw pointer is taken before ownership moves into the System, and stays valid only
        // until `sys` is reset.
        clock = clockOwned.get();
        sys = std::make_unique<platform::System>(std::move(config), std::move(clockOwned));
        gps = std::make_unique<GpsLib>(*sys);
    }
    // Moves the clock in frame-sized steps, running what is due at each, as the host does.
    void advance(double ms) {
        // The end time is fixed once, and min keeps the last step from passing it: advance(100)
        // makes six steps of 16 ms and one of 4 ms. Running the loop after each step lets timers
        // fire close to their due time instead of all together at the end.
        for (double end = clock->nowMs() + ms; clock->nowMs() < end;) {
            clock->advance(std::min(16.0, end - clock->nowMs()));
            sys->loop().runDue();
        }
    }

    test_support::TempDir tmp_;
    fs::path root_;
    platform::VirtualClock* clock = nullptr;
    // Declared before `gps`, so that implicit destruction, which runs in reverse, also removes the
    // module first.
    std::unique_ptr<platform::System> sys;
    std::unique_ptr<GpsLib> gps;
    std::vector<std::string> console;

private:
    platform::ConsoleSink previousSink_;
};

TEST_F(GpsLibTest, GreatCircleDistances) {
    boot();
    EXPECT_EQ(gps->getDistFrom2GpsPoints(45.5, -73.5, 45.5, -73.5), 0.0);
    // A missing coordinate gives 0, the same answer as two equal points.
    EXPECT_EQ(gps->getDistFrom2GpsPoints(45.5, -73.5, std::nullopt, -73.5), 0.0);
    // Distances are in kilometres, so the tolerance is 10 m. The next line swaps the points, as
    // the result must not depend on direction.
    EXPECT_NEAR(gps->getDistFrom2GpsPoints(45.5, -73.5, 46.8, -71.2), 228.65, 0.01);
    EXPECT_NEAR(gps->getDistFrom2GpsPoints(46.8, -71.2, 45.5, -73.5), 228.65, 0.01);
    // One degree of latitude is about 111.19 km on a sphere of 6371 km.
    EXPECT_NEAR(gps->getDistFrom2GpsPoints(0, 0, 1, 0), 111.195, 0.001);
    // Exact zero is required, also close to the poles. An arc cosine of a value rounded just above
    // 1 would give NaN, and this comparison would catch it.
    for (double lat : {-89.9, -45.0, 0.0, 12.345678, 45.9973606, 89.9})
        EXPECT_EQ(gps->getDistFrom2GpsPoints(lat, 17.25, lat, 17.25), 0.0) << "a point to itself at " << lat;
    // Close points keep their distance: 10 m apart on a meridian.
    EXPECT_NEAR(gps->getDistFrom2GpsPoints(45.9973606, 17.25, 45.9973606 + 0.01 / 111.195, 17.25), 0.01, 1e-6);
}

// Values are cut, not rounded: 12.7 km gives "12 km" and 0.9999 km gives "999 m". Below one whole
// unit the text changes to metres or feet: 0.5 km is 0.31 mi, about 1640.4 feet, so "1640 f".
TEST_F(GpsLibTest, DistanceTextsInKilometresAndMiles) {
    boot();
    struct Case {
        // An int and not a bool: 1 means metric, while both 0 and 2 are expected to give miles.
        int unitMetric;
        double km;
        const char* text;
    };
    const std::vector<Case> cases = {
        {1, 0.5, "500 m"}, {1, 0.9999, "999 m"}, {1, 1, "1 km"},     {1, 12.7, "12 km"}, {1, 0, "0 m"},
        {0, 16.1, "10 mi"}, {0, 1.7, "1 mi"},    {2, 16.1, "10 mi"}, {0, 0.5, "1640 f"},  // 0.31 mi in feet
    };
    for (const auto& c : cases) {
        // distanceToString takes the unit from this field, so it has to be set before each call.
        gps->unitMetric = c.unitMetric;
        EXPECT_EQ(gps->distanceToString(c.km), c.text) << c.unitMetric << " " << c.km;
    }
}

TEST_F(GpsLibTest, BoundingBoxesOnTheEllipsoid) {
    // The third argument is the distance from the centre to each side, not the full width. 100 km
    // is 0.899844 degrees of latitude, but 1.283823 of longitude, since at 45.5 degrees a degree
    // of longitude is shorter by the cosine of the latitude, about 0.70.
    auto box = GpsLib::gpsGetBoundingBox(45.5, -73.5, 100);
    EXPECT_NEAR(box.latMin, 44.600156, 5e-7);
    EXPECT_NEAR(box.latMax, 46.399844, 5e-7);
    EXPECT_NEAR(box.lonMin, -74.783823, 5e-7);
    EXPECT_NEAR(box.lonMax, -72.216177, 5e-7);
    // At the equator both kinds of degree have nearly the same length, so 1 km gives 0.008983 on
    // all four sides. The tolerance is half a unit of the sixth decimal.
    auto equator = GpsLib::gpsGetBoundingBox(0, 0, 1);
    EXPECT_NEAR(equator.latMin, -0.008983, 5e-7);
    EXPECT_NEAR(equator.latMax, 0.008983, 5e-7);
    EXPECT_NEAR(equator.lonMin, -0.008983, 5e-7);
    EXPECT_NEAR(equator.lonMax, 0.008983, 5e-7);
}

// Rings as the module keeps them: lon, lat pairs, closed.
const std::vector<double> kSquareCounterClockwise = {0, 0, 10, 0, 10, 10, 0, 10, 0, 0};
// The same square with its corners visited north first, so that only the direction of travel
// differs.
const std::vector<double> kSquareClockwise = {0, 0, 0, 10, 10, 10, 10, 0, 0, 0};
// An L: the square with its north-east quarter cut away.
const std::vector<double> kLShape = {0, 0, 10, 0, 10, 5, 5, 5, 5, 10, 0, 10, 0, 0};

// Cases give latitude first while rings store longitude first. On the L, (7, 2) is latitude 7 and
// longitude 2, inside the western arm; (7, 7) falls in the missing quarter, although it is within
// the ring's outer limits.
TEST_F(GpsLibTest, PointInRingForBothWindingsAndConcaveRings) {
    struct Case {
        const std::vector<double>* ring;
        double lat, lon;
        bool inside;
    };
    const std::vector<Case> cases = {
        {&kSquareCounterClockwise, 5, 5, true},  {&kSquareClockwise, 5, 5, true},
        {&kSquareCounterClockwise, 0.1, 9.9, true}, {&kSquareClockwise, 9.9, 0.1, true},
        {&kSquareCounterClockwise, 50, 50, false}, {&kSquareClockwise, -20, 5, false},
        {&kSquareCounterClockwise, 5, 10.5, false}, {&kSquareClockwise, 10.5, 5, false},
        {&kLShape, 2, 2, true},   {&kLShape, 7, 2, true},    {&kLShape, 2, 7, true},
        {&kLShape, 7, 7, false},  // in the cut-away quarter
        // On the border: edges, vertices and the closing edge belong to the ring.
        {&kSquareCounterClockwise, 0, 5, true},  {&kSquareClockwise, 5, 10, true},
        {&kSquareCounterClockwise, 10, 10, true}, {&kSquareClockwise, 0, 0, true},
        {&kSquareCounterClockwise, 5, 0, true},  {&kLShape, 5, 7, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GpsLib::isInsidePolygon(c.lat, c.lon, *c.ring), c.inside) << c.lat << ", " << c.lon;
    // Four numbers make only two points, which enclose nothing.
    EXPECT_FALSE(GpsLib::isInsidePolygon(1, 1, {0, 0, 10, 0}));  // too few points for a ring
}

TEST_F(GpsLibTest, FirstListedRingWinsWhereRingsOverlap) {
    boot();
    // Two squares sharing the strip 8 to 10 of longitude.
    gps->regionPolygon = {{7, "west", kSquareCounterClockwise}, {3, "east", {8, 0, 18, 0, 18, 10, 8, 10, 8, 0}}};
    // Longitude 9 lies in both squares. The answer is 7 although 3 is the smaller id, so the
    // position in the list decides and not the number.
    EXPECT_EQ(gps->getGPSRegionId(5, 9), 7);
    EXPECT_EQ(gps->getGPSRegionId(5, 15), 3);
    EXPECT_EQ(gps->getGPSRegionId(5, 30), std::nullopt);
    // Nothing changes but the order of the list, and the same point now belongs to region 3.
    std::swap(gps->regionPolygon[0], gps->regionPolygon[1]);
    EXPECT_EQ(gps->getGPSRegionId(5, 9), 3);
}

// Adds the territory's own JSON as a reference, so that the module's rings and answers can be
// compared with the data itself.
class TerritoryTest : public GpsLibTest {
protected:
    void SetUp() override {
        // The base SetUp must come first, because boot() builds its paths from `root_`.
        GpsLibTest::SetUp();
        boot();
        gps->startGPS();
        territory = nlohmann::json::parse(valdoria::territoryData());
    }
    const valdoria::RegionEntry& region(int id) const {
        for (const auto& r : gps->regionPolygon)
            if (r.id == id) return r;
        // The method returns a reference and has no entry to give for an unknown id; the exception
        // makes gtest fail the test.
        throw std::runtime_error("no region " + std::to_string(id));
    }
    nlohmann::json territory;
};

TEST_F(TerritoryTest, RingsComeFromTheTerritoryInItsOrderAndAreClosed) {
    // Fatal, as the loop indexes both lists with the same `i`.
    ASSERT_EQ(gps->regionPolygon.size(), territory["regions"].size());
    for (std::size_t i = 0; i < gps->regionPolygon.size(); ++i) {
        const auto& entry = gps->regionPolygon[i];
        const auto& source = territory["regions"][i];
        EXPECT_EQ(entry.id, source["id"].get<int>());
        EXPECT_EQ(entry.name, source["key"].get<std::string>());
        const auto& p = entry.polygon;
        // Eight numbers are four points, the least a closed ring can have: a triangle with its
        // first point repeated.
        ASSERT_GE(p.size(), 8u);
        // Two numbers for each source point and no more, so the closing point already stands in
        // the data and is not added by the module.
        EXPECT_EQ(p.size(), 2 * source["ring"].size());
        EXPECT_EQ(p[0], p[p.size() - 2]) << entry.name;
        EXPECT_EQ(p[1], p.back()) << entry.name;
        // lon first: every longitude of the territory is west, every latitude north.
        EXPECT_LT(p[0], -70);
        EXPECT_GT(p[1], 44);
    }
}

// Where rings overlap the first listed one wins, so a city's regionId must name the first ring
// that holds it.
TEST_F(TerritoryTest, EveryCityLiesInItsRegionAndTheCentreInRegionOne) {
    EXPECT_EQ(gps->getGPSRegionId(kCentreLat, kCentreLon), 1);
    for (const auto& city : territory["cities"])
        EXPECT_EQ(gps->getGPSRegionId(city["lat"].get<double>(), city["lon"].get<double>()),
                  city["regionId"].get<int>())
            << city["name"];
}

TEST_F(TerritoryTest, PointsOutsideTheTerritoryHaveNoRegion) {
    EXPECT_EQ(gps->getGPSRegionId(0, 0), std::nullopt);
    EXPECT_EQ(gps->getGPSRegionId(45.5, -80.0), std::nullopt);
    const auto& bounds = territory["bounds"];
    // 0.2 degrees past the bounds, roughly 22 km to the north. The other coordinate stays at the
    // centre, so each of the two limits is tested alone.
    EXPECT_EQ(gps->getGPSRegionId(bounds["latMax"].get<double>() + 0.2, kCentreLon), std::nullopt);
    EXPECT_EQ(gps->getGPSRegionId(kCentreLat, bounds["lonMin"].get<double>() - 0.2), std::nullopt);
}

TEST_F(TerritoryTest, TheOverlapBelongsToTheFirstListedRegion) {
    const auto& overlap = territory["overlaps"][0];
    // The sample is stored as latitude, longitude, the reverse of the order used in the rings.
    double lat = overlap["sample"][0].get<double>(), lon = overlap["sample"][1].get<double>();
    int first = overlap["firstId"].get<int>(), second = overlap["secondId"].get<int>();
    // Both rings must really contain the point; otherwise the last check would say nothing about
    // precedence.
    EXPECT_TRUE(GpsLib::isInsidePolygon(lat, lon, region(first).polygon));
    EXPECT_TRUE(GpsLib::isInsidePolygon(lat, lon, region(second).polygon));
    EXPECT_EQ(gps->getGPSRegionId(lat, lon), first);
}

TEST_F(TerritoryTest, BorderPointsBelongToTheFirstOfTheirRegions) {
    // Every vertex and edge midpoint that two neighbouring rings share.
    const auto& regions = gps->regionPolygon;
    int shared = 0;
    for (std::size_t a = 0; a < regions.size(); ++a)
        for (std::size_t b = a + 1; b < regions.size(); ++b) {
            const auto& pa = regions[a].polygon;
            const auto& pb = regions[b].polygon;
            // A step of 2 moves by one point, and i + 3 stays in range because an edge needs two
            // points, four numbers.
            for (std::size_t i = 0; i + 3 < pa.size(); i += 2)
                for (std::size_t j = 0; j + 3 < pb.size(); j += 2) {
                    // Neighbours with the same winding walk a common border in opposite
                    // directions, so the start of one edge is compared with the end of the other.
                    // The doubles must be exactly equal, which needs both rings to carry identical
                    // numbers.
                    if (pa[i] != pb[j + 2] || pa[i + 1] != pb[j + 3] || pa[i + 2] != pb[j] || pa[i + 3] != pb[j + 1])
                        continue;  // not the same edge, walked the other way
                    ++shared;
                    double midLon = (pa[i] + pa[i + 2]) / 2, midLat = (pa[i + 1] + pa[i + 3]) / 2;
                    std::optional<int> expected;
                    // The search can stop at `a`, since the midpoint lies on that ring's own edge.
                    // An earlier ring may still hold the point through an overlap, and it then
                    // wins.
                    for (std::size_t k = 0; k <= a && !expected; ++k)
                        if (GpsLib::isInsidePolygon(midLat, midLon, regions[k].polygon)) expected = regions[k].id;
                    EXPECT_TRUE(GpsLib::isInsidePolygon(midLat, midLon, pa));
                    EXPECT_TRUE(GpsLib::isInsidePolygon(midLat, midLon, pb));
                    EXPECT_EQ(gps->getGPSRegionId(midLat, midLon), expected);
                    // For a vertex only the presence of a region is checked, as further regions
                    // can meet there and the first of them may be neither `a` nor `b`.
                    EXPECT_EQ(gps->getGPSRegionId(pa[i + 1], pa[i]).has_value(), true);
                }
        }
    // Without this the test would pass even if no edge matched and the checks in the loop never
    // ran.
    EXPECT_GT(shared, 100);  // the neighbours really share their borders point for point
}

TEST_F(TerritoryTest, RegionOfTheFixNeedsAFixButExplicitPointsDoNot) {
    // The fixture has called startGPS, but no position was sent, so the call without arguments has
    // no fix to use.
    EXPECT_FALSE(gps->isOn);
    EXPECT_EQ(gps->getGPSRegionId(), std::nullopt);
    EXPECT_EQ(gps->getGPSRegionId(kCentreLat, kCentreLon), 1);
    EXPECT_EQ(gps->getGPSRegionId(kCentreLat, std::nullopt), std::nullopt);  // one coordinate is no point
}

TEST_F(GpsLibTest, FixesReachTheFieldsOnTheVirtualClock) {
    boot();
    sys->location().setPosition(10, 10);  // before start: no listener yet, nothing is sent
    gps->startGPS();
    EXPECT_FALSE(gps->isOn);
    EXPECT_EQ(gps->curLat, 0);
    EXPECT_EQ(gps->curLon, 0);
    // The factor from degrees to radians is ready even before the first fix.
    EXPECT_DOUBLE_EQ(gps->toRad, M_PI / 180);

    sys->location().setPosition(kCentreLat, kCentreLon);
    EXPECT_FALSE(gps->isOn);  // fixes arrive from the loop, not inside the call
    sys->loop().runDue();
    EXPECT_TRUE(gps->isOn);
    EXPECT_DOUBLE_EQ(gps->curLat, kCentreLat);
    EXPECT_DOUBLE_EQ(gps->curLon, kCentreLon);
    EXPECT_EQ(gps->getGPSRegionId(), 1);

    // Losing the fix also arrives through the loop. It clears `isOn` and sets both coordinates
    // back to 0 instead of keeping the last position.
    sys->location().setNoFix();
    sys->loop().runDue();
    EXPECT_FALSE(gps->isOn);
    EXPECT_EQ(gps->curLat, 0);
    EXPECT_EQ(gps->curLon, 0);
    EXPECT_EQ(gps->getGPSRegionId(), std::nullopt);
}

TEST_F(GpsLibTest, AScriptedRouteMovesThePositionAtItsTimes) {
    boot();
    gps->startGPS();
    // Each entry is a time in milliseconds, then latitude and longitude.
    sys->location().setRoute({{0, 45.90, -73.30}, {5000, 46.00, -73.20}, {9000, 47.0, -75.5}});
    advance(100);
    EXPECT_DOUBLE_EQ(gps->curLat, 45.90);
    // Now 4900 ms in, just before the second point: the position is still exactly the first one,
    // so it jumps at the set times and is not interpolated.
    advance(4800);
    EXPECT_DOUBLE_EQ(gps->curLat, 45.90);
    advance(200);
    EXPECT_DOUBLE_EQ(gps->curLat, 46.00);
    EXPECT_DOUBLE_EQ(gps->curLon, -73.20);
    // The total is now 9300 minus 200, that is 9100 ms, just past the third point.
    advance(4000);
    EXPECT_TRUE(gps->isOn);
    EXPECT_DOUBLE_EQ(gps->curLon, -75.5);
    EXPECT_EQ(gps->getGPSRegionId(), std::nullopt);  // the walk left the territory
}

TEST_F(GpsLibTest, StopGpsStopsTakingFixes) {
    boot();
    gps->startGPS();
    sys->location().setPosition(kCentreLat, kCentreLon);
    sys->loop().runDue();
    // Stopping clears `isOn` but keeps the last coordinates, unlike a lost fix, which zeroes them.
    // Code reading curLat must therefore look at `isOn` first.
    gps->stopGPS();
    EXPECT_FALSE(gps->isOn);
    sys->location().setPosition(46.5, -72.5);
    // Gives the new position time to arrive, so the unchanged curLat shows that it was not taken.
    advance(3000);
    EXPECT_FALSE(gps->isOn);
    EXPECT_DOUBLE_EQ(gps->curLat, kCentreLat);
}

TEST_F(GpsLibTest, TheWindowsSimulatorStandsOnTheDesktopTestPosition) {
    boot(platform::kPlatformWindowsSimulator);
    gps->startGPS();
    advance(100);
    EXPECT_TRUE(gps->isOn);
    EXPECT_DOUBLE_EQ(gps->curLat, GpsLib::kDefaultDesktopTestLat);
    EXPECT_DOUBLE_EQ(gps->curLon, GpsLib::kDefaultDesktopTestLon);

    // The setting replaces the built-in position, and the module also keeps it in its desktopTest
    // fields.
    boot(platform::kPlatformWindowsSimulator, {{"desktopTestPosition", {{"lat", 46.1}, {"lon", -73.0}}}});
    gps->startGPS();
    advance(100);
    EXPECT_DOUBLE_EQ(gps->curLat, 46.1);
    EXPECT_DOUBLE_EQ(gps->desktopTestLon, -73.0);

    // A position given on the command line wins over the setting; it comes with the next tick.
    boot(platform::kPlatformWindowsSimulator);
    sys->location().setPosition(45.0, -74.0);
    gps->startGPS();
    // The position was set before startGPS, when there was no listener, so the wait has to cover
    // one full update interval.
    advance(platform::LocationProvider::kUpdateIntervalMs + 100);
    EXPECT_TRUE(gps->isOn);
    EXPECT_DOUBLE_EQ(gps->curLat, 45.0);

    // Elsewhere, no fix stays no fix.
    boot(platform::kPlatformAndroid);
    gps->startGPS();
    advance(1500);
    EXPECT_FALSE(gps->isOn);
}

TEST_F(GpsLibTest, AccuracyRequestsAreRecordedAndTheCountryLookupNeedsItsService) {
    boot();
    gps->setAccuracy(10, 1000);
    auto calls = sys->recorder().callsOf("location.setAccuracy");
    // Fatal, because calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["accuracy"], 10);
    EXPECT_EQ(calls[0]["threshold"], 1000);

    gps->getCountryCode(kCentreLat, kCentreLon);
    // The loop is not run in between, so the state -1 and the empty code are set within the call
    // itself.
    EXPECT_EQ(gps->getCountryCodeState, -1);
    EXPECT_FALSE(gps->countryCode);
}

}  // namespace
