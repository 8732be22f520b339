// The weather client against a local forecast server that answers in the daily
// forecast shape (and in shapes that lack what the client needs): the request it
// sends, its states, one request per city and hour on the virtual clock, a newer
// request replacing a running one, and the cache flush on resume.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/unit/app/update/UpdateFixture.h"

namespace update_test {
namespace {

using valdoria::MeteoLib;

// Registered on the server and expected at the front of each recorded target, so a client asking
// for another path would miss the handler and leave no target.
constexpr const char* kForecastPath = "/data/2.5/forecast/daily";
// Handed to the app by bootWeather and expected back, unchanged, as the APPID value that closes
// the query.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
// Upper limit, in real time, of the waits in ForecastServer: the start of the server, a held
// request and waitUntilHolding. A test that goes wrong then fails instead of hanging.
constexpr auto kMaxHold = std::chrono::seconds(10);

// A daily forecast with every field the weather screen reads.
json forecast(const std::string& city) {
    json days = json::array();
    for (int d = 0; d < 4; ++d) {
        // Day d adds d to each base value, and dt moves on by 86400 seconds, one day. The
        // temperatures of day 0 (21.5, 12.0, 25.25) are exact in binary, so the tests can compare
        // them with plain equality.
        days.push_back({{"dt", 1781517600 + d * 86400},
                        {"temp", {{"day", 21.5 + d}, {"min", 12.0 + d}, {"max", 25.25 + d}}},
                        {"humidity", 60 + d},
                        {"weather", json::array({{{"icon", "01d"}, {"description", "ciel dégagé"}}})}});
    }
    return {{"city", {{"name", city}, {"country", "CA"}}}, {"cnt", 4}, {"list", days}};
}

// The forecast service: answers each request with the reply set for it, and can hold a
// request until the test lets it go.
class ForecastServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };

    ForecastServer() {
        // Runs on a thread of the server, while the tests call the other methods from their own.
        // What the two sides share is read and written under mutex_.
        server_.Get(kForecastPath, [this](const httplib::Request& req, httplib::Response& res) {
            Reply reply;
            bool hold;
            {
                // A unique_lock, because the wait below has to give the mutex up while a request
                // is held; otherwise answer() and release() would block until the hold timed out.
                std::unique_lock lock(mutex_);
                targets_.push_back(req.target);
                // Copied before any hold, so a reply set while this request waits goes to later
                // requests only. The cancelling test needs this: the held request still answers
                // "First" after "Second" has been set.
                reply = reply_;
                hold = holdNext_;
                // The hold is used up by one request, which lets a second request be answered
                // while the first is still waiting.
                holdNext_ = false;
                if (hold) {
                    // Counted and announced before the wait starts, so waitUntilHolding returns
                    // only once the request is recorded and its reply chosen. The count never goes
                    // down.
                    ++holding_;
                    changed_.notify_all();
                    changed_.wait_for(lock, kMaxHold, [this] { return released_; });
                    // Reset so that the next hold needs a release of its own.
                    released_ = false;
                }
            }
            res.status = reply.status;
            res.set_content(reply.body, "application/json");
        });
        // Binding happens before the thread starts, so port_ is already final when base() is first
        // called. The system picks a free port, which keeps parallel test runs from colliding.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + kMaxHold;
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    }
    ~ForecastServer() {
        // A held handler has to be let go first: the server's loop waits for its running handlers
        // before it returns, so the join below could otherwise take as long as kMaxHold.
        release();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The reply stays in force for all later requests until the next call; it is not used up by
    // one answer.
    void answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        reply_ = {status, std::move(body)};
    }
    void answer(const json& body) { answer(200, body.dump()); }
    void holdNext() {
        std::lock_guard lock(mutex_);
        holdNext_ = true;
    }
    // False when no request was held within kMaxHold. The predicate is checked before waiting, so
    // a hold that began earlier is not missed.
    bool waitUntilHolding() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kMaxHold, [this] { return holding_ > 0; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // Returns a copy made under the lock, since a server thread may append to the list at any
    // moment.
    std::vector<std::string> targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Reply reply_;
    bool holdNext_ = false, released_ = false;
    int holding_ = 0;
    std::vector<std::string> targets_;
};

class WeatherTest : public UpdateTest {
protected:
    void bootWeather(const std::string& language = "fr") {
        boot(language, "fr", {{"weatherBase", forecastServer.base()}, {"weatherKey", kKey}});
    }
    MeteoLib& meteo() { return *guide().meteoLib; }
    // Lets the answer arrive (no virtual time passes while the server works).
    void settleWeather() { driver->idle(); }

    // A member of the fixture, so each test starts with an empty list of targets, and the server
    // is stopped before the UpdateTest base is torn down.
    ForecastServer forecastServer;
};

TEST_F(WeatherTest, TheRequestAsksByCityOrByPositionWithTheKeysInOrderAndTheValuesEncoded) {
    struct Case {
        std::string language;
        std::optional<std::string> city;
        std::optional<double> lat, lon;
        std::string query;
    };
    // The part of the query shared by the cases; %1 stands for the language and is replaced below,
    // giving lang=fr or lang=en.
    const std::string tail = std::string("&units=metric&lang=%1&cnt=4&APPID=") + kKey;
    // A full position wins over the city (third case), while a latitude alone falls back to the
    // city (last case). Text is encoded byte by byte, so ô becomes %C3%B4, and whole coordinates
    // lose their decimals: -71.0 is sent as -71.
    const std::vector<Case> cases = {
        {"fr", "Saint-Fiacre d'Orme", std::nullopt, std::nullopt, "q=Saint-Fiacre%20d%27Orme%2CCA"},
        {"en", "Brumeval & Côte", std::nullopt, std::nullopt, "q=Brumeval%20%26%20C%C3%B4te%2CCA"},
        {"fr", "Brumeval", 46.8125, -71.25, "lat=46.8125&lon=-71.25"},
        {"en", std::nullopt, 46.5, -71.0, "lat=46.5&lon=-71"},
        {"fr", "Brumeval", 46.5, std::nullopt, "q=Brumeval%2CCA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // A fresh boot for each case: "Brumeval" is asked for by more than one, and an answer kept
        // from an earlier case would suppress the request. The server lives on across the boots,
        // hence the count relative to before.
        bootWeather(c.language);
        forecastServer.answer(forecast("Brumeval"));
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

TEST_F(WeatherTest, AUsableAnswerGoesThroughTheStatesAndIsKeptForTheCityForAnHour) {
    bootWeather();
    forecastServer.answer(forecast("Brumeval"));
    EXPECT_FALSE(meteo().requestInProcess.has_value());
    meteo().requestMeteo("Brumeval", std::nullopt, std::nullopt);
    // The state changes inside the call itself, before an answer can arrive.
    EXPECT_EQ(meteo().requestInProcess, MeteoLib::kRunning);
    EXPECT_FALSE(meteo().day3Table.has_value());
    settleWeather();
    EXPECT_EQ(meteo().requestInProcess, MeteoLib::kDone);
    ASSERT_TRUE(meteo().day3Table.has_value());
    const json& table = *meteo().day3Table;
    EXPECT_EQ(table["city"]["name"], "Brumeval");
    ASSERT_EQ(table["list"].size(), 4u);
    EXPECT_EQ(table["list"][0]["temp"]["day"], 21.5);
    EXPECT_EQ(table["list"][0]["temp"]["min"], 12.0);
    EXPECT_EQ(table["list"][0]["temp"]["max"], 25.25);
    EXPECT_EQ(table["list"][0]["humidity"], 60);
    EXPECT_EQ(table["list"][0]["weather"][0]["icon"], "01d");
    EXPECT_EQ(table["list"][0]["weather"][0]["description"], "ciel dégagé");
    meteo().requestInProcess.reset();  // the weather screen acted on it

    // Within the hour: from the cache, at once, no request and no state.
    driver->advance(3600 * 1000.0);
    // The age is now exactly 3600 s, which still counts as within the hour; the extra second
    // further down makes it 3601 s and forces a new request.
    meteo().requestMeteo("Brumeval", std::nullopt, std::nullopt);
    EXPECT_FALSE(meteo().requestInProcess.has_value());
    EXPECT_EQ(meteo().day3Table, table);
    EXPECT_EQ(forecastServer.targets().size(), 1u);
    EXPECT_TRUE(consoleHas("return the last meteo items :Brumeval"));

    // Past the hour: asked for again.
    driver->advance(1000);
    // Another name in the new answer tells it apart from the kept one.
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
    meteo().requestMeteo("Brumeval", 46.5, -71.0);
    settleWeather();
    ASSERT_EQ(meteo().cityTimeStamp.count("Brumeval"), 1u);
    meteo().requestMeteo("Brumeval", std::nullopt, std::nullopt);
    EXPECT_EQ(forecastServer.targets().size(), 1u) << "served from the cache";

    // The server still answers with the name "Brumeval", so the unchanged count shows that the
    // cache key is the name in the request and not the one in the answer.
    meteo().requestMeteo("", 46.5, -71.0);
    settleWeather();
    EXPECT_EQ(meteo().cityTimeStamp.size(), 1u) << "an empty name is not kept";

    sys().runtime().system.emit(platform::SystemEvent{"applicationResume", ""});
    // Lets the app handle the event without moving the clock, so the cache is emptied by the
    // resume and not by age.
    driver->advance(0);
    EXPECT_TRUE(meteo().cityTimeStamp.empty());
    EXPECT_FALSE(meteo().day3Table.has_value());
    meteo().requestMeteo("Brumeval", std::nullopt, std::nullopt);
    EXPECT_EQ(meteo().requestInProcess, MeteoLib::kRunning);
    settleWeather();
    // The three are the request by position, the one with the empty name and the one after the
    // resume; the second request for Brumeval came from the cache.
    EXPECT_EQ(forecastServer.targets().size(), 3u);
}

TEST_F(WeatherTest, AnAnswerWithoutACityNameOrNoAnswerAtAllFails) {
    struct Case {
        std::string name;
        int status;
        std::string body;
    };
    // Both bodies are complete forecasts except for the one missing piece, so the failure can only
    // come from that piece.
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
    // One boot serves all the cases: a failure keeps nothing for the city, so asking for the same
    // name again reaches the server each time.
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
    meteo().requestMeteo("Brumeval", std::nullopt, std::nullopt);
    settleWeather();
    // The city's name alone decides whether an answer is usable; the list of days is not checked.
    EXPECT_EQ(meteo().requestInProcess, MeteoLib::kDone);
    EXPECT_FALSE(meteo().day3Table->contains("list"));
}

TEST_F(WeatherTest, TheServiceDownFailsAndNoCityNorPositionAsksNothing) {
    boot("fr", "fr", {{"weatherBase", "http://127.0.0.1:" + std::to_string(deadPort())}});
    meteo().requestMeteo("Brumeval", std::nullopt, std::nullopt);
    settleWeather();
    EXPECT_EQ(meteo().requestInProcess, MeteoLib::kFailed);
    EXPECT_TRUE(consoleHas("Network error!"));

    // Planted so that the checks below prove something: a request with neither city nor position
    // must clear an old table, and also the kFailed state left by the request before it.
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
    // The first request must have taken its reply and its hold before the answer changes;
    // otherwise it could be served "Second", or the hold could fall on the wrong request.
    ASSERT_TRUE(forecastServer.waitUntilHolding());

    forecastServer.answer(forecast("Second"));
    meteo().requestMeteo("Second", std::nullopt, std::nullopt);
    EXPECT_TRUE(consoleHas("canceling..."));
    settleWeather();
    EXPECT_EQ(meteo().requestInProcess, MeteoLib::kDone);
    EXPECT_EQ((*meteo().day3Table)["city"]["name"], "Second");

    // The first reply is let go only after the second has been shown, the order in which a late
    // answer could overwrite the table or enter the cache.
    forecastServer.release();
    settleWeather();
    EXPECT_EQ((*meteo().day3Table)["city"]["name"], "Second") << "the first answer is dropped";
    EXPECT_EQ(meteo().cityTimeStamp.count("First"), 0u);
}

}  // namespace
}  // namespace update_test
