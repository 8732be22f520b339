#pragma once
// The file operations that the services and screens share: whether a file
// exists, removing the folder of a downloaded circuit, keeping unpacked content
// out of the device's cloud backup, and unique names for temporary downloads.
// Every name is relative to one of the app's base folders and usually comes from
// content, so each one is checked: "", ".", "..", absolute names and any name
// that would leave its base folder (or name the base folder itself) are refused
// with a console line.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Folders.h"

namespace valdoria {

// "folder/name" for a file that the content names inside one of its folders (a
// member logo, a new-features picture): only when name is one plain file name,
// else nothing, and the file counts as missing.
std::optional<std::string> contentFile(std::string_view folder, std::string_view name);

class FileLib {
public:
    static constexpr const char* kTempFilePrefix = "tmpFile";

    explicit FileLib(const platform::Folders& folders);

    // Temporary names handed out in this run; never stored.
    int tmpFileCounter = 0;

    // True when a file or a folder exists at name inside baseFolder.
    bool fileExist(std::string_view name, platform::BaseDir baseFolder) const;
    // Deletes each file directly inside the folder, then the folder; sub-folders are left,
    // so a folder that still holds one stays too. Failures are written to the console.
    void removeFolder(std::string_view path, platform::BaseDir baseFolder = platform::BaseDir::Documents) const;
    // Marks a file of the documents folder as excluded from the device's cloud backup.
    void disableAppleCloudStorage(std::string_view name) const;
    // disableAppleCloudStorage for each name, in order; an absent list does nothing.
    void setAppleCloudStorageState(const std::optional<std::vector<std::string>>& names) const;
    // "tmpFile1", "tmpFile2", ... : a name for a file of the temporary folder.
    std::string getUniqueFileName();
    // Where a temporary file of that name lives: always the app's own temporary folder.
    // Nothing for a name that is refused.
    std::optional<std::filesystem::path> temporaryPath(std::string_view name) const;

    // The checked path of name inside baseFolder, or nothing (with a console line).
    std::optional<std::filesystem::path> pathOf(std::string_view name, platform::BaseDir baseFolder) const;

private:
    const platform::Folders& folders_;
};

}  // namespace valdoria
