#pragma once
// Small POSIX file helpers shared by the layers that write files (saves, unzips, downloads).
#include <cstddef>
#include <filesystem>

namespace platform {

// Writes every byte, retrying short writes and interruptions. False on an error.
bool writeAll(int fd, const char* data, std::size_t size);

// Flushes a folder's entries (a rename inside it) to the disk. False when it cannot.
bool syncFolder(const std::filesystem::path& folder);

}  // namespace platform
