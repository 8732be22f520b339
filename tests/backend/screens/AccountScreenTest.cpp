// The account screen on the whole guide against the real local backend: sign-up
// (a bad address, a taken one), log-out, log-in (a wrong password), the session
// recognised at the next start and a revoked one, the password reset's mail, the
// backup and the restore of the lists and trips, a damaged backup refused.
#include "tests/backend/screens/ScreenFlowFixture.h"

namespace screen_flow_test {
namespace {

using valdoria::MyAccount;

// Walks one account through its whole life on a single boot. The steps depend on each other: the
// taken address is the one created earlier, and the log-in form is filled with what that last
// attempt left behind.
TEST_F(ScreenFlowTest, SignUpLogOutAndLogInAgainOnTheAccountScreen) {
    const Boot b = online(Boot().in("en").on("phone").withScheme("dark"));
    boot(b);
    open(MyAccount::kSceneName);
    ASSERT_EQ(account()->view(), MyAccount::View::Intro);
    takeSnapshot("account-intro.png");
    expectLikeReference("account-intro.png", "account", runName(b) + "-intro");

    const std::string address = backend_test::newAddress("screen");
    // An address without its domain's ending is refused before anything is sent.
    tap(text("account.signUp"));
    fill(text("account.emailHint"), "anne@rivebourg");
    fill(text("account.pswdHint"), "secret1");
    fill(text("account.userNameHint"), "Anne Roy");
    fill(text("account.hintCountry"), "CA");
    fill(text("account.hintCity"), "Rivebourg");
    // fill() leaves its field focused, so the focus is dropped before the picture is taken.
    sys().native().setKeyboardFocus(nullptr);
    driver->idle();
    takeSnapshot("account-signup.png");
    expectLikeReference("account-signup.png", "account", runName(b) + "-signup");
    tap(text("account.create"));
    answerAlert("account.emailError");
    EXPECT_EQ(account()->view(), MyAccount::View::SignUp);
    // An idle cloud right after the alert shows that the bad address was stopped on the device.
    EXPECT_FALSE(cloud().busy());

    // Spaces and capitals: the field is shown without the spaces, the account is named in small letters.
    std::string typed = " " + address + " ";
    // typed[0] is the added space, so index 1 is the first character of the address.
    typed[1] = static_cast<char>(std::toupper(typed[1]));
    // The field no longer shows its hint, so it is found by the bad address still standing in it.
    fill("anne@rivebourg", typed);
    tap(text("account.create"));
    ASSERT_TRUE(waitFor(text("account.successCreation")));
    EXPECT_EQ(account()->view(), MyAccount::View::Panel);
    EXPECT_EQ(prop("accountUserName"), address);
    EXPECT_TRUE(savedSettings().contains("accountSessionToken"));
    // Searches the whole settings text, so the password would be found under whatever key it was
    // saved.
    EXPECT_EQ(savedSettings().dump().find("secret1"), std::string::npos) << "the password is never stored";
    // The success message has to be gone before the picture of the panel is taken.
    settleMessages();
    takeSnapshot("account-panel.png");
    expectLikeReference("account-panel.png", "account", runName(b) + "-panel");
    // The cast gives null both for a missing object and for one that isn't a button; the assertion
    // stops the test before isDisable is read.
    auto* restore = dynamic_cast<const valdoria::UiButton*>(find(*account()->sceneGroup, "account.sync"));
    ASSERT_NE(restore, nullptr);
    EXPECT_TRUE(restore->isDisable) << "no backup yet";

    tap(text("account.logOut"));
    EXPECT_EQ(account()->view(), MyAccount::View::Intro);
    EXPECT_FALSE(savedSettings().contains("accountSessionToken"));

    // The same address again is taken.
    signUpOnScreen(address);
    // Only the backend can know that the address is taken, so this alert comes after a round trip.
    // The form closes with it and the intro is back.
    answerAlert("account.userNameAlreadyExist");
    EXPECT_EQ(account()->view(), MyAccount::View::Intro);

    // Log-in: the form holds the last address; a wrong password is refused, the right one passes.
    tap(text("account.logIn"));
    ASSERT_NE(account()->field("email"), nullptr);
    EXPECT_EQ(account()->field("email")->text(), address);
    fill(text("account.pswdHint"), "wrong-secret");
    // The same label opens the form from the intro and sends it from the form. After the wrong
    // password the intro is back, so the next attempt needs one tap to open and another to send.
    tap(text("account.logIn"));
    answerAlert("account.unableLogIn");
    EXPECT_EQ(account()->view(), MyAccount::View::Intro);
    tap(text("account.logIn"));
    fill(text("account.pswdHint"), "secret1");
    tap(text("account.logIn"));
    // The log-out button belongs to the panel, so its text marks the end of a successful log-in.
    ASSERT_TRUE(waitFor(text("account.logOut")));
    EXPECT_EQ(account()->view(), MyAccount::View::Panel);

    std::vector<std::string> operations;
    for (const json& event : analytics("Account")) operations.push_back(event["params"].value("type", ""));
    // The four logIn entries match the four taps on that label: open, wrong password, open, right
    // password. The three Create entries match the three taps on account.create: bad address, good
    // one, taken one.
    const std::vector<std::string> expected = {"Create", "Create", "logOut", "Create", "logIn", "logIn", "logIn", "logIn"};
    EXPECT_EQ(operations, expected);

    // Back: the screen goes, its poll with it.
    back();
    EXPECT_EQ(current(), home_test::kHome);
    // account() looks the scene up again, so null means that the scene is gone and not merely
    // hidden.
    EXPECT_EQ(account(), nullptr);
}

TEST_F(ScreenFlowTest, TheStoredSessionIsRecognisedAtTheNextStartAndARevokedOneIsDropped) {
    boot(online(Boot().in("fr").on("tablet", true).withScheme("white")));
    open(MyAccount::kSceneName);
    signUpOnScreen(backend_test::newAddress("restart"));
    ASSERT_TRUE(waitFor(text("account.successCreation")));
    // A copy of the settings file as saved on the device. Handing it to the next boot is what
    // makes that boot a restart of the same device.
    const json kept = savedSettings();
    const std::string token = kept.value("accountSessionToken", "");
    ASSERT_FALSE(token.empty());

    // The next start: the session is checked without a password, and the panel shows.
    const Boot again = online(Boot().in("fr").on("tablet", true).withScheme("white").withSettings(kept));
    boot(again);
    open(MyAccount::kSceneName);
    // Read before waitFor() gives the backend time to answer, while the check of the stored token
    // is still open.
    EXPECT_EQ(account()->view(), MyAccount::View::Waiting);
    ASSERT_TRUE(waitFor(text("account.logOut")));
    settleMessages();
    takeSnapshot("account-panel.png");
    expectLikeReference("account-panel.png", "account", runName(again) + "-panel");
    back();

    // The session ended elsewhere: refused at the check, dropped from the device, the intro shows.
    platform::ParseClient elsewhere(sys().http(), {backend_test::server().serverUrl, backend_test::server().appId,
                                                   backend_test::server().restKey});
    // Logging out with the same token ends the session on the backend, while the guide still holds
    // its own copy and knows nothing of it.
    elsewhere.setSessionToken(token);
    bool ended = false;
    // The callback ignores the result; the refusal expected below is what proves that the session
    // really ended.
    platform::Handle h = elsewhere.logOut([&](bool, const json&) { ended = true; });
    ASSERT_TRUE(until([&] { return ended; }));
    // Opening the screen again is enough to repeat the check, with no restart in between.
    open(MyAccount::kSceneName);
    answerAlert("account.unableLogIn");
    EXPECT_EQ(account()->view(), MyAccount::View::Intro);
    EXPECT_FALSE(savedSettings().contains("accountSessionToken"));
    // The token must leave the running client as well as the settings file, or later requests
    // would still carry it.
    EXPECT_FALSE(cloud().client().sessionToken());
}

TEST_F(ScreenFlowTest, APasswordResetIsMailedToTheAddressInSmallLetters) {
    boot(online());
    const std::string address = backend_test::newAddress("reset");
    open(MyAccount::kSceneName);
    signUpOnScreen(address);
    ASSERT_TRUE(waitFor(text("account.successCreation")));
    settleMessages();
    tap(text("account.logOut"));
    tap(text("account.logIn"));
    std::string upper = address;
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The form opens with the last address in it, and that text is how fill() finds the field.
    fill(address, " " + upper);
    tap(text("account.resetPswd"));
    answerAlert("account.resetPswdMsg");
    EXPECT_EQ(prop("accountUserName"), address);
    EXPECT_EQ(account()->field("email")->text(), upper) << "the field keeps what was typed, without its spaces";
    // The mail arrives some time after the alert, so the test waits for it; front() below needs a
    // list that isn't empty.
    ASSERT_TRUE(until([&] { return !backend_test::mailsTo(address).empty(); }));
    EXPECT_NE(backend_test::mailsTo(address).front().value("text", "").find("request_password_reset"),
              std::string::npos);
    EXPECT_FALSE(alert()) << "the backend took the request";
}

TEST_F(ScreenFlowTest, ABackupIsRestoredOverChangedListsAndADamagedOneChangesNothing) {
    boot(online());
    open(MyAccount::kSceneName);
    signUpOnScreen(backend_test::newAddress("backup"));
    ASSERT_TRUE(waitFor(text("account.successCreation")));
    settleMessages();
    // This reference is used again after the restore, so a restore has to refill the same database
    // object and not put another in its place.
    valdoria::UserDB& db = *guide().userDB;
    db.updateFavorite("poi-17", true, 0);
    db.addTrip("Weekend in Rivebourg");

    tap(text("account.upload"));
    ASSERT_TRUE(waitFor(text("account.saveSuccess")));
    EXPECT_EQ(current(), home_test::kHome) << "a backup leaves the screen";
    EXPECT_FALSE(guide().uiLib->hourGlass) << "and its hour-glass";
    settleMessages();

    // Each change would survive a mere merge: poi-99 would stay a favourite and the second trip
    // would stay listed. The exact counts of one favourite and one trip below therefore show that
    // the backup replaces the lists.
    db.updateFavorite("poi-17", false, 0);
    db.updateFavorite("poi-99", true, 0);
    db.addTrip("Another trip");

    open(MyAccount::kSceneName);
    // Each opening checks the session first, and the restore button can be tapped only once the
    // panel shows.
    ASSERT_TRUE(waitFor(text("account.logOut")));
    tap(text("account.sync"));
    // Button 2 of the warning confirms the restore.
    answerAlert("account.restoreWarning", 2);
    ASSERT_TRUE(waitFor(text("account.restoreSuccess")));
    EXPECT_EQ(current(), home_test::kHome);
    settleMessages();
    auto favourites = db.queryRawUserchoiceItems("favorite");
    ASSERT_EQ(favourites.size(), 1u);
    EXPECT_EQ(favourites[0].itemId, "poi-17");
    ASSERT_EQ(db.getAllMyTrip().size(), 1u);
    EXPECT_EQ(db.getAllMyTrip()[0].name, "Weekend in Rivebourg");

    // A backup that is no archive: refused, the user is told, the lists stay.
    db.updateFavorite("poi-5", true, 0);
    fs::path junk = sys().folders().temporary / "junk.txt";
    ASSERT_TRUE(platform::writeFileAtomic(junk, "not an archive"));
    std::optional<json> stored, linked;
    // A damaged backup takes two steps: the upload stores the file and answers with its name, then
    // the user's userData is pointed at that name. Without the second step the restore would still
    // fetch the good backup.
    platform::Handle up = cloud().client().uploadFile("userData.txt", junk, "text/plain",
                                                      [&](bool, const json& body) { stored = body; });
    ASSERT_TRUE(until([&] { return stored.has_value(); }));
    ASSERT_TRUE(stored->contains("name")) << stored->dump();
    platform::Handle link = cloud().client().updateUser(
        prop("accountObjectId").get<std::string>(), {{"userData", platform::ParseClient::fileRef((*stored)["name"])}},
        [&](bool, const json& body) { linked = body; });
    ASSERT_TRUE(until([&] { return linked.has_value(); }));
    ASSERT_FALSE(linked->contains("code")) << linked->dump();

    open(MyAccount::kSceneName);
    ASSERT_TRUE(waitFor(text("account.logOut")));
    tap(text("account.sync"));
    answerAlert("account.restoreWarning", 2);
    answerAlert("account.restoreError");
    EXPECT_EQ(account()->view(), MyAccount::View::Panel) << "the panel stays";
    EXPECT_FALSE(guide().uiLib->hourGlass);
    // Two favourites: poi-17 from the good restore and poi-5 added after it. One would mean that
    // the failed restore had touched the list.
    EXPECT_EQ(db.queryRawUserchoiceItems("favorite").size(), 2u);
}

TEST_F(ScreenFlowTest, WithoutTheBackendTheScreenSaysSoOnceAndLeaves) {
    // Declared before the boot because its url goes into the launch options; it lives until the
    // test ends.
    backend_test::DroppingServer dropping;
    // A stored token makes the screen contact the backend as soon as it opens, so the failure
    // shows without any tap on a form.
    boot(Boot().in("en").withSettings({{"accountSessionToken", "r:0123456789abcdef"}})
             .launching({{"backendUrl", dropping.url()},
                         {"backendAppId", backend_test::server().appId},
                         {"backendRestKey", backend_test::server().restKey}}));
    open(MyAccount::kSceneName);
    answerAlert("app.networkError");
    EXPECT_EQ(current(), home_test::kHome);
    // A second alert would mean that the same failure was reported twice, and its answer could
    // step back once more from home.
    EXPECT_FALSE(alert()) << "one alert, one back step";
    EXPECT_TRUE(guide().helperLib->backButtonStack->empty());
}

}  // namespace
}  // namespace screen_flow_test
