#include "platform/storage/ZipJobs.h"

#include <atomic>
#include <chrono>

namespace platform {

namespace fs = std::filesystem;

namespace {
// Progress is shown to a person; a few updates a second are plenty.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
}  // namespace

struct ZipJobs::Job {
    std::atomic<bool> cancelled{false};
    ZipProgressFn onProgress;
    DoneFn onDone;
    // A new progress post waits until the previous one was delivered, so a slow event
    // thread sees the latest numbers instead of a backlog.
    std::atomic<bool> progressPending{false};
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    std::chrono::steady_clock::time_point lastPost{};  // worker only
    std::uint64_t deliveredDone = 0;                    // event thread only
    bool delivered = false;                             // event thread only

    void deliverProgress() {
        if (cancelled || !onProgress) return;
        deliveredDone = done;
        delivered = true;
        onProgress(done, total);
    }
};

ZipJobs::ZipJobs(EventLoop& loop) : loop_(loop) {}

ZipJobs::~ZipJobs() {
    std::lock_guard lock(jobsMutex_);
    for (auto& weak : jobs_) {
        if (auto job = weak.lock()) job->cancelled = true;
    }
}

Handle ZipJobs::start(Work work, ZipLimits limits, ZipProgressFn onProgress, DoneFn onDone) {
    auto job = std::make_shared<Job>();
    job->onProgress = std::move(onProgress);
    job->onDone = std::move(onDone);
    {
        std::lock_guard lock(jobsMutex_);
        std::erase_if(jobs_, [](const auto& weak) { return weak.expired(); });
        jobs_.push_back(job);
    }
    EventLoop& loop = loop_;
    loop.beginWork();
    pool_.submit([&loop, job, work = std::move(work), limits] {
        ZipResult result;
        if (job->cancelled) {
            result.error = "cancelled";
        } else {
            UnpackOptions options;
            options.limits = limits;
            options.cancelled = &job->cancelled;
            options.onProgress = [&loop, job](std::uint64_t done, std::uint64_t total) {
                job->done = done;
                job->total = total;
                auto now = std::chrono::steady_clock::now();
                if (now - job->lastPost < kProgressInterval || job->progressPending.exchange(true)) return;
                job->lastPost = now;
                loop.post([job] {
                    job->progressPending = false;
                    job->deliverProgress();
                });
            };
            result.ok = work(options, &result.error);
        }
        loop.finishWork([job, result] {
            if (job->cancelled) return;
            // The last numbers may have been held back by the throttle; show them before the end.
            if (result.ok && (!job->delivered || job->deliveredDone != job->done)) job->deliverProgress();
            if (job->onDone) job->onDone(result);
        });
    });
    std::weak_ptr<Job> weak = job;
    return Handle([weak] {
        if (auto j = weak.lock()) j->cancelled = true;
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
    return start(
        [source = std::move(sourceFolder), zipPath = std::move(zipPath)](const UnpackOptions&, std::string* error) {
            return Zip::pack(source, zipPath, error);
        },
        {}, nullptr, std::move(onDone));
}

}  // namespace platform
