#pragma once
// The shared state of one transfer: the cancel flag the worker polls, and the
// throttled progress that the worker posts to the event thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/core/EventLoop.h"
#include "platform/net/HttpClient.h"

namespace platform {

struct HttpClient::Job : std::enable_shared_from_this<HttpClient::Job> {
    // Progress is shown to a person; a few updates a second are plenty.
    static constexpr auto kProgressInterval = std::chrono::milliseconds(100);

    explicit Job(EventLoop& l, ProgressFn progress) : loop(l), onProgress(std::move(progress)) {}

    EventLoop& loop;
    std::atomic<bool> cancelled{false};
    ProgressFn onProgress;

    // Worker side. A new post waits until the previous one was delivered, so a busy event
    // thread sees the latest numbers instead of a backlog.
    void progress(std::uint64_t done, std::uint64_t total) {
        done_ = done;
        total_ = total;
        if (!onProgress) return;
        auto now = std::chrono::steady_clock::now();
        if (now - lastPost_ < kProgressInterval || pending_.exchange(true)) return;
        lastPost_ = now;
        loop.post([self = shared_from_this()] {
            self->pending_ = false;
            self->deliverProgress();
        });
    }

    // Event thread, before the result: the final numbers, if the throttle held them back.
    void deliverFinalProgress() {
        if (!delivered_ || deliveredDone_ != done_) deliverProgress();
    }

private:
    void deliverProgress() {
        if (cancelled || !onProgress) return;
        delivered_ = true;
        deliveredDone_ = done_;
        onProgress(done_, total_);
    }

    std::atomic<bool> pending_{false};
    std::atomic<std::uint64_t> done_{0};
    std::atomic<std::uint64_t> total_{0};
    std::chrono::steady_clock::time_point lastPost_{};  // worker only
    bool delivered_ = false;                            // event thread only
    std::uint64_t deliveredDone_ = 0;                   // event thread only
};

}  // namespace platform
