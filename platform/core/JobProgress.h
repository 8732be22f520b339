#pragma once
// The progress of one job: its worker reports numbers as they come, and the event
// thread sees them a few times a second at most. A report waits until the previous
// one was delivered, so a busy event thread sees the latest numbers instead of a
// backlog; nothing is shown once the job is cancelled.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/JobRunner.h"

namespace platform {

class JobProgress : public std::enable_shared_from_this<JobProgress> {
public:
    using Fn = std::function<void(std::uint64_t done, std::uint64_t total)>;
    // Progress is shown to a person; a few updates a second are plenty.
    static constexpr auto kInterval = std::chrono::milliseconds(100);

    // Empty onProgress: reports are dropped.
    static std::shared_ptr<JobProgress> make(JobRunner::Job& job, Fn onProgress);
    JobProgress(std::shared_ptr<JobRunner::Job> job, Fn onProgress);

    // Worker thread.
    void report(std::uint64_t done, std::uint64_t total);
    // Event thread, before a successful result: the final numbers, if the throttle held them back.
    void deliverFinal();

private:
    void deliver();

    std::shared_ptr<JobRunner::Job> job_;
    Fn onProgress_;
    std::atomic<bool> pending_{false};
    std::atomic<std::uint64_t> done_{0};
    std::atomic<std::uint64_t> total_{0};
    std::chrono::steady_clock::time_point lastPost_{};  // worker only
    bool delivered_ = false;                            // event thread only
    std::uint64_t deliveredDone_ = 0;                   // event thread only
};

}  // namespace platform
