#pragma once
// Replacing a whole folder in one step: the new content is built in a staging
// folder beside the destination (same file system, so a rename can move it),
// then exchanged with the destination. The old content is removed only once the
// new content is in place.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// A new, empty, hidden folder beside dest, named after it.
std::optional<std::filesystem::path> makeStagingFolder(const std::filesystem::path& dest, std::string* error);

// Puts staging where dest is (dest may be missing), then removes the old dest.
// On failure dest is as it was and staging is still there for the caller to remove.
bool swapFolderIntoPlace(const std::filesystem::path& staging, const std::filesystem::path& dest,
                         std::string* error);

// Flushes every written file of the file system that holds path: cheaper than syncing
// each unpacked file, and needed before a rename publishes them.
bool syncFileSystemOf(const std::filesystem::path& path);

}  // namespace platform
