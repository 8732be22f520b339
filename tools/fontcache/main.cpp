// Writes fontconfig's scan of the bundled fonts into the resource folder the build
// ships, so that a first start reads no font file: fontcache --out RESOURCES
#include <cstring>
#include <iostream>
#include <string>

#include "platform/render/FontSetup.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::cerr << "usage: " << argv[0] << " --out RESOURCE_FOLDER\n";
        return 2;
    }
    const auto folder = std::filesystem::path(argv[2]) / platform::FontSetup::kShippedCacheFolder;
    std::string error;
    if (!platform::FontSetup::writeShippedCache(platform::FontSetup::fontFolders(), folder, &error)) {
        std::cerr << "fontcache: " << error << "\n";
        return 1;
    }
    return 0;
}
