#pragma once
// HTTP requests and downloads on worker threads, with results delivered on the
// event thread. Transfers run on the job runner's network lane: at most a few at
// once, the rest wait their turn.
// Every piece of work returns a Handle: dropping it cancels the transfer and its
// callbacks are never called. A result is always delivered asynchronously, even
// when the request is refused at once (an address that is not http or https).
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Handle.h"
#include "platform/core/JobRunner.h"
#include "platform/net/HttpTypes.h"

namespace platform {

class HttpClient {
public:
    using ResponseFn = std::function<void(const HttpResponse&)>;
    using ProgressFn = std::function<void(std::uint64_t bytesDone, std::uint64_t bytesTotal)>;  // total 0: unknown
    using DownloadFn = std::function<void(const DownloadResult&)>;

    explicit HttpClient(JobRunner& jobs) : jobs_(jobs) {}
    // Cancels every transfer: nothing of it is delivered.
    ~HttpClient() = default;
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
    JobGroup jobs_;
};

}  // namespace platform
