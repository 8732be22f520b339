#pragma once
// The three zoom levels of the offline map (level 1 is the closest). Each level is
// an exact stretch of the Web-Mercator world map at its zoom: its bounds lie on the
// 256-pixel tile grid of that world map, and the shipped tiles of 512 pixels cut it
// from its top-left corner. The build's tile drawer and the map read this one table.
#include <array>
#include <string>

namespace valdoria {

struct StaticMapLevel {
    int level;
    int zoom;
    double lonLeft, lonRight, latUp, latBottom;
    int width, height;  // the level's map in pixels
    const char* filenameDef;  // the start of the tile file names
};

inline constexpr int kStaticMapTile = 512;
inline constexpr const char* kStaticMapTileSuffix = ".omc2";
inline constexpr std::array<StaticMapLevel, 3> kStaticMapLevels{{
    {1, 11, -79.628906, -63.984375, 49.61071, 44.964798, 22784, 9984, "maps/Layer 11/Layer 11_"},
    {2, 10, -79.804688, -63.984375, 49.61071, 44.840291, 11520, 5120, "maps/Layer 10/Layer 10_"},
    {3, 9, -80.15625, -63.984375, 49.837982, 44.590467, 5888, 2816, "maps/Layer 09/Layer 09_"},
}};

// Columns or rows of tiles that cover a side of the map (the last ones reach past its edge).
constexpr int staticMapTilesAcross(int pixels) { return (2 * pixels + kStaticMapTile) / (2 * kStaticMapTile); }

// The resource file of a tile, column and row counted from 0.
inline std::string staticMapTileFile(const StaticMapLevel& level, int column, int row) {
    return std::string(level.filenameDef) + std::to_string(column) + "_" + std::to_string(row) + kStaticMapTileSuffix;
}

}  // namespace valdoria
