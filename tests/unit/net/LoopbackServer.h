#pragma once
// A cpp-httplib server on 127.0.0.1 at a free port, listening on its own thread
// for the length of one test. Slow handlers wait on hold() until the test ends,
// bounded, so a test never depends on how long anything takes.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/EventLoop.h"
#include "tests/support/PumpUntil.h"

namespace net_test {

class LoopbackServer {
public:
    static constexpr auto kMaxHold = std::chrono::seconds(10);

    httplib::Server server;

    // Call after the routes are set.
    void start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() does nothing until the accept loop runs, so the end of a quick test could
        // otherwise miss it and wait forever: wait (bounded) for the loop to start.
        auto deadline = std::chrono::steady_clock::now() + kMaxHold;
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    }
    ~LoopbackServer() {
        release();
        server.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

    // Blocks a handler until release() or kMaxHold. Returns false when released.
    bool hold() {
        std::unique_lock lock(mutex_);
        ++holding_;
        changed_.notify_all();
        bool timedOut = !changed_.wait_for(lock, kMaxHold, [this] { return released_; });
        --holding_;
        return !timedOut;
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // Waits until a handler is inside hold() (bounded).
    bool waitUntilHolding() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kMaxHold, [this] { return holding_ > 0; });
    }

private:
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int holding_ = 0;
    bool released_ = false;
};

using test_support::pumpUntil;

}  // namespace net_test
