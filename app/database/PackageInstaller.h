#pragma once
// Installs a downloaded content package into the documents folder. The archive is
// checked entry by entry and unpacked whole into a staging folder beside the
// installed content; its databases are opened and their tables checked there; only
// then is each file moved over the installed one, each in one rename. A package that
// fails anywhere before the moves leaves the installed content exactly as it was.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/JobRunner.h"

namespace valdoria {

struct InstallResult {
    bool ok = false;
    std::string error;
    // The installed files, relative to the documents folder, '/'-separated and sorted.
    std::vector<std::string> files;
    // What went wrong with the guide's indexes of an installed package (it works without them).
    std::vector<std::string> notes;
};

// The content update's staging folder, inside the documents folder so that the moves are renames.
inline constexpr const char* kUpdateStagingFolder = ".update";

// Where a package is staged and which entries it may bring.
struct InstallOptions {
    // Inside the documents folder; each installer that may run beside another has its own.
    std::string stagingFolder = kUpdateStagingFolder;
    // Why an entry ('/'-separated, relative) does not belong to the package; nothing: it does.
    std::function<std::optional<std::string>(std::string_view)> entryProblem;
};

class PackageInstaller {
public:
    static constexpr const char* kStagingFolder = kUpdateStagingFolder;

    using DoneFn = std::function<void(const InstallResult&)>;
    // The share (0..1) of the guide's index built for the package's databases so far.
    using IndexProgressFn = std::function<void(double)>;

    explicit PackageInstaller(platform::JobRunner& jobs) : jobs_(jobs) {}
    // Cancels the jobs that have not begun to move files; their onDone is never called.
    ~PackageInstaller() = default;
    PackageInstaller(const PackageInstaller&) = delete;
    PackageInstaller& operator=(const PackageInstaller&) = delete;

    // Installs on the job runner's file lane; onDone comes on the event thread. Dropping the handle
    // cancels: a job that has not begun to move files stops, leaves the content as it was,
    // and its onDone is never called.
    // onIndexProgress, when given, comes on the event thread too.
    [[nodiscard]] platform::Handle installAsync(std::filesystem::path zip, std::filesystem::path documents,
                                                DoneFn onDone, IndexProgressFn onIndexProgress = {},
                                                InstallOptions options = {});

    // The work itself, on the calling thread. A job's cancel is polled until the moves begin.
    // The guide's index of each content database of the package is built in the staging
    // folder and moved into place after the package; a package whose index cannot be
    // built is still installed (its queries then go without the index).
    static InstallResult install(const std::filesystem::path& zip, const std::filesystem::path& documents,
                                 const platform::JobRunner::Job* job = nullptr,
                                 const IndexProgressFn& indexProgress = {}, const InstallOptions& options = {});

private:
    platform::JobGroup jobs_;
};

}  // namespace valdoria
