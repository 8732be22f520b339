#pragma once
// The "do not back this up" mark on a file or folder (downloaded content that the
// app can fetch again). It is a user extended attribute where the file system
// keeps them, and otherwise a line in a small JSON file beside the marked entries.
#include <filesystem>
#include <string>

namespace platform {

inline constexpr const char* kExcludeFromBackupAttribute = "user.excludeFromBackup";
inline constexpr const char* kBackupSidecarFileName = ".excluded-from-backup.json";

// Marks or unmarks an existing file or folder. Returns false (with error) when it does not exist
// or the mark cannot be recorded.
bool setExcludedFromBackup(const std::filesystem::path& path, bool excluded, std::string* error = nullptr);
bool isExcludedFromBackup(const std::filesystem::path& path);

// The JSON record alone, used where extended attributes are not supported; public so that
// tests can check it on a file system that has them.
bool setExcludedInSidecar(const std::filesystem::path& path, bool excluded, std::string* error = nullptr);
bool isExcludedInSidecar(const std::filesystem::path& path);

}  // namespace platform
