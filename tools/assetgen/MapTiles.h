#pragma once
// Cuts the vector world into the offline map's tiles: for each zoom level, every
// 512-pixel tile of the level's stretch of the Web-Mercator world map, written as
// a PNG under the tile file names the map reads.
#include <filesystem>
#include <string>

#include "app/maps/staticMapLevels.h"
#include "tools/assetgen/MapWorld.h"

namespace assetgen {

// Web-Mercator pixels of the world map at a zoom (a world 256 x 2^zoom pixels wide).
double mercatorX(double lon, int zoom);
double mercatorY(double lat, int zoom);

// Every tile of every level under root, on up to threads workers.
bool writeMapTiles(const MapWorld& world, const std::filesystem::path& root, unsigned threads, std::string& error);

}  // namespace assetgen
