/*
 * Runs timers and posted callbacks on the event thread, each time runDue is called. A timer is
 * held in three maps that must change together: queue_ orders by due time and then id, keys_ finds
 * a timer's place in that queue, and timers_ holds its state. Other threads hand work over through
 * post and finishWork, which fill posted_ under postMutex_ and then wake the loop.
 */
#include "platform/core/EventLoop.h"

#include <algorithm>
#include <chrono>

namespace platform {

EventLoop::EventLoop(Clock& clock) : clock_(clock) {}

EventLoop::~EventLoop() {
    // Cancelled first, because a handle does nothing once alive_ is false.
    frameTimer_.cancel();
    *alive_ = false;
}

Handle EventLoop::setTimeout(double delayMs, std::function<void()> fn) {
    return addTimer(Timer{clock_.nowMs() + std::max(0.0, delayMs), 0, 1, false, std::move(fn)});
}

Handle EventLoop::setInterval(double intervalMs, std::function<void()> fn, int iterations) {
    double interval = std::max(1.0, intervalMs);
    // An iteration count of 0 or less repeats without end, since runDue counts down only from
    // above 1.
    return addTimer(Timer{clock_.nowMs() + interval, interval, std::max(0, iterations), true, std::move(fn)});
}

Handle EventLoop::addTimer(Timer t) {
    thread_.assertHere();
    std::uint64_t id = nextId_++;
    Key key{t.dueMs, id};
    queue_.emplace(key, id);
    keys_.emplace(id, key);
    timers_.emplace(id, std::move(t));
    std::weak_ptr<bool> alive = alive_;
    return Handle([this, alive, id] {
        if (auto a = alive.lock(); a && *a) cancelTimer(id);
    });
}

void EventLoop::cancelTimer(std::uint64_t id) {
    thread_.assertHere();
    auto k = keys_.find(id);
    // A timer that has fired for the last time is already gone, so a late cancel does nothing.
    if (k == keys_.end()) return;
    queue_.erase(k->second);
    keys_.erase(k);
    timers_.erase(id);
}

void EventLoop::post(std::function<void()> fn) {
    {
        std::lock_guard lock(postMutex_);
        posted_.push_back(std::move(fn));
    }
    postCv_.notify_all();
    if (wakeHook_) wakeHook_();
}

void EventLoop::beginWork() {
    std::lock_guard lock(postMutex_);
    ++workInFlight_;
}

void EventLoop::finishWork(std::function<void()> completion) {
    {
        std::lock_guard lock(postMutex_);
        // The job counts as in flight until its completion has run on the event thread.
        posted_.push_back([this, completion = std::move(completion)] {
            // Runs without the lock, so a completion may itself post or begin work.
            if (completion) completion();
            std::lock_guard inner(postMutex_);
            --workInFlight_;
        });
    }
    postCv_.notify_all();
    if (wakeHook_) wakeHook_();
}

int EventLoop::workInFlight() const {
    std::lock_guard lock(postMutex_);
    return workInFlight_;
}

bool EventLoop::hasPosted() const {
    std::lock_guard lock(postMutex_);
    return !posted_.empty();
}

void EventLoop::waitForPost(double timeoutMs) {
    std::unique_lock lock(postMutex_);
    // The predicate catches a post made before the wait began, as well as spurious wake-ups.
    postCv_.wait_for(lock, std::chrono::duration<double, std::milli>(timeoutMs), [this] { return !posted_.empty(); });
}

int EventLoop::runPosted() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(postMutex_);
        // Taking the whole batch lets callbacks run unlocked; what they post waits for the next
        // call.
        batch.swap(posted_);
    }
    int ran = 0;
    for (auto& fn : batch) {
        fn();
        ++ran;
    }
    return ran;
}

int EventLoop::runDue() {
    thread_.assertHere();
    int ran = runPosted();
    const double now = clock_.nowMs();
    // Timers added while running get a later creation order, so a zero-delay
    // timer added by a callback runs at the next call, not in this one.
    const std::uint64_t lastId = nextId_;
    while (true) {
        // Finds the first timer that is not yet due, which ends the loop, or one created before
        // this call.
        auto it = std::find_if(queue_.begin(), queue_.end(),
                               [&](const auto& e) { return e.first.first > now || e.second < lastId; });
        if (it == queue_.end() || it->first.first > now) break;
        std::uint64_t id = it->second;
        Timer& t = timers_.at(id);
        auto fn = t.fn;  // the timer may be cancelled by its own callback
        queue_.erase(it);
        if (t.repeating && t.remaining != 1) {
            if (t.remaining > 1) --t.remaining;
            // With an interval of 100 and a due time of 1000, running at 1030 gives 1100, which
            // keeps the rhythm; running at 1250 gives 1350.
            t.dueMs += t.intervalMs;
            if (t.dueMs <= now) t.dueMs = now + t.intervalMs;  // a late timer does not fire in bursts
            Key key{t.dueMs, id};
            queue_.emplace(key, id);
            keys_[id] = key;
        } else {
            keys_.erase(id);
            timers_.erase(id);
        }
        fn();
        ++ran;
        // Callbacks posted by this timer run before the next due timer.
        ran += runPosted();
    }
    return ran;
}

std::optional<double> EventLoop::nextDue(bool oneShotOnly) const {
    for (auto& [key, id] : queue_) {
        if (!oneShotOnly || !timers_.at(id).repeating) return key.first;
    }
    return std::nullopt;
}

std::optional<double> EventLoop::nextWake() const {
    const bool framesWanted = !runtime_.enterFrame.empty();
    for (auto& [key, id] : queue_) {
        // The frame timer counts only while something listens to enterFrame, so an idle host can
        // sleep past it.
        if (id != frameTimerId_ || framesWanted) return key.first;
    }
    return std::nullopt;
}

Handle EventLoop::holdActive() {
    ++*activeHolds_;
    // The handle holds the counter weakly, so it may outlive the loop.
    std::weak_ptr<int> counter = activeHolds_;
    return Handle([counter] {
        if (auto c = counter.lock()) --*c;
    });
}

void EventLoop::startFrames() {
    if (frameTimer_) return;
    // addTimer takes this id next, so no other timer may be created between these two statements.
    frameTimerId_ = nextId_;
    frameTimer_ = setInterval(kFrameIntervalMs, [this] {
        runtime_.enterFrame.emit(FrameEvent{clock_.nowMs(), ++frameCount_});
    });
}

}  // namespace platform
