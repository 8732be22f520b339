/*
 * Runs submitted jobs on threads started on demand. submit queues a job under mutex_ and wakes a
 * thread; each thread loops in workerMain, taking the oldest job and running it unlocked. The
 * mutex guards the queue, the idle count and the stop flag.
 */
#include "platform/core/WorkerPool.h"

#include <algorithm>

namespace platform {

WorkerPool::WorkerPool(int maxThreads) : maxThreads_(std::max(1, maxThreads)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined without holding mutex_, because the workers need it to drain the queue.
    for (auto& t : threads_) t.join();
}

void WorkerPool::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            jobs_.push_back(std::move(job));
            // Start another thread only when the waiting jobs outnumber the idle threads.
            if (static_cast<int>(jobs_.size()) > idle_ && static_cast<int>(threads_.size()) < maxThreads_) {
                threads_.emplace_back([this] { workerMain(); });
            }
            wake_.notify_one();
            return;
        }
    }
    // Runs after the lock is released, so the job may itself call submit.
    job();
}

void WorkerPool::workerMain() {
    std::unique_lock lock(mutex_);
    while (true) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) return;  // stopping, and nothing left to run
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace platform
