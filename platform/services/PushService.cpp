#include "platform/services/PushService.h"

#include <utility>

#include "platform/core/Guard.h"

namespace platform {

Handle PushService::setUp(std::string appId, std::string senderNumber, Callback callback) {
    appId_ = std::move(appId);
    senderNumber_ = std::move(senderNumber);
    recorder_.record("push.setUp", {{"appId", appId_}, {"senderNumber", senderNumber_}});
    if (!callback) {
        callback_ = nullptr;
        return {};
    }
    auto guarded = guard(std::move(callback));
    callback_ = std::move(guarded.callback);
    auto waiting = std::exchange(waiting_, {});
    // A copy: the callback may set the service up again and replace itself.
    auto current = callback_;
    for (auto& data : waiting) current(data);
    return std::move(guarded.handle);
}

void PushService::setTag(const std::string& key, const std::string& value) {
    tags_[key] = value;
    recorder_.record("push.setTag", {{"key", key}, {"value", value}});
}

void PushService::deliver(nlohmann::json additionalData) {
    recorder_.record("push.deliver", {{"data", additionalData}});
    if (!callback_) {
        waiting_.push_back(std::move(additionalData));
        return;
    }
    // A copy: the callback may set the service up again and replace itself.
    auto callback = callback_;
    callback(additionalData);
}

}  // namespace platform
