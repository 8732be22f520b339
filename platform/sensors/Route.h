#pragma once
// A scripted walk for the location stand-in: fixes at given times since the route began.
#include <optional>
#include <vector>

namespace platform {

struct RoutePoint {
    double atMs = 0;  // since the route was set
    double latitude = 0;
    double longitude = 0;
};

// Where a walker on the route is after elapsedMs, with the speed and heading of
// the leg that brought it there.
struct RouteFix {
    double latitude = 0;
    double longitude = 0;
    double speedMetersPerSecond = 0;
    double directionDegrees = 0;  // clockwise from north
    size_t pointIndex = 0;        // the waypoint reached last
};

// The position jumps from waypoint to waypoint at their times, the way a phone
// reports discrete fixes. Before the first time the walker stands on the first
// waypoint, after the last on the last. Points must be sorted by atMs. Nothing
// for an empty route.
std::optional<RouteFix> routeFixAt(const std::vector<RoutePoint>& route, double elapsedMs);

// Great-circle distance in metres and initial bearing in degrees (0 north, 90 east).
double distanceMeters(double lat1, double lon1, double lat2, double lon2);
double bearingDegrees(double lat1, double lon1, double lat2, double lon2);

}  // namespace platform
