/*
 * Fetches daily forecasts and leaves the result in public fields for a screen to poll.
 * requestMeteo first cancels any pending request, then either copies a fresh cached answer into
 * day3Table or sends the address made by requestUrl. The reply reaches onAnswer, which checks it,
 * files it under the city and sets the final state.
 */
#include "app/libs/meteoLib.h"

#include <charconv>

#include "app/localization/localization.h"
#include "platform/core/Console.h"
#include "platform/host/System.h"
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

// Guards the cache and the screen: the answer must hold a "city" object with a non-null "name", so
// {"city":{}} fails. A body that did not parse is no object and fails at the first test.
bool isUsable(const json& answer) {
    if (!answer.is_object()) return false;
    auto city = answer.find("city");
    return city != answer.end() && city->is_object() && city->contains("name") && !(*city)["name"].is_null();
}

}  // namespace

MeteoLib::MeteoLib(platform::System& sys, const Localization& localization, WeatherService service)
    : sys_(sys), localization_(localization), service_(std::move(service)) {}

// A full position wins over the city name; with only one coordinate the city is used. City "Laval"
// gives q=Laval,CA. The empty string tells requestMeteo to send nothing.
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
    bool french = localization_.getLanguage() == Localization::kFrench;
    query.push_back({"units", "metric"});
    query.push_back({"lang", french ? "fr" : "en"});
    query.push_back({"cnt", kDays});
    query.push_back({"APPID", service_.accountKey});
    return platform::Url::build(service_.base, {"data", "2.5", "forecast", "daily"}, query);
}

void MeteoLib::requestMeteo(const std::optional<std::string>& city, std::optional<double> lat,
                            std::optional<double> lon) {
    // Cleared first, so that a cache hit or a call with no place leaves the state idle.
    requestInProcess.reset();
    // Whatever answers this call, an answer still on its way for another place must not
    // replace it: a cache hit cancels the pending request too.
    if (meteoRequestId) {
        meteoRequestId.cancel();
        platform::consoleLog("canceling...");
    }
    const std::time_t now = sys_.clock().epochSeconds();
    if (city) {
        auto cached = cityTimeStamp.find(*city);
        if (cached != cityTimeStamp.end()) {
            // An answer exactly 3600 seconds old is still served; at 3601 it is erased and asked
            // for again.
            if (now - cached->second.time > kCacheSeconds) {
                cityTimeStamp.erase(cached);
                platform::consoleLog("request a new meteo :" + *city);
            } else {
                day3Table = cached->second.json;
                platform::consoleLog("return the last meteo items :" + *city);
                return;
            }
        }
    }
    day3Table.reset();
    std::string url = requestUrl(city, lat, lon);
    if (url.empty()) return;
    requestInProcess = kRunning;
    meteoRequestId = sys_.http().request(platform::HttpRequest(platform::HttpMethod::Get, url),
                                                 [this, city](const platform::HttpResponse& r) { onAnswer(city, r); });
}

void MeteoLib::onAnswer(const std::optional<std::string>& city, const platform::HttpResponse& response) {
    meteoRequestId = {};
    if (response.isError) {
        platform::consoleLog("Network error!");
        day3Table.reset();
        requestInProcess = kFailed;
        return;
    }
    // An error status carries the service's complaint, not a forecast, whatever its body says.
    json answer = response.succeeded() ? json::parse(response.body, nullptr, false) : json();
    // The parse above reports bad JSON as a discarded value instead of throwing, so bad JSON, an
    // error status and a forecast without a city name all end here as a failure.
    if (!isUsable(answer)) {
        day3Table.reset();
        requestInProcess = kFailed;
        return;
    }
    // Copied into the cache before the move below empties answer. A request by position alone has
    // no city to file it under and is not cached.
    if (city && !city->empty()) cityTimeStamp[*city] = {sys_.clock().epochSeconds(), answer};
    day3Table = std::move(answer);
    requestInProcess = kDone;
}

void MeteoLib::flushCache() {
    cityTimeStamp.clear();
    day3Table.reset();
}

}  // namespace valdoria
