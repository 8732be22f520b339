/*
 * Checks that a download replaces its target file as a whole or leaves it untouched. The fixture
 * puts an old file in a temporary folder and starts a server whose paths answer fully, with an
 * error, too briefly or with a stall. Downloads run as jobs, and their progress and result arrive
 * when the loop is pumped, so the folder is examined after the result or after the work has ended.
 * The old text and the number of files in the folder show whether a failed attempt left traces.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LoopbackServer.h"
#include "platform/net/HttpClient.h"
#include "tests/support/TempDir.h"

using namespace platform;
using net_test::pumpUntil;
namespace fs = std::filesystem;

namespace {

constexpr size_t kBigSize = 300 * 1024;

std::string bigBody() {
    std::string body(kBigSize, '\0');
    // As 31 % 26 is 5, the letters go a, f, k, p and so on, and repeat after 26 bytes. A lost or
    // swapped piece of the body therefore shows up in the comparison, unless it moves the text by
    // a multiple of 26.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + (i * 31) % 26);
    return body;
}

// A missing file reads as an empty string, so comparing with known text also proves that the file
// exists.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class HttpDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tmp_.path();
        // A fatal failure in SetUp() keeps the test body from running, so nothing is written to an
        // empty path.
        ASSERT_FALSE(dir.empty());
        server.server.Get("/big.bin", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(bigBody(), "application/octet-stream");
        });
        server.server.Get("/missing.bin", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // Announces more bytes than it sends, then hangs up.
        server.server.Get("/short.bin", [](const httplib::Request&, httplib::Response& res) {
            // The first call sends 400 bytes of the 1000 announced. The next one comes with offset
            // 400, and returning false there ends the answer 600 bytes short.
            res.set_content_provider(1000, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset > 0) return false;
                                         sink.write(std::string(400, 's').data(), 400);
                                         return true;
                                     });
        });
        // Sends a first part, then waits until the test ends.
        server.server.Get("/stalls.bin", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kBigSize, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call, at offset 0, skips this and sends 1000
                                         // bytes. The second waits here, so a test that sees the
                                         // server holding knows that the body has begun.
                                         if (offset > 0) {
                                             server.hold();
                                             return false;
                                         }
                                         std::string part(1000, 'x');
                                         sink.write(part.data(), part.size());
                                         return true;
                                     });
        });
        server.start();
        writeOld();
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a download can touch it.
    void writeOld() { std::ofstream(dir / "pack.zip", std::ios::binary) << "old package"; }

    // The target is the old file's path whatever the server path, so a test can see whether that
    // file was replaced. Progress is recorded only if a list is passed. The callbacks write to
    // locals, which live until the wait is over.
    DownloadResult downloadAndWait(const std::string& path, std::vector<std::pair<std::uint64_t, std::uint64_t>>* progress = nullptr) {
        std::optional<DownloadResult> got;
        auto handle = client.download(
            server.url(path), dir / "pack.zip",
            [&](std::uint64_t done, std::uint64_t total) {
                if (progress) progress->emplace_back(done, total);
            },
            [&](const DownloadResult& r) { got = r; });
        EXPECT_TRUE(pumpUntil(loop, [&] { return got.has_value(); }));
        return got.value_or(DownloadResult{});
    }

    // The old file is there as it was, and no part file is left beside it.
    void expectOldFileOnly() {
        EXPECT_EQ(readText(dir / "pack.zip"), "old package");
        EXPECT_FALSE(fs::exists(dir / "pack.zip.part"));
        // Exactly one entry may remain, which also catches a leftover under some other name.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    }

    // Declared first and so destroyed last: the folder object outlives the client that writes into
    // it.
    test_support::TempDir tmp_;
    fs::path dir;
    VirtualClock clock;
    EventLoop loop{clock};
    JobRunner runner{loop};
    net_test::LoopbackServer server;
    HttpClient client{runner};
};

TEST_F(HttpDownloadTest, AWholeAnswerReplacesTheFileWithProgressOnTheWay) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    DownloadResult r = downloadAndWait("/big.bin", &progress);
    ASSERT_TRUE(r.ok) << r.errorMessage;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.bytes, kBigSize);
    EXPECT_EQ(r.path, dir / "pack.zip");
    EXPECT_EQ(readText(dir / "pack.zip"), bigBody());
    EXPECT_FALSE(fs::exists(dir / "pack.zip.part"));
    ASSERT_FALSE(progress.empty());
    // Equal neighbours are allowed, but the count of bytes done must not go backwards.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].first, progress[i - 1].first);
    // The last report must reach the full size, 307200 of 307200 bytes, and not stop at an earlier
    // piece.
    EXPECT_EQ(progress.back(), std::make_pair(std::uint64_t{kBigSize}, std::uint64_t{kBigSize}));
}

TEST_F(HttpDownloadTest, ErrorStatusAndShortBodyKeepTheOldFile) {
    // The error page has a body of its own, "not here", which must not end up in the target file.
    DownloadResult missing = downloadAndWait("/missing.bin");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.errorMessage.empty());
    expectOldFileOnly();

    DownloadResult cut = downloadAndWait("/short.bin");
    EXPECT_FALSE(cut.ok);
    EXPECT_FALSE(cut.errorMessage.empty());
    expectOldFileOnly();

    // Without an old file, a failed download leaves nothing at all.
    fs::remove(dir / "pack.zip");
    EXPECT_FALSE(downloadAndWait("/missing.bin").ok);
    EXPECT_FALSE(downloadAndWait("/short.bin").ok);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(HttpDownloadTest, CancellingMidBodyRemovesThePartFile) {
    int delivered = 0;
    {
        // Progress and result share one counter, so even a single late progress call would fail
        // the test.
        auto handle = client.download(server.url("/stalls.bin"), dir / "pack.zip", [&](auto, auto) { ++delivered; },
                                      [&](const DownloadResult&) { ++delivered; });
        ASSERT_TRUE(server.waitUntilHolding());
    }
    ASSERT_TRUE(pumpUntil(loop, [&] { return loop.workInFlight() == 0; }));
    EXPECT_EQ(delivered, 0);
    expectOldFileOnly();
}

TEST_F(HttpDownloadTest, OnlyWebAddressesAndExistingFoldersAreAccepted) {
    // The last entry has no scheme at all. All three fail without a status, but still through the
    // loop and not inside download().
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "not a url"}) {
        SCOPED_TRACE(url);
        std::optional<DownloadResult> got;
        // A null progress callback is allowed.
        auto handle = client.download(url, dir / "pack.zip", nullptr, [&](const DownloadResult& r) { got = r; });
        EXPECT_FALSE(got.has_value());
        ASSERT_TRUE(pumpUntil(loop, [&] { return got.has_value(); }));
        EXPECT_FALSE(got->ok);
        EXPECT_EQ(got->status, 0);
        expectOldFileOnly();
    }
    std::optional<DownloadResult> got;
    // The address is good here, so the failure comes from the target: its folder does not exist
    // and is not created for the caller.
    auto handle = client.download(server.url("/big.bin"), dir / "no/such/folder.bin", nullptr,
                                  [&](const DownloadResult& r) { got = r; });
    ASSERT_TRUE(pumpUntil(loop, [&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok);
    EXPECT_FALSE(got->errorMessage.empty());
}
