#pragma once
// What goes into and comes out of an HTTP transfer.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class HttpMethod { Get, Post, Put, Delete };

inline constexpr long kDefaultRequestTimeoutMs = 30'000;

struct HttpRequest {
    HttpRequest() = default;
    HttpRequest(HttpMethod m, std::string address, std::string content = {})
        : method(m), url(std::move(address)), body(std::move(content)) {}
    HttpRequest& withHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    HttpRequest& withTimeoutMs(long ms) {
        timeoutMs = ms;
        return *this;
    }

    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    long timeoutMs = kDefaultRequestTimeoutMs;  // the whole transfer; 0 means no limit
};

struct HttpResponse {
    int status = 0;                              // 0 when no answer came (see isError)
    std::map<std::string, std::string> headers;  // lower-case names; repeated headers joined with ", "
    std::string body;
    // True when the transfer itself failed (refused, timed out, cut, bad address); an HTTP error
    // status such as 404 is an answer, not a transfer failure.
    bool isError = false;
    std::string errorMessage;

    bool succeeded() const { return !isError && status >= 200 && status < 300; }
    std::string header(const std::string& lowerCaseName) const {
        auto it = headers.find(lowerCaseName);
        return it == headers.end() ? std::string() : it->second;
    }
};

struct DownloadResult {
    bool ok = false;  // the whole body of a 2xx answer is at path
    int status = 0;   // the HTTP status, 0 when no answer came
    std::filesystem::path path;
    std::uint64_t bytes = 0;
    std::string errorMessage;
};

}  // namespace platform
