#pragma once
// A static file server on loopback for the content generator's output folder: the
// versions file and the packages, with the status codes, Content-Length and byte
// ranges that any static file server gives. It runs on its own thread.
//
// Tests reach it in-process and may make chosen paths misbehave (an error status,
// a body cut short, an answer without a length), and read which paths were asked for.
#include <httplib.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace valdoria::contentserver {

// How a path misbehaves. One kind at a time; the first one set wins.
struct Fault {
    int status = 0;        // answer with this status and a short text body instead of the file
    bool cutBody = false;  // announce the file's whole length, send half of it and close
    bool noLength = false;  // send the file in chunks, without Content-Length
};

class ContentServer {
public:
    // Only loopback addresses are served: the content is for this machine's app and tests.
    static bool isLoopbackHost(const std::string& host);

    explicit ContentServer(std::filesystem::path root);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds host:port (0 picks a free port) and serves on a thread of its own until stop().
    bool start(const std::string& host = "127.0.0.1", int port = 0, std::string* error = nullptr);
    void stop();
    // Blocks until the server stops (the command-line tool's main thread).
    void wait();

    int port() const { return port_; }
    // "http://host:port", without a trailing slash.
    std::string baseUrl() const;
    const std::filesystem::path& root() const { return root_; }

    // path is the request path without its query ("/site/valdoria/content/fr/data.zip").
    void setFault(const std::string& path, Fault fault);
    void clearFaults();
    // The request targets (path and query, as sent) in arrival order.
    std::vector<std::string> requests() const;
    void clearRequests();

private:
    httplib::Server::HandlerResponse beforeRouting(const httplib::Request& req, httplib::Response& res);
    std::optional<Fault> faultFor(const std::string& path) const;
    void serveFault(const std::string& path, const Fault& fault, httplib::Response& res) const;

    std::filesystem::path root_;
    std::string host_;
    int port_ = 0;
    httplib::Server server_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
    std::vector<std::string> requests_;
};

}  // namespace valdoria::contentserver
