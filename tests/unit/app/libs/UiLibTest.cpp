// The UI context: device classes, metrics per preset and orientation, the resize
// stamp, the colour schemes and the transition effects.
#include <gtest/gtest.h>

#include "app/libs/uiLib.h"
#include "tests/support/UiTestApp.h"

namespace valdoria {
namespace {

using testing::UiDriver;

// Checks the choice of device class as a plain function of its input, without starting an app.
TEST(UiLibClass, DecidedFromInchesModelAndPixels) {
    struct Case {
        const char* what;
        DeviceClassInput in;
        DeviceClass expected;
    };
    // Each input lists the system, the model, the size in inches, the content size and the pixel
    // size. One side of 5.0 inches is enough for a tablet, and without inches just the iPad model
    // is one. The content size gives the orientation: 1536x2048 pixels are high resolution with
    // portrait content but not with landscape content.
    const Case cases[] = {
        {"4.9 in phone", {"Android", "Phone", 4.9, 4.9, 320, 568, 640, 1136}, DeviceClass::Phone},
        {"5.0 wide", {"Android", "Phone", 5.0, 4.0, 320, 568, 640, 1136}, DeviceClass::Tablet},
        {"5.0 high", {"Android", "Phone", 3.0, 5.0, 320, 568, 640, 1136}, DeviceClass::Tablet},
        {"no inches", {"Android", "Phone", {}, {}, 768, 1024, 1536, 2048}, DeviceClass::Phone},
        {"no inches, iPad", {"iPhone OS", "iPad3,1", {}, {}, 768, 1024, 768, 1024}, DeviceClass::Tablet},
        {"iOS never reports inches", {"iPhone OS", "iPhone", 9.0, 9.0, 320, 568, 640, 1136}, DeviceClass::Phone},
        {"portrait 1536x2048", {"Android", "Tab", 6, 8, 768, 1024, 1536, 2048}, DeviceClass::TabletHighRes},
        {"portrait 768x1024", {"Android", "Tab", 6, 8, 768, 1024, 768, 1024}, DeviceClass::Tablet},
        {"landscape 2048x1536", {"Android", "Tab", 8, 6, 1024, 768, 2048, 1536}, DeviceClass::TabletHighRes},
        {"landscape needs 2048 wide", {"Android", "Tab", 8, 6, 1024, 768, 1536, 2048}, DeviceClass::Tablet},
    };
    // The label is printed on failure, as the index of the row would say little.
    for (const auto& c : cases) EXPECT_EQ(UiLib::deviceClassFor(c.in), c.expected) << c.what;
}

TEST(UiLibMetrics, EachPresetInBothOrientations) {
    struct Case {
        const char* device;
        bool landscape;
        double ratio;
        bool phone, tablet, highRes;
        bool landscapeMode, photoMode;
        double wToDisplay, hButton, xKmListTitleStart, kmIcon, bestWidthButton, topBarH, bottomBar, xMargin;
    };
    // The device name "tabletLow" gives isTablet, while "tablet" gives isTabletHighRes. In
    // landscape the tablets show half of their 1024 width, 512, but the phone keeps its full 568.
    // In every row xKmListTitleStart is 1.3 times hButton, for example 40 * 1.3 = 52.
    const Case cases[] = {
        {"phone", false, 1, true, false, false, false, false, 320, 40, 52, 20, 260, 52, 48, 10},
        {"phone", true, 1, true, false, false, false, true, 568, 40, 52, 20, 400, 52, 48, 10},
        {"tabletLow", false, 1.25, false, true, false, false, false, 768, 48, 62.4, 24, 500, 52, 60, 13},
        {"tabletLow", true, 1.25, false, true, false, true, true, 512, 46, 59.8, 16, 500, 52, 60, 13},
        {"tablet", false, 1.5, false, false, true, false, false, 768, 48, 62.4, 24, 600, 70, 72, 15},
        {"tablet", true, 1.5, false, false, true, true, true, 512, 46, 59.8, 24, 600, 70, 72, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.landscape ? " landscape" : " portrait"));
        // A new app for each row, so no metrics carry over from the device before.
        UiDriver d(c.device, c.landscape);
        UiLib& ui = d.ui();
        EXPECT_DOUBLE_EQ(ui.sizeRatio, c.ratio);
        EXPECT_EQ(ui.isPhone, c.phone);
        EXPECT_EQ(ui.isTablet, c.tablet);
        EXPECT_EQ(ui.isTabletHighRes, c.highRes);
        EXPECT_EQ(ui.landscapeMode, c.landscapeMode);
        EXPECT_EQ(ui.landscapePhotoMode, c.photoMode);
        EXPECT_DOUBLE_EQ(ui.wToDisplay, c.wToDisplay);
        EXPECT_DOUBLE_EQ(ui.hButton, c.hButton);
        EXPECT_DOUBLE_EQ(ui.xKmListTitleStart, c.xKmListTitleStart);
        EXPECT_DOUBLE_EQ(ui.kmInconSize, c.kmIcon);
        EXPECT_DOUBLE_EQ(ui.bestWidthButton, c.bestWidthButton);
        EXPECT_DOUBLE_EQ(ui.topBarH, c.topBarH);
        EXPECT_DOUBLE_EQ(ui.bottomBar, c.bottomBar);
        EXPECT_DOUBLE_EQ(ui.xMargin, c.xMargin);
        // These relations tie fields to one another, so they must hold on every device. On the
        // phone, for instance, wWidthMargin is 320 - 2 * 10 = 300.
        EXPECT_DOUBLE_EQ(ui.viewY, ui.statusBarH + ui.topBarH);
        EXPECT_DOUBLE_EQ(ui.topBarHH, ui.topBarY + ui.topBarH / 2);
        EXPECT_DOUBLE_EQ(ui.wWidthMargin, ui.wToDisplay - 2 * ui.xMargin);
        EXPECT_DOUBLE_EQ(ui.hPolaroid, 30 * c.ratio);
        EXPECT_DOUBLE_EQ(ui.imgRegionBorder, 5 * c.ratio);
    }
}

TEST(UiLibMetrics, TabletRoundingAndFixedFonts) {
    ClassSizes t = UiLib::classSizes(DeviceClass::Tablet, false);
    EXPECT_EQ(t.spaceScroll, 3);     // 2.5 goes up
    EXPECT_EQ(t.searchFieldH, 48);   // 47.5 goes up
    EXPECT_EQ(t.ySpace, 13);         // 12.5 goes up
    EXPECT_EQ(t.fontNormalSize, 20);
    ClassSizes h = UiLib::classSizes(DeviceClass::TabletHighRes, false);
    EXPECT_EQ(h.searchFieldH, 57);
    EXPECT_EQ(h.spaceScroll, 3);
    EXPECT_EQ(h.fontTitleSize, 24);
    // The small row is lower in landscape; this is the same 46 that the table above expects for
    // hButton there.
    EXPECT_DOUBLE_EQ(UiLib::classSizes(DeviceClass::Tablet, true).rowHeightSmall, 46);
}

TEST(UiLibMetrics, TurningKeepsTheClassAndReruns) {
    UiDriver d("tabletLow");
    UiLib& ui = d.ui();
    // Kept as a copy, since the next layout pass overwrites the field.
    const auto stampAtInit = ui.lastResizeTimeStamp;
    EXPECT_GT(stampAtInit, 0);
    // A turn runs the layout again but must not choose the class anew. The kilometre icon drops
    // from 24 to the landscape 16, and the orientation reads 3 on its side and 1 upright.
    d.sys().rotate();
    EXPECT_TRUE(ui.isTablet);
    EXPECT_TRUE(ui.landscapeMode);
    EXPECT_DOUBLE_EQ(ui.kmInconSize, 16);
    EXPECT_EQ(ui.deviceOrientation, 3);
    // Two passes at the same instant still give two different stamps.
    const auto stampAfterTurn = ui.lastResizeTimeStamp;
    EXPECT_NE(stampAfterTurn, stampAtInit);
    d.sys().rotate();
    // The second turn must differ from the first as well. Code that compares stamps to notice a
    // new layout would otherwise miss a quick turn back.
    EXPECT_NE(ui.lastResizeTimeStamp, stampAfterTurn);
    EXPECT_EQ(ui.deviceOrientation, 1);
    EXPECT_FALSE(ui.landscapeMode);
    // A stamp is a time: the virtual wall clock in milliseconds.
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                          d.sys().clock().wallNow().time_since_epoch()).count();
    // Different stamps at one instant cannot all equal the clock, so a small distance from it is
    // allowed.
    EXPECT_LE(std::abs(ui.lastResizeTimeStamp - wall), 10);
    d.driver->advance(1500);
    d.sys().resizeContent(700, 1000);
    // Once the clock has moved on, the stamp must follow it and not just count up from the last
    // value.
    EXPECT_GE(ui.lastResizeTimeStamp, wall + 1500);
}

// The wide layout depends on the content width and not on landscape alone. 568 is too narrow, so
// the full width stays in use; at 1024 the same app switches over and shows 1024 / 2 = 512.
TEST(UiLibMetrics, NarrowLandscapeIsPhotoModeOnly) {
    UiDriver d("phone", true);
    EXPECT_TRUE(d.ui().landscapePhotoMode);
    EXPECT_FALSE(d.ui().landscapeMode);
    EXPECT_DOUBLE_EQ(d.ui().wToDisplay, 568);
    // The new size takes effect without a restart, so one app is seen in both modes.
    d.sys().resizeContent(1024, 600);
    EXPECT_TRUE(d.ui().landscapeMode);
    EXPECT_DOUBLE_EQ(d.ui().wToDisplay, 512);
}

TEST(UiLibInit, SheetsFontsTablesAndEffects) {
    UiDriver phone;
    UiLib& ui = phone.ui();
    ASSERT_TRUE(ui.AppImageSheet);
    ASSERT_TRUE(ui.poiImageSheet);
    EXPECT_EQ(ui.AppImageSheet->frameCount(), 61u);
    EXPECT_EQ(ui.poiImageSheetRef->module(), "icons.iconsPoi");
    EXPECT_DOUBLE_EQ(ui.AppImageSheet->pixelScale, 2);  // the phone is double resolution: the twin is read
    EXPECT_EQ(ui.fontTitle, "RobotoCondensed-Regular");
    EXPECT_EQ(ui.fontTitleBold, "Roboto-Medium");
    EXPECT_EQ(UiLib::restoPrice.at("p11,p13,"), "$$-$$$$");
    EXPECT_EQ(UiLib::restoPrice.size(), 15u);
    // A key lists its codes in one fixed order with a comma after each. The same codes the other
    // way round are not found, so whoever builds a key must keep that order.
    EXPECT_EQ(UiLib::restoPrice.count("p13,p11,"), 0u);
    // The table counts from 0, so five stars are at index 4.
    EXPECT_EQ(UiLib::starsTable[4], "5.png");

    // On Win the same faces go by names with spaces, so font names must be taken from the UI
    // context and not written out by hand.
    UiDriver win("phone", false, "Win");
    EXPECT_EQ(win.ui().fontTitle, "Roboto Condensed");
    EXPECT_EQ(win.ui().fontText, "Roboto");
    EXPECT_EQ(win.ui().fontTitleBold, "Roboto Medium");
}

// A scene change with a registered effect: the new view comes from the right
// edge while the old one moves 30% of the width the other way beneath it.
TEST(UiLibInit, SlideEffectsMoveBothViews) {
    UiDriver d;
    auto& scenes = d.sys().scenes();
    scenes.registerScene("a", [] { return std::make_unique<platform::Scene>(); });
    scenes.registerScene("b", [] { return std::make_unique<platform::Scene>(); });
    scenes.gotoScene("a");
    // The first scene has to be on show before the slide starts, as the effect moves the old view
    // too.
    d.driver->advance(10);
    scenes.gotoScene("b", {"zenlioSlideLeft", 500, nullptr});
    d.driver->advance(40);
    // Both scenes exist while the effect runs, and the pointers are used again for the way back.
    platform::Scene* a = scenes.getScene("a");
    platform::Scene* b = scenes.getScene("b");
    ASSERT_TRUE(a && b);
    // After 40 of 500 ms the new view has left 320 but is still far to the right. The old one
    // moves between 0 and -0.3 * 320 = -96.
    EXPECT_GT(b->view().x, 200);
    EXPECT_LT(b->view().x, 320);
    EXPECT_LT(a->view().x, 0);
    EXPECT_GT(a->view().x, -0.3 * 320);
    // 40 + 210 = 250 ms is half of the effect. A linear slide would stand at 160, so a smaller x
    // shows the easing.
    d.driver->advance(210);
    EXPECT_GT(b->view().x, 0);
    EXPECT_LT(b->view().x, 160);  // eased out: past half way at half time
    EXPECT_GT(a->view().x, -0.3 * 320);
    d.driver->idle();
    EXPECT_EQ(scenes.currentSceneName(), "b");
    // The new view must end exactly at 0, or the scene would stay shifted after the effect.
    EXPECT_DOUBLE_EQ(b->view().x, 0);

    // The mirror image: the returning view comes in from the left with a negative x, and the old
    // one moves right by less than 96.
    scenes.gotoScene("a", {"zenlioSlideRight", 500, nullptr});
    d.driver->advance(40);
    EXPECT_LT(a->view().x, -200);
    EXPECT_GT(b->view().x, 0);
    EXPECT_LT(b->view().x, 0.3 * 320);
    d.driver->idle();
    EXPECT_EQ(scenes.currentSceneName(), "a");
}

TEST(UiLibScheme, FieldsOfBothSchemes) {
    UiDriver d;
    UiLib& ui = d.ui();
    const platform::Color blue{0, 126 / 255.0, 167 / 255.0, 1};
    const platform::Color lime{207 / 255.0, 1, 0, 1};
    // After init, before the stored scheme: dark.
    EXPECT_FALSE(ui.menuBarBkColor);
    // This field and menuBarBkColor are optional: dark leaves them empty and white fills them, so
    // code must test them before reading the colour.
    EXPECT_FALSE(ui.overideDefaultBackground);
    EXPECT_EQ(ui.accentTextColor, lime);
    EXPECT_EQ(ui.bottomBarSelectText, lime);
    EXPECT_EQ(ui.infoTextLightColor, (platform::Color{187 / 255.0, 188 / 255.0, 193 / 255.0, 1}));
    EXPECT_EQ(ui.bkTripPeriod.r, 0.21777777777777776);
    EXPECT_EQ(ui.bkTextEditField, (platform::Color{1, 1, 1, 1}));
    EXPECT_EQ(ui.radiusSliderSheet, "sliderSheet.png");

    // White replaces lime with blue in the accent and selection colours and also changes the names
    // of slider sheets.
    ui.selectUISheme("white");
    ASSERT_TRUE(ui.menuBarBkColor);
    EXPECT_EQ(*ui.menuBarBkColor, blue);
    EXPECT_EQ(ui.colorBottomBar, blue);
    EXPECT_EQ(ui.accentTextColor, blue);
    EXPECT_EQ(ui.accentListViewSelColor, blue);
    EXPECT_EQ(ui.backSelTileColor, blue);
    EXPECT_EQ(ui.homeTileBkSelColor, blue);
    EXPECT_EQ(ui.homeTileBkColor, (platform::Color{0, 0, 0, 0.05}));
    EXPECT_EQ(*ui.overideDefaultBackground, (platform::Color{1, 1, 1, 1}));
    EXPECT_EQ(ui.bkTextEditField, (platform::Color{0.95, 0.95, 0.95, 1}));
    EXPECT_EQ(ui.audioPauseSliderSheet, "blackAudioPauseSliderSheet.png");

    ui.selectUISheme("sepia");  // unknown: the white values stay
    // Dark would have emptied this field, so finding it set shows that an unknown name changed
    // nothing.
    EXPECT_TRUE(ui.menuBarBkColor);
    ui.selectUISheme(std::nullopt);  // absent: dark
    EXPECT_FALSE(ui.menuBarBkColor);
    EXPECT_FALSE(ui.overideDefaultBackground);
    // Going back to dark must restore the colours that white replaced, not just empty the optional
    // ones.
    EXPECT_EQ(ui.accentTextColor, lime);
}

}  // namespace
}  // namespace valdoria
