/*
 * Checks how background jobs hand their results back to the event thread. A job body runs on a
 * worker and returns a function, which the loop runs when it is pumped. Waiting for workInFlight()
 * to reach zero therefore covers both halves. Cancelling a job's handle, or ending the group that
 * started it, keeps that function from running.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "platform/core/JobRunner.h"
#include "tests/support/PumpUntil.h"

using namespace platform;
using test_support::pumpUntil;

namespace {

// Members are destroyed in reverse order, so the runner goes before the loop it uses, and the loop
// before its clock.
class JobRunnerTest : public ::testing::Test {
protected:
    VirtualClock clock;
    EventLoop loop{clock};
    JobRunner runner{loop};
};

TEST_F(JobRunnerTest, WorkRunsOnAWorkerAndItsCompletionWhenTheLoopPumps) {
    const auto eventThread = std::this_thread::get_id();
    std::vector<int> completed;
    std::vector<Handle> handles;
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value because the job outlives this turn of the loop. The
        // handle is stored so that the job is not cancelled.
        handles.push_back(runner.run(JobRunner::Lane::Files, [&, i](JobRunner::Job&) {
            EXPECT_NE(std::this_thread::get_id(), eventThread);
            return std::function<void()>([&, i] {
                EXPECT_EQ(std::this_thread::get_id(), eventThread);
                completed.push_back(i);
            });
        }));
    }
    EXPECT_TRUE(completed.empty()) << "nothing runs inside run()";
    ASSERT_TRUE(pumpUntil(loop, [&] { return loop.workInFlight() == 0; }));
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2})) << "the file lane keeps the order";
}

TEST_F(JobRunnerTest, ACancelledJobNeverCompletes) {
    // The file lane's one thread is held, so the job queued behind it is cancelled
    // before it begins; the network job is cancelled while it runs.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Workers write these flags while the event thread reads them, so they are atomic. The
    // completion count can be a plain int because only the event thread changes it.
    std::atomic<bool> started{false}, sawCancel{false}, queuedRan{false};
    int completions = 0;
    auto holder = runner.run(JobRunner::Lane::Files, [&, released](JobRunner::Job&) {
        released.wait();
        return std::function<void()>([&] { ++completions; });
    });
    auto queued = runner.run(JobRunner::Lane::Files, [&](JobRunner::Job&) {
        queuedRan = true;
        return std::function<void()>([&] { ++completions; });
    });
    auto running = runner.run(JobRunner::Lane::Network, [&](JobRunner::Job& job) {
        started = true;
        while (!job.cancelled()) std::this_thread::yield();
        sawCancel = true;
        return std::function<void()>([&] { ++completions; });
    });
    // This must come before the release below, while the one file thread is still held and the job
    // cannot have begun.
    queued.cancel();
    while (!started) std::this_thread::yield();
    // The wait above guarantees that this cancel meets a job already running, not one still
    // queued.
    running.cancel();
    release.set_value();
    holder.detach();
    ASSERT_TRUE(pumpUntil(loop, [&] { return loop.workInFlight() == 0; }));
    EXPECT_TRUE(sawCancel) << "a running job sees its cancel";
    EXPECT_FALSE(queuedRan) << "a job cancelled before it began never runs its work";
    EXPECT_EQ(completions, 1) << "only the detached job completes";
}

TEST_F(JobRunnerTest, AGroupsEndCancelsItsJobsAndRefusalsStillAnswerLater) {
    int completions = 0;
    {
        JobGroup group(runner);
        auto job = group.run(JobRunner::Lane::Network,
                             [&](JobRunner::Job&) { return std::function<void()>([&] { ++completions; }); });
        // Detaching rules out the handle as the cause of the cancel, which leaves the end of the
        // group.
        job.detach();
        auto refusal = group.complete([&] { ++completions; });
        refusal.detach();
    }  // the owner goes before the loop pumps
    ASSERT_TRUE(pumpUntil(loop, [&] { return loop.workInFlight() == 0; }));
    EXPECT_EQ(completions, 0);

    JobGroup group(runner);
    auto refusal = group.complete([&] { ++completions; });
    // The answer is queued even though it is known at once, so a caller can finish its own setup
    // before hearing it.
    EXPECT_EQ(completions, 0) << "never from inside complete()";
    ASSERT_TRUE(pumpUntil(loop, [&] { return completions == 1; }));
}

}  // namespace
