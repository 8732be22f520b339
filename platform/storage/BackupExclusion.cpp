/*
 * Marks paths as excluded from backup with an extended attribute, and falls back to a JSON list in
 * the same folder where the file system does not support attributes. Both the setter and the query
 * try the attribute first and turn to the sidecar only on an "unsupported" error, so they agree on
 * where a mark is kept.
 */
#include "platform/storage/BackupExclusion.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/JsonFile.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr char kMarkValue = '1';
constexpr const char* kExcludedKey = "excluded";
constexpr fs::perms kSidecarPerms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::others_read;

bool unsupported(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

// There is one list per folder, and it holds bare file names, so an entry says nothing about the
// same name elsewhere.
fs::path sidecarOf(const fs::path& path) { return path.parent_path() / kBackupSidecarFileName; }

nlohmann::json loadSidecarList(const fs::path& sidecar) {
    auto doc = loadJson(sidecar);
    // On a non-const object, [] adds a null for a missing key, which then fails the array test and
    // leads to the empty list.
    if (doc && doc->is_object() && (*doc)[kExcludedKey].is_array()) return (*doc)[kExcludedKey];
    return nlohmann::json::array();
}

}  // namespace

bool setExcludedInSidecar(const fs::path& path, bool excluded, std::string* error) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link counts as existing here.
    if (!fs::exists(fs::symlink_status(path, ec))) {
        if (error) *error = path.string() + " does not exist";
        return false;
    }
    const fs::path sidecar = sidecarOf(path);
    const std::string name = path.filename().string();
    nlohmann::json names = nlohmann::json::array();
    bool found = false;
    // Rebuilds the list without non-string entries; when the mark is being removed, each entry
    // with this name is dropped, duplicates included.
    for (const auto& n : loadSidecarList(sidecar)) {
        if (!n.is_string()) continue;
        if (n.get<std::string>() == name) {
            found = true;
            if (!excluded) continue;
        }
        names.push_back(n);
    }
    if (found == excluded) return true;  // already recorded as asked
    if (excluded) names.push_back(name);
    // Removing the last name deletes the sidecar instead of leaving an empty list behind.
    if (names.empty()) {
        fs::remove(sidecar, ec);
        return !ec;
    }
    return saveJson(sidecar, nlohmann::json{{kExcludedKey, names}}, kSidecarPerms, error);
}

bool isExcludedInSidecar(const fs::path& path) {
    const std::string name = path.filename().string();
    for (const auto& n : loadSidecarList(sidecarOf(path))) {
        if (n.is_string() && n.get<std::string>() == name) return true;
    }
    return false;
}

bool setExcludedFromBackup(const fs::path& path, bool excluded, std::string* error) {
    std::error_code ec;
    if (!fs::exists(fs::status(path, ec))) {
        if (error) *error = path.string() + " does not exist";
        return false;
    }
    int rc = excluded ? ::setxattr(path.c_str(), kExcludeFromBackupAttribute, &kMarkValue, 1, 0)
                      : ::removexattr(path.c_str(), kExcludeFromBackupAttribute);
    // ENODATA means there was no mark to remove, which is already the state asked for.
    if (rc == 0 || (!excluded && errno == ENODATA)) return true;
    if (unsupported(errno)) return setExcludedInSidecar(path, excluded, error);
    if (error) *error = "cannot mark " + path.string() + ": " + std::strerror(errno);
    return false;
}

bool isExcludedFromBackup(const fs::path& path) {
    char value = 0;
    // The buffer holds one byte, so a longer value fails with ERANGE and, like an empty one, reads
    // as not excluded.
    ssize_t n = ::getxattr(path.c_str(), kExcludeFromBackupAttribute, &value, 1);
    if (n == 1) return value == kMarkValue;
    if (n < 0 && unsupported(errno)) return isExcludedInSidecar(path);
    return false;
}

}  // namespace platform
