#include "platform/net/HttpClient.h"

#include "platform/net/CurlTransfer.h"
#include "platform/net/HttpJob.h"
#include "platform/net/Url.h"

namespace platform {

namespace {
// Answers are read into memory; anything bigger belongs in a download.
constexpr std::size_t kMaxResponseBytes = 64u << 20;
}  // namespace

HttpClient::HttpClient(EventLoop& loop, int maxParallelTransfers) : loop_(loop), pool_(maxParallelTransfers) {}

HttpClient::~HttpClient() {
    std::lock_guard lock(jobsMutex_);
    for (auto& weak : jobs_) {
        if (auto job = weak.lock()) job->cancelled = true;
    }
}

std::shared_ptr<HttpClient::Job> HttpClient::track(ProgressFn onProgress) {
    auto job = std::make_shared<Job>(loop_, std::move(onProgress));
    std::lock_guard lock(jobsMutex_);
    std::erase_if(jobs_, [](const auto& weak) { return weak.expired(); });
    jobs_.push_back(job);
    return job;
}

Handle HttpClient::handleFor(const std::shared_ptr<Job>& job) {
    std::weak_ptr<Job> weak = job;
    return Handle([weak] {
        if (auto j = weak.lock()) j->cancelled = true;
    });
}

Handle HttpClient::request(HttpRequest request, ResponseFn onDone) {
    auto job = track(nullptr);
    loop_.beginWork();
    std::optional<std::string> refused;
    if (!isHttpUrl(request.url)) refused = "only http and https addresses are allowed: " + request.url;
    else refused = headerProblem(request.headers);
    if (refused) {
        HttpResponse response;
        response.isError = true;
        response.errorMessage = *refused;
        loop_.finishWork([job, onDone = std::move(onDone), response] {
            if (!job->cancelled && onDone) onDone(response);
        });
    } else {
        pool_.submit([this, job, request = std::move(request), onDone = std::move(onDone)]() mutable {
            runRequest(job, std::move(request), std::move(onDone));
        });
    }
    return handleFor(job);
}

void HttpClient::runRequest(const std::shared_ptr<Job>& job, HttpRequest request, ResponseFn onDone) {
    HttpResponse response;
    if (job->cancelled) {
        response.isError = true;
        response.errorMessage = "cancelled";
    } else {
        CurlTransfer::Settings settings{request.method, request.url, &request.headers, &request.body,
                                        request.timeoutMs, 0, true};
        CurlTransfer transfer(settings, job->cancelled);
        bool tooLarge = false;
        transfer.onBody = [&](const char* data, size_t size, int) {
            if (response.body.size() + size > kMaxResponseBytes) return !(tooLarge = true);
            response.body.append(data, size);
            return true;
        };
        if (transfer.perform()) {
            response.status = transfer.status();
            response.headers = transfer.headers();
        } else {
            response.isError = true;
            response.errorMessage = tooLarge ? "the answer is larger than " + std::to_string(kMaxResponseBytes) +
                                                   " bytes"
                                             : transfer.errorMessage();
            response.body.clear();
        }
    }
    // The loop outlives this client, so it is reached directly rather than through this.
    job->loop.finishWork([job, onDone = std::move(onDone), response = std::move(response)] {
        if (!job->cancelled && onDone) onDone(response);
    });
}

}  // namespace platform
