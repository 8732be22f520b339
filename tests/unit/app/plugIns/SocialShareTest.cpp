// The sharing service over the device's social-network stand-in, which records
// every dialog, log-in and post.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/Guide.h"
#include "platform/core/Console.h"
#include "platform/storage/AtomicFile.h"
#include "platform/testing/Driver.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using valdoria::ShareRequest;
using valdoria::SocialShare;

// The last member is a comma-separated list of two pictures, which lets the tests tell the first
// address from the whole list.
const ShareRequest kPlace{"poi-12", "Fromagerie des Saules", "Une fromagerie au bord de l'eau.",
                          "https://saules.example", "", "https://pics.example/a/saules.jpg,https://pics.example/b/other.jpg"};

// Fixture that runs the guide on a driver, captures console lines and reads the recorder for
// log-ins, dialogs, posts and analytics. Each test must call boot() before any other helper, since
// driver is null until then.
class SocialShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so the one it replaces is kept and put back in TearDown.
        previousSink_ = platform::setConsoleSink([this](const std::string& line) { console.push_back(line); });
    }
    void TearDown() override {
        // The driver goes first, so anything it prints while shutting down still reaches console,
        // which is alive until the fixture itself is destroyed.
        driver.reset();
        platform::setConsoleSink(previousSink_);
    }
    // Booting again replaces the driver, and calls() then reads the new system's recorder, so
    // counts start afresh. idle() lets the start's own work finish before the test looks.
    void boot(const std::string& platformName = "Android") {
        platform::DriverOptions o;
        o.language = "fr";
        o.platformName = platformName;
        driver = std::make_unique<platform::Driver>(valdoria::makeGuide, o);
        driver->idle();
    }
    // The cast holds because boot() builds the driver with makeGuide.
    valdoria::Guide& guide() { return static_cast<valdoria::Guide&>(driver->app()); }
    SocialShare& share() { return *guide().socialShare; }
    platform::SocialService& social() { return driver->system().social(); }
    std::vector<json> calls(const std::string& name) { return driver->system().recorder().callsOf(name); }
    std::vector<json> shareEvents() {
        std::vector<json> events;
        for (const auto& call : calls("analytics.logEvent")) {
            // A call without a name counts as the empty string and is skipped, so the other
            // analytics events, such as that of the start, do not disturb the counts.
            if (call.value("name", "") == "SocialSharing") events.push_back(call["params"]);
        }
        return events;
    }
    // Whether the over-message with the text of key came up.
    bool confirmed(const std::string& key) {
        // Gives the message a second to come up, so each call also moves the app's clock. The text
        // is looked up by key, which keeps the check independent of the language.
        driver->advance(1000);
        return driver->shows(guide().uiLib->text(key));
    }

    std::unique_ptr<platform::Driver> driver;
    std::vector<std::string> console;

private:
    platform::ConsoleSink previousSink_;
};

TEST(SocialShareImages, TheFirstNonEmptyAddressOfTheList) {
    struct Case {
        const char* list;
        std::optional<std::string> first;
    };
    // Empty entries are skipped: "," holds two of them and gives nothing, while ",b.jpg" gives
    // "b.jpg".
    const Case cases[] = {{"", std::nullopt},        {",", std::nullopt},   {"a.jpg", "a.jpg"},
                          {"a.jpg,b.jpg", "a.jpg"},  {",b.jpg", "b.jpg"}};
    for (const auto& c : cases) EXPECT_EQ(SocialShare::getImageIfAny(c.list), c.first) << c.list;
}

TEST_F(SocialShareTest, ALinkShareLogsInFirstThenShowsTheDialogAndConfirmsThePost) {
    boot();
    EXPECT_EQ(calls("social.publishInstall").size(), 1u);
    share().facebookPublish(kPlace);
    ASSERT_EQ(calls("social.login").size(), 1u);
    EXPECT_EQ(calls("social.login")[0]["network"], "facebook");
    auto dialogs = calls("social.shareDialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["link"], kPlace.link);
    EXPECT_EQ(dialogs[0]["name"], kPlace.title);
    // The place's title travels as the dialog's name, and the dialog's own title field stays
    // empty.
    EXPECT_EQ(dialogs[0]["title"], "");
    EXPECT_EQ(dialogs[0]["description"], kPlace.info);
    EXPECT_EQ(dialogs[0]["pictureUrl"], "https://pics.example/a/saules.jpg") << "the first picture only";
    // The command that waited for the log-in is cleared once its dialog has been shown.
    EXPECT_FALSE(share().facebookCommand);
    ASSERT_EQ(shareEvents().size(), 1u);
    EXPECT_EQ(shareEvents()[0]["id"], "poi-12");
    EXPECT_EQ(shareEvents()[0]["type"], "FB");
    EXPECT_TRUE(confirmed("share.facebookSuccessMsg"));

    // Logged in now: the dialog comes at once; one that posts nothing is not confirmed.
    boot();
    // The dialogs now answer with the bare prefix and nothing after it, which must not count as a
    // post.
    social().respondToDialogs(platform::SocialService::kPostedPrefix);
    share().facebookPublish({"poi-3", "Moulin", "", "", "", ""});
    // The same share twice: the first logs in and the second finds the user logged in, hence one
    // log-in and two dialogs.
    share().facebookPublish({"poi-3", "Moulin", "", "", "", ""});
    EXPECT_EQ(calls("social.login").size(), 1u);
    EXPECT_EQ(calls("social.shareDialog").size(), 2u);
    // A place without pictures sends an empty address, and the dialog is still shown.
    EXPECT_EQ(calls("social.shareDialog")[1]["pictureUrl"], "");
    EXPECT_FALSE(confirmed("share.facebookSuccessMsg"));
}

TEST_F(SocialShareTest, ARefusedLogInKeepsTheShareWaitingAndShowsNothing) {
    boot();
    social().failWith("cancelled");
    share().facebookPublish(kPlace);
    EXPECT_TRUE(calls("social.shareDialog").empty());
    // The refused share stays stored with its parameters, waiting for a log-in that succeeds.
    EXPECT_EQ(share().facebookCommand, std::optional<std::string>(SocialShare::kShareLinkDialog));
    EXPECT_EQ(share().facebookCommandParams["link"], kPlace.link);
    EXPECT_EQ(shareEvents().size(), 1u) << "the share is logged all the same";
    social().succeed();
    // Only one share can wait. This one overwrites the first, so the log-in that now succeeds
    // leads to a single dialog, with the later link.
    share().facebookPublish({"poi-4", "Autre", "", "https://autre.example", "", ""});
    ASSERT_EQ(calls("social.shareDialog").size(), 1u);
    EXPECT_EQ(calls("social.shareDialog")[0]["link"], "https://autre.example") << "the later share replaces it";
}

TEST_F(SocialShareTest, InADesktopSimulatorALinkShareIsOnlyLogged) {
    boot("Win");
    share().facebookPublish(kPlace);
    EXPECT_TRUE(calls("social.login").empty());
    EXPECT_TRUE(calls("social.shareDialog").empty());
    // Even the install notice, which an Android boot sends once, is held back here.
    EXPECT_TRUE(calls("social.publishInstall").empty());
}

TEST_F(SocialShareTest, APostCarriesThePictureOnlyWhenTheAppHasIt) {
    boot();
    const std::string text = "Fromagerie des Saules : https://saules.example ; Partagez ! https://www.valdoria-guide.example";
    ShareRequest request = kPlace;
    // The title is sent word for word as the message, so the caller composes the whole text, link
    // included.
    request.title = text;
    share().twitterPublish(request);
    ASSERT_EQ(calls("social.login").size(), 1u);
    EXPECT_EQ(calls("social.login")[0]["network"], "twitter");
    ASSERT_EQ(calls("social.post").size(), 1u);
    EXPECT_EQ(calls("social.post")[0]["message"], text);
    EXPECT_EQ(calls("social.post")[0]["imagePath"], "") << "never shown: text only";
    EXPECT_TRUE(confirmed("share.twitterSuccessMsg"));
    EXPECT_EQ(shareEvents().back()["type"], "Twitter");

    // The image pool has shown it, under the name it gives that address; a picture of
    // another address that ends alike is not taken for it.
    auto cached = valdoria::ImgLib::cacheNameOf("https://pics.example/a/saules.jpg");
    ASSERT_TRUE(cached);
    // Same file name under another folder of the same host, so a lookup by the ending alone would
    // confuse the two.
    auto other = valdoria::ImgLib::cacheNameOf("https://pics.example/zzz/saules.jpg");
    const fs::path temp = driver->system().folders().temporary;
    // The check makes sense only if the second address has a cache name of its own. With equal
    // names, the file written here would be the right picture's.
    if (other && *other != *cached) {
        platform::writeFileAtomic(temp / *other, "another picture");
        share().twitterPublish(request);
        EXPECT_EQ(calls("social.post").back()["imagePath"], "");
    }
    // The same request now finds a file under the picture's cache name in the temporary folder.
    // Its content is plain text, so the file's presence is enough for the path to be sent.
    platform::writeFileAtomic(temp / *cached, "picture bytes");
    share().twitterPublish(request);
    EXPECT_EQ(calls("social.post").back()["imagePath"], (temp / *cached).string());
    EXPECT_EQ(calls("social.login").size(), 1u) << "the user stays logged in";
}

TEST_F(SocialShareTest, AFailedPostOrLogInIsNotConfirmed) {
    boot();
    // The failure already strikes at the log-in, so no post is attempted.
    social().failWith("refused");
    share().twitterPublish(kPlace);
    EXPECT_TRUE(calls("social.post").empty());
    // The line may stand anywhere in the captured output, as the guide can print others around it.
    EXPECT_TRUE(std::find(console.begin(), console.end(), "Twitter login attempt failed or was cancelled by user.") !=
                console.end());
    EXPECT_FALSE(confirmed("share.twitterSuccessMsg"));
}

}  // namespace
