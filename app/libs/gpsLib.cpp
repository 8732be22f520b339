#include "app/libs/gpsLib.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/libs/gpsRegionData.h"
#include "platform/core/Console.h"
#include "platform/host/System.h"
#include "platform/net/Url.h"

namespace valdoria {

namespace {

constexpr double kMetresPerKm = 1000;
constexpr const char* kCountryLookupPath = "countrySubdivisionJSON";

// The shortest distance from a point to the segment a-b is within tolerance.
bool onSegment(double x, double y, double ax, double ay, double bx, double by, double tolerance) {
    double dx = bx - ax, dy = by - ay;
    double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / lengthSquared, 0.0, 1.0) : 0.0;
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= tolerance;
}

std::string coordinateText(double degrees) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7f", degrees);
    return buf;
}

// A launch setting that is an object, or null.
nlohmann::json objectSetting(const nlohmann::json& settings, const char* key) {
    if (!settings.is_object()) return nullptr;
    auto it = settings.find(key);
    return it != settings.end() && it->is_object() ? *it : nlohmann::json();
}

}  // namespace

GpsLib::GpsLib(platform::System& sys) : sys_(sys) {
    nlohmann::json position = objectSetting(sys_.settings(), kDesktopTestPositionSetting);
    if (position.is_object()) {
        auto lat = position.find("lat"), lon = position.find("lon");
        if (lat != position.end() && lat->is_number() && lon != position.end() && lon->is_number()) {
            desktopTestLat = lat->get<double>();
            desktopTestLon = lon->get<double>();
        }
    }
}

void GpsLib::startGPS() {
    isOn = false;
    curLat = 0;
    curLon = 0;
    toRad = kPi / 180;
    locationListener_ = sys_.runtime().location.connect([this](const platform::LocationEvent& e) { onLocation(e); });
    // The desktop simulator has no receiver: unless a position or a route was given on the
    // command line, it stands where the screens' test position says. Set after the listener
    // is in place, so the first fix comes at once rather than at the next tick.
    auto& location = sys_.location();
    if (sys_.device().platformName == platform::kPlatformWindowsSimulator &&
        location.mode() == platform::LocationProvider::Mode::None)
        location.setPosition(desktopTestLat, desktopTestLon);
    // The rings are parsed from the compiled-in territory once; only the rings stay in memory.
    regionPolygon.clear();
    gpsInitRegionsData(*this);
}

void GpsLib::stopGPS() {
    locationListener_.cancel();
    isOn = false;
}

void GpsLib::setAccuracy(double accuracy, double threshold) {
    // The location stand-in reports one accuracy; the request is recorded as a phone would get it.
    sys_.recorder().record("location.setAccuracy", {{"accuracy", accuracy}, {"threshold", threshold}});
}

void GpsLib::onLocation(const platform::LocationEvent& event) {
    if (event.errorCode) {
        isOn = false;
        curLat = 0;
        curLon = 0;
        return;
    }
    curLat = event.latitude;
    curLon = event.longitude;
    isOn = true;
}

double GpsLib::getDistFrom2GpsPoints(double lat1, double lon1, std::optional<double> lat2, double lon2) const {
    if (!lat2) return 0;
    double phi1 = lat1 * toRad, lambda1 = lon1 * toRad, phi2 = *lat2 * toRad, lambda2 = lon2 * toRad;
    // The same great-circle distance as the law of cosines, in its haversine form: near 0
    // the cosine form's acos of a value a rounding below 1 gives metres where there are none.
    double halfLat = std::sin((phi2 - phi1) / 2), halfLon = std::sin((lambda2 - lambda1) / 2);
    double h = halfLat * halfLat + std::cos(phi1) * std::cos(phi2) * halfLon * halfLon;
    return 2 * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0))) * kEarthRadiusKm;
}

std::string GpsLib::distanceToString(double km) const {
    auto whole = [](double v) { return std::to_string(static_cast<long long>(std::trunc(v))); };
    if (unitMetric == 1) return km < 1 ? whole(km * kMetresPerKm) + " m" : whole(km) + " km";
    double miles = km * kMilesPerKm;
    return miles >= 1 ? whole(miles) + " mi" : whole(miles * kFeetPerMile) + " f";
}

BoundingBox GpsLib::gpsGetBoundingBox(double lat, double lon, double km) {
    double phi = kPi * lat / 180, lambda = kPi * lon / 180, d = kMetresPerKm * km;
    double a = kWgs84SemiMajorM, b = kWgs84SemiMinorM;
    double numerator = std::pow(a * a * std::cos(phi), 2) + std::pow(b * b * std::sin(phi), 2);
    double denominator = std::pow(a * std::cos(phi), 2) + std::pow(b * std::sin(phi), 2);
    double radius = std::sqrt(numerator / denominator);
    double parallelRadius = radius * std::cos(phi);
    auto degrees = [](double radians) { return radians * 180 / kPi; };
    return {degrees(phi - d / radius), degrees(phi + d / radius), degrees(lambda - d / parallelRadius),
            degrees(lambda + d / parallelRadius)};
}

bool GpsLib::isInsidePolygon(double lat, double lon, const std::vector<double>& ring) {
    std::size_t points = ring.size() / 2;
    if (points < 3) return false;
    // A point on the border belongs to the ring: the angle sum alone is undecided there (an
    // edge through the point turns by exactly half a circle), and two neighbours could both
    // say no. With this rule a border point goes to the first of its regions that is tried.
    for (std::size_t i = 0; i + 1 < points; ++i)
        if (onSegment(lon, lat, ring[2 * i], ring[2 * i + 1], ring[2 * i + 2], ring[2 * i + 3], kOnEdgeDegrees))
            return true;
    // The sum of the angles under which the edges are seen. The last edge, into the closing
    // point, is not walked: it turns by less than half a circle, so the threshold of pi still
    // tells inside (about two pi) from outside (about zero) for either winding direction.
    double sum = 0;
    for (std::size_t i = 0; i + 2 < points; ++i) {
        double first = std::atan2(ring[2 * i + 1] - lat, ring[2 * i] - lon);
        double second = std::atan2(ring[2 * i + 3] - lat, ring[2 * i + 2] - lon);
        double turn = second - first;
        if (turn > kAngleFoldPi) turn -= 2 * kAngleFoldPi;
        if (turn < -kAngleFoldPi) turn += 2 * kAngleFoldPi;
        sum += turn;
    }
    return std::abs(sum) >= kAngleFoldPi;
}

std::optional<int> GpsLib::getGPSRegionId(std::optional<double> lat, std::optional<double> lon) const {
    double pointLat = curLat, pointLon = curLon;
    if (lat && lon) {
        pointLat = *lat;
        pointLon = *lon;
    } else if (!isOn) {
        return std::nullopt;
    }
    for (const RegionEntry& region : regionPolygon)
        if (isInsidePolygon(pointLat, pointLon, region.polygon)) return region.id;
    return std::nullopt;
}

void GpsLib::getCountryCode(double lat, double lon) {
    getCountryCodeState = 0;
    nlohmann::json service = objectSetting(sys_.settings(), kCountryLookupSetting);
    std::string base = service.is_object() ? service.value("url", "") : "";
    std::string user = service.is_object() ? service.value("username", "") : "";
    if (!platform::isHttpUrl(base)) {
        platform::consoleLog("gpsLib:getCountryCode: no country lookup service is set");
        getCountryCodeState = -1;
        return;
    }
    std::string url = platform::Url::build(base, {kCountryLookupPath},
                                           {{"formatted", "true"},
                                            {"lat", coordinateText(lat)},
                                            {"lng", coordinateText(lon)},
                                            {"username", user},
                                            {"style", "full"}});
    countryRequest_ = sys_.http().request({platform::HttpMethod::Get, url}, [this](const platform::HttpResponse& r) {
        nlohmann::json answer = r.succeeded() && !r.body.empty() ? nlohmann::json::parse(r.body, nullptr, false)
                                                                 : nlohmann::json();
        if (!answer.is_object()) {
            platform::consoleLog("gpsLib:getCountryCode: no usable answer " + r.errorMessage);
            getCountryCodeState = -1;
            return;
        }
        getCountryCodeState = 1;
        if (auto it = answer.find("countryCode"); it != answer.end() && it->is_string()) countryCode = *it;
        if (auto it = answer.find("adminCode1"); it != answer.end() && it->is_string()) countryAdminCode = *it;
    });
}

}  // namespace valdoria
