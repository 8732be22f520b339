/*
 * Turns names into checked paths below one of the base folders and does the file work on them.
 * pathOf is the gate: it joins the name to its base, then refuses a path that runs through a link,
 * and the members that touch the disk go through it first. contentFile stands apart: it only
 * builds a relative name and never looks at the disk.
 */
#include "app/libs/fileLib.h"

#include <system_error>

#include "platform/core/Console.h"
#include "platform/storage/BackupExclusion.h"

namespace valdoria {

namespace fs = std::filesystem;

namespace {

// True when a part of the path below base is a link: following it could lead out of the
// base folder although the name itself stays inside.
bool passesThroughLink(const fs::path& base, const fs::path& path) {
    // For "a/b" this tests base/a, then base/a/b; base itself is not tested. symlink_status looks
    // at the link and not at its target, and a part that does not exist is no link, so names of
    // files still to be written pass.
    fs::path walked = base;
    for (const auto& part : path.lexically_relative(base)) {
        walked /= part;
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(walked, ec))) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> contentFile(std::string_view folder, std::string_view name) {
    if (!platform::isPlainFileName(name)) return std::nullopt;
    return std::string(folder) + "/" + std::string(name);
}

FileLib::FileLib(const platform::Folders& folders) : folders_(folders) {}

std::optional<fs::path> FileLib::pathOf(std::string_view name, platform::BaseDir baseFolder) const {
    auto path = folders_.join(baseFolder, name);
    if (!path) {
        platform::consoleLog("fileLib: refused the name \"" + std::string(name) + "\", which leaves its folder");
        return std::nullopt;
    }
    if (passesThroughLink(folders_.base(baseFolder), *path)) {
        platform::consoleLog("fileLib: refused the name \"" + std::string(name) + "\", which passes through a link");
        return std::nullopt;
    }
    return path;
}

// False also for a refused name and when the status cannot be read.
bool FileLib::fileExist(std::string_view name, platform::BaseDir baseFolder) const {
    auto path = pathOf(name, baseFolder);
    std::error_code ec;
    return path && fs::exists(fs::symlink_status(*path, ec));
}

void FileLib::removeFolder(std::string_view name, platform::BaseDir baseFolder) const {
    platform::consoleLog("fileLib:removeFolder");
    auto path = pathOf(name, baseFolder);
    if (!path) return;
    std::error_code ec;
    auto status = fs::symlink_status(*path, ec);
    if (!fs::exists(status)) return;
    if (baseFolder == platform::BaseDir::Resource) {
        platform::consoleLog("Error removing file: " + path->string() + ":the resource folder is read-only");
        return;
    }
    if (!fs::is_directory(status)) {
        platform::consoleLog("Error removing file: " + path->string() + ":not a folder");
        return;
    }
    for (fs::directory_iterator it(*path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        // The entry's own status is read, so a link to a folder is not skipped but removed as a
        // link, its target untouched.
        if (fs::is_directory(it->symlink_status(typeEc))) continue;
        std::string entryName = it->path().filename().string();
        std::error_code removeEc;
        if (fs::remove(it->path(), removeEc))
            platform::consoleLog(entryName + " removed " + it->path().string());
        else
            platform::consoleLog("Error removing file: " + entryName + ":" + removeEc.message());
    }
    std::error_code removeEc;
    // Removes an empty folder only: if a sub-folder was skipped above, this fails and the reason
    // is written out.
    if (fs::remove(*path, removeEc))
        platform::consoleLog(path->string() + " removed");
    else
        platform::consoleLog("Error removing file: " + path->string() + ":" + removeEc.message());
}

void FileLib::disableAppleCloudStorage(std::string_view name) const {
    auto path = pathOf(name, platform::BaseDir::Documents);
    if (!path) return;
    std::string error;
    if (!platform::setExcludedFromBackup(*path, true, &error))
        platform::consoleLog("unable to disable apple cloud storage: " + error);
}

// A refused or failing name is logged and the next ones are still handled.
void FileLib::setAppleCloudStorageState(const std::optional<std::vector<std::string>>& names) const {
    if (!names) return;
    for (const std::string& name : *names) disableAppleCloudStorage(name);
}

// Counts up before use, so the first name is tmpFile1; no file is made, and temporaryPath gives
// the path for it.
std::string FileLib::getUniqueFileName() { return kTempFilePrefix + std::to_string(++tmpFileCounter); }

std::optional<fs::path> FileLib::temporaryPath(std::string_view name) const {
    return pathOf(name, platform::BaseDir::Temporary);
}

}  // namespace valdoria
