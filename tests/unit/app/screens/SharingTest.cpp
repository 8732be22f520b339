// The sharing screen: from an item page, the four ways with what each hands to the
// social stand-in and to the SMS and mail composers, and the texts of an item
// without a web address.
#include "app/screens/socialSharing.h"
#include "tests/unit/app/screens/BrowserFixture.h"

namespace browser_test {
namespace {

using valdoria::SocialSharing;

// Closes the Twitter, SMS and mail texts. The direct test passes it in; the test on the booted
// guide expects the same address to come from the guide.
constexpr const char* kPublisher = "https://www.valdoria-guide.example";

// shareTexts is static and works from its arguments alone, so no guide is booted. Twitter's text
// is "name : web ; text publisher"; without a web address its place is empty but the separators
// stay, which gives the two spaces in "Moulin Rose :  ;".
TEST(ShareTexts, AnItemWithoutWebAddressLeavesItsPlaceEmpty) {
    const json item{{"id", "p7"}, {"name", "Moulin Rose"}, {"img", "https://pics.example/a.jpg,https://pics.example/b.jpg"}};
    const valdoria::ShareTexts t = SocialSharing::shareTexts(item, "Seen in the guide.", "#Valdoria", kPublisher);
    EXPECT_EQ(t.twitter.title, "Moulin Rose :  ; #Valdoria https://www.valdoria-guide.example");
    EXPECT_EQ(t.smsBody, "Moulin Rose : \n\nSeen in the guide.\nhttps://www.valdoria-guide.example");
    EXPECT_EQ(t.mailSubject, "Moulin Rose");
    EXPECT_EQ(t.mailBody, t.smsBody);
    EXPECT_EQ(t.facebook.link, "");
    EXPECT_EQ(t.facebook.title, "Moulin Rose");
    EXPECT_EQ(t.facebook.info, "Seen in the guide.");
    EXPECT_EQ(t.facebook.name, "") << "the link's name is not set";
    // The image field is handed on whole, with both addresses and the comma between them; nothing
    // here picks the first.
    EXPECT_EQ(t.facebook.imgUrl, item["img"]);
    EXPECT_EQ(t.twitter.id, "p7");

    const json withWeb{{"id", "p8"}, {"name", "Gare"}, {"web", "https://gare.example/"}};
    const valdoria::ShareTexts w = SocialSharing::shareTexts(withWeb, "", "", kPublisher);
    // The other gap: with an empty sharing text its separators remain, two spaces after the
    // semicolon on Twitter and three line breaks in a row in the SMS.
    EXPECT_EQ(w.twitter.title, "Gare : https://gare.example/ ;  https://www.valdoria-guide.example");
    EXPECT_EQ(w.smsBody, "Gare : https://gare.example/\n\n\nhttps://www.valdoria-guide.example");
    EXPECT_EQ(w.facebook.link, "https://gare.example/");
}

class SharingTest : public BrowserTest {
protected:
    SocialSharing* sharing() { return dynamic_cast<SocialSharing*>(scenes().getScene(SocialSharing::kSceneName)); }
    void tapWay(const std::string& way) {
        const platform::DisplayObject* button = find(*sharing()->sceneGroup, "socialSharing." + way);
        ASSERT_NE(button, nullptr) << way;
        driver->tap(*button);
        driver->idle();
    }
    // Opens the screen directly with an item of the test's own making, without going through a
    // list and an item page. The item and the kind of share travel together in the params.
    void openOn(const json& item, const std::string& type = SocialSharing::kSharePoi) {
        valdoria::goToScreen(scenes(), SocialSharing::kSceneName,
                             platform::SceneOptions{"", 0, {{"item", item}, {"sharingType", type}}});
        settle();
        ASSERT_EQ(current(), SocialSharing::kSceneName);
    }
};

// Each round boots its own guide, and the counts of exactly one call per way hold only if the
// recorder starts empty with it. The expected texts are built from the content settings of the
// language booted, so they differ between the rounds.
TEST_F(SharingTest, APlaceIsSharedFromItsPageInFourWays) {
    for (const Boot& b : {Boot().in("en").withScheme("white"), Boot().in("fr").withScheme("dark")}) {
        SCOPED_TRACE(runName(b));
        boot(b);
        fix();
        open("h", "home.hotel");
        tapCategory("wtd.all");
        tapRow(1);
        // The list's row holds only what the list shows; the page shares the whole row.
        const valdoria::PoiRow item = guide().query->itemDetails((*browser()->itemTable)[0]).value();
        tapNamed("item.share");
        ASSERT_EQ(current(), SocialSharing::kSceneName);
        takeSnapshot("sharing.png");
        expectLikeReference("sharing.png", "socialSharing", runName(b));

        const valdoria::ContentSettings& content = *guide().updateApp->info;
        const std::string name = *item.name, web = item.web.value_or("");
        for (const char* way : {"facebook", "twitter", "sms", "mail"}) tapWay(way);
        platform::Recorder& rec = sys().recorder();
        ASSERT_EQ(rec.callsOf("social.shareDialog").size(), 1u);
        EXPECT_EQ(rec.callsOf("social.shareDialog")[0]["description"], content.facebookSharePoi.value_or(""));
        ASSERT_EQ(rec.callsOf("social.post").size(), 1u);
        EXPECT_EQ(rec.callsOf("social.post")[0]["message"],
                  name + " : " + web + " ; " + content.twitterSharePoi.value_or("") + " " + kPublisher);
        // SMS and mail share one body, and it uses the Facebook text of the content settings, not
        // the Twitter one.
        const std::string body = name + " : " + web + "\n\n" + content.facebookSharePoi.value_or("") + "\n" + kPublisher;
        ASSERT_EQ(rec.callsOf("sms").size(), 1u);
        EXPECT_EQ(rec.callsOf("sms")[0]["body"], body);
        // No recipient is filled in; the composer opens with that field empty.
        EXPECT_TRUE(rec.callsOf("sms")[0]["to"].empty());
        ASSERT_EQ(rec.callsOf("mail").size(), 1u);
        EXPECT_EQ(rec.callsOf("mail")[0]["subject"], name);
        EXPECT_EQ(rec.callsOf("mail")[0]["body"], body);
        // The body has line breaks, so a raw one in the mail address would mean that the text was
        // put in unencoded.
        EXPECT_EQ(rec.callsOf("mail")[0]["url"].get<std::string>().find('\n'), std::string::npos) << "encoded";
        std::vector<std::string> logged;
        for (const json& e : analytics("SocialSharing")) logged.push_back(e["params"].value("type", ""));
        EXPECT_EQ(logged, (std::vector<std::string>{"FB", "Twitter"})) << "SMS and mail are not logged";

        back();
        settle();
        EXPECT_EQ(scenes().getScene(SocialSharing::kSceneName), nullptr);
    }
}

// The same event is opened under two kinds. With "shareEvent" all four buttons can be tapped and
// none has an effect, not even a login; with the default kind it is shared like a place, so the
// kind decides and not the item's isEvent flag.
TEST_F(SharingTest, AnEventIsSharedLikeAPlaceAndAnotherKindOfShareDoesNothing) {
    boot(Boot().in("en"));
    const json event{{"id", "e3"}, {"name", "Fête du cidre"}, {"web", nullptr}, {"isEvent", true}};
    openOn(event, "shareEvent");
    for (const char* way : {"facebook", "twitter", "sms", "mail"}) tapWay(way);
    for (const char* call : {"social.shareDialog", "social.login", "social.post", "sms", "mail"}) {
        EXPECT_TRUE(sys().recorder().callsOf(call).empty()) << call;
    }
    back();
    openOn(event);
    const auto* sheet = sharing()->iconSheet().get();
    EXPECT_NE(sheet, nullptr);
    // The rotation comes while the screen is open, so the tap that follows has to work on the
    // screen as it is after the resize.
    sys().rotate();
    driver->idle();
    tapWay("sms");
    ASSERT_EQ(sys().recorder().callsOf("sms").size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix check. The null
    // "web" is treated like a missing one: nothing stands between the colon and the line breaks.
    EXPECT_EQ(sys().recorder().callsOf("sms")[0]["body"].get<std::string>().rfind("Fête du cidre : \n\n", 0), 0u);
    back();
    openOn(event);
    EXPECT_NE(sharing()->iconSheet().get(), nullptr) << "loaded again at the new opening";
}

}  // namespace
}  // namespace browser_test
