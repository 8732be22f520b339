#pragma once
// Remembers the thread that made its owner; in checked builds (debug, and the
// sanitizer build CI runs), assertHere() stops the process when called from any
// other. Timers, signals and scene changes belong to the event thread: a worker
// reaches it through EventLoop::post.
#include <cstdio>
#include <cstdlib>
#include <thread>

#if !defined(NDEBUG) && !defined(PLATFORM_THREAD_CHECKS)
#define PLATFORM_THREAD_CHECKS 1
#endif

namespace platform {

class ThreadCheck {
public:
#ifdef PLATFORM_THREAD_CHECKS
    void assertHere() const {
        if (std::this_thread::get_id() == owner_) return;
        std::fputs("called off the event thread\n", stderr);
        std::abort();
    }

private:
    std::thread::id owner_ = std::this_thread::get_id();
#else
    void assertHere() const {}
#endif
};

}  // namespace platform
