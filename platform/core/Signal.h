#pragma once
// A list of listeners for one kind of event. connect() returns a Handle that
// disconnects; the handle may outlive the signal. Listeners may connect or
// disconnect (themselves or others) while the signal is being emitted.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/ThreadCheck.h"

namespace platform {

template <class Sig>
class Signal;

template <class R, class... A>
class Signal<R(A...)> {
public:
    using Fn = std::function<R(A...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Handle connect(Fn fn) { return connectAt(std::move(fn), false); }
    // Connects before every present listener, so it is called first by emit().
    [[nodiscard]] Handle connectFirst(Fn fn) { return connectAt(std::move(fn), true); }

    // Calls every listener, in the order they connected.
    void emit(A... args) {
        thread_.assertHere();
        auto snapshot = *slots_;
        for (auto& s : snapshot) {
            if (s->live) s->fn(args...);
        }
    }

    // Calls listeners, most recently connected first, until one returns true.
    // Returns whether one did (for events that have a "handled" result).
    bool emitUntilHandled(A... args)
        requires std::is_same_v<R, bool>
    {
        thread_.assertHere();
        auto snapshot = *slots_;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            if ((*it)->live && (*it)->fn(args...)) return true;
        }
        return false;
    }

    // Called each time a listener connects to a signal that had none: a source that
    // only sends while listened to (a sensor) starts at once rather than at its next tick.
    void setOnFirstListener(std::function<void()> fn) { onFirstListener_ = std::move(fn); }

    size_t size() const { return slots_->size(); }
    bool empty() const { return slots_->empty(); }

private:
    struct Slot {
        Fn fn;
        bool live;
    };
    Handle connectAt(Fn fn, bool first) {
        thread_.assertHere();
        auto slot = std::make_shared<Slot>(Slot{std::move(fn), true});
        bool none = slots_->empty();
        if (first) {
            slots_->insert(slots_->begin(), slot);
        } else {
            slots_->push_back(slot);
        }
        if (none && onFirstListener_) onFirstListener_();
        std::weak_ptr<std::vector<std::shared_ptr<Slot>>> weakList = slots_;
        std::weak_ptr<Slot> weakSlot = slot;
        return Handle([weakList, weakSlot] {
            auto s = weakSlot.lock();
            if (!s) return;
            s->live = false;
            if (auto list = weakList.lock()) {
                std::erase(*list, s);
            }
        });
    }

    std::shared_ptr<std::vector<std::shared_ptr<Slot>>> slots_ =
        std::make_shared<std::vector<std::shared_ptr<Slot>>>();
    std::function<void()> onFirstListener_;
    ThreadCheck thread_;
};

}  // namespace platform
