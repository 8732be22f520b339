#pragma once
// One libcurl transfer with the settings every transfer of the app shares: only
// http and https (redirects included), TLS peer and host verified, no signals,
// and a cancel flag polled by the progress callback. Runs on a worker thread.
#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/HttpTypes.h"

namespace platform {

// Header names must be HTTP tokens and values must not hold line breaks, so that no
// header can smuggle another one in. Returns the reason when one is refused.
// The schemes a transfer that starts at url may be redirected to: from https only https,
// since a redirect to http would send the rest of the exchange in the clear.
const char* redirectProtocolsFor(std::string_view url);

std::optional<std::string> headerProblem(const std::vector<std::pair<std::string, std::string>>& headers);

class CurlTransfer {
public:
    struct Settings {
        HttpMethod method = HttpMethod::Get;
        std::string url;
        const std::vector<std::pair<std::string, std::string>>* headers = nullptr;
        const std::string* body = nullptr;
        long timeoutMs = 0;       // whole transfer; 0 means none
        long stallTimeoutMs = 0;  // abort when no byte arrives for this long; 0 means never
        bool decodeContent = false;
    };

    CurlTransfer(const Settings& settings, const std::atomic<bool>& cancelled);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Body bytes as they arrive, with the status of the answer they belong to; false aborts.
    std::function<bool(const char* data, size_t size, int status)> onBody;
    // Called often while the transfer runs (also when no byte moves).
    std::function<void()> onTick;

    // Runs the transfer; false on a transfer failure, with the reason in errorMessage().
    bool perform();

    int status() const;
    // The length the answer announced, or -1 when it did not.
    std::int64_t contentLength() const;
    const std::map<std::string, std::string>& headers() const { return headers_; }
    const std::string& errorMessage() const { return error_; }
    bool cancelled() const { return cancelled_.load(); }

private:
    static size_t writeCallback(char* data, size_t size, size_t count, void* self);
    static size_t headerCallback(char* data, size_t size, size_t count, void* self);
    static int progressCallback(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    const std::atomic<bool>& cancelled_;
    std::map<std::string, std::string> headers_;
    std::string error_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace platform
