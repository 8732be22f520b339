// The weather client against a local forecast server that answers in the daily
// forecast shape (and in shapes that lack what the client needs): the request it
// sends, its states, one request per city and hour on the virtual clock, a newer
// request replacing a running one, and the cache flush on resume.
#include "tests/support/ForecastServer.h"
#include "tests/unit/app/database/UpdateFixture.h"

namespace update_test {
namespace {

using valdoria::MeteoLib;

using weather_test::ForecastServer;
using weather_test::forecast;
using weather_test::kForecastPath;
using weather_test::kKey;

// GoogleTest builds a fresh fixture for each test, so each one starts with a server of its own
// whose request list is empty. That is why tests that boot once can compare the number of targets
// with an absolute count.
class WeatherTest : public UpdateTest {
protected:
    // The base address and the key go in as settings at boot, so the client talks to the local
    // server from its first request. A test may call this several times; the server is a fixture
    // member and keeps its recorded targets across those boots.
    void bootWeather(const std::string& language = "fr") {
        boot(language, "fr", {{"weatherBase", forecastServer.base()}, {"weatherKey", kKey}});
    }
    MeteoLib& meteo() { return *guide().meteoLib; }
    // Lets the answer arrive (no virtual time passes while the server works).
    void settleWeather() { driver->idle(); }

    ForecastServer forecastServer;
};

// Each case boots the app again, because the language in the query comes from the boot. The
// expected target is put together from the path, the case's own query and the shared tail, and is
// compared as one string, so a change in key order or in encoding fails.
TEST_F(WeatherTest, TheRequestAsksByCityOrByPositionWithTheKeysInOrderAndTheValuesEncoded) {
    struct Case {
        std::string language;
        std::optional<std::string> city;
        std::optional<double> lat, lon;
        std::string query;
    };
    // The "%1" is a placeholder for the language and not a URL escape. It is filled in on the tail
    // alone, before the encoded query is joined to it.
    const std::string tail = std::string("&units=metric&lang=%1&cnt=4&APPID=") + kKey;
    // A position is used when both coordinates are present, and then the city is left out of the
    // query. With a latitude alone, as in the last case, the request falls back to the city. The
    // country suffix ",CA" is encoded along with the name, and a whole number such as -71.0 is
    // written as -71.
    const std::vector<Case> cases = {
        {"fr", "Saint-Fiacre d'Orme", std::nullopt, std::nullopt, "q=Saint-Fiacre%20d%27Orme%2CCA"},
        {"en", "Brumeval & Côte", std::nullopt, std::nullopt, "q=Brumeval%20%26%20C%C3%B4te%2CCA"},
        {"fr", "Brumeval", 46.8125, -71.25, "lat=46.8125&lon=-71.25"},
        {"en", std::nullopt, 46.5, -71.0, "lat=46.5&lon=-71"},
        {"fr", "Brumeval", 46.5, std::nullopt, "q=Brumeval%2CCA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        bootWeather(c.language);
        forecastServer.answer(forecast("Brumeval"));
        // The server remembers requests from earlier passes of the loop, so the check is for one
        // more than before and not for exactly one.
        size_t before = forecastServer.targets().size();
        meteo().requestMeteo(c.city, c.lat, c.lon);
        settleWeather();
        auto targets = forecastServer.targets();
        ASSERT_EQ(targets.size(), before + 1);
        std::string expectedTail = tail;
        expectedTail.replace(expectedTail.find("%1"), 2, c.language);
        EXPECT_EQ(targets.back(), std::string(kForecastPath) + "?" + c.query + expectedTail);
    }
}

// The two halves depend on each other: the first fills the cache entry whose age the second
// measures, so they have to run in this order on one boot.
TEST_F(WeatherTest, AUsableAnswerGoesThroughTheStatesAndIsKeptForTheCityForAnHour) {
    bootWeather();
    forecastServer.answer(forecast("Brumeval"));
    EXPECT_FALSE(meteo().requestInProcess.has_value());
    meteo().requestMeteo("Brumeval", std::nullopt, std::nullopt);
    // The running state is set inside the call itself, before the server has answered, and no
    // table is available until the answer arrives.
    EXPECT_EQ(meteo().requestInProcess, MeteoLib::kRunning);
    EXPECT_FALSE(meteo().day3Table.has_value());
    settleWeather();
    EXPECT_EQ(meteo().requestInProcess, MeteoLib::kDone);
    ASSERT_TRUE(meteo().day3Table.has_value());
    // This is a copy, so the later comparison with the client's table checks against the state
    // after the first answer.
    const json table = *meteo().day3Table;
    EXPECT_EQ(table["city"]["name"], "Brumeval");
    ASSERT_EQ(table["list"].size(), 4u);
    EXPECT_EQ(table["list"][0]["temp"]["day"], 21.5);
    EXPECT_EQ(table["list"][0]["temp"]["min"], 12.0);
    EXPECT_EQ(table["list"][0]["temp"]["max"], 25.25);
    EXPECT_EQ(table["list"][0]["humidity"], 60);
    EXPECT_EQ(table["list"][0]["weather"][0]["icon"], "01d");
    EXPECT_EQ(table["list"][0]["weather"][0]["description"], "ciel dégagé");
    meteo().requestInProcess.reset();  // the weather screen acted on it

    // Within the hour: from the cache, at once, no request and no state. The hour counts from
    // the answer, and the clock may have moved on while the driver waited for the server.
    const std::time_t answered = meteo().cityTimeStamp.at("Brumeval").time;
    // The step lands exactly on the last second at which the entry still counts. If the clock
    // already stands 2 seconds past the answer, the step is kCacheSeconds - 2 seconds, times 1000
    // for milliseconds. The age then equals kCacheSeconds and the request is still served from the
    // cache.
    driver->advance(static_cast<double>(answered + MeteoLib::kCacheSeconds - sys().clock().epochSeconds()) * 1000.0);
    meteo().requestMeteo("Brumeval", std::nullopt, std::nullopt);
    EXPECT_FALSE(meteo().requestInProcess.has_value());
    EXPECT_EQ(meteo().day3Table, table);
    EXPECT_EQ(forecastServer.targets().size(), 1u);
    EXPECT_TRUE(consoleHas("return the last meteo items :Brumeval"));

    // Past the hour: asked for again.
    driver->advance(1000);
    // One more second makes the entry too old. The changed city name in the body tells the fresh
    // answer from the cached one.
    forecastServer.answer(forecast("Brumeval (later)"));
    meteo().requestMeteo("Brumeval", std::nullopt, std::nullopt);
    EXPECT_EQ(meteo().requestInProcess, MeteoLib::kRunning);
    EXPECT_TRUE(consoleHas("request a new meteo :Brumeval"));
    settleWeather();
    EXPECT_EQ(forecastServer.targets().size(), 2u);
    EXPECT_EQ((*meteo().day3Table)["city"]["name"], "Brumeval (later)");
}

TEST_F(WeatherTest, ARequestByPositionIsKeptUnderTheCityNameAndAResumeEmptiesTheCache) {
    bootWeather();
    forecastServer.answer(forecast("Brumeval"));
    // The coordinates decide what is asked, while the city name passed beside them becomes the
    // cache key. The next request, by name alone, can therefore be answered without the server.
    meteo().requestMeteo("Brumeval", 46.5, -71.0);
    settleWeather();
    ASSERT_EQ(meteo().cityTimeStamp.count("Brumeval"), 1u);
    meteo().requestMeteo("Brumeval", std::nullopt, std::nullopt);
    EXPECT_EQ(forecastServer.targets().size(), 1u) << "served from the cache";

    // This request does reach the server, as the final count of three shows, but its answer adds
    // no cache entry under the empty name.
    meteo().requestMeteo("", 46.5, -71.0);
    settleWeather();
    EXPECT_EQ(meteo().cityTimeStamp.size(), 1u) << "an empty name is not kept";

    sys().runtime().system.emit(platform::SystemEvent{platform::SystemEventType::ApplicationResume, ""});
    // No virtual time passes here, so the cache cannot have emptied through age; the resume event
    // did it.
    driver->advance(0);
    EXPECT_TRUE(meteo().cityTimeStamp.empty());
    EXPECT_FALSE(meteo().day3Table.has_value());
    meteo().requestMeteo("Brumeval", std::nullopt, std::nullopt);
    EXPECT_EQ(meteo().requestInProcess, MeteoLib::kRunning);
    settleWeather();
    // The three requests are the first by position, the one with the empty name and the one after
    // the resume. The lookup by name before the resume added none.
    EXPECT_EQ(forecastServer.targets().size(), 3u);
}

TEST_F(WeatherTest, AnAnswerWithoutACityNameOrNoAnswerAtAllFails) {
    struct Case {
        std::string name;
        int status;
        std::string body;
    };
    // Both bodies start from a complete forecast and lose one part, so a failure can be blamed on
    // that part alone.
    json noCity = forecast("x");
    noCity.erase("city");
    json noName = forecast("x");
    noName["city"].erase("name");
    const std::vector<Case> cases = {
        {"not JSON", 200, "<html>portal</html>"},
        {"no city", 200, noCity.dump()},
        {"a city without a name", 200, noName.dump()},
        {"a city that is a text", 200, R"({"city": "Brumeval", "list": []})"},
        {"an error status with a forecast body", 500, forecast("Brumeval").dump()},
        {"the service's refusal", 401, R"({"cod": 401, "message": "Invalid API key"})"},
    };
    // One boot serves all the cases. This works because a failed answer leaves no cache entry;
    // otherwise the next case, which asks for the same city, would be answered from the cache and
    // never see its own body.
    bootWeather();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forecastServer.answer(c.status, c.body);
        meteo().requestMeteo("Brumeval", std::nullopt, std::nullopt);
        settleWeather();
        EXPECT_EQ(meteo().requestInProcess, MeteoLib::kFailed);
        EXPECT_FALSE(meteo().day3Table.has_value());
        EXPECT_TRUE(meteo().cityTimeStamp.empty());
    }

    // A forecast whose days lack what the screen reads is still a usable answer: the screen
    // shows its error text for a missing first day.
    forecastServer.answer({{"city", {{"name", "Brumeval"}}}});
    // This follows the failures on the same client, so it also shows that an earlier failure does
    // not block a later good answer.
    meteo().requestMeteo("Brumeval", std::nullopt, std::nullopt);
    settleWeather();
    EXPECT_EQ(meteo().requestInProcess, MeteoLib::kDone);
    EXPECT_FALSE(meteo().day3Table->contains("list"));
}

TEST_F(WeatherTest, TheServiceDownFailsAndNoCityNorPositionAsksNothing) {
    boot("fr", "fr", {{"weatherBase", "http://127.0.0.1:" + std::to_string(deadPort())}});
    meteo().requestMeteo("Brumeval", std::nullopt, std::nullopt);
    settleWeather();
    EXPECT_EQ(meteo().requestInProcess, MeteoLib::kFailed);
    EXPECT_TRUE(consoleHas("Network error!"));

    // A table is planted first, so the check below shows that a request with neither city nor
    // position clears what was there. The failed state left by the request above is cleared as
    // well.
    meteo().day3Table = json::object();
    meteo().requestMeteo(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_FALSE(meteo().requestInProcess.has_value());
    EXPECT_FALSE(meteo().day3Table.has_value());
    EXPECT_FALSE(meteo().meteoRequestId);
}

TEST_F(WeatherTest, ANewRequestCancelsTheRunningOneAndOnlyItsAnswerCounts) {
    bootWeather();
    forecastServer.answer(forecast("First"));
    forecastServer.holdNext();
    meteo().requestMeteo("First", std::nullopt, std::nullopt);
    // The first request must have reached the server before the second is made. Without this wait
    // the cancel could come too early, and no late answer would be tested.
    ASSERT_TRUE(forecastServer.waitUntilHolding());

    forecastServer.answer(forecast("Second"));
    meteo().requestMeteo("Second", std::nullopt, std::nullopt);
    EXPECT_TRUE(consoleHas("canceling..."));
    // The second answer arrives while the first is still held back, so the order of arrival is
    // fixed: second, then first.
    settleWeather();
    EXPECT_EQ(meteo().requestInProcess, MeteoLib::kDone);
    EXPECT_EQ((*meteo().day3Table)["city"]["name"], "Second");

    forecastServer.release();
    settleWeather();
    EXPECT_EQ((*meteo().day3Table)["city"]["name"], "Second") << "the first answer is dropped";
    // The dropped answer must not reach the cache either, or a later request for "First" would be
    // served from a cancelled one.
    EXPECT_EQ(meteo().cityTimeStamp.count("First"), 0u);
}

TEST_F(WeatherTest, ACacheHitAlsoCancelsTheRunningRequestSoALateAnswerReplacesNothing) {
    bootWeather();
    forecastServer.answer(forecast("Cached"));
    meteo().requestMeteo("Cached", std::nullopt, std::nullopt);
    settleWeather();

    forecastServer.answer(forecast("Elsewhere"));
    forecastServer.holdNext();
    // This request has no city name, so its answer could not show up as a cache entry; the table
    // and the state are what reveal whether it was applied.
    meteo().requestMeteo(std::nullopt, 46.5, -71.0);
    ASSERT_TRUE(forecastServer.waitUntilHolding());
    meteo().requestMeteo("Cached", std::nullopt, std::nullopt);
    EXPECT_FALSE(meteo().meteoRequestId);
    forecastServer.release();
    settleWeather();
    EXPECT_EQ((*meteo().day3Table)["city"]["name"], "Cached");
    // The cache hit removed the running state of the cancelled request, and the late answer did
    // not set a finished one.
    EXPECT_FALSE(meteo().requestInProcess.has_value());
}

}  // namespace
}  // namespace update_test
