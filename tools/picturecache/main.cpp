// Writes the decoded pixels of the shipped icon sheets into the resource folder the
// build ships, as the picture cache keeps them, so that a first start maps them instead
// of inflating the sheets' PNGs: picturecache --out RESOURCES
#include <cstring>
#include <iostream>
#include <string>

#include "platform/render/CairoImageLoader.h"
#include "platform/storage/Folders.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::cerr << "usage: " << argv[0] << " --out RESOURCE_FOLDER\n";
        return 2;
    }
    const fs::path resources = argv[2];
    const fs::path folder = resources / platform::DecodedPictureCache::kShippedFolder;
    std::error_code ec;
    // Entries of sheets drawn by an earlier build would only be refused: none is kept.
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    platform::CairoImageLoader loader(folder);
    for (const auto& file : fs::directory_iterator(resources / "icons", ec)) {
        const std::string name = file.path().filename().string();
        if (!file.is_regular_file() || file.path().extension() != ".png") continue;
        // The path as the guide's display joins it, since an entry serves only that path.
        auto path = platform::safeJoin(resources, "icons/" + name);
        if (!path || !loader.loadSheet(path->string())) {
            std::cerr << "picturecache: cannot decode " << file.path().string() << "\n";
            return 1;
        }
    }
    if (ec) {
        std::cerr << "picturecache: cannot list " << (resources / "icons").string() << ": " << ec.message() << "\n";
        return 1;
    }
    return 0;
}
