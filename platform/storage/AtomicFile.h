#pragma once
// Whole-file replacement that a crash or a failed write cannot half-do: the bytes
// go to a temporary file in the target's folder, which is synced and then renamed
// over the target, and the folder is synced so the rename itself is durable.
// Until the rename, the old file is untouched; on failure no temporary is left.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/PosixIo.h"  // syncFolder, shared with the downloads

namespace platform {

// Owner read/write only: the default, since the settings store keeps a session token.
inline constexpr std::filesystem::perms kOwnerOnlyPerms =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// A file written piece by piece and published in one step. Destroying the writer
// without commit() removes the temporary and leaves the target as it was.
class AtomicWriter {
public:
    explicit AtomicWriter(std::filesystem::path target, std::filesystem::perms perms = kOwnerOnlyPerms);
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool append(std::string_view bytes);
    // Called after the data is synced and before the rename; returning false fails the
    // commit as a real error would. Tests use it to show that a failed save keeps the old file.
    std::function<bool(const std::filesystem::path& tempPath)> beforeRename;
    // Syncs, renames over the target and syncs the folder.
    bool commit();
    // The same for a first version, which two makers may race to put in place: the
    // temporary goes in under the target's name only where nothing is there yet;
    // otherwise it is removed, the target stays as it was, and targetExisted() says so.
    bool commitNew();
    bool targetExisted() const { return targetExisted_; }
    // Removes the temporary; the target stays as it was.
    void abort();

    const std::string& error() const { return error_; }
    const std::filesystem::path& tempPath() const { return tempPath_; }

private:
    bool fail(const std::string& what);
    bool publish(bool replace);

    std::filesystem::path target_;
    std::filesystem::path tempPath_;
    int fd_ = -1;
    std::string error_;
    bool targetExisted_ = false;
};

bool writeFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::filesystem::perms perms = kOwnerOnlyPerms, std::string* error = nullptr);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

// "<folder>/.<name><suffix>": the hidden name beside target that temporaries and staging folders
// get, so that a leftover from a power cut is recognisable and on the same file system.
std::filesystem::path hiddenSibling(const std::filesystem::path& target, std::string_view suffix);

// Removes from folder (not below it) the temporaries of saves that were interrupted before
// their rename (a kill, a power cut), which nothing else would ever remove. Call it before
// anything saves into folder. Returns how many it removed.
int sweepInterruptedSaves(const std::filesystem::path& folder);

}  // namespace platform
