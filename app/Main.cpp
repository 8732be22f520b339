/*
 * Runs start-up in one fixed sequence, then reacts to system events and push notifications. The
 * sequence goes from the settings to what depends on them: the store is loaded, its values are
 * copied into the modules, the services start, and the first scene opens last. A notification
 * takes its own path: onPush() parses it and sets a timer, handlePush() shows the alert, and
 * openPushTarget() opens the item after a Yes. The callbacks capture this object, so their handles
 * are kept as members and go with it.
 */
#include "app/Main.h"

#include <string>
#include <vector>

#include "app/Guide.h"
#include "platform/core/Console.h"
#include "platform/storage/AtomicFile.h"

namespace valdoria {

using nlohmann::json;

namespace {
constexpr const char* kFirstInstallScene = "screens.firstInstall";
constexpr const char* kHomeScene = "screens.home";
constexpr const char* kLegacyPasswordKey = "accountPswd";

// Guards against a stored value of another type, on which get<std::string>() would throw.
std::string textOr(const json& value, const std::string& fallback) {
    return value.is_string() ? value.get<std::string>() : fallback;
}
}  // namespace

Main::Main(Guide& guide) : guide_(guide) {}

Main::~Main() = default;

void Main::start() {
    auto& sys = guide_.sys();
    setUpPush();
    // The commentary plays under other apps' sound, not in place of it.
    sys.audio().setMixMode(platform::AudioMixMode::Ambient);
    buildMainParams();
    if (!guide_.config.launchUrl.empty()) platform::consoleLog("launched with the link " + guide_.config.launchUrl);
    sys.statusBar().setMode(platform::StatusBarMode::Translucent);
    // Before anything saves: what interrupted saves of earlier runs left goes first.
    if (int swept = platform::sweepInterruptedSaves(sys.folders().documents); swept > 0) {
        platform::consoleLog("removed " + std::to_string(swept) + " temporary files of interrupted saves");
    }
    guide_.uiLib->init();
    guide_.helperLib->initUserPref();
    guide_.helperLib->initHardwareBackKey();
    // Must precede applySettings(), which would otherwise find an empty store and take the
    // defaults for the user's choices.
    loadSettings();
    applySettings();
    guide_.localization->init();
    // Connected after the settings are loaded, so that an exit or suspend event cannot make
    // onSystemEvent() save a store that was not read yet.
    systemListener_ = sys.runtime().system.connect([this](const platform::SystemEvent& e) { onSystemEvent(e); });
    // Hidden scenes are never freed behind the app's back: the scene manager keeps a
    // screen alive until the app removes it, low memory or not.
    startServices();
    openFirstScreen();
}

// onPush() needs nothing but the platform's loop, so a notification may arrive already during this
// call, before the modules are initialised.
void Main::setUpPush() {
    auto& push = guide_.sys().push();
    pushListener_ = push.setUp(guide_.config.pushAppId, guide_.config.pushSenderNumber,
                               [this](const json& data) { onPush(data); });
    push.setTag(guide_.config.pushTagName, guide_.config.pushTagValue);
}

// Just the two simulator names turn the flags off; another platform name leaves both on. Runs
// before startServices() initialises the modules that were given these params.
void Main::buildMainParams() {
    // The desktop simulators have no analytics or social-network service to talk to.
    const std::string& platformName = guide_.sys().device().platformName;
    bool simulator = platformName == platform::kPlatformWindowsSimulator || platformName == platform::kPlatformMacSimulator;
    guide_.gMainParams.doFacebook = !simulator;
    guide_.gMainParams.doFlurry = !simulator;
}

void Main::loadSettings() {
    PropertyMgr& props = *guide_.appProps;
    props.load();
    // Older versions kept the account password; the session token replaced it, so the
    // password goes from the device at once rather than at the next suspend.
    if (!props.get(kLegacyPasswordKey).is_null()) {
        props.removeProp(kLegacyPasswordKey);
        // Reached only when the key was there, so other starts write nothing here.
        props.save();
        platform::consoleLog("settings: removed a stored account password; the session token is the account's credential");
    }
}

// Fills in missing settings, then copies the stored ones into the modules that act on them. A
// value of an unexpected type falls on one side of each comparison instead of failing.
void Main::applySettings() {
    PropertyMgr& props = *guide_.appProps;
    props.setIfNilOnly("queryRadius", kDefaultQueryRadiusKm);
    props.setIfNilOnly("uiQuickTransition", false);
    // A stored false gives the normal time. Anything else selects the quick one, even the number
    // 0, since JSON values of different kinds are not equal here.
    guide_.helperLib->defaultTransitionTime =
        props.get("uiQuickTransition") == json(false) ? HelperLib::kTransitionMs : HelperLib::kQuickTransitionMs;
    guide_.gpsLib->unitMetric = props.get("distanceUnit", "km") == json("km") ? 1 : 0;
    guide_.uiLib->selectUISheme(textOr(props.get("displayedTheme", "dark"), "dark"));
    props.setIfNilOnly("mapType", "mapStatic");
    // Any value but "mapStatic" selects the native map, a misspelt one included.
    guide_.map->type = props.get("mapType", "mapStatic") == json("mapStatic") ? Map::kOfflineTiles : Map::kNativeMap;
}

// Comes after applySettings(), so that the distance unit, for instance, is already set when the
// GPS starts.
void Main::startServices() {
    guide_.gpsLib->startGPS();
    guide_.userDB->initInBackground();
    guide_.cloud->init();
    guide_.statistics->init();
    guide_.socialShare->init();
    guide_.downloadLib->init();
}

void Main::openFirstScreen() {
    guide_.updateApp->recordLanguageOfOlderStamps();
    // Only kContentMissing leads to the install screen; other results of the check open the home
    // screen.
    bool contentMissing = guide_.updateApp->validateDBIntegrity() == UpdateApp::kContentMissing;
    guide_.sys().scenes().gotoScene(contentMissing ? kFirstInstallScene : kHomeScene, platform::SceneOptions{"", 0, nullptr});
}

void Main::onSystemEvent(const platform::SystemEvent& event) {
    if (event.type == platform::SystemEventType::ApplicationExit) {
        guide_.appProps->save();
    } else if (event.type == platform::SystemEventType::ApplicationSuspend) {
        // Ahead of save(), so that whatever it puts in the settings store is written too: a
        // suspended app may be ended without another event.
        guide_.statistics->logSessionTime();
        guide_.appProps->save();
    } else if (event.type == platform::SystemEventType::ApplicationResume) {
        // The app may have been away for hours, so forecasts cached before the suspension are
        // dropped.
        guide_.meteoLib->flushCache();
        guide_.statistics->startApp("resume");
    } else if (event.type == platform::SystemEventType::ApplicationOpen) {
        platform::consoleLog("opened with the link " + event.url);
    }
}

void Main::onPush(const json& additionalData) {
    if (additionalData.is_null()) return;
    // The number gives each notification its own timer entry. With one shared slot, a second
    // arrival within the 150 ms would replace the first one's handle.
    std::uint64_t number = ++pushesReceived_;
    PushPayload payload = PushPayload::fromJson(additionalData);
    // The parsed payload is captured by value, because additionalData is the caller's and may be
    // gone when the timer fires.
    pushTimers_[number] = guide_.sys().loop().setTimeout(kPushDelayMs, [this, number, payload] {
        pushTimers_.erase(number);
        handlePush(payload);
    });
}

void Main::handlePush(const PushPayload& payload) {
    // Both texts must be present, though they may be empty. A payload made from something other
    // than an object has neither, and stops here too.
    if (!payload.boxTitle || !payload.boxMsg) return;
    auto& loc = *guide_.localization;
    auto target = pushTargetOf(payload);
    // No target means an alert that just informs, with one button and no callback. A refused goURL
    // ends here as well.
    if (!target) {
        guide_.sys().native().showAlert(*payload.boxTitle, *payload.boxMsg, {loc.get("app.ok").value_or("")});
        return;
    }
    // The order matters: buttons are counted from 1, so No is 1 and Yes is 2, the number the
    // callback compares with.
    auto buttons = std::vector<std::string>{loc.get("app.no").value_or(""), loc.get("app.yes").value_or("")};
    pushAlerts_.add(guide_.sys().native().showAlert(*payload.boxTitle, *payload.boxMsg, buttons,
                                                    [this, target = *target](int button) {
                                                        constexpr int kYes = 2;
                                                        if (button == kYes) openPushTarget(target);
                                                    }));
}

void Main::openPushTarget(const PushTarget& target) {
    guide_.statistics->performActionOnItem(target.ref, target.itemId);
    // The item screen may be the one shown, with another item: goToScreen shows the one asked for.
    guide_.screens().goTo(guide_.sys().scenes(), target.scene, platform::SceneOptions{kPushEffect, kPushEffectMs, target.params});
}

}  // namespace valdoria
