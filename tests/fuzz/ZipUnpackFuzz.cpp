// Fuzz target for the zip unpack: whatever the bytes, an unpack either fails and
// leaves the destination as it was, or succeeds with only plain files and folders
// under the destination; and no staging folder is ever left behind.
#include <stdlib.h>

#include <cstdlib>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/Zip.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kFuzzMaxTotalBytes = 8u << 20;  // keeps one input from filling the disk
constexpr const char* kMarker = "marker.txt";
constexpr const char* kMarkerText = "before";

[[noreturn]] void broken(const char* what, const fs::path& where) {
    std::fprintf(stderr, "zip fuzz: %s (%s)\n", what, where.c_str());
    std::abort();
}

const fs::path& workFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "valdoria-zipfuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) broken("cannot make a work folder", pattern);
        return fs::path(pattern);
    }();
    static const bool cleanedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(folder, ec);
        });
        return true;
    }();
    (void)cleanedAtExit;
    return folder;
}

void resetDestination(const fs::path& dest) {
    fs::remove_all(dest);
    fs::create_directory(dest);
    std::ofstream(dest / kMarker) << kMarkerText;
}

bool holdsOnlyTheMarker(const fs::path& dest) {
    std::ifstream in(dest / kMarker);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return text == kMarkerText && std::distance(fs::directory_iterator(dest), fs::directory_iterator()) == 1;
}

void checkPlainTree(const fs::path& dest) {
    for (const auto& entry : fs::recursive_directory_iterator(dest)) {
        auto status = entry.symlink_status();
        if (!fs::is_regular_file(status) && !fs::is_directory(status)) broken("unpacked something odd", entry.path());
    }
}

void checkNoLeftovers(const fs::path& root) {
    for (const auto& entry : fs::directory_iterator(root)) {
        std::string name = entry.path().filename().string();
        if (name != "in.zip" && name != "out" && name != "merge") broken("left a file beside the destination", entry.path());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const fs::path& root = workFolder();
    const fs::path zip = root / "in.zip";
    std::ofstream(zip, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
    platform::UnpackOptions options;
    options.limits.maxTotalBytes = kFuzzMaxTotalBytes;
    options.limits.maxEntryBytes = kFuzzMaxTotalBytes;

    for (const char* name : {"out", "merge"}) {
        const fs::path dest = root / name;
        resetDestination(dest);
        bool merge = std::string(name) == "merge";
        bool ok = merge ? platform::Zip::unpackInto(zip, dest, options) : platform::Zip::unpack(zip, dest, options);
        if (!ok && !holdsOnlyTheMarker(dest)) broken("a refused archive changed the destination", dest);
        if (ok) checkPlainTree(dest);
        // A merge may replace the marker with an archived file of that name, but never remove it.
        if (ok && merge && !fs::is_regular_file(dest / kMarker)) broken("a merge lost a file", dest);
        checkNoLeftovers(root);
    }
    return 0;
}
