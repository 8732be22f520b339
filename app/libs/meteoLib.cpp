#include "app/libs/meteoLib.h"

#include <charconv>

#include "app/Console.h"
#include "app/Guide.h"
#include "platform/net/Url.h"

namespace valdoria {

using nlohmann::json;

namespace {

// The shortest text that reads back as the same number.
std::string numberText(double value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

bool isUsable(const json& answer) {
    if (!answer.is_object()) return false;
    auto city = answer.find("city");
    return city != answer.end() && city->is_object() && city->contains("name") && !(*city)["name"].is_null();
}

}  // namespace

MeteoLib::MeteoLib(Guide& guide) : guide_(guide) {}

std::string MeteoLib::requestUrl(const std::optional<std::string>& city, std::optional<double> lat,
                                 std::optional<double> lon) const {
    platform::Url::Query query;
    if (lat && lon) {
        query = {{"lat", numberText(*lat)}, {"lon", numberText(*lon)}};
    } else if (city) {
        query = {{"q", *city + kCityCountrySuffix}};
    } else {
        return "";
    }
    bool french = guide_.localization && guide_.localization->getLanguage() == Localization::kFrench;
    query.push_back({"units", "metric"});
    query.push_back({"lang", french ? "fr" : "en"});
    query.push_back({"cnt", kDays});
    query.push_back({"APPID", guide_.config.weatherKey});
    return platform::Url::build(guide_.config.weatherBase, {"data", "2.5", "forecast", "daily"}, query);
}

void MeteoLib::requestMeteo(const std::optional<std::string>& city, std::optional<double> lat,
                            std::optional<double> lon) {
    requestInProcess.reset();
    // Whatever answers this call, an answer still on its way for another place must not
    // replace it: a cache hit cancels the pending request too.
    if (meteoRequestId) {
        meteoRequestId.cancel();
        consoleLog("canceling...");
    }
    const std::time_t now = guide_.sys().clock().epochSeconds();
    if (city) {
        auto cached = cityTimeStamp.find(*city);
        if (cached != cityTimeStamp.end()) {
            if (now - cached->second.time > kCacheSeconds) {
                cityTimeStamp.erase(cached);
                consoleLog("request a new meteo :" + *city);
            } else {
                day3Table = cached->second.json;
                consoleLog("return the last meteo items :" + *city);
                return;
            }
        }
    }
    day3Table.reset();
    std::string url = requestUrl(city, lat, lon);
    if (url.empty()) return;
    requestInProcess = kRunning;
    meteoRequestId = guide_.sys().http().request(platform::HttpRequest(platform::HttpMethod::Get, url),
                                                 [this, city](const platform::HttpResponse& r) { onAnswer(city, r); });
}

void MeteoLib::onAnswer(const std::optional<std::string>& city, const platform::HttpResponse& response) {
    meteoRequestId = {};
    if (response.isError) {
        consoleLog("Network error!");
        day3Table.reset();
        requestInProcess = kFailed;
        return;
    }
    // An error status carries the service's complaint, not a forecast, whatever its body says.
    json answer = response.succeeded() ? json::parse(response.body, nullptr, false) : json();
    if (!isUsable(answer)) {
        day3Table.reset();
        requestInProcess = kFailed;
        return;
    }
    if (city && !city->empty()) cityTimeStamp[*city] = {guide_.sys().clock().epochSeconds(), answer};
    day3Table = std::move(answer);
    requestInProcess = kDone;
}

void MeteoLib::flushCache() {
    cityTimeStamp.clear();
    day3Table.reset();
}

}  // namespace valdoria
