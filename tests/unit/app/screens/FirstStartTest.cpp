// A first start to the home screen as a person plays it, through the flow files of
// each language: on a phone upright and a tablet turned, in the dark and the white
// scheme, on a device that speaks the other language or the same one. The
// first-install page, the first new-features page and the home screen of each run
// are compared with their reviewed references.
#include <algorithm>

#include "tests/unit/app/screens/HomeFixture.h"

namespace home_test {
namespace {

TEST_F(HomeTest, AFirstStartDownloadsTheContentAndLandsOnTheHomeScreen) {
    struct Case {
        std::string language, device;
        bool landscape;
        std::string scheme;
        std::string deviceLanguage;
    };
    const std::vector<Case> cases = {
        {"fr", "phone", false, "dark", "en"},
        {"en", "phone", false, "white", "fr"},
        {"en", "tablet", true, "dark", "en"},
        {"fr", "tablet", true, "white", "fr"},
    };
    // How often this test's site was asked for the place package in a language.
    auto dataPackageRequests = [this](const std::string& lang) {
        const auto requests = update_test::content().server->requests();
        return std::count(requests.begin(), requests.end(), site->packagePath(lang, "data"));
    };
    for (const Case& c : cases) {
        const std::string other = c.language == "fr" ? "en" : "fr";
        const long before = dataPackageRequests(c.language), otherBefore = dataPackageRequests(other);
        const Boot played = Boot().in(c.language).on(c.device, c.landscape).withScheme(c.scheme);
        const std::string run = runName(played);
        SCOPED_TRACE(run);
        boot(Boot().in(c.deviceLanguage).on(c.device, c.landscape).withScheme(c.scheme).withNothingInstalled());
        ASSERT_TRUE(runFlow("first-start-" + c.language + ".flow"));
        EXPECT_EQ(guide().localization->getLanguage(), c.language);
        EXPECT_EQ(guide().appProps->get("language"), c.language);
        EXPECT_EQ(guide().uiLib->uiSheme, c.scheme);
        EXPECT_EQ(guide().updateApp->validateDBIntegrity(), valdoria::UpdateApp::kContentUsable);
        EXPECT_EQ(guide().appProps->get("dbFile-data"), update_test::kStamp);
        // The packages come in the language chosen on the page, not the device's.
        EXPECT_EQ(dataPackageRequests(c.language), before + 1);
        EXPECT_EQ(dataPackageRequests(other), otherBefore);
        expectLikeReference("first-install.png", "firstInstall", run);
        expectLikeReference("features.png", "showFeatures", run);
        expectLikeReference("home.png", "home", run);
    }
}

}  // namespace
}  // namespace home_test
