#pragma once
// A bounded set of worker threads for jobs that must not block the event thread
// (network transfers, unzips, copies). Threads start when work arrives, up to a
// fixed number; further jobs wait in order. The owner of the pool posts results
// back through EventLoop::finishWork, so the pool itself knows nothing of events.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
public:
    explicit WorkerPool(int maxThreads);
    // Runs every job already submitted, then joins the threads. Owners cancel their
    // jobs first, so the jobs that are left end quickly.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Thread-safe. A job submitted after destruction began is run at once on the caller's thread,
    // so that no job is ever silently dropped (each one balances the loop's work count).
    void submit(std::function<void()> job);

    int maxThreads() const { return maxThreads_; }

private:
    void workerMain();

    const int maxThreads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    int idle_ = 0;
    bool stopping_ = false;
};

}  // namespace platform
