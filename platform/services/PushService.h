#pragma once
// The push-notification stand-in. The app sets it up with its identifiers and a
// callback; the host (the flow step `push JSON`) delivers notifications, which
// reach the callback with their additional data. Everything is recorded.
#include <deque>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Handle.h"
#include "platform/core/Recorder.h"

namespace platform {

class PushService {
public:
    using Callback = std::function<void(const nlohmann::json& additionalData)>;

    explicit PushService(Recorder& recorder) : recorder_(recorder) {}

    // Records {"call": "push.setUp", "appId", "senderNumber"}. Notifications that
    // arrived before the set-up are handed over now, as a phone does with the one
    // that launched the app. The callback is called only while the returned handle
    // lives, so it never reaches an owner that is gone.
    [[nodiscard]] Handle setUp(std::string appId, std::string senderNumber, Callback callback);
    // Records {"call": "push.setTag", "key", "value"}.
    void setTag(const std::string& key, const std::string& value);
    // Records {"call": "push.deliver", "data"} and calls the callback at once
    // (the app defers its own handling).
    void deliver(nlohmann::json additionalData);

    bool isSetUp() const { return static_cast<bool>(callback_); }
    const std::string& appId() const { return appId_; }
    const std::string& senderNumber() const { return senderNumber_; }
    const std::map<std::string, std::string>& tags() const { return tags_; }

private:
    Recorder& recorder_;
    Callback callback_;
    std::string appId_, senderNumber_;
    std::map<std::string, std::string> tags_;
    std::deque<nlohmann::json> waiting_;
};

}  // namespace platform
