/*
 * Drives the event loop with a clock that moves only when told, so timing is exact. The loop tests
 * register a timer, a listener or a piece of work, move the clock where time matters, then call
 * runDue(), which runs what is due on the calling thread. Callbacks write to locals captured by
 * reference, and the returned handles decide how long a registration lasts. The signal and date
 * cases at the end of that path need no loop at all.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/EventLoop.h"

using namespace platform;

TEST(EventLoop, TimersFireInDueOrderOnTheVirtualClock) {
    VirtualClock clock;
    EventLoop loop(clock);
    std::vector<int> order;
    auto a = loop.setTimeout(30, [&] { order.push_back(30); });
    auto b = loop.setTimeout(10, [&] { order.push_back(10); });
    auto c = loop.setTimeout(10, [&] { order.push_back(11); });  // same time: creation order
    // At 9 ms nothing is due. The next step jumps to 39, past both due times, so a single pass has
    // to sort 10 before 30 by itself.
    clock.advance(9);
    loop.runDue();
    EXPECT_TRUE(order.empty());
    clock.advance(30);
    loop.runDue();
    EXPECT_EQ(order, (std::vector<int>{10, 11, 30}));
}

TEST(EventLoop, DroppingTheHandleCancels) {
    VirtualClock clock;
    EventLoop loop(clock);
    int fired = 0;
    {
        auto h = loop.setTimeout(5, [&] { ++fired; });
    }
    auto kept = loop.setTimeout(5, [&] { ++fired; });
    // After detach() the handle no longer governs the timer, so this one fires whatever becomes of
    // the variable.
    kept.detach();
    clock.advance(10);
    loop.runDue();
    EXPECT_EQ(fired, 1);
    // Neither the cancelled timer nor the one-shot that fired may leave an entry behind.
    EXPECT_FALSE(loop.nextDue().has_value());
}

TEST(EventLoop, RepeatingTimerCountsAndCancelsFromItsOwnCallback) {
    VirtualClock clock;
    EventLoop loop(clock);
    int n = 0;
    auto limited = loop.setInterval(100, [&] { ++n; }, 3);
    // Ten periods pass against a limit of three, so the last seven passes must add nothing.
    for (int i = 0; i < 10; ++i) {
        clock.advance(100);
        loop.runDue();
    }
    EXPECT_EQ(n, 3);

    int m = 0;
    // Declared before the lambda so that the callback can reach it. It is assigned by the time the
    // callback runs, since callbacks run only in runDue().
    Handle self;
    self = loop.setInterval(50, [&] {
        if (++m == 2) self.cancel();
    });
    for (int i = 0; i < 10; ++i) {
        clock.advance(50);
        loop.runDue();
    }
    EXPECT_EQ(m, 2);
}

TEST(EventLoop, ZeroDelayTimerMadeInACallbackWaitsForTheNextPass) {
    VirtualClock clock;
    EventLoop loop(clock);
    std::vector<Handle> keep;
    int inner = 0;
    // The inner handle has to be stored, or its timer would be cancelled as the outer callback
    // returns. The clock stays at 0, so only the pass boundary separates the two timers.
    keep.push_back(loop.setTimeout(0, [&] { keep.push_back(loop.setTimeout(0, [&] { ++inner; })); }));
    loop.runDue();
    EXPECT_EQ(inner, 0);
    loop.runDue();
    EXPECT_EQ(inner, 1);
}

TEST(EventLoop, WorkerCompletionRunsOnTheEventThread) {
    VirtualClock clock;
    EventLoop loop(clock);
    auto mainId = std::this_thread::get_id();
    std::thread::id ranOn;
    loop.beginWork();
    EXPECT_EQ(loop.workInFlight(), 1);
    std::thread worker([&] { loop.finishWork([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first makes sure the completion is already queued when the count is read.
    worker.join();
    EXPECT_EQ(loop.workInFlight(), 1);  // until the completion has run
    loop.runDue();
    EXPECT_EQ(ranOn, mainId);
    EXPECT_EQ(loop.workInFlight(), 0);
}

TEST(EventLoop, FramesComeSixtyASecond) {
    VirtualClock clock;
    EventLoop loop(clock);
    int frames = 0;
    auto h = loop.runtime().enterFrame.connect([&](const FrameEvent&) { ++frames; });
    loop.startFrames();
    // A sixtieth of a second is no whole number of 1 ms steps. If each frame were timed from the
    // late step that ran it, frames would come 17 ms apart and only 58 would fit.
    for (int i = 0; i < 1000; ++i) {
        clock.advance(1);
        loop.runDue();
    }
    EXPECT_EQ(frames, 60);
}

TEST(Signal, KeyListenersAskTheNewestFirstAndStopWhenHandled) {
    Signal<bool(int)> sig;
    std::vector<int> asked;
    auto a = sig.connect([&](int) { asked.push_back(1); return true; });
    auto b = sig.connect([&](int) { asked.push_back(2); return false; });
    // The newer listener declines with false, so the older one is asked as well.
    EXPECT_TRUE(sig.emitUntilHandled(0));
    EXPECT_EQ(asked, (std::vector<int>{2, 1}));
    a.cancel();
    b.cancel();
    EXPECT_FALSE(sig.emitUntilHandled(0));
}

TEST(Signal, HandleOutlivingTheSignalIsHarmless) {
    Handle h;
    {
        Signal<void()> sig;
        h = sig.connect([] {});
    }
    h.cancel();
    SUCCEED();
}

TEST(Clock, ParsesLocalTimeAndRefusesBadDates) {
    WallTime t;
    EXPECT_TRUE(parseLocalTime("2026-12-27 14:30", t));
    // Converting back through local time keeps the check valid in whatever time zone the test
    // runs.
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    EXPECT_EQ(tm.tm_hour, 14);
    EXPECT_EQ(tm.tm_min, 30);
    for (const char* bad : {"", "2026-02-31 10:00", "2026-13-01 10:00", "2026-12-27", "2026-12-27 24:00", "x"}) {
        EXPECT_FALSE(parseLocalTime(bad, t)) << bad;
    }
}

TEST(EventLoop, AHostNeedNotWakeForFramesThatNoOneListensTo) {
    VirtualClock clock;
    EventLoop loop(clock);
    loop.startFrames();
    EXPECT_FALSE(loop.nextWake().has_value()) << "only the frame timer, and no listener";
    auto timer = loop.setTimeout(500, [] {});
    EXPECT_DOUBLE_EQ(*loop.nextWake(), 500);
    {
        auto listening = loop.runtime().enterFrame.connect([](const FrameEvent&) {});
        // A listener makes the first frame count, and it is due before the 500 ms timer. Once the
        // handle goes, the timer is again the next reason to wake.
        EXPECT_DOUBLE_EQ(*loop.nextWake(), EventLoop::kFrameIntervalMs);
    }
    EXPECT_DOUBLE_EQ(*loop.nextWake(), 500);
}

TEST(EventLoop, APostCallsTheWakeHookOfTheHost) {
    VirtualClock clock;
    EventLoop loop(clock);
    std::atomic<int> wakes{0};
    loop.setWakeHook([&] { ++wakes; });
    std::thread([&] { loop.post([] {}); }).join();
    loop.beginWork();
    loop.finishWork([] {});
    // One wake comes from post() and one from finishWork(); beginWork() queues nothing and causes
    // none.
    EXPECT_EQ(wakes.load(), 2);
    loop.runDue();
}
