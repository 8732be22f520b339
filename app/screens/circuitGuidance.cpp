/*
 * Finds the nearest stop, the bearing towards a point and the turn of an arrow on screen, as
 * functions without state that can be chained in that order.
 */
#include "app/screens/circuitGuidance.h"

#include <cmath>

#include "app/libs/gpsLib.h"

namespace valdoria::circuitGuidance {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kFarAwayKm = 1000000;
}  // namespace

int closestItem(const std::vector<CircuitStopRow>& stops, double lat, double lon, const GpsLib& gps) {
    double best = kFarAwayKm;
    // Positions count from 1. An empty list also gives 1, and of equally near stops the first
    // wins.
    int index = 1;
    for (size_t i = 0; i < stops.size(); ++i) {
        const CircuitStopRow& s = stops[i];
        double d = gps.getDistFrom2GpsPoints(lat, lon, s.lat, s.lon.value_or(0));
        if (d < best) {
            best = d;
            index = static_cast<int>(i) + 1;
        }
    }
    return index;
}

double angleBetweenSrcVsDst(double dstLat, double dstLon, double srcLat, double srcLon) {
    const double toRad = kPi / 180;
    const double phi1 = srcLat * toRad, phi2 = dstLat * toRad;
    double dLambda = (dstLon - srcLon) * toRad;
    const double dPsi = std::log(std::tan(phi2 / 2 + kPi / 4) / std::tan(phi1 / 2 + kPi / 4));
    // Takes the short way over the date line: from longitude 179 to -179 the difference of -358
    // degrees becomes 2.
    if (std::abs(dLambda) > kPi) dLambda = dLambda > 0 ? -(2 * kPi - dLambda) : 2 * kPi + dLambda;
    const double theta = std::atan2(dLambda, dPsi) / toRad;
    return std::fmod(theta + 360, 360);
}

std::optional<double> arrowRotation(double angle, double heading, InterfaceOrientation orientation) {
    if (heading == kNoHeading) return std::nullopt;
    // A bearing of 10 with a heading of 350 gives -340, then 20; in portrait the result is -70.
    double r = std::floor(angle - heading);
    if (r < 0) r += 360;
    switch (orientation) {
        case InterfaceOrientation::Portrait: return r - 90;
        case InterfaceOrientation::PortraitUpsideDown: return r + 90;
        case InterfaceOrientation::LandscapeRight: return r + 180;
        case InterfaceOrientation::LandscapeLeft: return r;
    }
    return r - 90;
}

}  // namespace valdoria::circuitGuidance
