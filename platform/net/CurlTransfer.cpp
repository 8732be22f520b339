#include "platform/net/CurlTransfer.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace platform {

namespace {

constexpr long kMaxRedirects = 5;
constexpr long kConnectTimeoutMs = 15'000;
constexpr long kStallMinBytesPerSecond = 1;
constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kSecureProtocols = "https";
constexpr const char* kUserAgent = "ValdoriaGuide/1.0";

bool isTokenChar(unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return std::string(s);
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

const char* redirectProtocolsFor(std::string_view url) {
    constexpr std::string_view kSecureScheme = "https:";
    bool secure = url.size() >= kSecureScheme.size() &&
                  std::equal(kSecureScheme.begin(), kSecureScheme.end(), url.begin(), [](char a, char b) {
                      return a == std::tolower(static_cast<unsigned char>(b));
                  });
    return secure ? kSecureProtocols : kAllowedProtocols;
}

std::optional<std::string> headerProblem(const std::vector<std::pair<std::string, std::string>>& headers) {
    for (const auto& [name, value] : headers) {
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return isTokenChar(c); })) {
            return "header name \"" + name + "\" is not allowed";
        }
        if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            return "header \"" + name + "\" has a line break in its value";
        }
    }
    return std::nullopt;
}

CurlTransfer::CurlTransfer(const Settings& s, const std::atomic<bool>& cancelled) : cancelled_(cancelled) {
    initCurlOnce();
    easy_ = curl_easy_init();
    if (!easy_) return;
    curl_easy_setopt(easy_, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocolsFor(s.url));
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                     s.timeoutMs > 0 ? std::min(s.timeoutMs, kConnectTimeoutMs) : kConnectTimeoutMs);
    if (s.timeoutMs > 0) curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, s.timeoutMs);
    if (s.stallTimeoutMs > 0) {
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, kStallMinBytesPerSecond);
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, std::max(1L, s.stallTimeoutMs / 1000));
    }
    if (s.decodeContent) curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");

    const std::string* body = s.body;
    switch (s.method) {
        case HttpMethod::Get:
            curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
            // Only a GET is repeated at another address; a body is never resent somewhere else.
            curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
            body = nullptr;
            break;
        case HttpMethod::Post: curl_easy_setopt(easy_, CURLOPT_POST, 1L); break;
        case HttpMethod::Put: curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, "PUT"); break;
        case HttpMethod::Delete: curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    }
    if (s.method == HttpMethod::Post || s.method == HttpMethod::Put || (body && !body->empty())) {
        static const std::string kEmpty;
        const std::string& data = body ? *body : kEmpty;
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data.size()));
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, data.c_str());
    }

    if (s.headers) {
        for (const auto& [name, value] : *s.headers) {
            // "Name;" is curl's way to send a header with an empty value.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            headerList_ = curl_slist_append(headerList_, line.c_str());
        }
    }
    // Waiting for "100 Continue" only slows small bodies down.
    headerList_ = curl_slist_append(headerList_, "Expect:");
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);

    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::writeCallback);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::headerCallback);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::progressCallback);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
}

CurlTransfer::~CurlTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(headerList_);
}

bool CurlTransfer::perform() {
    if (!easy_) {
        error_ = "the network library could not start a transfer";
        return false;
    }
    CURLcode rc = curl_easy_perform(easy_);
    if (rc == CURLE_OK) return true;
    if (cancelled()) {
        error_ = "cancelled";
    } else {
        error_ = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(rc);
    }
    return false;
}

int CurlTransfer::status() const {
    long code = 0;
    if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    return static_cast<int>(code);
}

std::int64_t CurlTransfer::contentLength() const {
    curl_off_t length = -1;
    if (easy_) curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length;
}

size_t CurlTransfer::writeCallback(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    size_t bytes = size * count;
    if (t->cancelled()) return 0;
    if (t->onBody && !t->onBody(data, bytes, t->status())) return 0;  // curl stops with a write error
    return bytes;
}

size_t CurlTransfer::headerCallback(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    std::string_view line(data, size * count);
    // A status line starts a new answer (after a redirect or "100 Continue"): keep only the last one's headers.
    if (line.starts_with("HTTP/")) {
        t->headers_.clear();
        return line.size();
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return line.size();
    std::string name;
    for (unsigned char c : line.substr(0, colon)) name += static_cast<char>(std::tolower(c));
    std::string value = trim(line.substr(colon + 1));
    auto [it, inserted] = t->headers_.emplace(name, value);
    if (!inserted) it->second += ", " + value;
    return line.size();
}

int CurlTransfer::progressCallback(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<CurlTransfer*>(self);
    if (t->cancelled()) return 1;  // aborts the transfer
    if (t->onTick) t->onTick();
    return 0;
}

}  // namespace platform
