// Reviews and error reports of places, with the backend's permissions tried as
// their author, as another user and without a session.
#include "tests/backend/BackendFixture.h"

namespace backend_test {
namespace {

using valdoria::Cloud;

// Works on two levels: cloud() is the guide's own client, with its states and cached list, while
// rawClient() sends requests straight to the backend. The raw path shows that a permission holds
// on the backend itself and isn't merely a courtesy of the guide's code.
class ReviewsTest : public BackendTest {
protected:
    // A raw client of the backend, as another program would use it.
    std::unique_ptr<platform::ParseClient> rawClient(const std::optional<std::string>& token = std::nullopt) {
        // A new client per call keeps its own session, so owner, stranger and visitor can act side
        // by side without touching the session held by cloud(). An empty token means a request
        // without a session.
        auto c = std::make_unique<platform::ParseClient>(
            sys().http(), platform::ParseConfig{server().serverUrl, server().appId, server().restKey});
        c->setSessionToken(token);
        return c;
    }
    // Turns a callback request into a plain return value by running the loop until the answer
    // comes. The handle stays in scope for the whole wait. A refusal arrives as a body with
    // "code", whereas a request reported as not ok becomes the string "failed", which has no
    // "code" and so can't pass for a refusal. After a timeout the result is a null json.
    json await(const std::function<platform::Handle(platform::ParseClient::Done)>& start) {
        std::optional<json> answer;
        platform::Handle h = start([&](bool ok, const json& body) { answer = ok ? body : json("failed"); });
        EXPECT_TRUE(runUntil([&] { return answer.has_value(); }));
        return answer.value_or(json());
    }
    static platform::ParseQuery where(json constraint) {
        platform::ParseQuery query;
        query.where = std::move(constraint);
        return query;
    }
    // No "User" is set here: the first test expects the author on the stored review although the
    // sender never named one.
    static json review(const std::string& poi, int stars = 4) {
        return {{"criteria", "overall:" + std::to_string(stars)}, {"poiID", poi}, {"title", "Belle vue"},
                {"info", "On y retourne."}};
    }
};

TEST_F(ReviewsTest, AReviewCarriesItsAuthorAndReadersSeeOnlyTheirName) {
    boot();
    const std::string poi = "poi-" + newAddress("r");
    const std::string author = newAddress("author");
    ASSERT_TRUE(signUp(author, "secret", "Anne Roy"));
    cloud().createComments(review(poi, 5));
    // Read before settle(), so the running state must be set by the call itself and not by the
    // answer.
    EXPECT_EQ(cloud().commentsCreated, std::optional<int>(Cloud::kRunning));
    ASSERT_TRUE(settle());
    EXPECT_EQ(cloud().commentsCreated, std::optional<int>(Cloud::kDone));
    // The same author may review the same place twice. The different stars, 5 and then 2, let the
    // reader's check tell which one comes first.
    cloud().createComments(review(poi, 2));
    ASSERT_TRUE(settle());

    // A reader without an account, on a fresh device.
    boot();
    cloud().getComments(poi);
    ASSERT_TRUE(settle());
    ASSERT_EQ(cloud().getCommentsState, std::optional<int>(Cloud::kDone));
    ASSERT_TRUE(cloud().currentComments && cloud().currentComments->size() == 2);
    // A reference into the list held by cloud(). It stays good below because the raw requests
    // don't replace that list.
    const json& newest = (*cloud().currentComments)[0];
    EXPECT_EQ(newest["criteria"], "overall:2") << "newest first";
    EXPECT_EQ(newest["User"]["fullName"], "Anne Roy");
    for (const char* hidden : {"email", "username", "userData", "country", "city", "sessionToken"}) {
        EXPECT_FALSE(newest["User"].contains(hidden)) << hidden;
    }
    // What the backend itself gives a reader, whatever the client does with it.
    json users = await([&](auto d) { return rawClient()->find("_User", where({{"objectId", newest["User"]["objectId"]}}), d); });
    // The user is still found by id, so the missing fields below mean hidden data and not a
    // missing row.
    ASSERT_EQ(users["results"].size(), 1u);
    EXPECT_FALSE(users["results"][0].contains("email"));
    EXPECT_FALSE(users["results"][0].contains("username"));
    // An empty result would not be enough here: the query itself must be refused with a code.
    json byMail = await([&](auto d) { return rawClient()->find("_User", where({{"email", author}}), d); });
    EXPECT_TRUE(byMail.contains("code")) << "nobody finds a user by address: " << byMail.dump();
}

TEST_F(ReviewsTest, OnlyItsAuthorWritesAReviewAndNobodyWritesOneWithoutASession) {
    boot();
    const std::string poi = "poi-" + newAddress("w");
    ASSERT_TRUE(signUp(newAddress("owner"), "secret"));
    // Id and token are read now because the second sign-up replaces the account that prop() and
    // cloud() report.
    std::string ownerId = prop("accountObjectId");
    std::string ownerToken = *cloud().doesUserExist();
    auto created = await([&](auto d) { return rawClient(ownerToken)->createObject("Comments", review(poi), d); });
    ASSERT_TRUE(created.contains("objectId")) << created.dump();
    std::string reviewId = created["objectId"];

    ASSERT_TRUE(signUp(newAddress("other"), "secret"));
    std::string otherToken = *cloud().doesUserExist();
    struct Case {
        const char* what;
        std::function<platform::Handle(platform::ParseClient::Done)> request;
    };
    // Both clients are captured by reference in the table, so they have to live until the loop has
    // run every request.
    auto other = rawClient(otherToken);
    auto nobody = rawClient();
    const Case refused[] = {
        {"another user edits it", [&](auto d) { return other->updateObject("Comments", reviewId, {{"title", "x"}}, d); }},
        {"nobody edits it", [&](auto d) { return nobody->updateObject("Comments", reviewId, {{"title", "x"}}, d); }},
        {"a review in another's name",
         [&](auto d) {
             // The session is valid and the review well formed; only the author named in it is
             // wrong, so that alone can cause the refusal.
             json forged = review(poi);
             forged["User"] = platform::ParseClient::pointer("_User", ownerId);
             return other->createObject("Comments", forged, d);
         }},
        {"a review without a session", [&](auto d) { return nobody->createObject("Comments", review(poi), d); }},
        {"a class of one's own", [&](auto d) { return other->createObject("Notes", {{"a", 1}}, d); }},
        {"a field of one's own", [&](auto d) { return other->createObject("Comments", {{"poiID", poi}, {"x", 1}}, d); }},
    };
    // Nothing is sent while the table is built; each request starts inside await(), one after the
    // other.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        json answer = await(c.request);
        EXPECT_TRUE(answer.is_object() && answer.contains("code")) << answer.dump();
    }
    // The same edit with the owner's token passes, which shows that the refusals came from who
    // asked and not from the review or the form of the request.
    json owned = await([&](auto d) { return rawClient(ownerToken)->updateObject("Comments", reviewId, {{"title", "Mieux"}}, d); });
    EXPECT_FALSE(owned.contains("code")) << owned.dump();

    // Through the guide without a session: refused, so not thanked.
    cloud().logOut();
    ASSERT_TRUE(settle());
    cloud().resetNotification();
    cloud().createComments(review(poi));
    ASSERT_TRUE(settle());
    EXPECT_EQ(cloud().commentsCreated, std::optional<int>(Cloud::kFailed));
}

TEST_F(ReviewsTest, ErrorReportsAreCreateOnlyWithOrWithoutAnAccount) {
    boot();
    const std::string poi = "poi-" + newAddress("e");
    cloud().createErrorPoi({{"poiID", poi}, {"gps", "0,0"}, {"closeBusiness", "1"}});
    ASSERT_TRUE(settle());
    EXPECT_EQ(cloud().errorsCreated, std::optional<int>(Cloud::kDone));

    ASSERT_TRUE(signUp(newAddress("reporter"), "secret"));
    cloud().createErrorPoi({{"poiID", poi}, {"address", "1"}});
    ASSERT_TRUE(settle());
    EXPECT_EQ(cloud().errorsCreated, std::optional<int>(Cloud::kDone));
    EXPECT_FALSE(cloud().networkError);

    std::string token = *cloud().doesUserExist();
    // Tried with the reporter's own session and then with none, so even the sender can't read a
    // report back.
    for (const auto& who : {std::optional<std::string>(token), std::optional<std::string>()}) {
        json read = await([&](auto d) { return rawClient(who)->find("ErrorsPOI", where({{"poiID", poi}}), d); });
        EXPECT_TRUE(read.contains("code")) << "reports are read by nobody: " << read.dump();
    }
    cloud().resetNotification();
    EXPECT_FALSE(cloud().errorsCreated);
}

}  // namespace
}  // namespace backend_test
