/*
 * Computes where a scripted route stands at a given time. The fix is the last waypoint reached,
 * without interpolation, and its speed and direction come from the leg that ended there.
 */
#include "platform/sensors/Route.h"

#include <cmath>

namespace platform {

namespace {

constexpr double kEarthRadiusMeters = 6371000.0;

double radians(double deg) { return deg * M_PI / 180.0; }

}  // namespace

double distanceMeters(double lat1, double lon1, double lat2, double lon2) {
    double dLat = radians(lat2 - lat1), dLon = radians(lon2 - lon1);
    // The haversine form, which stays accurate for waypoints only metres apart.
    double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(radians(lat1)) * std::cos(radians(lat2)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadiusMeters * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

double bearingDegrees(double lat1, double lon1, double lat2, double lon2) {
    double p1 = radians(lat1), p2 = radians(lat2), dLon = radians(lon2 - lon1);
    double y = std::sin(dLon) * std::cos(p2);
    double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dLon);
    double deg = std::atan2(y, x) * 180.0 / M_PI;
    // atan2 gives -180 to 180, so west comes out as -90 and is turned into 270.
    return std::fmod(deg + 360.0, 360.0);
}

std::optional<RouteFix> routeFixAt(const std::vector<RoutePoint>& route, double elapsedMs) {
    if (route.empty()) return std::nullopt;
    size_t reached = 0;
    // With waypoints at 0, 5000 and 9000 ms, an elapsed 6000 stops at index 1.
    for (size_t i = 1; i < route.size() && route[i].atMs <= elapsedMs; ++i) reached = i;
    const RoutePoint& here = route[reached];
    RouteFix fix{here.latitude, here.longitude, 0, 0, reached};
    if (reached > 0) {
        const RoutePoint& from = route[reached - 1];
        double seconds = (here.atMs - from.atMs) / 1000.0;
        double meters = distanceMeters(from.latitude, from.longitude, here.latitude, here.longitude);
        // Two waypoints with the same time would divide by zero, so speed stays 0.
        if (seconds > 0) fix.speedMetersPerSecond = meters / seconds;
        if (meters > 0) fix.directionDegrees = bearingDegrees(from.latitude, from.longitude, here.latitude, here.longitude);
    }
    return fix;
}

}  // namespace platform
