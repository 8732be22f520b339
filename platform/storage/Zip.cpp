/*
 * Unpacks a zip archive in two stages. stage() checks the destination and the archive's plan, then
 * has Extractor write every entry into a staging folder and syncs it. unpack() then swaps that
 * folder in for the destination, while unpackInto() checks for conflicts and renames the files
 * into the destination one by one. Once staging is filled, whichever function holds it must remove
 * it on failure. Errors travel as a false or empty result, with the reason in the optional error
 * string.
 */
#include "platform/storage/Zip.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/FileOps.h"
#include "platform/storage/FolderSwap.h"
#include "platform/core/PosixIo.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;
// With full 64 KiB reads, this means a report after every 16th chunk, not after each one.
constexpr std::uint64_t kProgressStepBytes = 1 << 20;
constexpr mode_t kUnpackedFileMode = 0644;

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool isCancelled(const UnpackOptions& options) {
    // Relaxed order is enough, because the flag only asks for a stop and no other data is read on
    // the strength of it.
    return options.cancelled && options.cancelled->load(std::memory_order_relaxed);
}

// Writes every planned entry under staging, which is new and empty and so holds no links.
class Extractor {
public:
    // The plan and options are kept by reference, so both must outlive the extractor.
    Extractor(zip_t* archive, const ZipPlan& plan, const UnpackOptions& options)
        : archive_(archive), plan_(plan), options_(options) {}

    bool run(const fs::path& staging, std::string* error) {
        // Progress starts with 0 of the total, so a listener hears something even before the first
        // entry is written.
        report();
        for (const auto& entry : plan_.entries) {
            if (isCancelled(options_)) return fail(error, "the unpack was cancelled");
            fs::path target = staging / entry.name;
            std::error_code ec;
            // A file's parent folders are made here too, so the archive need not list them as
            // entries.
            fs::create_directories(entry.isFolder ? target : target.parent_path(), ec);
            if (ec) return fail(error, "cannot create " + target.string() + ": " + ec.message());
            if (!entry.isFolder && !writeEntry(entry, target, error)) return false;
        }
        report();
        return true;
    }

private:
    bool writeEntry(const ZipEntryPlan& entry, const fs::path& target, std::string* error) {
        zip_file_t* in = libzip().zip_fopen_index(archive_, entry.index, 0);
        if (!in) return fail(error, "entry \"" + entry.name + "\" cannot be read: " + libzip().zip_strerror(archive_));
        // O_EXCL makes the open fail if the name is already there, so two entries that land on the
        // same path end in an error instead of one overwriting the other.
        int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kUnpackedFileMode);
        if (fd < 0) {
            libzip().zip_fclose(in);
            return fail(error, "cannot create " + target.string() + ": " + std::strerror(errno));
        }
        bool ok = copyData(in, fd, entry, error);
        libzip().zip_fclose(in);
        // The file is closed even after a failed copy, but a close error is reported only when the
        // copy succeeded, so the first reason is kept.
        if (::close(fd) != 0 && ok) ok = fail(error, "cannot write " + target.string());
        return ok;
    }

    // Copies one entry and holds it to its recorded size in both directions. For a recorded
    // 100,000 bytes, reads of 65,536 and 34,464 match exactly; one more byte is refused before it
    // is written, and an earlier end is refused after the loop.
    bool copyData(zip_file_t* in, int fd, const ZipEntryPlan& entry, std::string* error) {
        std::vector<char> buf(kReadChunkBytes);
        std::uint64_t written = 0;
        while (true) {
            if (isCancelled(options_)) return fail(error, "the unpack was cancelled");
            zip_int64_t n = libzip().zip_fread(in, buf.data(), buf.size());
            if (n < 0) {
                return fail(error, "entry \"" + entry.name + "\" is damaged: " + libzip().zip_file_strerror(in));
            }
            if (n == 0) break;
            written += static_cast<std::uint64_t>(n);
            // The recorded size was checked against the limits; data beyond it is a lie.
            if (written > entry.size) return fail(error, "entry \"" + entry.name + "\" is larger than recorded");
            if (!writeAll(fd, buf.data(), static_cast<size_t>(n))) {
                return fail(error, "cannot write entry \"" + entry.name + "\": " + std::strerror(errno));
            }
            // done_ runs on across entries, so progress counts towards the total of the whole
            // archive.
            done_ += static_cast<std::uint64_t>(n);
            if (done_ - lastReported_ >= kProgressStepBytes) report();
        }
        if (written != entry.size) return fail(error, "entry \"" + entry.name + "\" is shorter than recorded");
        // Reports at the end of each entry as well, so files smaller than the progress step still
        // show up.
        report();
        return true;
    }

    void report() {
        lastReported_ = done_;
        if (options_.onProgress) options_.onProgress(done_, plan_.totalBytes);
    }

    zip_t* archive_;
    const ZipPlan& plan_;
    const UnpackOptions& options_;
    std::uint64_t done_ = 0;
    std::uint64_t lastReported_ = 0;
};

bool parentIsFolder(const fs::path& dest, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(dest.parent_path(), ec)) {
        return fail(error, "the folder " + dest.parent_path().string() + " does not exist");
    }
    return true;
}

// An archive checked and written out in full, waiting beside its destination to be moved in.
struct Staged {
    fs::path dest;  // absolute and normal
    bool destExists = false;
    ZipPlan plan;
    fs::path staging;
};

// Checks the destination (its parent a folder, itself absent or a folder), then opens,
// checks and unpacks the archive into a new staging folder beside it.
std::optional<Staged> stage(const fs::path& zipPath, const fs::path& destFolder, const UnpackOptions& options,
                            std::string* error) {
    Staged staged;
    // Made absolute first, since a bare relative name has an empty parent path and would fail the
    // parent check.
    staged.dest = fs::absolute(destFolder).lexically_normal();
    if (!parentIsFolder(staged.dest, error)) return std::nullopt;
    std::error_code ec;
    // symlink_status looks at a link itself, so a link to a folder counts as "not a folder" and is
    // refused.
    auto status = fs::symlink_status(staged.dest, ec);
    staged.destExists = fs::exists(status);
    if (staged.destExists && !fs::is_directory(status)) {
        fail(error, staged.dest.string() + " is not a folder");
        return std::nullopt;
    }

    auto archive = openZipForReading(zipPath, error);
    if (!archive) return std::nullopt;
    // The whole plan is checked before the staging folder is made, so a refused archive leaves
    // nothing to remove.
    auto checked = planArchive(archive.get(), options.limits, error);
    if (!checked) return std::nullopt;
    staged.plan = std::move(*checked);
    auto staging = makeStagingFolder(staged.dest, error);
    if (!staging) return std::nullopt;
    staged.staging = std::move(*staging);
    bool written = Extractor(archive.get(), staged.plan, options).run(staged.staging, error) &&
                   (syncFileSystemOf(staged.staging) || fail(error, "cannot sync the unpacked files"));
    // The caller gets no path when this fails, so staging has to be removed here.
    if (!written) {
        fs::remove_all(staged.staging, ec);
        return std::nullopt;
    }
    return staged;
}

// Finds what would stop a merge before anything moves: a link or file where a folder is
// needed, a folder where a file goes.
bool checkMergeTargets(const ZipPlan& plan, const fs::path& dest, std::string* error) {
    for (const auto& entry : plan.entries) {
        fs::path current = dest;
        fs::path rel(entry.name);
        // Walks the path from dest downwards. For "a/b.txt", "a" must be a folder if it exists,
        // and "b.txt" must not be one.
        for (auto it = rel.begin(); it != rel.end(); ++it) {
            current /= *it;
            bool last = std::next(it) == rel.end();
            std::error_code ec;
            auto status = fs::symlink_status(current, ec);
            // Nothing can exist below a missing part, so the rest of this entry cannot conflict.
            if (!fs::exists(status)) break;
            bool mustBeFolder = !last || entry.isFolder;
            // A link is never a folder here, so it is refused on the way to a file. As the last
            // part of a file entry it passes, because the later rename replaces the link itself
            // and not its target.
            if (mustBeFolder != fs::is_directory(status)) {
                return fail(error, "entry \"" + entry.name + "\" is refused: " + current.string() +
                                       (mustBeFolder ? " is not a folder" : " is a folder"));
            }
        }
    }
    return true;
}

}  // namespace

bool Zip::unpack(const fs::path& zipPath, const fs::path& destFolder, const ZipProgressFn& onProgress,
                 std::string* error) {
    // The limits keep their defaults and no cancel flag is set, so this form cannot be cancelled.
    UnpackOptions options;
    options.onProgress = onProgress;
    return unpack(zipPath, destFolder, options, error);
}

bool Zip::unpack(const fs::path& zipPath, const fs::path& destFolder, const UnpackOptions& options,
                 std::string* error) {
    auto staged = stage(zipPath, destFolder, options, error);
    if (!staged) return false;
    // This is the last point where a cancel can prevent the swap; after a successful swap it
    // changes nothing.
    if (isCancelled(options) || !swapFolderIntoPlace(staged->staging, staged->dest, error)) {
        if (isCancelled(options)) fail(error, "the unpack was cancelled");
        std::error_code ec;
        fs::remove_all(staged->staging, ec);
        return false;
    }
    return true;
}

bool Zip::unpackInto(const fs::path& zipPath, const fs::path& destFolder, const ZipProgressFn& onProgress,
                     std::string* error) {
    UnpackOptions options;
    options.onProgress = onProgress;
    return unpackInto(zipPath, destFolder, options, error);
}

bool Zip::unpackInto(const fs::path& zipPath, const fs::path& destFolder, const UnpackOptions& options,
                     std::string* error) {
    auto staged = stage(zipPath, destFolder, options, error);
    if (!staged) return false;
    const fs::path& dest = staged->dest;
    const fs::path& staging = staged->staging;
    const ZipPlan& plan = staged->plan;
    std::error_code ec;
    // The clean-up keeps its own error code, so it never overwrites the reason being reported.
    auto cleanup = [&] {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
    };
    // The flag is not read again after this, so a cancel cannot stop the moves halfway and leave
    // old and new files mixed.
    if (isCancelled(options)) {
        cleanup();
        return fail(error, "the unpack was cancelled");
    }
    if (!checkMergeTargets(plan, dest, error)) {
        cleanup();
        return false;
    }
    // create_directory returns false without an error if the folder has appeared since the check,
    // and that is accepted.
    if (!staged->destExists && !fs::create_directory(dest, ec) && ec) {
        cleanup();
        return fail(error, "cannot create " + dest.string() + ": " + ec.message());
    }
    for (const auto& entry : plan.entries) {
        fs::path rel(entry.name);
        if (!makeFoldersInside(dest, entry.isFolder ? rel : rel.parent_path(), error)) {
            cleanup();
            return false;
        }
        // A folder entry is complete once its folder exists, which is also how empty folders reach
        // the destination.
        if (entry.isFolder) continue;
        fs::path from = staging / rel;
        fs::path to = dest / rel;
        if (::rename(from.c_str(), to.c_str()) != 0) {
            // The message is built before the clean-up, whose own file calls could change errno.
            fail(error, "cannot move entry \"" + entry.name + "\" into place: " + std::strerror(errno));
            cleanup();
            return false;
        }
    }
    syncFileSystemOf(dest);
    // The files have moved out, but staging still holds their folders.
    cleanup();
    return true;
}

}  // namespace platform
