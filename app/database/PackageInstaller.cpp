/*
 * Takes a package from zip to installed files in stages, each of which must succeed before the
 * next begins: plan the entries, unpack into staging, check the databases, build their indexes,
 * then rename file by file. Control runs straight down install(), either on the caller's thread or
 * inside a job queued by installAsync(). The name list made while planning ties the stages
 * together, since each resolves the same relative names against the staging or the documents
 * folder. A failed stage ends the run with its reason, while index trouble only adds a note.
 */
#include "app/database/PackageInstaller.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "app/database/PackageCheck.h"
#include "app/database/contentIndex.h"
#include "platform/core/PosixIo.h"
#include "platform/storage/FileOps.h"
#include "platform/storage/Zip.h"
#include "platform/storage/ZipPlan.h"

namespace valdoria {

namespace fs = std::filesystem;

namespace {

// The package's own folder inside the staging folder; Zip::unpack stages beside it.
constexpr const char* kUnpackFolder = "package";
// The guide's indexes of the package's databases, built beside it.
constexpr const char* kIndexFolder = "index";

InstallResult failed(std::string why) {
    InstallResult result;
    result.error = std::move(why);
    return result;
}

// Without a job, as in a direct call of install(), there is nothing to cancel.
bool isCancelled(const platform::JobRunner::Job* job) { return job && job->cancelled(); }

// The files of the archive, once every entry passed the zip layer's checks and ours.
std::optional<std::vector<std::string>> plannedFiles(const fs::path& zip, const fs::path& documents,
                                                     const InstallOptions& options, std::string* error) {
    auto archive = platform::openZipForReading(zip, error);
    if (!archive) return std::nullopt;
    auto plan = platform::planArchive(archive.get(), platform::ZipLimits{}, error);
    if (!plan) return std::nullopt;
    std::error_code ec;
    const auto archiveBytes = fs::file_size(zip, ec);
    const auto space = fs::space(documents, ec);
    if (ec) {
        *error = "cannot read the free space of " + documents.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Sizes come from the plan, so this refuses before a byte is unpacked. For example, 20 MiB
    // from a 100 KiB archive is a ratio of 204 and is refused; from 1 MiB it is 20 and passes,
    // given 28 MiB free: the content plus the 8 MiB spare.
    if (auto problem = packageCheck::sizeProblem(plan->totalBytes, archiveBytes, space.available)) {
        *error = *problem;
        return std::nullopt;
    }
    std::vector<std::string> files;
    for (const auto& entry : plan->entries) {
        // Folder entries are tested too, so a hidden folder is refused even when it is empty.
        if (auto problem = packageCheck::reservedNameProblem(entry.name)) {
            *error = *problem;
            return std::nullopt;
        }
        // The caller's own rule is asked about files only. An empty function means no extra rule,
        // and has to be tested first because calling it would throw.
        if (auto problem = options.entryProblem && !entry.isFolder ? options.entryProblem(entry.name) : std::nullopt) {
            *error = *problem;
            return std::nullopt;
        }
        // Only files are listed. Folders are made later from the files' parent paths, so an empty
        // folder in the archive is not installed.
        if (!entry.isFolder) files.push_back(entry.name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Finds what would stop the moves before any file moves: something that is not a folder
// where the package has a folder, a folder where it has a file.
std::optional<std::string> conflictOf(const fs::path& documents, const std::vector<std::string>& files) {
    for (const auto& name : files) {
        fs::path current = documents;
        fs::path relative(name);
        for (auto it = relative.begin(); it != relative.end(); ++it) {
            current /= *it;
            std::error_code ec;
            // Links are not followed: a link where the package needs a folder counts as not a
            // folder, which keeps the moves from going through it to another place.
            auto status = fs::symlink_status(current, ec);
            // Nothing exists at this level, so nothing below it can conflict either.
            if (!fs::exists(status)) break;
            bool last = std::next(it) == relative.end();
            if (last && fs::is_directory(status)) return current.string() + " is a folder, the package has a file there";
            if (!last && !fs::is_directory(status)) return current.string() + " is not a folder";
        }
    }
    return std::nullopt;
}

// Renames already done are not undone when a later one fails, which is why the whole list is
// searched for conflicts before the first move.
InstallResult moveIntoPlace(const fs::path& unpacked, const fs::path& documents, std::vector<std::string> files) {
    if (auto conflict = conflictOf(documents, files)) return failed(*conflict);
    std::set<fs::path> touchedFolders;
    for (const auto& name : files) {
        fs::path relative(name);
        std::string why;
        if (!platform::makeFoldersInside(documents, relative.parent_path(), &why)) return failed(why);
        fs::path from = unpacked / relative, to = documents / relative;
        // A rename swaps the file in one step, so a reader finds either the old or the new one,
        // never a partial copy. It works only within one file system, hence staging inside the
        // documents folder.
        if (::rename(from.c_str(), to.c_str()) != 0) {
            return failed("cannot move " + name + " into place: " + std::strerror(errno));
        }
        // A set, so that a folder receiving many files is synced once, after all its renames.
        touchedFolders.insert(to.parent_path());
    }
    for (const auto& folder : touchedFolders) platform::syncFolder(folder);
    InstallResult result;
    result.ok = true;
    result.files = std::move(files);
    return result;
}

// Builds the index of each indexed database of the package into the staging folder;
// the databases whose index was built, by name.
std::vector<std::string> buildIndexes(const fs::path& unpacked, const fs::path& indexes,
                                      const std::vector<std::string>& files,
                                      const PackageInstaller::IndexProgressFn& progress, std::vector<std::string>& notes) {
    std::vector<std::string> indexed;
    // Collected before building because the progress share needs the final count.
    std::vector<std::string> wanted;
    for (const auto& name : files) {
        if (!contentIndex::indexedTables(name).empty()) wanted.push_back(name);
    }
    if (wanted.empty()) return indexed;
    std::error_code ec;
    fs::create_directories(indexes, ec);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const double before = static_cast<double>(i), count = static_cast<double>(wanted.size());
        auto step = [&](double share) {
            // Each database weighs the same whatever its size: with two of them, the second half
            // built reports (1 + 0.5) / 2 = 0.75.
            if (progress) progress((before + share) / count);
        };
        std::string why;
        if (contentIndex::build(unpacked / wanted[i], indexes / wanted[i], step, &why)) {
            indexed.push_back(wanted[i]);
        } else {
            notes.push_back(wanted[i] + " goes without its index: " + why);
        }
    }
    return indexed;
}

// Replaces the installed indexes of the package's databases: a database without a new
// index loses its old one, which was built from the file it replaced.
void moveIndexesIntoPlace(const fs::path& built, const fs::path& documents, const std::vector<std::string>& files,
                          const std::vector<std::string>& indexed, std::vector<std::string>& notes) {
    std::error_code ec;
    for (const auto& name : files) {
        if (contentIndex::indexedTables(name).empty()) continue;
        const fs::path installed = contentIndex::indexPathFor(documents, name);
        if (std::find(indexed.begin(), indexed.end(), name) == indexed.end()) {
            fs::remove(installed, ec);
            continue;
        }
        fs::create_directories(installed.parent_path(), ec);
        if (::rename((built / name).c_str(), installed.c_str()) != 0) {
            notes.push_back("the index of " + name + " was not moved into place: " + std::strerror(errno));
            // The old index describes the database that was just replaced, so it goes even though
            // no new one took its place.
            fs::remove(installed, ec);
        }
    }
}

}  // namespace

InstallResult PackageInstaller::install(const fs::path& zip, const fs::path& documents,
                                        const platform::JobRunner::Job* job, const IndexProgressFn& indexProgress,
                                        const InstallOptions& installOptions) {
    const fs::path staging = documents / installOptions.stagingFolder;
    std::error_code ec;
    // A staging folder left by an earlier run that stopped half-way holds nothing of value.
    fs::remove_all(staging, ec);
    // Declared before the folder is created, so every return below removes the staging folder,
    // after success as well as failure. It holds a reference, so staging must be declared before
    // it.
    struct Cleanup {
        const fs::path& folder;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup{staging};
    // Creates one level only, so the documents folder must exist. A leftover that could not be
    // removed also ends here, because an existing folder yields false.
    if (!fs::create_directory(staging, ec)) return failed("cannot create " + staging.string() + ": " + ec.message());

    std::string why;
    auto files = plannedFiles(zip, documents, installOptions, &why);
    if (!files) return failed(why);
    const fs::path unpacked = staging / kUnpackFolder;
    platform::UnpackOptions options;
    options.cancelled = job ? &job->cancelFlag() : nullptr;
    if (!platform::Zip::unpack(zip, unpacked, options, &why)) return failed(why);
    // Runs on the staged copies, while the installed databases are still untouched, and before any
    // index is built from them.
    if (auto problem = packageCheck::databaseProblem(unpacked, *files)) return failed(*problem);
    const fs::path indexes = staging / kIndexFolder;
    std::vector<std::string> notes;
    // The index build is not given the cancel flag; a cancel arriving meanwhile takes effect at
    // the check that follows it.
    const std::vector<std::string> indexed = buildIndexes(unpacked, indexes, *files, indexProgress, notes);
    // From here on the package goes in whole: a cancel no longer stops it half-way.
    if (isCancelled(job)) return failed("the install was cancelled");
    // The list is moved away here; from now on the names are in result.files, which is filled only
    // on success.
    InstallResult result = moveIntoPlace(unpacked, documents, std::move(*files));
    // Indexes follow their databases: if the package's moves fail, the installed indexes are left
    // alone.
    if (result.ok) moveIndexesIntoPlace(indexes, documents, result.files, indexed, notes);
    result.notes = std::move(notes);
    return result;
}

platform::Handle PackageInstaller::installAsync(fs::path zip, fs::path documents, DoneFn onDone,
                                                IndexProgressFn onIndexProgress, InstallOptions options) {
    // The job owns copies of all it needs and calls the static install(), so it never touches the
    // installer object.
    return jobs_.run(platform::JobRunner::Lane::Files,
                     [zip = std::move(zip), documents = std::move(documents), onDone = std::move(onDone),
                      onIndexProgress = std::move(onIndexProgress),
                      options = std::move(options)](platform::JobRunner::Job& job) {
                         // Stays empty without a listener, so that no progress is posted.
                         IndexProgressFn progress;
                         if (onIndexProgress) {
                             progress = [&job, onIndexProgress](double share) {
                                 job.post([onIndexProgress, share] { onIndexProgress(share); });
                             };
                         }
                         // install() runs here, on the job's thread, while the capture is being
                         // initialised. The returned function only carries the finished result to
                         // onDone.
                         return std::function<void()>(
                             [onDone, result = install(zip, documents, &job, progress, options)] {
                                 if (onDone) onDone(result);
                             });
                     });
}

}  // namespace valdoria
