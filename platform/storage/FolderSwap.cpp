/*
 * Builds a sibling staging folder and puts it in the place of a destination folder by renaming, so
 * that the content itself is never copied. The expected order is makeStagingFolder, filling the
 * folder, syncFileSystemOf, then swapFolderIntoPlace. The swap takes one of three routes: a plain
 * rename when nothing is at the destination, an atomic exchange, or two renames where the exchange
 * is not supported.
 */
#include "platform/storage/FolderSwap.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/storage/AtomicFile.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Adds up to 0755: full rights for the owner, reading and entering for everyone else.
constexpr fs::perms kFolderPerms = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

std::optional<fs::path> makeStagingFolder(const fs::path& dest, std::string* error) {
    std::string pattern = hiddenSibling(dest, ".staging-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer with a
    // terminating null.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        fail(error, "cannot create a staging folder beside " + dest.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    fs::path staging(buf.data());
    std::error_code ec;
    // mkdtemp creates the folder with mode 0700, and a rename would carry that over to the
    // destination.
    fs::permissions(staging, kFolderPerms, ec);
    return staging;
}

bool swapFolderIntoPlace(const fs::path& staging, const fs::path& dest, std::string* error) {
    std::error_code ec;
    // A link at dest is not followed; even a dangling one exists here and is then refused as not a
    // folder.
    auto status = fs::symlink_status(dest, ec);
    if (!fs::exists(status)) {
        if (::rename(staging.c_str(), dest.c_str()) != 0) {
            return fail(error, "cannot move the staging folder to " + dest.string() + ": " + std::strerror(errno));
        }
        syncFolder(dest.parent_path());
        return true;
    }
    if (!fs::is_directory(status)) return fail(error, dest.string() + " is not a folder");

    // One exchange puts the new folder in place and the old one at the staging path.
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, dest.c_str(), RENAME_EXCHANGE) == 0) {
        syncFolder(dest.parent_path());
        // After the exchange the staging path holds the old content. A failed cleanup is ignored,
        // as the new folder is already in place.
        fs::remove_all(staging, ec);
        return true;
    }
    // These three codes lead to the fallback; any other error returns with both folders where they
    // were.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return fail(error, "cannot exchange " + dest.string() + " with the staging folder: " + std::strerror(errno));
    }
    // Without an exchange: move the old folder aside, move the new one in, and move the old one
    // back if that fails. There is a moment with no folder at dest, but never a half-written one.
    fs::path aside = staging;
    aside += ".old";
    if (::rename(dest.c_str(), aside.c_str()) != 0) {
        return fail(error, "cannot move " + dest.string() + " aside: " + std::strerror(errno));
    }
    if (::rename(staging.c_str(), dest.c_str()) != 0) {
        // The text is taken before the restoring rename, which may change errno.
        std::string why = std::strerror(errno);
        ::rename(aside.c_str(), dest.c_str());
        return fail(error, "cannot move the staging folder to " + dest.string() + ": " + why);
    }
    syncFolder(dest.parent_path());
    fs::remove_all(aside, ec);
    return true;
}

// The descriptor only tells syncfs which file system is meant, so opening for reading is enough.
bool syncFileSystemOf(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace platform
