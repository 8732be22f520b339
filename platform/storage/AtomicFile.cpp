/*
 * Writes files through a hidden temporary that takes the target's name only once it is complete.
 * The constructor opens the temporary, append() fills it, and publish() syncs, closes and renames
 * it, for both commit() and commitNew(). An open descriptor in fd_ and a non-empty tempPath_ mark
 * what abort() still has to clean up, so failures and the destructor can all call it.
 * writeFileAtomic() runs the whole sequence, and sweepInterruptedSaves() finds leftovers by the
 * name pattern the constructor uses.
 */
#include "platform/storage/AtomicFile.h"

#include "platform/core/PosixIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string errnoText() { return std::strerror(errno); }

constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::string_view kTempPattern = ".tmp-XXXXXX";
constexpr std::size_t kTempUniqueChars = 6;  // what mkostemp puts in place of the X's

// ".<name>.tmp-" and six letters or digits: the name AtomicWriter gives its temporary.
bool isSaveTemporary(std::string_view name) {
    // The shortest match has 13 characters: the dot, a one-character name, the 5 of the marker and
    // the 6 unique ones, as in ".a.tmp-Ab12Cd".
    if (name.size() < 2 + kTempMarker.size() + kTempUniqueChars || name.front() != '.') return false;
    std::string_view unique = name.substr(name.size() - kTempUniqueChars);
    std::string_view marker = name.substr(name.size() - kTempUniqueChars - kTempMarker.size(), kTempMarker.size());
    return marker == kTempMarker &&
           std::all_of(unique.begin(), unique.end(), [](unsigned char c) { return std::isalnum(c); });
}

}  // namespace

AtomicWriter::AtomicWriter(fs::path target, fs::perms perms) : target_(std::move(target)) {
    std::string pattern = hiddenSibling(target_, kTempPattern).string();
    // mkostemp writes the chosen name over the X's, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    fd_ = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd_ < 0) {
        fail("cannot create a temporary file beside " + target_.string() + ": " + errnoText());
        return;
    }
    tempPath_ = buf.data();
    // fchmod ignores the umask, so the file gets exactly the permissions asked for.
    if (::fchmod(fd_, static_cast<mode_t>(perms) & 07777) != 0) {
        fail("cannot set permissions: " + errnoText());
        // This also sets fd_ back to -1, so isOpen() reports the failure.
        abort();
    }
}

AtomicWriter::~AtomicWriter() { abort(); }

bool AtomicWriter::fail(const std::string& what) {
    // The first error is kept, so a later call on the closed writer does not hide the cause.
    if (error_.empty()) error_ = what;
    return false;
}

bool AtomicWriter::append(std::string_view bytes) {
    if (fd_ < 0) return fail("the file is not open");
    if (!writeAll(fd_, bytes.data(), bytes.size())) {
        // The message is built before abort(), whose close and unlink may change errno.
        fail("cannot write " + tempPath_.string() + ": " + errnoText());
        abort();
        return false;
    }
    return true;
}

bool AtomicWriter::commit() { return publish(true); }

bool AtomicWriter::commitNew() { return publish(false); }

namespace {

// Moves from to to unless something is at to already (EEXIST). A file system without
// the no-replace rename gets the same through a hard link, which never replaces either.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two mean that the no-replace flag is not supported here. Other errors, EEXIST among
    // them, go straight back to the caller.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

bool AtomicWriter::publish(bool replace) {
    if (fd_ < 0) return fail("the file is not open");
    if (::fsync(fd_) != 0) {
        fail("cannot sync " + tempPath_.string() + ": " + errnoText());
        abort();
        return false;
    }
    if (::close(fd_) != 0) {
        // Linux releases the descriptor even when close reports an error. Closing it again in
        // abort() could hit a file opened since under the same number.
        fd_ = -1;
        fail("cannot close " + tempPath_.string() + ": " + errnoText());
        abort();
        return false;
    }
    fd_ = -1;
    if (beforeRename && !beforeRename(tempPath_)) {
        fail("the save was stopped before the rename");
        abort();
        return false;
    }
    const int moved = replace ? ::rename(tempPath_.c_str(), target_.c_str()) : renameNoReplace(tempPath_, target_);
    if (moved != 0) {
        // errno still comes from the rename or link here. EEXIST counts as an existing target only
        // for commitNew().
        targetExisted_ = !replace && errno == EEXIST;
        const std::string why = errnoText();
        fail((targetExisted_ ? "something is already at " : "cannot put the file at ") + target_.string() + ": " + why);
        abort();
        return false;
    }
    // The temporary's name is gone after the move; clearing it leaves the destructor's abort()
    // nothing to unlink.
    tempPath_.clear();
    // The new file is in place whatever the folder sync says; a failed sync only
    // leaves its durability across a power cut in doubt, so it does not fail the save.
    fs::path folder = target_.parent_path();
    syncFolder(folder.empty() ? fs::path(".") : folder);
    return true;
}

// Each resource is forgotten once released, so a second call does nothing.
void AtomicWriter::abort() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool writeFileAtomic(const fs::path& path, std::string_view bytes, fs::perms perms, std::string* error) {
    AtomicWriter writer(path, perms);
    bool ok = writer.isOpen() && writer.append(bytes) && writer.commit();
    // Whichever step failed first has left its message in the writer, and the steps after it did
    // not run.
    if (!ok && error) *error = writer.error();
    return ok;
}

std::optional<std::string> readFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // Copying an empty file sets the fail bit on out, not the bad bit on in, so an empty file
    // gives an empty string rather than nothing.
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

// "data/a.json" with suffix ".new" gives "data/.a.json.new"; a bare "a.json" gives
// "./.a.json.new".
fs::path hiddenSibling(const fs::path& target, std::string_view suffix) {
    std::string name = ".";
    name += target.filename().string();
    name += suffix;
    fs::path folder = target.parent_path();
    return (folder.empty() ? fs::path(".") : folder) / name;
}

int sweepInterruptedSaves(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Errors on a single entry are kept apart from ec, which would end the loop. A folder that
        // cannot be opened gives 0.
        std::error_code kindError;
        if (!it->is_regular_file(kindError) || !isSaveTemporary(it->path().filename().string())) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

}  // namespace platform
