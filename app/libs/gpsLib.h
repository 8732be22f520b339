#pragma once
// The location module: knows where the user is (from the device's location
// events) and answers the app's geometric questions: the distance between two
// points and its text in km or miles, the box of latitudes and longitudes the
// content queries select with, and which region of the territory holds a point.
// Its fields are also where the position, the distance unit and the user's
// country of origin are read by every other module.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Handle.h"
#include "platform/core/RuntimeEvents.h"

namespace platform {
class System;
}

namespace valdoria {

// One region of the territory: its id (the regId of the content) and the ring of its
// border as a flat list lon1, lat1, lon2, lat2, ... whose last point repeats the first.
struct RegionEntry {
    int id = 0;
    std::string name;  // the region's short key in the territory file
    std::vector<double> polygon;
};

struct BoundingBox {
    double latMin = 0, latMax = 0, lonMin = 0, lonMax = 0;
};

// The offline map's current level as the map manager sets it up (its bounds, size,
// tile names and the values its conversions derive from them).
struct StaticMapGeometry {
    double mapLonLeft = 0, mapLonRight = 0, mapLatUp = 0, mapLatBottom = 0;
    double mapWidth = 0, mapHeight = 0;
    std::string levelFilenameDef;
    double mapLonDelta = 0, divPiOf180 = 0, divMapWidthFromMapLonDelta = 0, worldMapWidth = 0, mapOffsetY = 0;
};

class GpsLib {
public:
    static constexpr double kPi = 3.14159265358979323846;
    static constexpr double kEarthRadiusKm = 6371;
    static constexpr double kMilesPerKm = 0.621371192;
    // Below one mile a distance is shown in feet, the short unit that goes with miles.
    static constexpr double kFeetPerMile = 5280;
    static constexpr double kWgs84SemiMajorM = 6378137;
    static constexpr double kWgs84SemiMinorM = 6356752.3;
    // The angle sum of the point-in-ring test folds differences with this value of pi.
    static constexpr double kAngleFoldPi = 3.14159265;
    // A point closer than this to a ring's edge (in degrees, about a millimetre) lies on it.
    static constexpr double kOnEdgeDegrees = 1e-8;

    // The desktop test position: where the Windows desktop simulator stands instead of a fix.
    // The launch setting "desktopTestPosition" {"lat", "lon"} replaces the default.
    static constexpr const char* kDesktopTestPositionSetting = "desktopTestPosition";
    static constexpr double kDefaultDesktopTestLat = 45.589399;
    static constexpr double kDefaultDesktopTestLon = -73.2249365;
    // The country lookup service: launch setting "countryLookup" {"url", "username"}.
    static constexpr const char* kCountryLookupSetting = "countryLookup";

    explicit GpsLib(platform::System& sys);
    GpsLib(const GpsLib&) = delete;
    GpsLib& operator=(const GpsLib&) = delete;

    // True after a location event without error; false at start and after a location error.
    bool isOn = false;
    // The last position in degrees; 0, 0 without a fix.
    double curLat = 0, curLon = 0;
    double toRad = kPi / 180;
    // The regions in the order they are tried.
    std::vector<RegionEntry> regionPolygon;
    // 1: distances in km; any other value: in miles.
    int unitMetric = 1;
    // The user's origin, set by the home screen and read by the ads.
    std::optional<std::string> countryCode, countryAdminCode;
    std::optional<int> countryDetectionCompleted;
    // 0 while the country lookup runs, 1 once it answered, -1 when it failed.
    std::optional<int> getCountryCodeState;
    // The offline map manager keeps its zoom level, the level's geometry and the zoom
    // limits it has announced here, so they last for the whole run; this module never
    // reads or resets them.
    std::optional<int> currentLevel;
    StaticMapGeometry mapLevel;
    struct ZoomLimitsShown {
        bool minus = false, plus = false;
    };
    ZoomLimitsShown displayZoomMapLimit;

    double desktopTestLat = kDefaultDesktopTestLat, desktopTestLon = kDefaultDesktopTestLon;

    // Resets the position, starts listening to location events and fills the region rings.
    // On the Windows desktop simulator with no position source set, the device stands on the
    // desktop test position.
    void startGPS();
    void stopGPS();
    void setAccuracy(double accuracy, double threshold);
    // Asks the country lookup service for the origin of a point (nothing calls it).
    void getCountryCode(double lat, double lon);

    // Great-circle distance in km; 0 when lat2 is absent.
    double getDistFrom2GpsPoints(double lat1, double lon1, std::optional<double> lat2, double lon2) const;
    // "500 m", "12 km"; in miles "10 mi", or "1640 f" (feet) below one mile.
    std::string distanceToString(double km) const;
    // The box of half side km around a point, on the WGS-84 ellipsoid.
    static BoundingBox gpsGetBoundingBox(double lat, double lon, double km);
    // Whether a closed ring (lon, lat flat list) holds the point, for either winding
    // direction. A point on an edge or a vertex is inside.
    static bool isInsidePolygon(double lat, double lon, const std::vector<double>& ring);
    // The id of the first region whose ring holds the point (the current fix when no point is
    // given), or nothing: outside every ring, or no point and no fix.
    std::optional<int> getGPSRegionId(std::optional<double> lat = std::nullopt,
                                      std::optional<double> lon = std::nullopt) const;

private:
    void onLocation(const platform::LocationEvent& event);

    platform::System& sys_;
    platform::Handle locationListener_;
    platform::Handle countryRequest_;
};

}  // namespace valdoria
