#pragma once
// The analytics stand-in: a session opened with the app's key and named events
// with parameters, all recorded.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Recorder.h"

namespace platform {

class AnalyticsService {
public:
    explicit AnalyticsService(Recorder& recorder) : recorder_(recorder) {}

    // Records {"call": "analytics.init", "key"}.
    void init(const std::string& key);
    // Records {"call": "analytics.logEvent", "name", "params"}; params is an
    // object (anything else is recorded as an empty one). Events logged before
    // init are recorded too, with "beforeInit": true, so a test can catch them.
    void logEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object());

    bool isInitialized() const { return initialized_; }
    const std::string& key() const { return key_; }
    long eventsLogged() const { return eventsLogged_; }

private:
    Recorder& recorder_;
    std::string key_;
    bool initialized_ = false;
    long eventsLogged_ = 0;
};

}  // namespace platform
