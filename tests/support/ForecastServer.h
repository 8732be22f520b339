#pragma once
// A local daily-forecast service for the weather tests: it answers each request with
// the reply set for it (a forecast in the service's shape, or anything else) and can
// hold a request until the test lets it go.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace weather_test {

using nlohmann::json;

inline constexpr const char* kForecastPath = "/data/2.5/forecast/daily";
inline constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
inline constexpr auto kMaxHold = std::chrono::seconds(10);

// A daily forecast with every field the weather screen reads.
inline json forecast(const std::string& city) {
    json days = json::array();
    for (int d = 0; d < 4; ++d) {
        days.push_back({{"dt", 1781517600 + d * 86400},
                        {"temp", {{"day", 21.5 + d}, {"min", 12.0 + d}, {"max", 25.25 + d}}},
                        {"humidity", 60 + d},
                        {"weather", json::array({{{"icon", "01d"}, {"description", "ciel dégagé"}}})}});
    }
    return {{"city", {{"name", city}, {"country", "CA"}}}, {"cnt", 4}, {"list", days}};
}

// The forecast service: answers each request with the reply set for it, and can hold a
// request until the test lets it go.
class ForecastServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };

    ForecastServer() {
        server_.Get(kForecastPath, [this](const httplib::Request& req, httplib::Response& res) {
            Reply reply;
            bool hold;
            {
                std::unique_lock lock(mutex_);
                targets_.push_back(req.target);
                reply = reply_;
                hold = holdNext_;
                holdNext_ = false;
                if (hold) {
                    ++holding_;
                    changed_.notify_all();
                    changed_.wait_for(lock, kMaxHold, [this] { return released_; });
                    released_ = false;
                }
            }
            res.status = reply.status;
            res.set_content(reply.body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + kMaxHold;
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    }
    ~ForecastServer() {
        release();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        reply_ = {status, std::move(body)};
    }
    void answer(const json& body) { answer(200, body.dump()); }
    void holdNext() {
        std::lock_guard lock(mutex_);
        holdNext_ = true;
    }
    bool waitUntilHolding() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kMaxHold, [this] { return holding_ > 0; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Reply reply_;
    bool holdNext_ = false, released_ = false;
    int holding_ = 0;
    std::vector<std::string> targets_;
};

}  // namespace weather_test
