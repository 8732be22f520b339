/*
 * Checks the location and heading providers against a virtual clock, so that times can be compared
 * exactly. A provider is given a position, a route or a heading, queues events on the event loop,
 * and the loop hands them to the listeners connected through its runtime. Nothing arrives inside
 * the setter call: a test has to call runDue, or advance, which moves the clock and runs the loop
 * in turn. The route lookup is also tested by itself, without a loop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/sensors/HeadingProvider.h"
#include "platform/sensors/LocationProvider.h"

using namespace platform;

namespace {

struct LocationFixture : ::testing::Test {
    // The order of these three matters: the loop is built on the clock and the provider on the
    // loop, and they are destroyed in reverse.
    VirtualClock clock;
    EventLoop loop{clock};
    LocationProvider gps{loop};
    std::vector<LocationEvent> got;
    std::vector<double> gotAtMs;

    // The caller has to keep the returned handle for as long as it wants events, since the
    // listener goes when the handle does.
    Handle listen() {
        return loop.runtime().location.connect([this](const LocationEvent& e) {
            got.push_back(e);
            gotAtMs.push_back(clock.nowMs());
        });
    }
    // Moves the clock in small steps, running what is due at each, as a host does.
    void advance(double ms) {
        // The end is worked out once, before the clock moves. An advance of 250 takes steps of
        // 100, 100 and 50, so an event that falls due inside a step is noted at the end of that
        // step.
        for (double end = clock.nowMs() + ms; clock.nowMs() < end;) {
            clock.advance(std::min(100.0, end - clock.nowMs()));
            loop.runDue();
        }
    }
};

}  // namespace

TEST_F(LocationFixture, FixedPositionReachesListenersAtOnceThenEverySecond) {
    auto h = listen();
    gps.setPosition(45.5, -73.6);
    EXPECT_TRUE(got.empty());  // events come from the loop, not from inside the call
    loop.runDue();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_DOUBLE_EQ(got[0].latitude, 45.5);
    EXPECT_DOUBLE_EQ(got[0].longitude, -73.6);
    EXPECT_DOUBLE_EQ(got[0].accuracy, LocationProvider::kAccuracyMeters);
    EXPECT_FALSE(got[0].errorCode.has_value());
    EXPECT_NEAR(got[0].timeSeconds, std::chrono::duration<double>(clock.wallNow().time_since_epoch()).count(), 1e-3);

    advance(3000);
    // One fix came at 0 and three more at the ticks, which makes four.
    EXPECT_EQ(got.size(), 4u);
    EXPECT_EQ(gotAtMs, (std::vector<double>{0, 1000, 2000, 3000}));

    h.cancel();
    advance(3000);
    EXPECT_EQ(got.size(), 4u);
}

TEST_F(LocationFixture, NobodyListeningMeansNothingIsSentUntilStarted) {
    gps.setPosition(45.5, -73.6);
    advance(2000);
    EXPECT_EQ(gps.eventsSent(), 0);
    EXPECT_FALSE(gps.isSending());

    gps.start();
    advance(2000);
    // Two ticks fit into 2000 ms, so start sends without any listener but adds no immediate fix of
    // its own.
    EXPECT_EQ(gps.eventsSent(), 2);
    gps.stop();
    advance(2000);
    EXPECT_EQ(gps.eventsSent(), 2);
}

TEST_F(LocationFixture, APositionSetBeforeAnyoneListensReachesTheFirstListenerAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> set;
    };
    const std::vector<Case> cases = {
        {"fixed", [this] { gps.setPosition(45.5, -73.6); }},
        {"route", [this] { gps.setRoute({{0, 45.5, -73.6}, {60000, 45.6, -73.6}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        got.clear();
        gotAtMs.clear();
        c.set();
        // Leaves half a second between setting and listening, so a fix sent on connecting can be
        // told from one sent by setting the position or by the one-second tick. The route is still
        // on its first waypoint then, so both cases expect latitude 45.5.
        advance(500);
        const double listenedAt = clock.nowMs();
        auto h = listen();
        loop.runDue();
        ASSERT_EQ(got.size(), 1u) << "not a second later at the tick";
        EXPECT_EQ(gotAtMs[0], listenedAt);
        EXPECT_DOUBLE_EQ(got[0].latitude, 45.5);

        auto second = loop.runtime().location.connect([](const LocationEvent&) {});
        loop.runDue();
        EXPECT_EQ(got.size(), 1u) << "a second listener adds no fix for the first";
    }
}

TEST_F(LocationFixture, NoFixGivesErrorEventsAndAFixEndsThem) {
    auto h = listen();
    EXPECT_EQ(gps.mode(), LocationProvider::Mode::None);
    advance(1000);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].errorCode, LocationProvider::kNoFixErrorCode);
    EXPECT_FALSE(got[0].errorMessage.empty());

    gps.setPosition(46.8, -71.2);
    loop.runDue();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[1].errorCode.has_value());
    gps.setNoFix();
    loop.runDue();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[2].errorCode.has_value());
}

TEST_F(LocationFixture, RouteMovesAtItsWaypointTimesWithoutWaitingForTheTick) {
    auto h = listen();
    advance(300);  // so the waypoints fall between the ticks
    // About 111 m north every 10 s.
    gps.setRoute({{10000, 45.002, -73.0}, {0, 45.0, -73.0}, {5000, 45.001, -73.0}});
    loop.runDue();
    ASSERT_EQ(got.size(), 1u);
    // The waypoints were given in the order 10000, 0, 5000, yet the first fix is the one for time
    // 0: a route goes by its times and not by the order of the list.
    EXPECT_DOUBLE_EQ(got[0].latitude, 45.0);

    advance(5000);  // to 5300: ticks at 1000..5000 and the waypoint at 5300
    ASSERT_FALSE(got.empty());
    EXPECT_DOUBLE_EQ(got.back().latitude, 45.001);
    EXPECT_DOUBLE_EQ(gotAtMs.back(), 5300);
    // A step of 0.001 degrees of latitude is about 111.2 m, covered in 5 s, so the speed is about
    // 22.2 m/s. The longitude does not change, which makes the direction 0, due north.
    EXPECT_NEAR(got.back().speed, 111.2 / 5.0, 0.5);
    EXPECT_NEAR(got.back().direction, 0, 0.01);

    // The clock goes to 25300, well past the last waypoint at 10300.
    advance(20000);
    EXPECT_DOUBLE_EQ(got.back().latitude, 45.002);  // stays on the last waypoint
    EXPECT_EQ(gps.mode(), LocationProvider::Mode::Route);
    // The route does not keep one-shot timers pending for a driver waiting for idle.
    gps.setRoute({{0, 1, 1}, {60000, 2, 2}});
    loop.runDue();
    EXPECT_FALSE(loop.nextDue(true).has_value());
}

TEST_F(LocationFixture, TwoChangesBeforeTheLoopRunsGiveTwoFixes) {
    auto h = listen();
    gps.setPosition(1, 1);
    gps.setPosition(2, 2);
    loop.runDue();
    // Each call queues a fix with the position it was given. If the position were read when the
    // loop runs, both fixes would say 2.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_DOUBLE_EQ(got[0].latitude, 1);
    EXPECT_DOUBLE_EQ(got[1].latitude, 2);
}

TEST(RouteFix, HoldsTheFirstPointBeforeAndTheLastAfter) {
    std::vector<RoutePoint> route{{1000, 10, 20}, {2000, 10, 21}};
    // An empty route has no fix at any time.
    EXPECT_FALSE(routeFixAt({}, 0));
    EXPECT_DOUBLE_EQ(routeFixAt(route, 0)->longitude, 20);
    // One millisecond before the second point the longitude is still 20: the fix jumps from point
    // to point and is not interpolated.
    EXPECT_DOUBLE_EQ(routeFixAt(route, 1999)->longitude, 20);
    auto last = routeFixAt(route, 99999);
    EXPECT_DOUBLE_EQ(last->longitude, 21);
    // The tolerance leaves room for a great-circle bearing, which would start at about 89.9
    // between these two points.
    EXPECT_NEAR(last->directionDegrees, 90, 0.1);  // due east
    EXPECT_EQ(last->pointIndex, 1u);
}

TEST(HeadingProvider, SendsMagneticAndGeographicHeadings) {
    VirtualClock clock;
    EventLoop loop(clock);
    HeadingProvider compass(loop);
    std::vector<HeadingEvent> got;
    auto h = loop.runtime().heading.connect([&](const HeadingEvent& e) { got.push_back(e); });

    compass.setHeading(45);
    loop.runDue();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].geographic) << "no true heading before the declination is known";
    got.clear();

    compass.setDeclination(-15);
    compass.setHeading(370);
    compass.setHeading(-90);
    EXPECT_TRUE(got.empty());
    loop.runDue();
    ASSERT_EQ(got.size(), 2u);
    // Headings are wrapped into one turn, and the geographic one is the magnetic one plus the
    // declination, wrapped again. 370 becomes 10, and 10 - 15 = -5 becomes 355; -90 becomes 270,
    // and 270 - 15 = 255.
    EXPECT_DOUBLE_EQ(got[0].magnetic, 10);
    EXPECT_DOUBLE_EQ(got[0].geographic.value_or(-1), 355);
    EXPECT_DOUBLE_EQ(got[1].magnetic, 270);
    EXPECT_DOUBLE_EQ(got[1].geographic.value_or(-1), 255);
}

TEST(LocationProvider, DestroyedWithEventsPendingSendsNothing) {
    VirtualClock clock;
    EventLoop loop(clock);
    int got = 0;
    auto h = loop.runtime().location.connect([&](const LocationEvent&) { ++got; });
    {
        // The provider goes out of scope before the loop has run, while the fixes of its route are
        // still due. Running the loop afterwards must not call into the destroyed provider.
        LocationProvider gps(loop);
        gps.setRoute({{0, 1, 1}, {500, 2, 2}});
    }
    clock.advance(2000);
    loop.runDue();
    EXPECT_EQ(got, 0);
}
