/*
 * Turns each usage call into a named event and passes it through send, the one place that talks to
 * the analytics service once init has set it up. Nothing leaves before init has switched
 * usesService_ on. The user id and the position are read afresh for each event, so an event
 * reflects the moment it is logged. startApp stamps currentTime, and logSessionTime measures from
 * that stamp.
 */
#include "app/plugIns/statistics.h"

#include "app/libs/MainParams.h"
#include "app/libs/gpsLib.h"
#include "app/libs/propertyMgr.h"
#include "platform/host/System.h"

namespace valdoria {

using nlohmann::json;

namespace {
constexpr const char* kAccountObjectIdKey = "accountObjectId";
constexpr const char* kAndroid = "Android";
constexpr bool kWithPosition = true;
constexpr bool kNoPosition = false;
}  // namespace

void Statistics::init() {
    usesService_ = ctx_.mainParams.doFlurry;
    if (!usesService_) return;
    const std::string& platformName = ctx_.sys.device().platformName;
    // The service has to be set up before startApp, which already sends an event through it.
    // usesService_ is set earlier still, since send would otherwise drop that event.
    ctx_.sys.analytics().init(platformName == kAndroid ? ctx_.analyticsKeyAndroid : ctx_.analyticsKey);
    startApp("cold");
}

std::string Statistics::userId() const {
    // The backend client's getUserId reads the same stored id; it is read here directly
    // until that client is built.
    json id = ctx_.appProps.get(kAccountObjectIdKey);
    // A stored value of any other type, null included, counts as having no account.
    return id.is_string() ? id.get<std::string>() : kNoUser;
}

std::pair<double, double> Statistics::getCurrentUserGPSPosition() const {
    const GpsLib& gps = ctx_.gpsLib;
    // With location off, events that ask for a position still carry lat and lon, both 0.
    if (gps.isOn) return {gps.curLat, gps.curLon};
    return {0, 0};
}

void Statistics::updateTime() { currentTime = ctx_.sys.clock().epochSeconds(); }

void Statistics::send(const std::string& name, bool withPosition, json params) {
    if (!usesService_) return;
    json event = {{"user", userId()}};
    if (withPosition) {
        auto [lat, lon] = getCurrentUserGPSPosition();
        event["lat"] = lat;
        event["lon"] = lon;
    }
    // The caller's parameters are written last, so one named "user", "lat" or "lon" would replace
    // the value set above. For example, logTrip("create") leaves id, subId and other null, and the
    // event holds just user, lat, lon and action.
    for (auto& [key, value] : params.items()) {
        if (!value.is_null()) event[key] = value;
    }
    ctx_.sys.analytics().logEvent(name, event);
}

void Statistics::startApp(const std::string& type) {
    // The stamp is taken even when the service is off, because only send checks usesService_.
    updateTime();
    send("StartApp", kWithPosition, {{"type", type}, {"platform", ctx_.sys.device().platformName}});
}

void Statistics::logSessionTime() {
    // Needs an earlier startApp as its base: started at 1000 and called at 1090, it reports 90.
    // The base is not moved, so a second call at 1150 reports 150 and not 60.
    send("SessionTime", kWithPosition, {{"time", ctx_.sys.clock().epochSeconds() - currentTime}});
}

void Statistics::visitItem(const std::string& id, int type) {
    send("VisitItem", kWithPosition, {{"id", id}, {"type", type}});
}

void Statistics::addItemTo(const std::string& ref, const std::string& itemId) {
    send("AddItemTo", kWithPosition, {{"ref", ref}, {"itemId", itemId}});
}

void Statistics::performActionOnItem(const std::string& ref, const std::string& itemId) {
    send("ActionOnItem", kWithPosition, {{"ref", ref}, {"itemId", itemId}});
}

void Statistics::exploreThematic(const json& thematic, const json& query, const json& data, const json& when) {
    send("ExploreThematic", kWithPosition, {{"thematic", thematic}, {"query", query}, {"data", data}, {"when", when}});
}

void Statistics::visitThematic(const json& thematic, const json& visual) {
    send("VisitThematic", kWithPosition, {{"thematic", thematic}, {"visual", visual}});
}

void Statistics::logAds(const std::string& action, const json& id) {
    send("Ads", kWithPosition, {{"action", action}, {"id", id}});
}

// A hotel booking is an ordinary "Buy" event, told apart by its mode.
void Statistics::reserveHotel(const json& id) { buy(id, kHotelMode); }

void Statistics::buy(const json& id, const json& mode) { send("Buy", kNoPosition, {{"id", id}, {"mode", mode}}); }

void Statistics::logAroundMe(const json& search, const json& radius) {
    send("AroundMe", kWithPosition, {{"search", search}, {"radius", radius}});
}

void Statistics::logSearch(const json& type, const json& search) {
    send("Search", kWithPosition, {{"type", type}, {"search", search}});
}

void Statistics::logCircuit(const std::string& action, const json& id, const json& subId) {
    send("Circuit", kWithPosition, {{"action", action}, {"id", id}, {"subId", subId}});
}

void Statistics::logTrip(const std::string& action, const json& id, const json& subId, const json& other) {
    send("Trip", kWithPosition, {{"action", action}, {"id", id}, {"subId", subId}, {"other", other}});
}

void Statistics::logSocialSharing(const json& id, const json& type) {
    // type is the label of the network, such as the "FB" and "Twitter" that SocialShare passes.
    send("SocialSharing", kWithPosition, {{"id", id}, {"type", type}});
}

void Statistics::logAccountOperation(const std::string& type) { send("Account", kWithPosition, {{"type", type}}); }

void Statistics::logParams(const std::string& name, const json& value) {
    send("Params", kNoPosition, {{"name", name}, {"value", value}});
}

// The preferences travel as one nested value. send drops nulls at the top level only, so a null
// inside params is still sent.
void Statistics::logUserPref(const json& params) { send("UPref", kNoPosition, {{"params", params}}); }

void Statistics::logSondage(const json& answer) { send("Survey", kWithPosition, {{"answer", answer}}); }

void Statistics::logCustomerSupport(const json&, const json&) {
    // The address and the message are the user's own words for the support team, not
    // usage figures: the event says only that the form was sent.
    send("Support", kWithPosition, json::object());
}

}  // namespace valdoria
