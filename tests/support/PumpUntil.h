#pragma once
// A bounded pump of an event loop for tests whose work finishes on other threads
// (loopback servers, worker jobs): it waits for posted completions in real time,
// but never longer than the bound, so a lost completion fails the test instead of
// hanging it.
#include <chrono>

#include "platform/core/EventLoop.h"

namespace test_support {

constexpr double kPostWaitSliceMs = 50;

// Runs posted work until done() holds or maxMs of real time passes.
template <class Pred>
bool pumpUntil(platform::EventLoop& loop, Pred done, double maxMs = 10000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(maxMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        loop.waitForPost(kPostWaitSliceMs);
        loop.runDue();
    }
    return true;
}

}  // namespace test_support
