#pragma once
// What every screen needs to move about: the stack of back-key handlers with the
// hardware back key, the transition rule (quick transitions and the transition
// time), going back, and small services several screens share: the label of the
// search origin, the driving-directions link of a list of stops, the duration
// sentence of a circuit, text measuring, the survey offer and the user-preference
// store.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/libs/BackButtonStack.h"
#include "platform/core/Handle.h"
#include "platform/core/RuntimeEvents.h"
#include "platform/display/Text.h"
#include "platform/scene/SceneOptions.h"

namespace platform {
class System;
}

namespace valdoria {

class GpsLib;
class Localization;
class PropertyMgr;
class UiLib;
struct MainParams;

// What helperLib reads and calls beyond the device.
struct HelperLibContext {
    platform::System& sys;
    const UiLib& uiLib;                // the platform name
    const PropertyMgr& appProps;       // the transition rule and the search origin
    const Localization& localization;  // the survey's texts and the duration sentence
    const GpsLib& gpsLib;              // the start of the driving directions
    MainParams& mainParams;            // receives the user-preference store
};

// One stop of a driving-directions link: a row with a position (or without).
struct CarStop {
    std::optional<double> lat, lon;
};

class HelperLib {
public:
    static constexpr int kTransitionMs = 500;
    static constexpr int kQuickTransitionMs = 150;
    static constexpr int kSurveyTransitionMs = 500;
    // The web map that opens driving directions: scheme and host, a launch setting.
    static constexpr const char* kWebMapSetting = "webMapBase";
    static constexpr const char* kDefaultWebMap = "https://maps.google.com";

    explicit HelperLib(HelperLibContext context);
    ~HelperLib();

    // The time of the app's screen changes; start-up and the settings screen set it.
    int defaultTransitionTime = kTransitionMs;
    // True once initHardwareBackKey found a platform with a back key.
    bool isBackKey = false;
    // The back-key handlers; exists only when isBackKey is true.
    std::unique_ptr<BackButtonStack> backButtonStack;

    // Where the platform has a back key (Android, the Windows desktop simulator):
    // makes the stack and answers the key (see helperLib.cpp).
    void initHardwareBackKey();
    bool handlesBackKey() const { return isBackKey; }
    static std::unique_ptr<BackButtonStack> createStack();
    // Pushes a screen's handler. The screen keeps the handle with its other handles:
    // when the screen is destroyed without its back step, the handler goes too.
    // Nothing (an empty handle) when the platform has no back key.
    [[nodiscard]] platform::Handle pushBackButtonToKeyHandler(BackButtonStack::Handler handler);
    // Pops one handler (the back step of a screen, before it leaves).
    void removeBackButtonFromKeyHandler();
    // A new empty stack (the main menu's home entry).
    void clearAllBackButtonFromKeyHandler();

    // With uiQuickTransition stored as true, the change goes without effect.
    void validateComposerTransition(platform::SceneOptions& options) const;
    void goBackFromScene(const std::string& sceneName, const std::string& effect = "slideRight");
    // Makes gMainParams.userPrefProps over "userPref.params" and loads it.
    void initUserPref();
    // Offers the survey of a circuit database of the documents folder.
    void showSurvey(const std::string& dbPath);
    std::string getStartingPoiName() const;
    // Opens the driving-directions link through the stops (see helperLib.cpp).
    void computeCarDirection(const std::vector<CarStop>& items);
    // The link itself, or nothing for an empty list.
    std::optional<std::string> carDirectionLink(const std::vector<CarStop>& items) const;
    // The link from the current position (when there is a fix) to one destination.
    std::string carDirectionLinkTo(double lat, double lon) const;
    // "Between 2h and 4h" ("Entre 2h et 4h") for the text "2,4"; "" when it does not fit.
    std::string formatItemDuration(const std::optional<std::string>& text) const;
    // The size the text takes in that font and size; with a width it wraps there.
    platform::TextEngine::Size getStrSize(const std::string& text, const std::string& font, double size,
                                          std::optional<double> width = std::nullopt) const;

private:
    bool onKey(const std::string& keyName, platform::KeyPhase phase);
    // The web map's scheme and host.
    std::string webMapBase() const;

    HelperLibContext ctx_;
    platform::Handle keyListener_;
    // The survey offers' answers reach this module only while it lives.
    platform::HandleBag surveyAlerts_;
};

}  // namespace valdoria
