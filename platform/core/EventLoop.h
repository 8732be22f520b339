#pragma once
// The one event thread: timers, frames and work posted back from worker threads.
// The loop never sleeps by itself: the host decides how time passes (really, or
// by moving a virtual clock) and calls runDue().
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/Clock.h"
#include "platform/core/Handle.h"
#include "platform/core/RuntimeEvents.h"
#include "platform/core/ThreadCheck.h"

namespace platform {

class EventLoop {
public:
    static constexpr double kFrameIntervalMs = 1000.0 / 60.0;

    explicit EventLoop(Clock& clock);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    Clock& clock() const { return clock_; }
    RuntimeEvents& runtime() { return runtime_; }

    // Runs fn once, delayMs from now.
    [[nodiscard]] Handle setTimeout(double delayMs, std::function<void()> fn);
    // Runs fn every intervalMs; iterations 0 means until cancelled.
    [[nodiscard]] Handle setInterval(double intervalMs, std::function<void()> fn, int iterations = 0);

    // Debug builds stop here when called off the thread that made the loop: timers,
    // signals, scene changes and job starts belong to the event thread.
    void assertEventThread() const { thread_.assertHere(); }

    // Thread-safe: runs fn on the event thread at the next runDue().
    void post(std::function<void()> fn);

    // Worker jobs in flight (a download, an unzip). A job calls beginWork() when
    // it starts and posts its completion through finishWork(), so "idle" can wait for it.
    void beginWork();
    void finishWork(std::function<void()> completion);
    int workInFlight() const;

    // Something moving on its own between frames (a scroll glide): "idle" waits
    // until every such hold is dropped.
    [[nodiscard]] Handle holdActive();
    int activeHolds() const { return *activeHolds_; }

    // Starts the 60-per-second frame events (enterFrame).
    void startFrames();
    bool framesRunning() const { return static_cast<bool>(frameTimer_); }

    // Delivers posted work, then every timer due at the clock's current time, in due order.
    // Returns how many callbacks ran.
    int runDue();
    // Due time of the earliest timer, if any; oneShotOnly skips repeating timers.
    std::optional<double> nextDue(bool oneShotOnly = false) const;
    // When the event thread must next run: the earliest timer, where the frame
    // timer counts only while someone listens to frames. Nothing when only
    // input or a post can wake it. A host that sleeps until then misses nothing.
    std::optional<double> nextWake() const;
    bool hasPosted() const;
    // Called on the posting thread after each post, for a host that sleeps on
    // something other than waitForPost (a window's event queue). Set it before
    // any worker starts.
    void setWakeHook(std::function<void()> hook) { wakeHook_ = std::move(hook); }
    // Blocks the calling (event) thread until something is posted or timeoutMs of real time passes.
    void waitForPost(double timeoutMs);

private:
    struct Timer {
        double dueMs;
        double intervalMs;
        int remaining;  // 0: forever
        bool repeating;
        std::function<void()> fn;
    };
    using Key = std::pair<double, std::uint64_t>;  // due time, then creation order

    Handle addTimer(Timer t);
    void cancelTimer(std::uint64_t id);
    int runPosted();

    Clock& clock_;
    ThreadCheck thread_;
    RuntimeEvents runtime_;
    std::map<Key, std::uint64_t> queue_;
    std::map<std::uint64_t, Timer> timers_;
    std::map<std::uint64_t, Key> keys_;
    std::uint64_t nextId_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    mutable std::mutex postMutex_;
    std::condition_variable postCv_;
    std::deque<std::function<void()>> posted_;
    int workInFlight_ = 0;
    std::shared_ptr<int> activeHolds_ = std::make_shared<int>(0);

    std::function<void()> wakeHook_;

    Handle frameTimer_;
    std::uint64_t frameTimerId_ = 0;
    long frameCount_ = 0;
};

}  // namespace platform
