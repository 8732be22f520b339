/*
 * Turns the blocking Zip calls into jobs on the file lane. Each public method packs its paths into
 * a closure and hands it to start(), which runs it on the worker with the job's limits, cancel
 * flag and progress. The outcome is carried in a ZipResult to a second function, which the job
 * returns for delivery.
 */
#include "platform/storage/ZipJobs.h"

#include "platform/core/JobProgress.h"

namespace platform {

namespace fs = std::filesystem;

Handle ZipJobs::start(Work work, ZipLimits limits, ZipProgressFn onProgress, DoneFn onDone) {
    return jobs_.run(JobRunner::Lane::Files, [work = std::move(work), limits, onProgress = std::move(onProgress),
                                              onDone = std::move(onDone)](JobRunner::Job& job) {
        auto progress = JobProgress::make(job, onProgress);
        UnpackOptions options;
        options.limits = limits;
        options.cancelled = &job.cancelFlag();
        // Capturing progress by reference is enough, because options lives no longer than this job
        // body.
        options.onProgress = [&progress](std::uint64_t done, std::uint64_t total) { progress->report(done, total); };
        ZipResult result;
        result.ok = work(options, &result.error);
        // This function outlives the job body, so it holds its own copies of progress, onDone and
        // the result.
        return std::function<void()>([progress, onDone, result] {
            // The final progress goes out before onDone, and only on success, so a failed job does
            // not appear complete.
            if (result.ok) progress->deliverFinal();
            if (onDone) onDone(result);
        });
    });
}

Handle ZipJobs::unpackAsync(fs::path zipPath, fs::path destFolder, ZipProgressFn onProgress, DoneFn onDone,
                            ZipLimits limits) {
    return start(
        [zipPath = std::move(zipPath), dest = std::move(destFolder)](const UnpackOptions& options,
                                                                      std::string* error) {
            return Zip::unpack(zipPath, dest, options, error);
        },
        limits, std::move(onProgress), std::move(onDone));
}

Handle ZipJobs::unpackIntoAsync(fs::path zipPath, fs::path destFolder, ZipProgressFn onProgress, DoneFn onDone,
                                ZipLimits limits) {
    return start(
        [zipPath = std::move(zipPath), dest = std::move(destFolder)](const UnpackOptions& options,
                                                                      std::string* error) {
            return Zip::unpackInto(zipPath, dest, options, error);
        },
        limits, std::move(onProgress), std::move(onDone));
}

Handle ZipJobs::packAsync(fs::path sourceFolder, fs::path zipPath, DoneFn onDone) {
    // The options are ignored because Zip::pack takes neither a flag nor progress, so a pack that
    // has started is not interrupted.
    return start(
        [source = std::move(sourceFolder), zipPath = std::move(zipPath)](const UnpackOptions&, std::string* error) {
            return Zip::pack(source, zipPath, error);
        },
        {}, nullptr, std::move(onDone));
}

}  // namespace platform
