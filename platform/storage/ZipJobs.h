#pragma once
// Zip work on the job runner's file lane, with progress and completion delivered
// on the event thread. Jobs run one at a time, in order, so two unpacks into the
// same folder never race. Dropping a job's handle cancels it: an unpack stopped that
// way leaves its destination as it was, and its callbacks are never called.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Handle.h"
#include "platform/core/JobRunner.h"
#include "platform/storage/Zip.h"

namespace platform {

struct ZipResult {
    bool ok = false;
    std::string error;
};

class ZipJobs {
public:
    using DoneFn = std::function<void(const ZipResult&)>;

    explicit ZipJobs(JobRunner& jobs) : jobs_(jobs) {}
    // Cancels every job: nothing of it is delivered.
    ~ZipJobs() = default;
    ZipJobs(const ZipJobs&) = delete;
    ZipJobs& operator=(const ZipJobs&) = delete;

    [[nodiscard]] Handle unpackAsync(std::filesystem::path zipPath, std::filesystem::path destFolder,
                                     ZipProgressFn onProgress, DoneFn onDone, ZipLimits limits = {});
    [[nodiscard]] Handle unpackIntoAsync(std::filesystem::path zipPath, std::filesystem::path destFolder,
                                         ZipProgressFn onProgress, DoneFn onDone, ZipLimits limits = {});
    [[nodiscard]] Handle packAsync(std::filesystem::path sourceFolder, std::filesystem::path zipPath, DoneFn onDone);

private:
    // The work itself, run on the worker with options that carry the job's cancel flag and progress.
    using Work = std::function<bool(const UnpackOptions& options, std::string* error)>;

    Handle start(Work work, ZipLimits limits, ZipProgressFn onProgress, DoneFn onDone);

    JobGroup jobs_;
};

}  // namespace platform
