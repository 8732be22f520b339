// The weather screen over a local forecast service: the spinner while the request
// runs, today's block and the three day columns, a failure text after a failed
// request, the cache of a city, the back step, and reviewed snapshots.
#include "app/screens/meteo.h"
#include "platform/render/Frame.h"
#include "tests/support/ForecastServer.h"
#include "tests/unit/app/screens/HomeFixture.h"
#include "tests/unit/app/screens/References.h"

namespace home_test {
namespace {

using valdoria::Meteo;
using weather_test::ForecastServer;

const fs::path kReferences = fs::path(VALDORIA_SOURCE_DIR) / "tests/e2e/reference/weather";

// Four days with a night code (no picture) and temperatures that round both ways.
json varied() {
    json f = weather_test::forecast("Brumeval");
    const char* icons[] = {"01d", "10d", "04n", "13d"};
    const double temps[] = {21.5, -0.5, -3.5, 2.5};
    const char* texts[] = {"ciel dégagé", "pluie", "3 nuages", "éclaircies"};
    for (int d = 0; d < 4; ++d) {
        f["list"][d]["weather"][0]["icon"] = icons[d];
        f["list"][d]["weather"][0]["description"] = texts[d];
        f["list"][d]["temp"]["day"] = temps[d];
    }
    f["list"][0]["temp"]["min"] = 2.6;
    f["list"][0]["temp"]["max"] = 9.4;
    f["list"][0]["humidity"] = 75;
    return f;
}

class WeatherScreenTest : public HomeTest {
protected:
    void bootWeather(Boot b = {}) {
        boot(b.launching({{"weatherBase", server.base()}, {"weatherKey", weather_test::kKey}}));
    }
    void open(json params) {
        valdoria::goToScreen(scenes(), Meteo::kSceneName, {"crossFade", 500, std::move(params)});
        driver->advance(kPastEffectMs);
    }
    // Lets the answer arrive and the poll see it.
    void answered() {
        driver->idle();
        driver->advance(2 * Meteo::kPollMs);
    }
    ForecastServer server;
};

TEST(WeatherFigures, RoundingDayNamesAndTheTextsOfADay) {
    struct Rounded {
        double value;
        long shown;
    } rounded[] = {{21.5, 22}, {-0.5, 0}, {-3.5, -3}, {2.5, 3}, {-2.5, -2}, {2.6, 3}, {9.4, 9}};
    for (auto r : rounded) EXPECT_EQ(Meteo::roundHalfUp(r.value), r.shown) << r.value;
    // Saturday (7): Sunday, Monday, Tuesday; Thursday (5): Friday, Saturday, Sunday.
    EXPECT_EQ((std::vector<int>{Meteo::columnDay(7, 1), Meteo::columnDay(7, 2), Meteo::columnDay(7, 3)}),
              (std::vector<int>{1, 2, 3}));
    EXPECT_EQ((std::vector<int>{Meteo::columnDay(5, 1), Meteo::columnDay(5, 2), Meteo::columnDay(5, 3)}),
              (std::vector<int>{6, 7, 1}));

    json day = {{"temp", {{"min", 2.6}, {"max", 9.4}}}, {"humidity", 75}};
    EXPECT_EQ(Meteo::minMaxLine(day, true), "Min: 3°c  Max: 9°c  Hum: 75%");
    EXPECT_EQ(Meteo::minMaxLine(day, false), "Min: 3°c  Max: 9°c  ");
    EXPECT_EQ(Meteo::minMaxLine(json{{"humidity", 75}}, true), "Hum: 75%");
    struct Described {
        const char* given;
        const char* shown;
    } described[] = {{"ciel dégagé", "Ciel dégagé"}, {"éclaircies", "éclaircies"}, {"3 nuages", "3 nuages"}};
    for (auto d : described) {
        EXPECT_EQ(Meteo::description({{"weather", json::array({{{"description", d.given}}})}}), d.shown);
    }
    EXPECT_EQ(Meteo::description(json::object()), "");
    EXPECT_TRUE(Meteo::iconSize("01d"));
    EXPECT_FALSE(Meteo::iconSize("01n"));
}

TEST_F(WeatherScreenTest, ACityShowsTheSpinnerThenTodayAndTheNextThreeDays) {
    bootWeather();
    server.answer(varied());
    server.holdNext();
    open({{"city", "Brumeval"}, {"lat", ""}, {"lon", ""}});
    ASSERT_TRUE(server.waitUntilHolding());
    EXPECT_EQ(current(), Meteo::kSceneName);
    EXPECT_TRUE(driver->shows(text("meteo.download")));
    server.release();
    answered();

    // A small a-z initial is capitalised; an accented one or a digit stays as it is.
    for (const char* shown : {"Brumeval", "22°c", "Ciel dégagé", "Min: 3°c  Max: 9°c  Hum: 75%", "Pluie",
                              "3 nuages", "éclaircies"}) {
        EXPECT_TRUE(driver->shows(shown)) << shown;
    }
    EXPECT_FALSE(driver->shows(text("meteo.download")));
    // Opened on a Monday: Tuesday, Wednesday, Thursday. The phone's columns are narrow.
    for (int n : {3, 4, 5}) EXPECT_TRUE(driver->shows(*guide().localization->getDay(n))) << n;
    EXPECT_TRUE(driver->shows("0°c"));
    EXPECT_TRUE(driver->shows("-3°c"));
    ASSERT_EQ(server.targets().size(), 1u);
    EXPECT_NE(server.targets()[0].find("q=Brumeval"), std::string::npos) << "empty coordinates ask by the city";

    // Back: the previous screen, and the weather screen is gone.
    back();
    EXPECT_EQ(current(), kHome);
    EXPECT_EQ(scenes().getScene(Meteo::kSceneName), nullptr);

    // The same city within the hour: the forecast at once, without a request.
    open({{"city", "Brumeval"}});
    EXPECT_TRUE(driver->shows("22°c"));
    EXPECT_EQ(server.targets().size(), 1u);
}

TEST_F(WeatherScreenTest, AFailedRequestOrNothingToAskShowsTheFailureText) {
    bootWeather(Boot().in("en"));
    server.answer(500, "{}");
    open({{"lat", 46.5}, {"lon", -71.25}});
    answered();
    EXPECT_NE(server.targets().back().find("lat=46.5&lon=-71.25"), std::string::npos);
    EXPECT_TRUE(driver->shows(text("meteo.failed")));
    EXPECT_FALSE(driver->shows(text("meteo.download")));
    EXPECT_FALSE(guide().meteoLib->requestInProcess.has_value()) << "the poll acknowledged the failure";
    back();

    open({{"city", ""}});
    EXPECT_TRUE(driver->shows(text("meteo.failed")));
    EXPECT_EQ(server.targets().size(), 1u);
}

TEST_F(WeatherScreenTest, TheForecastOnAPhoneAndATurnedTabletAsReviewed) {
    struct Case {
        std::string language, device;
        bool landscape;
        std::string scheme;
    } cases[] = {{"fr", "phone", false, "dark"}, {"en", "tablet", true, "white"}};
    for (const Case& c : cases) {
        const std::string run = c.language + "-" + c.device + (c.landscape ? "-landscape-" : "-portrait-") + c.scheme;
        SCOPED_TRACE(run);
        bootWeather(Boot().in(c.language).on(c.device, c.landscape).withScheme(c.scheme));
        server.answer(varied());
        open({{"city", "Brumeval"}});
        answered();
        screens_test::expectLikeReference(driver->snapshot(), kReferences / (run + ".png"));
    }
}

}  // namespace
}  // namespace home_test
