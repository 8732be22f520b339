/*
 * Defers callbacks to the event loop through a weak reference, so a callback still pending when
 * the context dies is dropped.
 */
#include "platform/native/NativeContext.h"

namespace platform {

void NativeContext::post(std::function<void()> fn) {
    std::weak_ptr<NativeContext> self = weak_from_this();
    loop.post([self, fn = std::move(fn)] {
        if (self.lock()) fn();
    });
}

}  // namespace platform
