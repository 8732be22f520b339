// maptiles: draws the offline map's tiles at build time from the vector world.
//   maptiles --territory FILE --out DIR
// A stamp file is written last, so the build reruns the tool until every tile is in.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "tools/assetgen/MapTiles.h"
#include "tools/assetgen/MapWorld.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    fs::path out, territory;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--out") out = argv[i + 1];
        else if (flag == "--territory") territory = argv[i + 1];
        else {
            std::cerr << "unknown option " << flag << "\n";
            return 2;
        }
    }
    if (out.empty() || territory.empty()) {
        std::cerr << "usage: maptiles --territory FILE --out DIR\n";
        return 2;
    }
    std::string error;
    auto world = assetgen::loadMapWorld(territory, error);
    // The machine builds other things at the same time: a few workers are enough.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    if (!world || !assetgen::writeMapTiles(*world, out, threads, error)) {
        std::cerr << "maptiles: " << error << "\n";
        return 1;
    }
    std::ofstream(out / "maps" / ".tiles-stamp") << "drawn\n";
    return 0;
}
