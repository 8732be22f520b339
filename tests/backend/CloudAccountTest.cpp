// Sign-up, log-in, the stored session, password reset and log-out against the
// real local backend.
#include "tests/backend/BackendFixture.h"

namespace backend_test {
namespace {

using Opt = std::optional<std::string>;

// The first account must succeed, because the refusals below are judged by whether it survives
// them. The password is searched for in the whole settings dump and in the console, not just under
// one key.
TEST_F(BackendTest, SignUpStoresTheSessionOrNamesTheRefusal) {
    boot();
    const std::string taken = newAddress("taken");
    ASSERT_TRUE(signUp(taken, "first-secret"));
    EXPECT_EQ(prop("accountUserName"), taken);
    EXPECT_EQ(prop("accountFullName"), "Anne Roy");
    EXPECT_EQ(prop("accountCountry"), "CA");
    EXPECT_EQ(prop("accountCity"), "Rivebourg");
    EXPECT_TRUE(cloud().doesUserExist());
    EXPECT_EQ(cloud().getUserId(), prop("accountObjectId"));
    // Stored at once, and never with the password.
    json saved = savedSettings();
    EXPECT_EQ(saved.value("accountSessionToken", ""), *cloud().doesUserExist());
    EXPECT_EQ(saved.dump().find("first-secret"), std::string::npos);
    EXPECT_FALSE(consoleHas("first-secret"));

    struct Case {
        const char* what;
        std::string email, username;
        Opt expected;
    };
    // The first case repeats the address already signed up; the second fails on its form alone.
    // Each expects its own message key, so mixing up the two refusals would show.
    const Case cases[] = {
        {"a taken user name", taken, taken, "account.userNameAlreadyExist"},
        {"an address that is no address", "not-an-address", "not-an-address", "badEmail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous outcome, so that the values checked below belong to this request and
        // not to the successful sign-up or the case before.
        cloud().resetNotification();
        cloud().createUser(c.email, "other-secret", "Luc Roy", "CA", "Rivebourg");
        ASSERT_TRUE(settle());
        EXPECT_EQ(cloud().userCreate, c.expected);
        // A refusal is an answer from a working backend, so it must not count as a network error.
        EXPECT_FALSE(cloud().networkError);
        EXPECT_EQ(prop("accountUserName"), taken) << "a refused sign-up keeps the account";
    }
}

// Two clashes are told apart here: an address taken only as an e-mail, and one taken as user name
// as well.
TEST_F(BackendTest, AnAddressTakenAsAnEmailIsNamedAsSuch) {
    boot();
    const std::string address = newAddress("mail");
    ASSERT_TRUE(signUp(address, "secret"));
    // Another user name, the same e-mail address: the backend's own check of the address.
    platform::ParseClient other(sys().http(), {server().serverUrl, server().appId, server().restKey});
    // Declared before the handle because the callback writes into it by reference; locals are
    // destroyed in reverse order, so it outlives the handle.
    std::optional<json> answer;
    platform::Handle h = other.signUp({{"username", newAddress("name")}, {"email", address}, {"password", "x"}},
                                      [&](bool, const json& body) { answer = body; });
    // settle would not do here: it watches only the guide's own client, and this request went out
    // through another.
    ASSERT_TRUE(runUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->value("code", 0), valdoria::Cloud::kCodeEmailTaken);

    // The guide signs up with the address as user name, so this time both clash, and the user name
    // is the refusal expected.
    cloud().createUser(address, "secret", "Anne Roy", "CA", "Rivebourg");
    ASSERT_TRUE(settle());
    EXPECT_EQ(cloud().userCreate, Opt("account.userNameAlreadyExist"));
}

TEST_F(BackendTest, LogInWithTheRightOrAWrongPassword) {
    boot();
    const std::string address = newAddress("login");
    ASSERT_TRUE(signUp(address, "right-secret"));
    // Kept as a copy, to be compared with the token that the later log-in brings.
    std::string firstToken = *cloud().doesUserExist();

    // Nothing is sent without a password.
    cloud().resetNotification();
    cloud().doUserLogIn("");
    EXPECT_FALSE(cloud().busy());
    EXPECT_FALSE(cloud().userLogInState);

    // Only the password is passed; whose account it is comes from what signUp stored.
    cloud().doUserLogIn("wrong-secret");
    ASSERT_TRUE(settle());
    // An empty optional would not equal one that holds false, so this asks for a real refusal and
    // not merely for a missing result.
    EXPECT_EQ(cloud().userLogInState, std::optional<bool>(false));
    EXPECT_FALSE(cloud().networkError);

    cloud().resetNotification();
    cloud().doUserLogIn("right-secret");
    ASSERT_TRUE(settle());
    EXPECT_EQ(cloud().userLogInState, std::optional<bool>(true));
    EXPECT_NE(*cloud().doesUserExist(), firstToken) << "a log-in opens a session of its own";
    // The file must hold the new token as well, or a restart would come back with the old one.
    EXPECT_EQ(savedSettings().value("accountSessionToken", ""), *cloud().doesUserExist());
    EXPECT_FALSE(consoleHas("right-secret") || consoleHas("wrong-secret"));
}

TEST_F(BackendTest, AStoredSessionIsCheckedWithoutAPasswordAfterARestart) {
    boot();
    const std::string address = newAddress("restart");
    ASSERT_TRUE(signUp(address, "secret"));
    // Taken before the next boot, which destroys the driver whose folder this reads.
    json settings = savedSettings();

    boot(settings);
    // Checked before any request goes out: the client must have the token from the stored settings
    // alone.
    EXPECT_EQ(cloud().client().sessionToken(), settings["accountSessionToken"].get<std::string>());
    cloud().isUserLogIn();
    ASSERT_TRUE(settle());
    EXPECT_EQ(cloud().userLogInState, std::optional<bool>(true));
    // The same account comes back, compared by id with the settings saved before the restart.
    EXPECT_EQ(prop("accountObjectId"), settings["accountObjectId"]);
    EXPECT_EQ(prop("accountCity"), "Rivebourg");
}

// The session is ended behind the guide's back, so its stored token looks valid until the backend
// refuses it. That refusal must clear the token from the store, the settings file and the client
// alike.
TEST_F(BackendTest, ARevokedSessionIsDroppedAndTheNextRequestsWork) {
    boot();
    const std::string address = newAddress("revoked");
    ASSERT_TRUE(signUp(address, "secret"));
    std::string token = *cloud().doesUserExist();

    // The session ends elsewhere (a log-out from another device).
    platform::ParseClient elsewhere(sys().http(), {server().serverUrl, server().appId, server().restKey});
    elsewhere.setSessionToken(token);
    bool revoked = false;
    // Success needs both a true flag and a body without an error code.
    platform::Handle h = elsewhere.logOut([&](bool ok, const json& body) { revoked = ok && !body.contains("code"); });
    ASSERT_TRUE(runUntil([&] { return revoked; }));

    // The guide still holds its token here, so this request is the one that meets the refusal.
    cloud().isUserLogIn();
    ASSERT_TRUE(settle());
    EXPECT_EQ(cloud().userLogInState, std::optional<bool>(false));
    EXPECT_FALSE(cloud().doesUserExist()) << "the refused token leaves the store";
    EXPECT_FALSE(savedSettings().contains("accountSessionToken"));
    EXPECT_FALSE(cloud().client().sessionToken());
    EXPECT_TRUE(consoleHas("code 209"));

    // Public requests no longer carry the dead session, so they work again.
    cloud().resetNotification();
    // Only the acceptance of the request matters, so a made-up id will do.
    cloud().getComments("poi-none");
    ASSERT_TRUE(settle());
    EXPECT_EQ(cloud().getCommentsState, std::optional<int>(valdoria::Cloud::kDone));
    EXPECT_FALSE(cloud().networkError);
}

TEST_F(BackendTest, PasswordResetMailsTheGivenOrTheStoredAddress) {
    boot();
    const std::string address = newAddress("reset");
    ASSERT_TRUE(signUp(address, "secret"));

    cloud().pswdRequest(address);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(cloud().networkError);
    EXPECT_FALSE(cloud().userLogInState);
    // The answer may arrive before the mail file is in the folder, so the folder is read again at
    // each step.
    ASSERT_TRUE(runUntil([&] { return mailsTo(address).size() == 1; }));
    json mail = mailsTo(address).front();
    EXPECT_NE(mail.value("subject", "").find("Valdoria Guide"), std::string::npos);
    EXPECT_NE(mail.value("text", "").find("request_password_reset?token="), std::string::npos);

    cloud().pswdRequest();  // the stored account's address
    ASSERT_TRUE(settle());
    // The first mail stays in the folder; a count of two therefore means that one more came for
    // the same address.
    EXPECT_TRUE(runUntil([&] { return mailsTo(address).size() == 2; }));
}

TEST_F(BackendTest, LogOutForgetsTheAccountAtOnceAndEndsTheSession) {
    boot();
    ASSERT_TRUE(signUp(newAddress("logout"), "secret"));
    // Saved first, since logOut drops the token at once and the last part of the test needs it.
    std::string token = *cloud().doesUserExist();

    cloud().logOut();
    // Before any answer: gone from memory, from the file and from the client.
    EXPECT_FALSE(cloud().doesUserExist());
    EXPECT_EQ(cloud().getUserId(), valdoria::Cloud::kNoUser);
    json saved = savedSettings();
    EXPECT_FALSE(saved.contains("accountSessionToken"));
    EXPECT_FALSE(saved.contains("accountObjectId"));
    EXPECT_FALSE(cloud().client().sessionToken());
    // Only now does the backend's answer come in; the checks above had to pass without it.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(consoleHas("logOut - user is now logout"));

    // Asks the backend itself with the old token. The local checks could pass even if the session
    // were still open on the server.
    platform::ParseClient old(sys().http(), {server().serverUrl, server().appId, server().restKey});
    old.setSessionToken(token);
    std::optional<json> answer;
    platform::Handle h = old.currentUser([&](bool, const json& body) { answer = body; });
    ASSERT_TRUE(runUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->value("code", 0), valdoria::Cloud::kCodeInvalidSession);
}

// Both cases end in a failure that says nothing about the account, so the guide must keep its
// session until the user logs out.
TEST_F(BackendTest, ABackendThatStopsMidRequestOrRefusesTheKeysIsANetworkError) {
    DroppingServer dropping;
    // Written straight into the settings, because neither backend in the cases would let the guide
    // sign up.
    const json account = {{"accountUserName", "anne@valdoria-test.example"},
                          {"accountSessionToken", "r:0123456789abcdef"},
                          {"accountObjectId", "a1b2c3d4e5"}};
    struct Case {
        const char* what;
        json launch;
    };
    const Case cases[] = {
        {"stopped mid-request", {{"backendUrl", dropping.url()}}},
        {"wrong keys", {{"backendUrl", server().serverUrl}, {"backendAppId", server().appId},
                        {"backendRestKey", "notTheKey0000000000000000000000000000000"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh guide with the same stored account. The first passes only a URL,
        // so app id and key are absent there; the second reaches the real server with a wrong key.
        boot(account, c.launch);
        cloud().doUserLogIn("secret");
        ASSERT_TRUE(settle());
        EXPECT_EQ(cloud().networkError, std::optional<bool>(true));
        // No verdict on the password may be drawn from a failed request, so the log-in state stays
        // unset.
        EXPECT_FALSE(cloud().userLogInState);

        cloud().resetNotification();
        cloud().isUserLogIn();
        ASSERT_TRUE(settle());
        EXPECT_EQ(cloud().networkError, std::optional<bool>(true));
        EXPECT_TRUE(cloud().doesUserExist()) << "a failure is no refusal: the session stays";

        cloud().logOut();
        // Unlike the failed requests before it, a log-out forgets the account locally even though
        // the backend never confirms it.
        EXPECT_FALSE(cloud().doesUserExist());
        ASSERT_TRUE(settle());
        EXPECT_TRUE(consoleHas("logOut - unknown error"));
    }
    // Log-in, session check and log-out each reach the dropping server in the first case, which
    // makes three; more connections are allowed.
    EXPECT_GE(dropping.accepted(), 3);
}

}  // namespace
}  // namespace backend_test
