#pragma once
// The geometry of circuit guidance: which stop is nearest when the player opens,
// the bearing from the user to a stop, and the rotation that makes the compass
// arrow (which points to the screen's right edge unrotated) point at it.
#include <optional>
#include <vector>

#include "app/database/circuitStops.h"
#include "app/libs/uiLib.h"

namespace valdoria {

class GpsLib;

namespace circuitGuidance {

// Beyond this distance (km) the arrow and its distance text hide.
inline constexpr double kMaxShownKm = 99;
// A device without a compass sends this heading.
inline constexpr double kNoHeading = -1;

// The 1-based position of the stop nearest to (lat, lon); ties go to the first. A stop
// without a position counts as at distance 0. 1 for an empty list.
int closestItem(const std::vector<CircuitStopRow>& stops, double lat, double lon, const GpsLib& gps);

// The rhumb-line bearing from the source to the destination in degrees, in [0, 360).
double angleBetweenSrcVsDst(double dstLat, double dstLon, double srcLat, double srcLon);

// The arrow's clockwise rotation for a bearing and a heading (degrees) on a device laid
// out in that orientation; nothing for the no-heading value.
std::optional<double> arrowRotation(double angle, double heading, InterfaceOrientation orientation);

}  // namespace circuitGuidance

}  // namespace valdoria
