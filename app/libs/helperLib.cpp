#include "app/libs/helperLib.h"

#include <cstdio>
#include <regex>

#include "app/libs/MainParams.h"
#include "app/libs/fileLib.h"
#include "app/libs/gpsLib.h"
#include "app/libs/propertyMgr.h"
#include "app/libs/uiLib.h"
#include "app/localization/localization.h"
#include "platform/core/Console.h"
#include "platform/host/System.h"
#include "platform/net/Url.h"

namespace valdoria {

namespace {

constexpr const char* kUserPrefFile = "userPref.params";
constexpr const char* kSurveyScene = "screens.survey";
constexpr const char* kSurveyEffect = "zenlioSlideLeft";
constexpr const char* kStopSeparator = "%20to:";

// A coordinate as the content writes it: up to 14 significant digits, no trailing zeros.
std::string coordinateText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return platform::urlEncode(buf);
}

}  // namespace

HelperLib::HelperLib(HelperLibContext context) : ctx_(context) {}
HelperLib::~HelperLib() = default;

std::unique_ptr<BackButtonStack> HelperLib::createStack() { return std::make_unique<BackButtonStack>(); }

void HelperLib::initHardwareBackKey() {
    const std::string& platform = ctx_.uiLib.platformName;
    // The desktop simulators, Windows and Mac alike, have the key too (the window's Escape).
    if (platform != platform::kPlatformAndroid && platform != platform::kPlatformWindowsSimulator &&
        platform != platform::kPlatformMacSimulator)
        return;
    isBackKey = true;
    backButtonStack = createStack();
    keyListener_ = ctx_.sys.runtime().key.connect(
        [this](const platform::KeyEvent& e) { return onKey(e.keyName, e.phase); });
}

// Pressing only says whether the app will take the key; releasing runs the top
// handler, which takes itself off before it changes screen. An empty stack leaves
// the key to the system (on Android, leaving the app).
bool HelperLib::onKey(const std::string& keyName, platform::KeyPhase phase) {
    if (keyName != "back" || !backButtonStack) return false;
    auto top = backButtonStack->getCurrent();
    if (!top) return false;
    if (phase == platform::KeyPhase::Up) (*top)();
    return true;
}

platform::Handle HelperLib::pushBackButtonToKeyHandler(BackButtonStack::Handler handler) {
    if (!isBackKey || !backButtonStack) return {};
    return backButtonStack->push(std::move(handler));
}

void HelperLib::removeBackButtonFromKeyHandler() {
    if (!isBackKey || !backButtonStack) return;
    backButtonStack->pop();
}

void HelperLib::clearAllBackButtonFromKeyHandler() {
    if (!isBackKey) return;
    backButtonStack = createStack();
}

void HelperLib::validateComposerTransition(platform::SceneOptions& options) const {
    if (ctx_.appProps.get("uiQuickTransition") == nlohmann::json(true)) options.effect.clear();
}

void HelperLib::goBackFromScene(const std::string& sceneName, const std::string& effect) {
    platform::SceneOptions options{effect, static_cast<double>(defaultTransitionTime), nullptr};
    validateComposerTransition(options);
    ctx_.sys.scenes().gotoScene(sceneName, std::move(options));
}

void HelperLib::initUserPref() {
    auto& params = ctx_.mainParams;
    params.userPrefProps = initNewPropertyMgr(ctx_.sys.folders(), kUserPrefFile);
    params.userPrefProps->load();
}

void HelperLib::showSurvey(const std::string& dbPath) {
    platform::consoleLog("helperLib:showSondage " + dbPath);
    if (!FileLib(ctx_.sys.folders()).fileExist(dbPath, platform::BaseDir::Documents)) return;
    auto text = [this](const std::string& key) {
        return ctx_.localization.get(key).value_or("");
    };
    surveyAlerts_.add(ctx_.sys.native().showAlert(
        text("sondage.title"), text("sondage.askPermission"), {text("app.no"), text("app.yes")},
        [this, dbPath](int index) {
            if (index != 2) return;
            platform::SceneOptions options{kSurveyEffect, kSurveyTransitionMs, {{"fileName", dbPath}}};
            validateComposerTransition(options);
            ctx_.sys.scenes().gotoScene(kSurveyScene, std::move(options));
        }));
}

std::string HelperLib::getStartingPoiName() const {
    auto stored = [this](const std::string& key, const nlohmann::json& def) {
        return ctx_.appProps.get(key, def);
    };
    auto asText = [](const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : (v.is_null() ? "" : v.dump()); };
    const std::string where = asText(stored("queryWhere", "aroundMe"));
    if (where == "aroundMe") return ctx_.localization.get("query.aroundMe").value_or("");
    if (where == "region") return asText(stored("queryRegName", nullptr));
    if (where == "city") return asText(stored("queryCityName", nullptr));
    return where;
}

// base + "/maps?saddr=" + start + "&daddr=" + destination + ("%20to:" + stop)...
// The start is the current position only with a location fix; without one the
// first stop is the start (never a made-up 0,0). Positions are encoded.
std::optional<std::string> HelperLib::carDirectionLink(const std::vector<CarStop>& items) const {
    if (items.empty()) return std::nullopt;
    std::string link = webMapBase() + "/maps?saddr=";
    const GpsLib& gps = ctx_.gpsLib;
    bool first = true, destinationSet = false;
    for (const CarStop& item : items) {
        if (!item.lat || !item.lon) continue;
        const std::string position = coordinateText(*item.lat) + "," + coordinateText(*item.lon);
        if (first) {
            first = false;
            if (gps.isOn) {
                link += coordinateText(gps.curLat) + "," + coordinateText(gps.curLon) + "&daddr=" + position;
                destinationSet = true;
            } else {
                link += position + "&daddr=";
            }
        } else if (!destinationSet) {
            link += position;
            destinationSet = true;
        } else {
            link += kStopSeparator + position;
        }
    }
    return link;
}

std::string HelperLib::webMapBase() const {
    const auto& settings = ctx_.sys.settings();
    return settings.contains(kWebMapSetting) && settings[kWebMapSetting].is_string()
               ? settings[kWebMapSetting].get<std::string>()
               : std::string(kDefaultWebMap);
}

// Without a fix the link names only the destination: the web map starts from
// wherever the user is, never from a made-up 0,0.
std::string HelperLib::carDirectionLinkTo(double lat, double lon) const {
    std::string link = webMapBase() + "/maps?";
    const GpsLib& gps = ctx_.gpsLib;
    if (gps.isOn) link += "saddr=" + coordinateText(gps.curLat) + "," + coordinateText(gps.curLon) + "&";
    return link + "daddr=" + coordinateText(lat) + "," + coordinateText(lon);
}

void HelperLib::computeCarDirection(const std::vector<CarStop>& items) {
    if (auto link = carDirectionLink(items)) ctx_.sys.native().openURL(*link);
}

std::string HelperLib::formatItemDuration(const std::optional<std::string>& text) const {
    if (!text) return "";
    static const std::regex twoFields("([^,]+),([^,]+)");
    std::smatch m;
    if (!std::regex_search(*text, m, twoFields)) return "";
    const std::string& lang = ctx_.localization.getLanguage();
    if (lang == "fr") return "Entre " + m[1].str() + "h et " + m[2].str() + "h";
    if (lang == "en") return "Between " + m[1].str() + "h and " + m[2].str() + "h";
    return "";
}

platform::TextEngine::Size HelperLib::getStrSize(const std::string& text, const std::string& font, double size,
                                                 std::optional<double> width) const {
    // Measured by the text engine itself: no display object is made, so none is left behind.
    return ctx_.sys.textEngine().measure(text, font, size, width.value_or(0), platform::TextAlign::Left);
}

}  // namespace valdoria
