#pragma once
// Unpacking and packing zip archives (content packages). Every entry is checked
// before anything is written (see ZipPlan.h); an archive with one bad entry is
// refused whole. Entries are unpacked into a staging folder beside the
// destination and published only when all of them were written.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/ZipPlan.h"

namespace platform {

// Bytes unpacked so far and the archive's total uncompressed size.
using ZipProgressFn = std::function<void(std::uint64_t done, std::uint64_t total)>;

struct UnpackOptions {
    ZipLimits limits;
    ZipProgressFn onProgress;
    // Polled between chunks; a cancelled unpack fails and leaves the destination as it was.
    const std::atomic<bool>* cancelled = nullptr;
};

class Zip {
public:
    // Replaces destFolder with the archive's content, in one rename. destFolder's parent must exist.
    static bool unpack(const std::filesystem::path& zipPath, const std::filesystem::path& destFolder,
                       const ZipProgressFn& onProgress = {}, std::string* error = nullptr);
    static bool unpack(const std::filesystem::path& zipPath, const std::filesystem::path& destFolder,
                       const UnpackOptions& options, std::string* error = nullptr);

    // Merges the archive's content into destFolder (created when missing): each file replaces the
    // one at its name atomically, other files stay. Conflicts (a file where the archive has a
    // folder, a link on the way) are found before any file is moved, and refuse the whole archive.
    static bool unpackInto(const std::filesystem::path& zipPath, const std::filesystem::path& destFolder,
                           const ZipProgressFn& onProgress = {}, std::string* error = nullptr);
    static bool unpackInto(const std::filesystem::path& zipPath, const std::filesystem::path& destFolder,
                           const UnpackOptions& options, std::string* error = nullptr);

    // Writes everything under sourceFolder (links are skipped) to zipPath, replacing it atomically.
    static bool pack(const std::filesystem::path& sourceFolder, const std::filesystem::path& zipPath,
                     std::string* error = nullptr);
    // Writes the named files of baseFolder, each under its name, to zipPath.
    static bool pack(const std::filesystem::path& baseFolder, const std::vector<std::string>& names,
                     const std::filesystem::path& zipPath, std::string* error = nullptr);
    // An archive of (name, bytes) files built in memory, for one that is sent and not
    // kept: no file is written and nothing waits for the disk, and it is deflated at the
    // fastest level. Names are checked as an unpack checks them.
    static std::optional<std::string> packInMemory(const std::vector<std::pair<std::string, std::string>>& files,
                                                   std::string* error = nullptr);
};

}  // namespace platform
