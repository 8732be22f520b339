/*
 * Checks the push, analytics and social services, which write each call they are given into a
 * shared Recorder as a JSON object. A test calls a service and then reads the recorder, either
 * whole in call order or filtered by call name with callsOf. Push and social also answer through
 * callbacks, and do so before the call returns, so no event loop is needed here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/services/AnalyticsService.h"
#include "platform/services/PushService.h"
#include "platform/services/SocialService.h"

using namespace platform;
using nlohmann::json;

TEST(PushService, DeliveredDataReachesTheCallbackAndEverythingIsRecorded) {
    Recorder rec;
    PushService push(rec);
    std::vector<json> got;
    auto listening =
        push.setUp("0f8fad5b-d9cb-469f-a165-70867728950e", "123456789012", [&](const json& d) { got.push_back(d); });
    push.setTag("version", "5.0");
    json payload = {{"boxTitle", "Festival"}, {"boxMsg", "Tonight"}, {"goEvent", "e12"}};
    push.deliver(payload);
    push.deliver(nullptr);  // a notification without additional data still reaches the app

    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], payload);
    EXPECT_TRUE(got[1].is_null());
    EXPECT_EQ(push.tags().at("version"), "5.0");

    // One setUp, one setTag and two deliveries: the delivery with null data is recorded like the
    // other.
    ASSERT_EQ(rec.calls().size(), 4u);
    EXPECT_EQ(rec.calls()[0], (json{{"call", "push.setUp"},
                                    {"appId", "0f8fad5b-d9cb-469f-a165-70867728950e"},
                                    {"senderNumber", "123456789012"}}));
    EXPECT_EQ(rec.calls()[1], (json{{"call", "push.setTag"}, {"key", "version"}, {"value", "5.0"}}));
    EXPECT_EQ(rec.calls()[2]["call"], "push.deliver");
    EXPECT_EQ(rec.calls()[2]["data"], payload);
}

TEST(PushService, ANotificationBeforeSetUpWaitsForItAndNoneReachesAnOwnerThatIsGone) {
    Recorder rec;
    PushService push(rec);
    push.deliver({{"boxTitle", "a"}});
    push.deliver({{"boxTitle", "b"}});
    std::vector<std::string> titles;
    auto listening = push.setUp("id", "1", [&](const json& d) { titles.push_back(d["boxTitle"]); });
    // Both early notifications are handed over inside setUp, oldest first, so the callback must be
    // ready to run before setUp returns.
    EXPECT_EQ(titles, (std::vector<std::string>{"a", "b"}));
    push.deliver({{"boxTitle", "c"}});
    EXPECT_EQ(titles.size(), 3u);
    // Cancelling the handle ends delivery to this callback. Later notifications no longer reach
    // it, and titles stays at three.
    listening.cancel();
    push.deliver({{"boxTitle", "d"}});
    EXPECT_EQ(titles.size(), 3u);
}

TEST(AnalyticsService, RecordsTheSessionKeyAndEvents) {
    Recorder rec;
    AnalyticsService analytics(rec);
    // An event logged before init is kept and marked with beforeInit. The exact comparison of the
    // second event below shows that later ones do not carry that field.
    analytics.logEvent("Early");
    analytics.init("KEY123");
    analytics.logEvent("AddItemTo", {{"list", "favorites"}, {"itemId", "p7"}});
    analytics.logEvent("Search", json::array({1, 2}));

    auto events = rec.callsOf("analytics.logEvent");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["beforeInit"], true);
    EXPECT_EQ(events[1], (json{{"call", "analytics.logEvent"},
                               {"name", "AddItemTo"},
                               {"params", {{"list", "favorites"}, {"itemId", "p7"}}}}));
    // An array has no parameter names, so it is recorded as an empty object and the event itself
    // is not lost.
    EXPECT_EQ(events[2]["params"], json::object());
    EXPECT_EQ(rec.callsOf("analytics.init").at(0)["key"], "KEY123");
    EXPECT_TRUE(analytics.isInitialized());
}

TEST(SocialService, AnswersEachCallAndCanBeMadeToFail) {
    Recorder rec;
    SocialService social(rec);
    std::vector<SocialResult> answers;
    // Stores a copy of each answer, so the checks can look at them by position: share, login,
    // post, then the failed login.
    auto keep = [&](const SocialResult& r) { answers.push_back(r); };

    social.showShareDialog({"https://valdoria.example/p/7", "Chateau", "A castle", "", ""}, keep);
    social.login("microblog", {"publish"}, keep);
    social.post({"microblog", "Visiting the castle", "/tmp/castle.jpg"}, keep);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[0].success);
    EXPECT_EQ(answers[1].accessToken, SocialService::kStandInToken);
    EXPECT_TRUE(social.isLoggedIn("microblog"));
    EXPECT_EQ(rec.callsOf("social.post").at(0)["imagePath"], "/tmp/castle.jpg");
    EXPECT_EQ(rec.callsOf("social.shareDialog").at(0)["link"], "https://valdoria.example/p/7");

    // Stays in force for the calls that follow until succeed is called. A failed login is still
    // recorded, with failed set, but yields no token and leaves the network logged out.
    social.failWith("network down");
    social.login("friends", {}, keep);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_FALSE(answers[3].success);
    EXPECT_EQ(answers[3].error, "network down");
    EXPECT_TRUE(answers[3].accessToken.empty());
    EXPECT_FALSE(social.isLoggedIn("friends"));
    EXPECT_EQ(rec.callsOf("social.login").at(1)["failed"], true);

    social.succeed();
    social.post({"friends", "hi", ""});  // no callback is fine
    // Index 1 is the second post, after the one to microblog. A call that succeeds has no failed
    // field at all, so its absence is what to test for.
    EXPECT_FALSE(rec.callsOf("social.post").at(1).contains("failed"));
}
