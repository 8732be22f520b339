/*
 * Carries one HTTP exchange through a libcurl that is bound at run time. The constructor turns the
 * settings into options on an easy handle, and perform() then blocks until the exchange ends.
 * Meanwhile libcurl calls the three static callbacks, which get the object back through their user
 * pointer, fill headers_ and hand bytes to onBody. The callers set onBody and onTick between
 * construction and perform(). The request body is not copied, so it must outlive the transfer, as
 * must the cancel flag.
 */
#include "platform/net/CurlTransfer.h"

#include <algorithm>
#include <cctype>

#include "platform/core/SharedLibrary.h"

namespace platform {

namespace {

constexpr long kMaxRedirects = 5;
constexpr long kConnectTimeoutMs = 15'000;
// At 1 byte per second only a transfer that is practically standing still counts as stalled; a
// slow one goes on.
constexpr long kStallMinBytesPerSecond = 1;
constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kSecureProtocols = "https";
constexpr const char* kUserAgent = "ValdoriaGuide/1.0";

// Takes unsigned char because std::isalnum is undefined for the negative values a plain char can
// hold.
bool isTokenChar(unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Header lines arrive from libcurl with their line ending, so the end is also stripped of CR and
// LF: " text/html\r\n" becomes "text/html".
std::string trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return std::string(s);
}

// libcurl's functions, found and initialised when the first transfer starts: most runs
// of the app start without one, and loading libcurl pulls in its TLS, compression and
// name-lookup libraries too.
struct CurlFunctions {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    // Variadic, so the compiler converts nothing to the type an option expects: numbers must be
    // passed as long (1L, not 1) or, for the _LARGE options, as curl_off_t.
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    std::string error;  // empty when every function was found and libcurl started
};

// The static local is initialised once, even when several workers start their first transfer
// together; the others wait. A failure is remembered too, so every later transfer reports the same
// error without another attempt.
const CurlFunctions& curl() {
    static const CurlFunctions functions = [] {
        // Static because the pointers copied into f are used long after this lambda has returned.
        static SharedLibrary library(VALDORIA_CURL_SONAME);
        CurlFunctions f;
        // The chain stops at the first function that cannot be bound, so no later bind comes
        // before error() is read.
        bool all = library.bind(f.globalInit, "curl_global_init") && library.bind(f.easyInit, "curl_easy_init") &&
                   library.bind(f.easySetopt, "curl_easy_setopt") &&
                   library.bind(f.easyPerform, "curl_easy_perform") &&
                   library.bind(f.easyGetinfo, "curl_easy_getinfo") &&
                   library.bind(f.easyStrerror, "curl_easy_strerror") &&
                   library.bind(f.easyCleanup, "curl_easy_cleanup") &&
                   library.bind(f.slistAppend, "curl_slist_append") &&
                   library.bind(f.slistFreeAll, "curl_slist_free_all");
        if (!all) {
            f.error = library.error();
        } else if (f.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            f.error = "the network library could not start";
        }
        return f;
    }();
    return functions;
}

}  // namespace

const char* redirectProtocolsFor(std::string_view url) {
    constexpr std::string_view kSecureScheme = "https:";
    // The length is compared first because std::equal reads as many characters of url as the
    // scheme has.
    bool secure = url.size() >= kSecureScheme.size() &&
                  std::equal(kSecureScheme.begin(), kSecureScheme.end(), url.begin(), [](char a, char b) {
                      return a == std::tolower(static_cast<unsigned char>(b));
                  });
    return secure ? kSecureProtocols : kAllowedProtocols;
}

// Stops at the first bad header; nullopt means that all may be sent. An empty value is accepted,
// an empty name is not.
std::optional<std::string> headerProblem(const std::vector<std::pair<std::string, std::string>>& headers) {
    for (const auto& [name, value] : headers) {
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return isTokenChar(c); })) {
            return "header name \"" + name + "\" is not allowed";
        }
        // The explicit length 3 keeps the NUL in the set; taken as a plain C string, the set would
        // end after "\r\n".
        if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            return "header \"" + name + "\" has a line break in its value";
        }
    }
    return std::nullopt;
}

// Does not throw when libcurl is missing or gives no handle: easy_ stays null, and perform() then
// returns false with the reason.
CurlTransfer::CurlTransfer(const Settings& s, const std::atomic<bool>& cancelled) : cancelled_(cancelled) {
    const CurlFunctions& api = curl();
    if (!api.error.empty()) {
        error_ = api.error;
        return;
    }
    easy_ = api.easyInit();
    if (!easy_) return;
    // libcurl copies string options such as this one; CURLOPT_POSTFIELDS further down is the
    // exception.
    api.easySetopt(easy_, CURLOPT_URL, s.url.c_str());
    api.easySetopt(easy_, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    api.easySetopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocolsFor(s.url));
    api.easySetopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easySetopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    // Transfers run on worker threads, where libcurl's use of signals for timeouts could disturb
    // the rest of the process.
    api.easySetopt(easy_, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(easy_, CURLOPT_USERAGENT, kUserAgent);
    // libcurl keeps this pointer and writes into the member during the transfer, one reason why
    // the object must stay at its address.
    api.easySetopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    // The connect limit never exceeds the limit of the whole transfer: a timeout of 5000 gives
    // 5000, 30000 gives 15000, and 0 (no limit) also gives 15000.
    api.easySetopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                     s.timeoutMs > 0 ? std::min(s.timeoutMs, kConnectTimeoutMs) : kConnectTimeoutMs);
    if (s.timeoutMs > 0) api.easySetopt(easy_, CURLOPT_TIMEOUT_MS, s.timeoutMs);
    if (s.stallTimeoutMs > 0) {
        api.easySetopt(easy_, CURLOPT_LOW_SPEED_LIMIT, kStallMinBytesPerSecond);
        // The option counts whole seconds: 30000 ms gives 30, while 500 ms would round down to 0
        // and switch the check off, so it is raised to 1.
        api.easySetopt(easy_, CURLOPT_LOW_SPEED_TIME, std::max(1L, s.stallTimeoutMs / 1000));
    }
    // onBody then gets unpacked bytes, whose number can differ from contentLength(). Downloads
    // leave this off because they compare the two.
    if (s.decodeContent) api.easySetopt(easy_, CURLOPT_ACCEPT_ENCODING, "");

    const std::string* body = s.body;
    switch (s.method) {
        case HttpMethod::Get:
            api.easySetopt(easy_, CURLOPT_HTTPGET, 1L);
            // Only a GET is repeated at another address; a body is never resent somewhere else.
            api.easySetopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
            api.easySetopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
            // HttpClient passes a body pointer for every method; setting POSTFIELDS would turn
            // this GET into a POST.
            body = nullptr;
            break;
        case HttpMethod::Post: api.easySetopt(easy_, CURLOPT_POST, 1L); break;
        // Changes only the method word; the POSTFIELDS set below make libcurl send the body.
        case HttpMethod::Put: api.easySetopt(easy_, CURLOPT_CUSTOMREQUEST, "PUT"); break;
        case HttpMethod::Delete: api.easySetopt(easy_, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    }
    // POST and PUT set their data even when it is empty, since a POST without it would make
    // libcurl ask its read callback for a body. A DELETE gets data only when there is some.
    if (s.method == HttpMethod::Post || s.method == HttpMethod::Put || (body && !body->empty())) {
        // Static because libcurl keeps the pointer beyond the constructor.
        static const std::string kEmpty;
        const std::string& data = body ? *body : kEmpty;
        // With the size given, the body may hold NUL bytes, as uploaded files do.
        api.easySetopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data.size()));
        api.easySetopt(easy_, CURLOPT_POSTFIELDS, data.c_str());
    }

    if (s.headers) {
        for (const auto& [name, value] : *s.headers) {
            // "Name;" is curl's way to send a header with an empty value.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            headerList_ = api.slistAppend(headerList_, line.c_str());
        }
    }
    // Waiting for "100 Continue" only slows small bodies down.
    headerList_ = api.slistAppend(headerList_, "Expect:");
    // The list is used in place, not copied, so it is freed only in the destructor.
    api.easySetopt(easy_, CURLOPT_HTTPHEADER, headerList_);

    api.easySetopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::writeCallback);
    api.easySetopt(easy_, CURLOPT_WRITEDATA, this);
    api.easySetopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::headerCallback);
    api.easySetopt(easy_, CURLOPT_HEADERDATA, this);
    // Without this libcurl never calls progressCallback, and a cancel would go unnoticed while no
    // body arrives.
    api.easySetopt(easy_, CURLOPT_NOPROGRESS, 0L);
    api.easySetopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::progressCallback);
    api.easySetopt(easy_, CURLOPT_XFERINFODATA, this);
}

CurlTransfer::~CurlTransfer() {
    // The handle goes first because it still refers to the header list.
    if (easy_) curl().easyCleanup(easy_);
    if (headerList_) curl().slistFreeAll(headerList_);
}

bool CurlTransfer::perform() {
    if (!easy_) {
        if (error_.empty()) error_ = "the network library could not start a transfer";
        return false;
    }
    CURLcode rc = curl().easyPerform(easy_);
    // A cancel that comes too late to stop the transfer still counts as success here;
    // downloadInto() checks the flag again before it publishes.
    if (rc == CURLE_OK) return true;
    // Checked first because a callback that aborts leaves only a general libcurl error, which
    // would hide the cancel.
    if (cancelled()) {
        error_ = "cancelled";
    } else {
        // The buffer holds the more specific text when libcurl wrote one; otherwise the general
        // text for the code is used.
        error_ = errorBuffer_[0] ? errorBuffer_ : curl().easyStrerror(rc);
    }
    return false;
}

// 0 until a status line has arrived. The callbacks also call this in the middle of a transfer.
int CurlTransfer::status() const {
    long code = 0;
    if (easy_) curl().easyGetinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    return static_cast<int>(code);
}

std::int64_t CurlTransfer::contentLength() const {
    curl_off_t length = -1;
    if (easy_) curl().easyGetinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length;
}

size_t CurlTransfer::writeCallback(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    size_t bytes = size * count;
    // A return value other than the number of bytes offered makes libcurl abort.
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
    // Skips lines without a name, such as the blank line that ends the headers.
    if (colon == std::string_view::npos || colon == 0) return line.size();
    std::string name;
    for (unsigned char c : line.substr(0, colon)) name += static_cast<char>(std::tolower(c));
    std::string value = trim(line.substr(colon + 1));
    // emplace leaves an existing entry alone, so a repeated header is appended: "a" and then "b"
    // are kept as "a, b".
    auto [it, inserted] = t->headers_.emplace(name, value);
    if (!inserted) it->second += ", " + value;
    return line.size();
}

// The byte counts are ignored; libcurl also calls this while nothing moves, which lets a stalled
// transfer be cancelled.
int CurlTransfer::progressCallback(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<CurlTransfer*>(self);
    if (t->cancelled()) return 1;  // aborts the transfer
    if (t->onTick) t->onTick();
    return 0;
}

}  // namespace platform
