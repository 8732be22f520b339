#pragma once
// Reading a zip and deciding, before anything is written, whether every entry in
// it is safe to unpack. The plan is what Zip::unpack writes; an archive with one
// bad entry has no plan at all.
#include "platform/storage/LibZip.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ZipLimits {
    std::uint64_t maxEntries = 100'000;
    std::uint64_t maxEntryBytes = std::uint64_t{1} << 30;  // 1 GiB uncompressed
    std::uint64_t maxTotalBytes = std::uint64_t{4} << 30;  // 4 GiB uncompressed
};

struct ZipEntryPlan {
    std::uint64_t index = 0;
    std::string name;  // relative, '/'-separated, without a trailing '/'
    bool isFolder = false;
    std::uint64_t size = 0;
};

struct ZipPlan {
    std::vector<ZipEntryPlan> entries;
    std::uint64_t totalBytes = 0;
};

struct ZipCloser {
    void operator()(zip_t* archive) const { libzip().zip_discard(archive); }
};
using ZipArchivePtr = std::unique_ptr<zip_t, ZipCloser>;

// Opens an archive read-only with libzip's consistency checks; a missing, empty,
// truncated or garbage file gives nothing and a readable reason.
ZipArchivePtr openZipForReading(const std::filesystem::path& zipPath, std::string* error);

// Why an entry name cannot be unpacked, or nothing when it can. Refused: empty names,
// absolute paths, "." and ".." parts, empty parts, backslashes, colons (drive letters),
// control characters, and over-long names.
std::optional<std::string> entryNameProblem(std::string_view name);

// Checks every entry: names, kinds (no links or devices), duplicates and files that
// would have to be folders, sizes, encryption and compression methods.
std::optional<ZipPlan> planArchive(zip_t* archive, const ZipLimits& limits, std::string* error);

}  // namespace platform
