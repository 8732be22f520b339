// Analytics on the running guide: every event with its name and parameters, the
// user and position that most of them carry, and nothing sent in the desktop
// simulators, where every operation can still be called.
#include "tests/unit/app/database/UpdateFixture.h"

namespace update_test {
namespace {

using valdoria::Statistics;

// Fixture for events read back from the recorder. A test boots the guide under a platform name,
// calls Statistics or moves the driver's clock, and then compares the recorded name and params
// with what it expects.
class AnalyticsTest : public UpdateTest {
protected:
    // The old driver is destroyed before the new one is built, so two guides are not alive
    // together. The clock starts at kNow on each boot. Anything taken from stats() belongs to the
    // guide that was running then, so take it again after a boot.
    void bootOn(const std::string& platformName) {
        driver.reset();
        platform::DriverOptions options;
        options.platformName = platformName;
        options.now = kNow;
        driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
    }
    Statistics& stats() { return *guide().statistics; }
    // Copies the recorded calls, oldest first, so a result already taken does not change when
    // later calls are recorded.
    std::vector<json> events() {
        std::vector<json> sent;
        for (auto& call : sys().recorder().callsOf("analytics.logEvent")) sent.push_back(call);
        return sent;
    }
    // Gives a null json when nothing was sent. A check on its name then fails normally, where
    // back() on an empty vector would be undefined behaviour.
    json lastEvent() {
        auto sent = events();
        return sent.empty() ? json() : sent.back();
    }
};

TEST_F(AnalyticsTest, EveryOperationSendsItsEventWithItsParameters) {
    bootOn("Android");
    // This id is what the events carry as "user"; without an account they carry "n/a", as the
    // start test shows.
    guide().appProps->set("accountObjectId", "u42");
    auto& gps = *guide().gpsLib;
    // The position is written straight into gpsLib, so the expected lat and lon are known numbers
    // and need no simulated fix.
    gps.isOn = true;
    gps.curLat = 46.8;
    gps.curLon = -71.2;
    const json at = {{"user", "u42"}, {"lat", 46.8}, {"lon", -71.2}};
    // The Buy, Params and UPref events carry the user but no position. Params are compared whole,
    // so a stray lat or lon would fail the case.
    const json noPosition = {{"user", "u42"}};
    // base is taken by value, so at and noPosition stay unchanged from case to case. For example,
    // noPosition with id "p9" and mode "other" gives user, id and mode.
    auto with = [](json base, const json& params) {
        for (auto& [key, value] : params.items()) base[key] = value;
        return base;
    };
    struct Case {
        std::function<void(Statistics&)> call;
        std::string name;
        json params;
    };
    // A null argument leaves its key out, while zero is a value and is sent: logTrip("addDay",
    // nullptr, nullptr, 3) gives only action and other, but "add" with 0 keeps subId 0. The
    // support case expects neither the mail address nor the message in the event.
    const std::vector<Case> cases = {
        {[](Statistics& s) { s.visitItem("p12", 0); }, "VisitItem", with(at, {{"id", "p12"}, {"type", 0}})},
        {[](Statistics& s) { s.visitItem("e3", 1); }, "VisitItem", with(at, {{"id", "e3"}, {"type", 1}})},
        {[](Statistics& s) { s.addItemTo("favorite", "p12"); }, "AddItemTo", with(at, {{"ref", "favorite"}, {"itemId", "p12"}})},
        {[](Statistics& s) { s.performActionOnItem("phone", "p12"); }, "ActionOnItem",
         with(at, {{"ref", "phone"}, {"itemId", "p12"}})},
        {[](Statistics& s) { s.exploreThematic("v", "aroundMe", 25, nullptr); }, "ExploreThematic",
         with(at, {{"thematic", "v"}, {"query", "aroundMe"}, {"data", 25}})},
        {[](Statistics& s) { s.exploreThematic("events", "city", "Brumeval", "thisWeek"); }, "ExploreThematic",
         with(at, {{"thematic", "events"}, {"query", "city"}, {"data", "Brumeval"}, {"when", "thisWeek"}})},
        {[](Statistics& s) { s.visitThematic("h", "map"); }, "VisitThematic", with(at, {{"thematic", "h"}, {"visual", "map"}})},
        {[](Statistics& s) { s.logAds("click", 7); }, "Ads", with(at, {{"action", "click"}, {"id", 7}})},
        {[](Statistics& s) { s.reserveHotel("p9"); }, "Buy", with(noPosition, {{"id", "p9"}, {"mode", "bqHotel"}})},
        {[](Statistics& s) { s.reserveHotel("engine"); }, "Buy", with(noPosition, {{"id", "engine"}, {"mode", "bqHotel"}})},
        {[](Statistics& s) { s.buy("p9", "other"); }, "Buy", with(noPosition, {{"id", "p9"}, {"mode", "other"}})},
        {[](Statistics& s) { s.logAroundMe("events", 50); }, "AroundMe", with(at, {{"search", "events"}, {"radius", 50}})},
        {[](Statistics& s) { s.logSearch("search.poi", "l'auberge"); }, "Search",
         with(at, {{"type", "search.poi"}, {"search", "l'auberge"}})},
        {[](Statistics& s) { s.logCircuit("download", "c3"); }, "Circuit", with(at, {{"action", "download"}, {"id", "c3"}})},
        {[](Statistics& s) { s.logCircuit("detail", "c3", 42); }, "Circuit",
         with(at, {{"action", "detail"}, {"id", "c3"}, {"subId", 42}})},
        {[](Statistics& s) { s.logTrip("create"); }, "Trip", with(at, {{"action", "create"}})},
        {[](Statistics& s) { s.logTrip("add", "p12", 0, "d1s2"); }, "Trip",
         with(at, {{"action", "add"}, {"id", "p12"}, {"subId", 0}, {"other", "d1s2"}})},
        {[](Statistics& s) { s.logTrip("addDay", nullptr, nullptr, 3); }, "Trip", with(at, {{"action", "addDay"}, {"other", 3}})},
        {[](Statistics& s) { s.logSocialSharing("p12", "FB"); }, "SocialSharing", with(at, {{"id", "p12"}, {"type", "FB"}})},
        {[](Statistics& s) { s.logAccountOperation("Pref"); }, "Account", with(at, {{"type", "Pref"}})},
        {[](Statistics& s) { s.logParams("language", "en"); }, "Params", with(noPosition, {{"name", "language"}, {"value", "en"}})},
        {[](Statistics& s) { s.logParams("qTransition", false); }, "Params",
         with(noPosition, {{"name", "qTransition"}, {"value", false}})},
        {[](Statistics& s) { s.logUserPref({{"v", 3}}); }, "UPref", with(noPosition, {{"params", {{"v", 3}}}})},
        {[](Statistics& s) { s.logSondage("yes"); }, "Survey", with(at, {{"answer", "yes"}})},
        {[](Statistics& s) { s.logCustomerSupport("ana@example.org", "Bonjour"); }, "Support", with(at, json::object())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params.dump());
        // The record still holds the start event and those of earlier cases, so each case is
        // judged by its growth. The ASSERT below stops the test when nothing was added, since
        // lastEvent() would then return an older case's event.
        size_t before = events().size();
        c.call(stats());
        ASSERT_EQ(events().size(), before + 1);
        EXPECT_EQ(lastEvent()["name"], c.name);
        EXPECT_EQ(lastEvent()["params"], c.params);
    }
}

TEST_F(AnalyticsTest, TheStartCarriesThePlatformAndTheSessionTimeRunsFromTheLastStart) {
    bootOn("iPhone OS");
    EXPECT_EQ(sys().analytics().key(), guide().config.analyticsKey) << "the key of every platform but Android";
    // The first event since the boot, sent by the start itself before the test calls anything.
    auto start = events().at(0);
    EXPECT_EQ(start["name"], "StartApp");
    EXPECT_EQ(start["params"], json({{"user", "n/a"}, {"lat", 0}, {"lon", 0}, {"type", "cold"}, {"platform", "iPhone OS"}}))
        << "no account and no position fix";
    // currentTime is the start in epoch seconds, the point from which the session time is
    // measured.
    EXPECT_EQ(stats().currentTime, sys().clock().epochSeconds());

    // The driver counts in milliseconds and the event in seconds, so 42000 here becomes time 42
    // below.
    driver->advance(42000);
    sys().runtime().system.emit(platform::SystemEvent{platform::SystemEventType::ApplicationSuspend, ""});
    // Advancing by zero lets the emitted suspend event be handled without adding to the session
    // time.
    driver->advance(0);
    EXPECT_EQ(lastEvent()["name"], "SessionTime");
    EXPECT_EQ(lastEvent()["params"], json({{"user", "n/a"}, {"lat", 0}, {"lon", 0}, {"time", 42}}));

    // Ten minutes pass while suspended. Had the resume not restarted the measure, the later
    // session time would be 42 + 600 + 5 = 647 and not 5.
    driver->advance(600000);
    sys().runtime().system.emit(platform::SystemEvent{platform::SystemEventType::ApplicationResume, ""});
    driver->advance(5000);
    // Five seconds after the resume its start event is still the last one, so the wait itself sent
    // nothing more.
    EXPECT_EQ(lastEvent()["params"]["type"], "resume");
    stats().logSessionTime();
    EXPECT_EQ(lastEvent()["params"]["time"], 5) << "measured from the resume";

    bootOn("Android");
    EXPECT_EQ(sys().analytics().key(), guide().config.analyticsKeyAndroid);
    // Checks only the form of both keys: 20 characters, all capital letters or digits. npos means
    // that no character outside that set was found.
    for (const auto& key : {guide().config.analyticsKey, guide().config.analyticsKeyAndroid}) {
        EXPECT_EQ(key.size(), 20u);
        EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos) << key;
    }
}

TEST_F(AnalyticsTest, TheDesktopSimulatorsSendNothingWhateverIsCalled) {
    for (const std::string platformName : {"Win", "Mac OS X"}) {
        SCOPED_TRACE(platformName);
        bootOn(platformName);
        EXPECT_FALSE(sys().analytics().isInitialized());
        // Taken inside the loop, after the boot, because the previous platform's Statistics went
        // away with its driver.
        auto& s = stats();
        s.startApp("resume");
        s.logSessionTime();
        s.visitItem("p1", 0);
        s.addItemTo("toSee", "p1");
        s.performActionOnItem("webSite", "p1");
        s.exploreThematic("v", "region", 3, nullptr);
        s.visitThematic("v", "list");
        s.logAds("show", 1);
        s.reserveHotel("p1");
        s.logAroundMe("n", 25);
        s.logSearch("search.location", "Brumeval");
        s.logCircuit("view", "c1");
        s.logTrip("viewMap");
        s.logSocialSharing("p1", "Twitter");
        s.logAccountOperation("logIn");
        s.logParams("dUnit", "mi");
        s.logUserPref(json::object());
        s.logSondage("no");
        s.logCustomerSupport("a@b.c", "hi");
        // One check after all the calls. It also covers the boot, which on a phone records a
        // StartApp event by itself.
        EXPECT_TRUE(events().empty());
    }
}

}  // namespace
}  // namespace update_test
