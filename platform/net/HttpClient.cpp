/*
 * Fetches an answer into memory on a worker thread. request() turns a bad address or header into
 * an error response without starting a transfer; otherwise a network job runs transfer(), and the
 * closure that job returns carries the response to onDone.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/CurlTransfer.h"
#include "platform/net/Url.h"

namespace platform {

namespace {
// Answers are read into memory; anything bigger belongs in a download.
constexpr std::size_t kMaxResponseBytes = 64u << 20;

HttpResponse transfer(const JobRunner::Job& job, const HttpRequest& request) {
    HttpResponse response;
    // The settings only point into request, which the job's closure keeps alive during the
    // transfer.
    CurlTransfer::Settings settings{request.method, request.url, &request.headers, &request.body,
                                    request.timeoutMs, 0, true};
    CurlTransfer transfer(settings, job.cancelFlag());
    bool tooLarge = false;
    transfer.onBody = [&](const char* data, size_t size, int) {
        // Tested before appending, so the body never grows past the limit. The assignment yields
        // true, and its negation returns the false that aborts the transfer.
        if (response.body.size() + size > kMaxResponseBytes) return !(tooLarge = true);
        response.body.append(data, size);
        return true;
    };
    if (transfer.perform()) {
        response.status = transfer.status();
        response.headers = transfer.headers();
    } else {
        response.isError = true;
        // tooLarge comes first because libcurl would report only a write error.
        response.errorMessage = tooLarge ? "the answer is larger than " + std::to_string(kMaxResponseBytes) + " bytes"
                                         : transfer.errorMessage();
        // A body cut short is not handed on.
        response.body.clear();
    }
    return response;
}

}  // namespace

Handle HttpClient::request(HttpRequest request, ResponseFn onDone) {
    std::optional<std::string> refused;
    if (!isHttpUrl(request.url)) refused = "only http and https addresses are allowed: " + request.url;
    else refused = headerProblem(request.headers);
    if (refused) {
        HttpResponse response;
        response.isError = true;
        response.errorMessage = *refused;
        return jobs_.complete([onDone = std::move(onDone), response] {
            if (onDone) onDone(response);
        });
    }
    return jobs_.run(JobRunner::Lane::Network,
                     [request = std::move(request), onDone = std::move(onDone)](JobRunner::Job& job) {
                         return std::function<void()>([onDone, response = transfer(job, request)] {
                             if (onDone) onDone(response);
                         });
                     });
}

}  // namespace platform
