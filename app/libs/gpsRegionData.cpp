#include "app/libs/gpsRegionData.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/libs/gpsLib.h"
#include "platform/core/Console.h"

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
    if (flat.size() < 2) return std::nullopt;
    if (flat[0] != flat[flat.size() - 2] || flat[1] != flat.back()) {
        flat.push_back(flat[0]);
        flat.push_back(flat[1]);
    }
    // Three corners and the closing point: fewer (an already closed list of three points,
    // say) encloses nothing.
    if (flat.size() < 8) return std::nullopt;
    return flat;
}

// An id is an int: a larger number is no region id the content could name.
bool isIntId(const nlohmann::json& id) {
    if (id.is_number_unsigned()) return id.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()};
    if (!id.is_number_integer()) return false;
    const auto value = id.get<std::int64_t>();
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

}  // namespace

std::string_view territoryData() { return {generated::kTerritoryJson, generated::kTerritoryJsonSize}; }

std::vector<RegionEntry> regionRingsOf(std::string_view territoryJson) {
    std::vector<RegionEntry> regions;
    nlohmann::json territory = nlohmann::json::parse(territoryJson, nullptr, false);
    if (!territory.is_object() || !territory.contains("regions") || !territory["regions"].is_array()) {
        platform::consoleLog("gpsRegionData: the territory data has no regions");
        return regions;
    }
    for (const auto& region : territory["regions"]) {
        auto ring = region.is_object() ? flatRing(region.value("ring", nlohmann::json())) : std::nullopt;
        const nlohmann::json id = region.is_object() ? region.value("id", nlohmann::json()) : nlohmann::json();
        if (!ring || !isIntId(id)) {
            platform::consoleLog("gpsRegionData: skipped a region without an id or a ring");
            continue;
        }
        const nlohmann::json key = region.value("key", nlohmann::json());
        regions.push_back({id.get<int>(), key.is_string() ? key.get<std::string>() : std::string(), std::move(*ring)});
    }
    return regions;
}

void gpsInitRegionsData(GpsLib& lib) {
    // Parsed here and dropped on return: only the rings stay in memory.
    for (auto& region : regionRingsOf(territoryData())) lib.regionPolygon.push_back(std::move(region));
}

}  // namespace valdoria
