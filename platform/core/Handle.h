#pragma once
// A handle owns one piece of handed-out work (a timer, a listener, a transition,
// a request). Dropping the handle cancels the work; detach() lets it run on its own.
#include <functional>
#include <utility>
#include <vector>

namespace platform {

class Handle {
public:
    Handle() = default;
    explicit Handle(std::function<void()> cancelFn) : cancel_(std::move(cancelFn)) {}
    ~Handle() { cancel(); }

    Handle(Handle&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // Cancels the work; a second call does nothing.
    void cancel() {
        if (auto fn = std::exchange(cancel_, nullptr)) fn();
    }
    // Forgets the work without cancelling it.
    void detach() { cancel_ = nullptr; }
    explicit operator bool() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

// The handles an owner keeps for as long as it lives (a screen's timers and listeners).
class HandleBag {
public:
    void add(Handle h) { handles_.push_back(std::move(h)); }
    void clear() { handles_.clear(); }
    bool empty() const { return handles_.empty(); }
    size_t size() const { return handles_.size(); }

private:
    std::vector<Handle> handles_;
};

}  // namespace platform
