#pragma once
// The weather client: a four-day daily forecast for a city or a position from the
// daily forecast service, each city's answer kept for an hour, and the answer and
// a request state left in fields for the weather screen, which polls them. The
// service's address and account key are settings of the build.
#include <ctime>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Handle.h"
#include "platform/net/HttpTypes.h"

namespace platform {
class System;
}

namespace valdoria {

class Localization;

// The daily forecast service: its address and the account key it is asked with.
struct WeatherService {
    std::string base;
    std::string accountKey;
};

class MeteoLib {
public:
    static constexpr int kRunning = 0, kDone = 1, kFailed = -1;
    // A city's answer is asked for again once it is older than this.
    static constexpr std::time_t kCacheSeconds = 3600;
    static constexpr const char* kDays = "4";
    // The service finds a city by its name within the country of the territory.
    static constexpr const char* kCityCountrySuffix = ",CA";

    // The decoded answer (a WeatherForecast): "city"."name" and the list "list" of days,
    // today first, each with "temp"."day"/"min"/"max", "humidity" and "weather"[0]."icon"/"description".
    struct CachedForecast {
        std::time_t time = 0;  // when it was received, in seconds
        nlohmann::json json;
    };

    // The answers' language follows localization.
    MeteoLib(platform::System& sys, const Localization& localization, WeatherService service);

    // 0 while a request runs; 1 after a usable answer; -1 after a failure; nothing when idle,
    // after a cache hit, and once the weather screen has acted on 1 or -1.
    std::optional<int> requestInProcess;
    // The forecast of the last usable answer or cache hit; nothing while a request runs,
    // after a failed one and after a flush.
    std::optional<nlohmann::json> day3Table;
    // The cache, by city name.
    std::map<std::string, CachedForecast> cityTimeStamp;
    // The last request sent; dropping it cancels it.
    platform::Handle meteoRequestId;

    // Serves the city from the cache or asks the service: by position when lat and lon are
    // both given, else by city name; with neither nothing is asked.
    void requestMeteo(const std::optional<std::string>& city, std::optional<double> lat, std::optional<double> lon);
    // Empties the cache and forgets the forecast.
    void flushCache();

    // The address of a request (exposed for tests and the console).
    std::string requestUrl(const std::optional<std::string>& city, std::optional<double> lat,
                           std::optional<double> lon) const;

private:
    void onAnswer(const std::optional<std::string>& city, const platform::HttpResponse& response);

    platform::System& sys_;
    const Localization& localization_;
    WeatherService service_;
};

}  // namespace valdoria
