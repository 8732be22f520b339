#pragma once
// The device's worker threads, for work that must not block the event thread.
// Each lane has its own threads: files (one thread, jobs in order, so two unpacks
// into one folder never race) and network (a few transfers at once). A job runs
// on a worker and returns its completion, which the runner posts to the event
// thread; headless, it runs when the host pumps, so tests stay deterministic.
// A cancelled job's completion never runs.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Handle.h"
#include "platform/core/WorkerPool.h"

namespace platform {

class JobRunner {
public:
    enum class Lane { Files, Network };
    static constexpr int kNetworkThreads = 4;

    // What a running job sees of itself.
    class Job : public std::enable_shared_from_this<Job> {
    public:
        explicit Job(EventLoop& loop) : loop_(loop) {}
        // Thread-safe.
        bool cancelled() const { return cancelled_.load(); }
        void cancel() { cancelled_ = true; }
        // The flag itself, for work that polls it (an unpack, a transfer).
        const std::atomic<bool>& cancelFlag() const { return cancelled_; }
        // Thread-safe: fn runs on the event thread at its next pump, unless the job is
        // cancelled by then (progress reports).
        void post(std::function<void()> fn);

    private:
        EventLoop& loop_;
        std::atomic<bool> cancelled_{false};
    };

    // Runs on a worker; the function it returns is the completion (may be empty).
    using Work = std::function<std::function<void()>(Job& job)>;

    explicit JobRunner(EventLoop& loop, int networkThreads = kNetworkThreads);
    // Cancels every job, then waits for the running ones to stop.
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    EventLoop& loop() const { return loop_; }

    // Event thread. Dropping the handle cancels the job: a job not begun never runs its
    // work, a running one sees cancelled(), and the completion never runs.
    [[nodiscard]] Handle run(Lane lane, Work work);
    // The same, for an owner that tracks the job itself (JobGroup).
    std::shared_ptr<Job> start(Lane lane, Work work);
    // A completion with no work, delivered at the next pump like any other (work refused
    // before it began still answers asynchronously).
    std::shared_ptr<Job> complete(std::function<void()> completion);
    static Handle cancelHandle(const std::shared_ptr<Job>& job);

private:
    EventLoop& loop_;
    // Event thread only: jobs are started and cancelled there.
    std::vector<std::weak_ptr<Job>> jobs_;
    // Last members: destroyed first, so the running jobs end while the rest is still alive.
    WorkerPool files_{1};
    WorkerPool network_;
};

// The jobs of one owner (a client, an installer): when the owner goes, so do its jobs,
// whatever became of their handles.
class JobGroup {
public:
    explicit JobGroup(JobRunner& runner) : runner_(runner) {}
    ~JobGroup();
    JobGroup(const JobGroup&) = delete;
    JobGroup& operator=(const JobGroup&) = delete;

    JobRunner& runner() const { return runner_; }
    [[nodiscard]] Handle run(JobRunner::Lane lane, JobRunner::Work work);
    [[nodiscard]] Handle complete(std::function<void()> completion);

private:
    Handle track(std::shared_ptr<JobRunner::Job> job);

    JobRunner& runner_;
    std::vector<std::weak_ptr<JobRunner::Job>> jobs_;
};

}  // namespace platform
