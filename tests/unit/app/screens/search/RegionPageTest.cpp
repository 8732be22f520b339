// The region page opened from the home screen's region icon: its title in capitals
// with the accents kept, its framed picture at the screen's width, its paragraphs,
// a turn while it is shown or hidden, and directions without a fix.
#include "app/screens/infoRegions.h"
#include "platform/widget/ScrollView.h"
#include "tests/unit/app/screens/search/SearchFixture.h"

namespace search_test {
namespace {

using valdoria::InfoRegions;

class RegionPageTest : public SearchTest {
protected:
    InfoRegions* page() { return screenAs<InfoRegions>(InfoRegions::kSceneName); }
    // Region 6 (Bois-de-Maréchine) chosen as the scope in an earlier run.
    Boot inRegion(const std::string& lang) {
        return Boot().in(lang).on("tablet").withSettings(
            {{"queryWhere", "region"}, {"queryRegId", 6}, {"queryRegName", "Bois-de-Maréchine"}});
    }
    void open() {
        const platform::DisplayObject* icon = named("home.regionInfo");
        ASSERT_NE(icon, nullptr);
        driver->tap(*icon);
        settle();
        ASSERT_EQ(current(), InfoRegions::kSceneName);
    }
    double expectedPictureWidth() {
        const auto& ui = *guide().uiLib;
        return sys().display().contentWidth() - 4 * ui.imgRegionBorder;
    }
};

TEST_F(RegionPageTest, TitlePictureAndTextFollowTheWidthAfterEveryTurn) {
    boot(inRegion("fr"));
    open();
    InfoRegions& p = *page();
    EXPECT_TRUE(driver->shows("BOIS-DE-MARÉCHINE"));
    EXPECT_NEAR(p.pictureWidth(), expectedPictureWidth(), 1e-6);
    const std::string info = p.regionItem.info.value_or("");
    ASSERT_FALSE(info.empty());
    const std::string firstLine = info.substr(0, info.find('\n'));
    EXPECT_TRUE(driver->shows(firstLine));
    takeSnapshot("region.png");
    expectLikeReference("region.png", "search", "region-fr-tablet-portrait-dark");

    sys().rotate();
    settle();
    EXPECT_NEAR(page()->pictureWidth(), expectedPictureWidth(), 1e-6) << "turned while shown";
    takeSnapshot("region-turned.png");
    expectLikeReference("region-turned.png", "search", "region-fr-tablet-landscape-dark");

    // Turned back while the web page covers it: laid out again on the way back.
    const double turnedWidth = page()->pictureWidth();
    if (const platform::DisplayObject* web = inScene(InfoRegions::kSceneName, "contact.web")) {
        driver->tap(*web);
        settle();
        ASSERT_NE(current(), InfoRegions::kSceneName);
        sys().rotate();
        settle();
        back();
        ASSERT_EQ(current(), InfoRegions::kSceneName);
        EXPECT_NE(page()->pictureWidth(), turnedWidth);
        EXPECT_NEAR(page()->pictureWidth(), expectedPictureWidth(), 1e-6) << "turned while hidden";
    } else {
        ADD_FAILURE() << "the generated region has a web address";
    }
    back();
    EXPECT_EQ(current(), home_test::kHome);
    EXPECT_EQ(page(), nullptr);
}

TEST_F(RegionPageTest, DirectionsStartFromTheFixOnlyWhenThereIsOne) {
    boot(inRegion("en"));
    open();
    const platform::DisplayObject* car = inScene(InfoRegions::kSceneName, "contact.directions");
    ASSERT_NE(car, nullptr);
    driver->tap(*car);
    auto calls = sys().recorder().callsOf("openURL");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().value("url", "").find("saddr="), std::string::npos);
    fix();
    driver->tap(*car);
    calls = sys().recorder().callsOf("openURL");
    EXPECT_NE(calls.back().value("url", "").find("saddr="), std::string::npos);
}

}  // namespace
}  // namespace search_test
