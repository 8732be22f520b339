/*
 * Checks the asynchronous front of the zip code: work is queued on a job runner, and progress and
 * results come back as callbacks while the test pumps the event loop. Each test starts its jobs,
 * then pumps until a result arrives or no work is in flight. A callback is delivered only while
 * both its handle and the ZipJobs object that started it are alive, so the tests hold on to both
 * or drop them on purpose.
 */
#include <gtest/gtest.h>

#include "platform/storage/ZipJobs.h"
#include "StorageTestSupport.h"

using namespace platform;
using storage_test::makeZip;
using storage_test::pumpUntil;
using storage_test::readTree;
using storage_test::writeText;
using Tree = std::map<std::string, std::string>;
namespace fs = std::filesystem;

// The order of the members matters: the loop takes the clock and the runner takes the loop, and
// destruction runs the other way round.
class ZipJobsTest : public ::testing::Test {
protected:
    VirtualClock clock;
    EventLoop loop{clock};
    JobRunner runner{loop};
    storage_test::TempDir tmp;
};

TEST_F(ZipJobsTest, UnpackRunsOnTheWorkerAndReportsOnTheEventThread) {
    makeZip(tmp / "a.zip", {{"x.txt", "xx", {}}, {"y/z.txt", "zzz", {}}});
    const auto eventThread = std::this_thread::get_id();
    std::vector<std::uint64_t> progress;
    std::optional<ZipResult> result;
    ZipJobs jobs(runner);
    // The handle has to be kept, even though it is not used again: dropping it would silence both
    // callbacks.
    auto handle = jobs.unpackAsync(
        tmp / "a.zip", tmp / "out",
        [&](std::uint64_t done, std::uint64_t total) {
            EXPECT_EQ(std::this_thread::get_id(), eventThread);
            // The total counts unpacked bytes: 2 for x.txt and 3 for y/z.txt.
            EXPECT_EQ(total, 5u);
            progress.push_back(done);
        },
        [&](const ZipResult& r) {
            EXPECT_EQ(std::this_thread::get_id(), eventThread);
            result = r;
        });
    // The job counts as in flight from the moment it is queued, before the loop has been pumped.
    EXPECT_EQ(loop.workInFlight(), 1);
    ASSERT_TRUE(pumpUntil(loop, [&] { return result.has_value(); }));
    EXPECT_TRUE(result->ok) << result->error;
    // The archive has no entry for y, so its folder is made on the way to the file.
    EXPECT_EQ(readTree(tmp / "out"), (Tree{{"x.txt", "xx"}, {"y/", ""}, {"y/z.txt", "zzz"}}));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 5u);
    EXPECT_EQ(loop.workInFlight(), 0);

    // Failures come back the same way, with the reason.
    writeText(tmp / "bad.zip", "not a zip");
    // Without the reset the pump below would stop at once on the previous result.
    result.reset();
    // Progress is optional, so a null callback is accepted.
    auto bad = jobs.unpackIntoAsync(tmp / "bad.zip", tmp / "out", nullptr, [&](const ZipResult& r) { result = r; });
    ASSERT_TRUE(pumpUntil(loop, [&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    EXPECT_NE(result->error.find("zip"), std::string::npos);

    result.reset();
    auto packed = jobs.packAsync(tmp / "out", tmp / "again.zip", [&](const ZipResult& r) { result = r; });
    ASSERT_TRUE(pumpUntil(loop, [&] { return result.has_value(); }));
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_TRUE(fs::exists(tmp / "again.zip"));
}

TEST_F(ZipJobsTest, DroppedHandlesAndADestroyedOwnerDeliverNothing) {
    makeZip(tmp / "a.zip", {{"new.txt", "new", {}}});
    writeText(tmp / "out/old.txt", "old");
    // Counts progress and result callbacks of both jobs alike; any single call fails the test.
    int calls = 0;
    {
        // Nothing pumps the loop inside this block, so no callback can be delivered before the
        // handles and the owner are gone.
        ZipJobs jobs(runner);
        // Dropped at once: whether the worker got to it or not, nothing is reported.
        (void)jobs.unpackAsync(tmp / "a.zip", tmp / "out", [&](auto, auto) { ++calls; },
                               [&](const ZipResult&) { ++calls; });
        auto kept = jobs.unpackAsync(tmp / "a.zip", tmp / "other", [&](auto, auto) { ++calls; },
                                     [&](const ZipResult&) { ++calls; });
    }  // the owner goes while its jobs may still be queued
    // The files may be looked at only once the worker has finished, or the checks below would race
    // with an unpack still running.
    ASSERT_TRUE(pumpUntil(loop, [&] { return loop.workInFlight() == 0; }));
    EXPECT_EQ(calls, 0);
    // The cancelled unpack either never swapped or swapped whole: never a mix.
    Tree out = readTree(tmp / "out");
    // A finished unpack replaces the folder, so new.txt stands alone; seeing both files would mean
    // a merge or a half-done swap.
    EXPECT_TRUE((out == Tree{{"old.txt", "old"}} || out == Tree{{"new.txt", "new"}}));
    for (const auto& name : storage_test::namesIn(tmp.path())) EXPECT_EQ(name.find("staging"), std::string::npos);
}
