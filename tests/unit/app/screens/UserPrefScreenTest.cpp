// The interest profile on the booted guide over installed content: the first visit's
// explanation, the themes and categories rated, the travel party, the profile saved
// and logged when the screen is left, and the home tiles ordered by it.
#include "app/screens/userPref.h"
#include "platform/storage/AtomicFile.h"
#include "tests/unit/app/screens/HomeFixture.h"

namespace home_test {
namespace {

using valdoria::UserPref;

class UserPrefTest : public HomeTest {
protected:
    UserPref* prefScreen() { return dynamic_cast<UserPref*>(scenes().getScene(UserPref::kSceneName)); }
    void openPrefs() {
        scenes().gotoScene(UserPref::kSceneName, platform::SceneOptions{"", 0, nullptr});
        driver->idle();
        ASSERT_NE(prefScreen(), nullptr);
    }
    void tapNamed(const std::string& name) {
        const platform::DisplayObject* obj = find(*prefScreen()->sceneGroup, name);
        ASSERT_NE(obj, nullptr) << name;
        tapInView(*obj);
    }
    void rate(const std::string& key, int stars) { tapNamed("userPref.star." + key + "." + std::to_string(stars)); }
    json storedPrefs() {
        auto bytes = platform::readFile(sys().folders().documents / "userPref.params");
        return bytes ? json::parse(*bytes, nullptr, false) : json();
    }
    // The home tiles' names in the order shown.
    std::vector<std::string> homeTiles() {
        std::vector<std::string> names;
        for (const auto& tile : home()->guideButtonTable) names.push_back(tile.name);
        return names;
    }
};

TEST_F(UserPrefTest, TheFirstVisitExplainsThenTheProfileIsRatedSavedAndOrdersTheHomeTiles) {
    const Boot b = Boot().in("en").on("phone").withScheme("dark");
    boot(b);
    const std::vector<std::string> before = homeTiles();
    openPrefs();
    EXPECT_TRUE(driver->shows(text("account.whyCustomize").substr(0, 10)));
    EXPECT_EQ(find(*prefScreen()->sceneGroup, "userPref.star.home.hotel.1"), nullptr) << "only the explanation";
    tapNamed("userPref.ok");
    EXPECT_EQ(guide().appProps->get(UserPref::kCustomizedKey), 1);

    rate("home.hotel", 5);
    rate("home.restaurant", 3);
    tapNamed("userPref.party.userPref.inCouple");
    EXPECT_EQ(find(*prefScreen()->sceneGroup, "userPref.customise.home.store"), nullptr) << "no categories";
    tapNamed("userPref.customise.home.restaurant");
    EXPECT_EQ(prefScreen()->displayPage, 2);
    settle();
    driver->advance(1000);
    driver->idle();
    rate("q10", 4);
    takeSnapshot("prefs-codes.png");
    expectLikeReference("prefs-codes.png", "userPref", runName(b) + "-codes");
    // The back key on the second page slides back to the first one and stays.
    back();
    driver->advance(1000);
    driver->idle();
    EXPECT_EQ(current(), UserPref::kSceneName);
    EXPECT_EQ(prefScreen()->displayPage, 1);
    takeSnapshot("prefs.png");
    expectLikeReference("prefs.png", "userPref", runName(b));
    back();
    settle();
    EXPECT_EQ(current(), kHome);

    const json stored = storedPrefs();
    EXPECT_EQ(stored["home.hotel"], 5);
    EXPECT_EQ(stored["home.restaurant"], 3);
    EXPECT_EQ(stored["q10"], 4);
    EXPECT_EQ(stored["home.events"], 0) << "every key is written, unrated as 0";
    EXPECT_EQ(stored["m18"], 0) << "the groups that are never shown too";
    EXPECT_EQ(stored["whoAreWe"], "userPref.inCouple");
    const auto logs = analytics("UPref");
    ASSERT_EQ(logs.size(), 1u);
    const std::string profile = logs[0]["params"]["params"];
    EXPECT_EQ(profile.rfind("home.events:0,home.sportNature:0,", 0), 0u) << profile;
    EXPECT_NE(profile.find("home.hotel:5,"), std::string::npos);
    EXPECT_NE(profile.find("q10:4,"), std::string::npos);
    EXPECT_EQ(profile.substr(profile.size() - std::string(",userPref.inCouple").size()), ",userPref.inCouple");
    EXPECT_EQ(std::count(profile.begin(), profile.end(), ','), 102);

    // The home screen orders its tiles by the ratings: the hotels, then the restaurants,
    // then the others in the order they had.
    settle();
    const std::vector<std::string> after = homeTiles();
    ASSERT_EQ(after.size(), before.size());
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], "home.hotel");
    EXPECT_EQ(after[1], "home.restaurant");
}

TEST_F(UserPrefTest, TurnedBothPagesStandSideBySideAndTheExplanationComesBackWhenNotAcknowledged) {
    const Boot b = Boot().in("fr").on("tablet", true).withScheme("white").withSettings({{"appCustomized", 1}})
                       .withPreferences({{"home.events", 2}, {"k12", 5}, {"whoAreWe", "userPref.withFriends"}});
    boot(b);
    openPrefs();
    auto* party = dynamic_cast<const valdoria::UiButton*>(
        find(*prefScreen()->sceneGroup, "userPref.party.userPref.withFriends"));
    ASSERT_NE(party, nullptr);
    EXPECT_TRUE(party->isSelected());
    tapNamed("userPref.customise.home.events");
    EXPECT_EQ(prefScreen()->displayPage, 1) << "no second page when turned";
    driver->advance(1000);
    driver->idle();
    takeSnapshot("prefs.png");
    expectLikeReference("prefs.png", "userPref", runName(b));
    back();
    settle();
    EXPECT_EQ(current(), kHome);
    EXPECT_EQ(storedPrefs()["k12"], 5);
    EXPECT_EQ(storedPrefs()["home.events"], 2);

    // Left during the explanation: the profile is saved as it is, and the explanation shows again.
    const Boot fresh = Boot().in("fr").withPreferences({{"home.hotel", 4}});
    boot(fresh);
    openPrefs();
    back();
    settle();
    EXPECT_EQ(storedPrefs()["home.hotel"], 4);
    EXPECT_EQ(analytics("UPref").size(), 1u);
    const std::string profile = analytics("UPref")[0]["params"]["params"];
    EXPECT_EQ(profile.back(), ',') << "no travel party chosen: the text ends with the last code's comma";
    openPrefs();
    EXPECT_NE(find(*prefScreen()->sceneGroup, "userPref.ok"), nullptr);
}

}  // namespace
}  // namespace home_test
