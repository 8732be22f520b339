#pragma once
// HTTP requests and downloads on worker threads, with results delivered on the
// event thread. At most a few transfers run at once; the rest wait their turn.
// Every piece of work returns a Handle: dropping it cancels the transfer and its
// callbacks are never called. A result is always delivered asynchronously, even
// when the request is refused at once (an address that is not http or https).
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Handle.h"
#include "platform/core/WorkerPool.h"
#include "platform/net/HttpTypes.h"

namespace platform {

class HttpClient {
public:
    static constexpr int kMaxParallelTransfers = 4;

    using ResponseFn = std::function<void(const HttpResponse&)>;
    using ProgressFn = std::function<void(std::uint64_t bytesDone, std::uint64_t bytesTotal)>;  // total 0: unknown
    using DownloadFn = std::function<void(const DownloadResult&)>;

    explicit HttpClient(EventLoop& loop, int maxParallelTransfers = kMaxParallelTransfers);
    // Cancels every transfer and waits for the running ones to stop.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    [[nodiscard]] Handle request(HttpRequest request, ResponseFn onDone);

    // Streams the body to "<dest>.part" beside dest and renames it to dest only when a 2xx answer
    // arrived whole. Any failure or a cancel removes the part file and leaves dest as it was.
    // Progress comes on the event thread, a few times a second at most, and once more with the
    // final numbers before a successful result. One download per destination at a time.
    [[nodiscard]] Handle download(std::string url, std::filesystem::path dest, ProgressFn onProgress,
                                  DownloadFn onDone);

private:
    struct Job;

    std::shared_ptr<Job> track(ProgressFn onProgress);
    Handle handleFor(const std::shared_ptr<Job>& job);
    void runRequest(const std::shared_ptr<Job>& job, HttpRequest request, ResponseFn onDone);
    void runDownload(const std::shared_ptr<Job>& job, std::string url, std::filesystem::path dest,
                     DownloadFn onDone);

    EventLoop& loop_;
    std::mutex jobsMutex_;
    std::vector<std::weak_ptr<Job>> jobs_;
    // Last member: destroyed first, so running transfers end while the rest is still alive.
    WorkerPool pool_;
};

}  // namespace platform
