#pragma once
// Callbacks handed to something that may outlive their owner (an alert's buttons,
// the push service, a composer): once the owner's end comes, calls do nothing,
// as with a timer whose handle is dropped. Ending from inside such a call is safe:
// the callback's captures live until the call returns.
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Handle.h"

namespace platform {

template <class... A>
struct Guarded {
    std::function<void(A...)> callback;
    // Dropped or cancelled: the callback does nothing from then on.
    Handle handle;
};

template <class... A>
Guarded<A...> guard(std::function<void(A...)> fn) {
    struct Slot {
        std::function<void(A...)> fn;
        bool live = true;
    };
    auto slot = std::make_shared<Slot>(Slot{std::move(fn), true});
    std::weak_ptr<Slot> weak = slot;
    return {[slot](A... args) {
                auto keep = slot;  // the captures outlive a cancel from inside the call
                if (keep->live && keep->fn) keep->fn(args...);
            },
            Handle([weak] {
                if (auto s = weak.lock()) s->live = false;
            })};
}

}  // namespace platform
