#pragma once
// The one vector world the offline map's tiles are drawn from, in degrees: the
// sea and the lakes, the great river, the territory's region borders and cities
// (from the committed territory file) and a few roads between the cities. Every
// level's tiles project this same world, so the levels agree with each other.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct LatLon {
    double lat = 0, lon = 0;
};

struct MapCity {
    std::string name;
    LatLon at;
    bool seat = false;  // a region's seat, drawn larger
};

struct MapWorld {
    std::vector<std::vector<LatLon>> water;   // closed polygons: the sea and the lakes
    std::vector<LatLon> river;                // the great river's course, from its source to the sea
    std::vector<std::vector<LatLon>> borders; // region rings
    std::vector<MapCity> cities;
    std::vector<std::pair<LatLon, LatLon>> roads;
};

// The world around the territory read from the territory file; nothing when it cannot be read.
std::optional<MapWorld> loadMapWorld(const std::filesystem::path& territoryFile, std::string& error);

}  // namespace assetgen
