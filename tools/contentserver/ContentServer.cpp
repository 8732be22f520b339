/*
 * Serves a folder over HTTP on a loopback address and can spoil chosen answers on request. start
 * binds the port and runs httplib's accept loop on its own thread; stop ends the loop and joins
 * it. Each request first passes beforeRouting, which logs it and either lets the mounted folder
 * answer or hands it to serveFault. The log and the fault table are shared between the server's
 * threads and the caller, so both are touched only under mutex_.
 */
#include "tools/contentserver/ContentServer.h"

#include <chrono>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/Folders.h"

namespace valdoria::contentserver {

namespace fs = std::filesystem;

namespace {

// stop() does nothing until the accept loop runs, so start() waits for it, bounded.
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr const char* kFileType = "application/octet-stream";

}  // namespace

bool ContentServer::isLoopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

ContentServer::ContentServer(fs::path root) : root_(std::move(root)) {
    server_.set_file_extension_and_mimetype_mapping("zip", "application/zip");
    // The handler keeps this, so the object must stay at the same address for as long as the
    // server can run.
    server_.set_pre_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { return beforeRouting(req, res); });
}

ContentServer::~ContentServer() { stop(); }

bool ContentServer::start(const std::string& host, int port, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!isLoopbackHost(host)) return fail("only loopback addresses are served, not " + host);
    if (!fs::is_directory(root_)) return fail(root_.string() + " is not a folder");
    if (!server_.set_mount_point("/", root_.string())) return fail("cannot serve " + root_.string());
    host_ = host;
    // Port 0 lets the system choose, and port_ then holds the chosen number for baseUrl; a failed
    // bind gives -1. Binding before the thread starts lets the failure be reported from here.
    port_ = port == 0 ? server_.bind_to_any_port(host) : (server_.bind_to_port(host, port) ? port : -1);
    if (port_ <= 0) return fail("cannot listen on " + host + ":" + std::to_string(port));
    // thread_ must not be joinable at this point: assigning over a std::thread that still is ends
    // the program.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return server_.is_running() || fail("the server did not start");
}

// The joinable check allows a call before start, after wait, or a second time from the destructor.
void ContentServer::stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

void ContentServer::wait() {
    // Blocks until the accept loop ends.
    if (thread_.joinable()) thread_.join();
}

std::string ContentServer::baseUrl() const {
    std::string host = host_ == "::1" ? "[::1]" : host_;
    return "http://" + host + ":" + std::to_string(port_);
}

void ContentServer::setFault(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = fault;
}

void ContentServer::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::vector<std::string> ContentServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void ContentServer::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// Returns a copy, so the answer can be built after the lock is released even if clearFaults runs
// meanwhile.
std::optional<Fault> ContentServer::faultFor(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    if (it == faults_.end()) return std::nullopt;
    return it->second;
}

httplib::Server::HandlerResponse ContentServer::beforeRouting(const httplib::Request& req, httplib::Response& res) {
    {
        // The inner block releases the lock before faultFor takes it again. The log keeps the full
        // target, while faults match the path alone: /a.zip?x=1 is logged whole and looked up as
        // /a.zip.
        std::lock_guard lock(mutex_);
        requests_.push_back(req.target);
    }
    auto fault = faultFor(req.path);
    if (!fault) return httplib::Server::HandlerResponse::Unhandled;
    serveFault(req.path, *fault, res);
    return httplib::Server::HandlerResponse::Handled;
}

void ContentServer::serveFault(const std::string& path, const Fault& fault, httplib::Response& res) const {
    // A status wins over the other settings, and the file is then not read at all.
    if (fault.status != 0) {
        res.status = fault.status;
        res.set_content("fault " + std::to_string(fault.status) + "\n", "text/plain");
        return;
    }
    // Drops the leading "/" so that the rest is joined to root_ as a relative path.
    auto file = platform::safeJoin(root_, path.size() > 1 ? path.substr(1) : std::string());
    auto bytes = file ? platform::readFile(*file) : std::nullopt;
    if (!bytes) {
        res.status = 404;
        return;
    }
    // The providers below run after this method has returned, so they share ownership of the
    // bytes.
    auto body = std::make_shared<std::string>(std::move(*bytes));
    if (fault.cutBody) {
        // The full size is announced as the length. For 10 bytes, 5 are sent, and returning false
        // breaks off the answer.
        res.set_content_provider(body->size(), kFileType, [body](size_t offset, size_t, httplib::DataSink& sink) {
            // Half the body, then the connection goes: the client sees an answer cut short.
            size_t half = body->size() / 2;
            if (offset < half) sink.write(body->data() + offset, half - offset);
            return false;
        });
    } else if (fault.noLength) {
        // Chunked transfer carries no Content-Length, so the client gets the whole body without
        // knowing its size beforehand.
        res.set_chunked_content_provider(kFileType, [body](size_t offset, httplib::DataSink& sink) {
            if (offset < body->size()) sink.write(body->data() + offset, body->size() - offset);
            sink.done();
            return true;
        });
    } else {
        res.set_content(*body, kFileType);
    }
}

}  // namespace valdoria::contentserver
