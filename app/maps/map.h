#pragma once
// Stands in until the map facade is built: only the map kind that start-up sets.
namespace valdoria {

class Map {
public:
    static constexpr int kOfflineTiles = 0;
    static constexpr int kNativeMap = 1;

    int type = kOfflineTiles;
};

}  // namespace valdoria
