#pragma once
// The committed territory file: regions with their border rings and the cities
// that everything in the content is placed around.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace valdoria::contentgen {

struct GeoPoint {
    double lat = 0, lon = 0;
};

struct Region {
    int id = 0;
    std::string key;  // plain ASCII, used in file names
    std::string nameFr, nameEn;
    std::vector<GeoPoint> ring;  // closed: the last point repeats the first
};

struct City {
    std::string name;
    int regionId = 0;
    GeoPoint position;
};

struct Territory {
    std::string name;
    GeoPoint centre;
    std::vector<Region> regions;
    std::vector<City> cities;

    static std::optional<Territory> load(const std::filesystem::path& file, std::string* error);

    const Region* region(int id) const;
    // True when the point lies inside the region's ring (even-odd crossing test).
    bool isInRegion(const GeoPoint& point, int regionId) const;
    // The first region in list order whose ring holds the point, as the app's region lookup answers.
    std::optional<int> regionAt(const GeoPoint& point) const;
};

}  // namespace valdoria::contentgen
