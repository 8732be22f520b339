#pragma once
// The entry module: runs start-up once, in its fixed order, then answers the
// platform's system events (suspend, resume, exit, open with a link) and push
// notifications for the rest of the process. It offers no operations of its own.
#include <cstdint>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/PushPayload.h"
#include "platform/core/Handle.h"
#include "platform/core/RuntimeEvents.h"

namespace valdoria {

class Guide;

class Main {
public:
    static constexpr const char* kSettingsFile = "appSettings.params";
    static constexpr int kDefaultQueryRadiusKm = 25;
    // A notification is handled a moment after it arrives, never inside the push service's call.
    static constexpr double kPushDelayMs = 150;
    // A notification opens its item with this effect and time whatever the quick-transition setting.
    static constexpr const char* kPushEffect = "slideLeft";
    static constexpr double kPushEffectMs = 500;

    explicit Main(Guide& guide);
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // Start-up: runs once, synchronously, and ends by going to the first screen.
    void start();

private:
    void setUpPush();
    void buildMainParams();
    void loadSettings();
    void applySettings();
    void startServices();
    void openFirstScreen();

    void onSystemEvent(const platform::SystemEvent& event);
    void onPush(const nlohmann::json& additionalData);
    void handlePush(const PushPayload& payload);
    void openPushTarget(const PushTarget& target);

    Guide& guide_;
    platform::Handle systemListener_;
    // The push service and the alerts of notifications hold callbacks into this module:
    // their handles silence them when it goes.
    platform::Handle pushListener_;
    platform::HandleBag pushAlerts_;
    // One timer per notification waiting for its turn, by arrival number.
    std::map<std::uint64_t, platform::Handle> pushTimers_;
    std::uint64_t pushesReceived_ = 0;
};

}  // namespace valdoria
