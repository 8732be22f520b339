#include "app/libs/gpsRegionData.h"

#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/libs/gpsLib.h"

namespace valdoria {

namespace generated {
// Made by the build from data/territory.json (cmake/EmbedFile.cmake).
extern const char kTerritoryJson[];
extern const std::size_t kTerritoryJsonSize;
}  // namespace generated

namespace {

// The ring of one region, as [lat, lon] pairs in the file, turned into the flat lon, lat list
// of the location module and closed when the file left it open.
std::optional<std::vector<double>> flatRing(const nlohmann::json& ring) {
    if (!ring.is_array()) return std::nullopt;
    std::vector<double> flat;
    for (const auto& point : ring) {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
            return std::nullopt;
        flat.push_back(point[1].get<double>());
        flat.push_back(point[0].get<double>());
    }
    if (flat.size() < 6) return std::nullopt;
    if (flat[0] != flat[flat.size() - 2] || flat[1] != flat.back()) {
        flat.push_back(flat[0]);
        flat.push_back(flat[1]);
    }
    return flat;
}

}  // namespace

std::string_view territoryData() { return {generated::kTerritoryJson, generated::kTerritoryJsonSize}; }

void gpsInitRegionsData(GpsLib& lib) {
    // Parsed here and dropped on return: only the rings stay in memory.
    nlohmann::json territory = nlohmann::json::parse(territoryData(), nullptr, false);
    if (!territory.is_object() || !territory.contains("regions") || !territory["regions"].is_array()) {
        consoleLog("gpsRegionData: the territory data has no regions");
        return;
    }
    for (const auto& region : territory["regions"]) {
        auto ring = region.is_object() ? flatRing(region.value("ring", nlohmann::json())) : std::nullopt;
        if (!ring || !region.contains("id") || !region["id"].is_number_integer()) {
            consoleLog("gpsRegionData: skipped a region without an id or a ring");
            continue;
        }
        lib.regionPolygon.push_back({region["id"].get<int>(), region.value("key", ""), std::move(*ring)});
    }
}

}  // namespace valdoria
