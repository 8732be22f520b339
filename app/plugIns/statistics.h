#pragma once
// Analytics: every part of the guide that wants a usage event logged calls one
// operation here, which adds the user's backend id and, for most events, the
// current position, and sends it to the analytics service. The service is used
// only when gMainParams.doFlurry is set at init (never in the desktop simulators);
// without it every operation still runs and sends nothing.
//
// Parameters a caller leaves out (null) are absent from the event.
#include <ctime>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace platform {
class System;
}

namespace valdoria {

class GpsLib;
class PropertyMgr;
struct MainParams;

// What the analytics module reads beyond the device.
struct StatisticsContext {
    platform::System& sys;
    const MainParams& mainParams;  // doFlurry, read at init
    const PropertyMgr& appProps;   // the stored account id
    const GpsLib& gpsLib;          // the current position
    // The service's keys: one for Android, one for every other platform.
    std::string analyticsKeyAndroid;
    std::string analyticsKey;
};

class Statistics {
public:
    static constexpr const char* kNoUser = "n/a";
    static constexpr const char* kHotelMode = "bqHotel";

    explicit Statistics(StatisticsContext context) : ctx_(std::move(context)) {}

    // Seconds since the epoch of the last startApp; 0 until then.
    std::time_t currentTime = 0;

    // Sets the service up with the platform's key and logs the cold start, when the
    // service may be used; otherwise does nothing.
    void init();
    void startApp(const std::string& type);
    void logSessionTime();
    void visitItem(const std::string& id, int type);
    void addItemTo(const std::string& ref, const std::string& itemId);
    void performActionOnItem(const std::string& ref, const std::string& itemId);
    void exploreThematic(const nlohmann::json& thematic, const nlohmann::json& query, const nlohmann::json& data,
                         const nlohmann::json& when = nullptr);
    void visitThematic(const nlohmann::json& thematic, const nlohmann::json& visual);
    void logAds(const std::string& action, const nlohmann::json& id);
    void reserveHotel(const nlohmann::json& id);
    void buy(const nlohmann::json& id, const nlohmann::json& mode);
    void logAroundMe(const nlohmann::json& search, const nlohmann::json& radius);
    void logSearch(const nlohmann::json& type, const nlohmann::json& search);
    void logCircuit(const std::string& action, const nlohmann::json& id = nullptr, const nlohmann::json& subId = nullptr);
    void logTrip(const std::string& action, const nlohmann::json& id = nullptr, const nlohmann::json& subId = nullptr,
                 const nlohmann::json& other = nullptr);
    void logSocialSharing(const nlohmann::json& id, const nlohmann::json& type);
    void logAccountOperation(const std::string& type);
    void logParams(const std::string& name, const nlohmann::json& value);
    void logUserPref(const nlohmann::json& params);
    void logSondage(const nlohmann::json& answer);
    // Sends neither the address nor the message: only that the support form was sent.
    void logCustomerSupport(const nlohmann::json& email, const nlohmann::json& msg);

    // The current position when location is on, else 0 and 0.
    std::pair<double, double> getCurrentUserGPSPosition() const;
    void updateTime();

    // Whether init found the service usable.
    bool usesService() const { return usesService_; }

private:
    // The backend user id: the stored account object id, or "n/a" without an account.
    std::string userId() const;
    // Sends name with user (and lat, lon when withPosition) followed by params; null params are left out.
    void send(const std::string& name, bool withPosition, nlohmann::json params);

    StatisticsContext ctx_;
    bool usesService_ = false;
};

}  // namespace valdoria
