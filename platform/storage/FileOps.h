#pragma once
// File operations on names inside the app's base folders. Every name goes
// through Folders::join, so a name that would leave its folder ("", "..",
// absolute) is refused: the call returns false and prints one console line.
// The resource folder ships with the app and is never written to.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Folders.h"

namespace platform {

struct FolderEntry {
    std::string name;
    bool isFolder = false;  // a real folder; links and other kinds count as files

    bool operator==(const FolderEntry&) const = default;
};

// The entries of a folder inside dir, sorted by name; nothing when it is not a folder or is refused.
std::optional<std::vector<FolderEntry>> listFolder(const Folders& folders, BaseDir dir, std::string_view name);
// The entries of the base folder itself.
std::optional<std::vector<FolderEntry>> listFolder(const Folders& folders, BaseDir dir);

// Removes one file (never a folder).
bool removeFile(const Folders& folders, BaseDir dir, std::string_view name);
// Removes a folder and everything under it; links inside are removed, not followed.
bool removeFolderTree(const Folders& folders, BaseDir dir, std::string_view name);
// Copies a file; the copy replaces any existing file at the destination atomically.
bool copyFile(const Folders& folders, BaseDir fromDir, std::string_view fromName, BaseDir toDir,
              std::string_view toName);
// Creates the folder and any missing parents ("mkdir -p") inside dir.
bool makeFolders(const Folders& folders, BaseDir dir, std::string_view name);

// Creates base/relative folder by folder. Refuses to pass through anything that is
// not a real folder (a file, or a link that could lead out of base).
bool makeFoldersInside(const std::filesystem::path& base, const std::filesystem::path& relative,
                       std::string* error = nullptr);

}  // namespace platform
