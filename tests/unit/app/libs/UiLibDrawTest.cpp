// The drawing routines of the UI context: what each draws, where, and the y it
// returns for the next block.
#include <gtest/gtest.h>

#include <vector>

#include "app/libs/uiLib.h"
#include "tests/support/UiTestApp.h"

namespace valdoria {
namespace {

// Fixture for the drawing routines. The tests draw into groups of their own, so children can be
// counted and picked by index without leftovers from another block.
class DrawTest : public ::testing::Test {
protected:
    platform::Group* group() { return d.sys().display().newGroup(&d.sys().stage().sceneLayer()); }
    // Looks at direct children only, in child order, so a label inside a nested button does not
    // count. The group owns the texts, and the pointers last no longer than it does.
    static std::vector<platform::Text*> texts(const platform::Group& g) {
        std::vector<platform::Text*> out;
        for (const auto& c : g.children()) {
            if (auto* t = dynamic_cast<platform::Text*>(c.get())) out.push_back(t);
        }
        return out;
    }
    static std::vector<platform::Image*> images(const platform::Group& g) {
        std::vector<platform::Image*> out;
        for (const auto& c : g.children()) {
            if (auto* i = dynamic_cast<platform::Image*>(c.get())) out.push_back(i);
        }
        return out;
    }
    UiLib& ui() { return d.ui(); }
    testing::UiDriver d;
};

TEST_F(DrawTest, TitleBarIsClearInDarkAndBlueInWhite) {
    platform::Group* g = group();
    UiLib::TitleBarParams p;
    p.group = g;
    // The result leaves out the offset at the top: the bar is drawn 52 + topBarY high, but 52 is
    // returned.
    EXPECT_DOUBLE_EQ(ui().displayTitleBar(p), 52);
    auto* bar = dynamic_cast<platform::Rect*>(g->child(0));
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->fill.visible());
    EXPECT_DOUBLE_EQ(bar->height(), 52 + ui().topBarY);

    // The scheme belongs to the UI context, so it holds for the rest of the test, including the
    // showBarColor case below.
    ui().selectUISheme("white");
    platform::Group* w = group();
    p.group = w;
    ui().displayTitleBar(p);
    auto* blue = dynamic_cast<platform::Rect*>(w->child(0));
    EXPECT_EQ(blue->fill.color, (platform::Color{0, 126 / 255.0, 167 / 255.0, 1}));
    // Turning the colour off wins over the scheme, so the bar is clear even in white.
    p.showBarColor = false;
    platform::Group* clear = group();
    p.group = clear;
    ui().displayTitleBar(p);
    EXPECT_FALSE(dynamic_cast<platform::Rect*>(clear->child(0))->fill.visible());
}

TEST_F(DrawTest, TitleBarButtonsAndTitleWidth) {
    platform::Group* g = group();
    int backs = 0, menus = 0;
    // The menu button reaches the app through this hook on the UI context, while the back button
    // has its callback in the parameters.
    ui().openMainMenu = [&] { ++menus; };
    UiLib::TitleBarParams p;
    p.group = g;
    p.showMenu = true;
    p.onBackButton = [&](UiButton&) { ++backs; };
    p.title = "A title that is certainly much too long for the bar";
    ui().displayTitleBar(p);
    // 26 is half of the 52 high bar, and 25 and 295 lie equally far from the two edges of the 320
    // wide screen.
    d.driver->tapAt(25, ui().topBarY + 26);
    d.driver->tapAt(295, ui().topBarY + 26);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(menus, 1);
    auto t = texts(*g);
    // Just the title is a direct Text child; the two buttons add none to the group itself.
    ASSERT_EQ(t.size(), 1u);
    // With a back button the title is 220 wide on 320: scaled to 200.
    EXPECT_NEAR(t[0]->measured().width * t[0]->xScale, 200, 1e-6);
}

TEST_F(DrawTest, TitleScalingRules) {
    const double width = 320;
    // Which rule applies depends on the measured width of the font, so the expected values are
    // worked out from tw and not written as constants.
    for (const char* s : {"Short", "A title of a middle length here", "A very long title that cannot fit in at all"}) {
        SCOPED_TRACE(s);
        UiLib::TitleParams p;
        p.group = group();
        p.title = s;
        p.width = width;
        platform::Text* plain = ui().displayTitle(p);
        const double tw = plain->measured().width;
        // Scaling starts above 310 but goes down to 300, so a title 310 wide is drawn in full and
        // one 311 wide shrinks to 300.
        EXPECT_DOUBLE_EQ(plain->xScale, tw > width - 10 ? (width - 20) / tw : 1);
        EXPECT_DOUBLE_EQ(plain->anchorX, 0.5);

        p.rEstate = true;
        platform::Text* reserved = ui().displayTitle(p);
        // A centred title would start left of 50 once it is wider than 220. It is then pinned at x
        // = 50 and scaled if it does not fit the remaining 270: 240 stays at full size, 300 gets a
        // scale of 0.9.
        if ((width - tw) / 2 < 50) {
            EXPECT_DOUBLE_EQ(reserved->anchorX, 0);
            EXPECT_DOUBLE_EQ(reserved->x, 50);
            EXPECT_DOUBLE_EQ(reserved->xScale, tw < width - 50 ? 1 : (width - 50) / tw);
        } else {
            EXPECT_DOUBLE_EQ(reserved->anchorX, 0.5);
            EXPECT_DOUBLE_EQ(reserved->x, 160);
        }
    }
    UiLib::TitleParams none;
    none.group = group();
    // An empty title draws nothing and gives null, so a caller must check the result before using
    // it.
    EXPECT_EQ(ui().displayTitle(none), nullptr);
    UiLib::TitleParams upper;
    upper.group = group();
    // The accented letters take more than one byte in UTF-8, so changing case byte by byte for
    // ASCII alone would leave them small.
    upper.title = "Été à Québec";
    upper.upper = true;
    EXPECT_EQ(ui().displayTitle(upper)->text(), "ÉTÉ À QUÉBEC");
}

TEST_F(DrawTest, TitleAndBulletsAlternateAndSkipEmptyParts) {
    platform::Group* g = group();
    UiLib::BulletsParams p;
    p.group = g;
    // Parts between bars alternate between title and body. The empty part in "||" is dropped
    // before the alternation; if it counted, the Parking part would be drawn as a title.
    p.text = "Services||-Parking\n-Wifi\n|Note|Open all year";
    p.x = 10;
    p.y = 100;
    p.width = 300;
    const double end = ui().displayTitleAndBullets(p);
    auto t = texts(*g);
    ASSERT_EQ(t.size(), 7u);  // 2 titles, 2 bullets with their texts, 1 plain line
    EXPECT_EQ(t[0]->text(), "Services");
    EXPECT_EQ(t[0]->font(), ui().fontTitleBold);
    EXPECT_EQ(t[1]->text(), "•");
    // With x = 10 the bullet sits at x + 5 and its text at x + 15. A line without a leading dash
    // gets no bullet and stays at x, as t[6] shows.
    EXPECT_DOUBLE_EQ(t[1]->x, 15);
    EXPECT_EQ(t[2]->text(), "Parking");
    EXPECT_DOUBLE_EQ(t[2]->x, 25);
    EXPECT_EQ(t[5]->text(), "Note");
    EXPECT_EQ(t[6]->text(), "Open all year");
    EXPECT_DOUBLE_EQ(t[6]->x, 10);
    // Title, its gap, two lines less 2r each, 3 gaps; then the same for the second pair.
    const double ys = ui().ySpace;
    EXPECT_DOUBLE_EQ(t[5]->y, 100 + t[0]->height() + ys + (t[2]->height() - 2) + (t[4]->height() - 2) + 3 * ys);
    EXPECT_DOUBLE_EQ(end, t[5]->y + t[5]->height() + ys + (t[6]->height() - 2) + 3 * ys);

    platform::Group* one = group();
    p.group = one;
    // A single part without a body is still a title.
    p.text = "Just a title";
    ui().displayTitleAndBullets(p);
    ASSERT_EQ(texts(*one).size(), 1u);
    EXPECT_EQ(texts(*one)[0]->font(), ui().fontTitleBold);
}

TEST_F(DrawTest, ParagraphsSkipEmptyLines) {
    platform::Group* g = group();
    // The blank line and the one after the last line break add neither a text nor a gap. The
    // returned y includes the gap after the last paragraph.
    const double end = ui().displayStdTextAsParagraph(g, "One\n\nTwo\n", 10, 50, 300, ui().fontText, 16);
    auto t = texts(*g);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->fill.color, ui().stdDisplayText);
    EXPECT_DOUBLE_EQ(t[1]->y, 50 + t[0]->height() + ui().ySpace);
    EXPECT_DOUBLE_EQ(end, t[1]->y + t[1]->height() + ui().ySpace);
}

TEST_F(DrawTest, CategoryBlockOffsetsCountXTwice) {
    const std::map<std::string, std::string> labels{{"a10", "Farm"}, {"a11", "Orchard"}};
    // Two values of x are needed: at x = 10 the title is at 35, which x + 25 would give too, but
    // at x = 15 it must be 45 and not 40.
    for (double x : {10.0, 15.0}) {
        platform::Group* g = group();
        UiLib::CategoryBlockParams p;
        p.group = g;
        p.locFct = &labels;
        p.title = "Kinds";
        // The code zz has no label, so it is skipped together with its bullet.
        p.catList = "a10,zz,a11";
        p.x = x;
        p.y = 0;
        p.width = 300;
        ui().displayACategoryBlock(p);
        auto t = texts(*g);
        ASSERT_EQ(t.size(), 5u);  // title, two bullets and two labels (zz has none)
        EXPECT_DOUBLE_EQ(t[0]->x, 2 * x + 15);
        EXPECT_DOUBLE_EQ(t[1]->x, 2 * x + 5);
        EXPECT_DOUBLE_EQ(t[2]->x, 2 * x + 15);
        ASSERT_EQ(images(*g).size(), 1u);
        // The picture counts x once, unlike the texts.
        EXPECT_DOUBLE_EQ(images(*g)[0]->x, x);
    }
    UiLib::CategoryBlockParams empty;
    empty.group = group();
    empty.y = 77;
    // With no categories nothing is used up, and the y passed in comes back unchanged.
    EXPECT_DOUBLE_EQ(ui().displayACategoryBlock(empty), 77);
}

TEST_F(DrawTest, CircuitHoursKeepEmptyDaysBetweenCommas) {
    platform::Group* g = group();
    // A day is two times of eight characters run together, and its place between the commas picks
    // the weekday from Sunday on. The empty second entry still uses up Monday, so the third is
    // Tuesday.
    const double end = ui().displayOpeningHour2(g, std::string("09:00:0017:00:00,,10:00:0016:00:00,"), 10, 20);
    auto t = texts(*g);
    ASSERT_EQ(t.size(), 5u);  // the title, then two bullets with their lines
    EXPECT_EQ(t[2]->text(), "Sunday: 09:00 - 17:00") << "hours read as hours, without seconds";
    EXPECT_EQ(t[4]->text(), "Tuesday: 10:00 - 16:00");
    EXPECT_GT(end, 20);
    // Days that are all empty must not leave a lone title: y comes back as it was, as for a
    // missing value.
    EXPECT_DOUBLE_EQ(ui().displayOpeningHour2(group(), std::string(",,,"), 10, 20), 20);
    EXPECT_DOUBLE_EQ(ui().displayOpeningHour2(group(), std::nullopt, 10, 20), 20);
}

TEST_F(DrawTest, OpeningDatesAlwaysShowTheWarning) {
    platform::Group* g = group();
    // The line holds no readable date, yet the warning text and its icon are drawn. A missing
    // value differs: it draws nothing and returns y.
    const double end = ui().displayOpeningHour(g, std::string("not a date line\n"), 10, 40, 300);
    auto t = texts(*g);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->fill.color, ui().colorBulletTitle);
    auto icons = images(*g);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_DOUBLE_EQ(icons[0]->y, t[0]->y + t[0]->height() / 2);
    // No ySpace is added after the warning, unlike in the paragraph routine.
    EXPECT_DOUBLE_EQ(end, 40 + t[0]->height());
    EXPECT_DOUBLE_EQ(ui().displayOpeningHour(group(), std::nullopt, 10, 40, 300), 40);
}

TEST_F(DrawTest, MobilityIconsAndSpacer) {
    platform::Group* g = group();
    // The 9 has no icon and leaves no hole: the pictures for 1 and 4 stand one step of 42 apart.
    // The row takes 32, so 60 becomes 92.
    EXPECT_DOUBLE_EQ(ui().displayMobility(g, std::string("1,9,4"), 10, 60), 92);
    auto pics = images(*g);
    ASSERT_EQ(pics.size(), 2u);
    EXPECT_DOUBLE_EQ(pics[1]->x - pics[0]->x, 42);
    EXPECT_DOUBLE_EQ(ui().displayMobility(group(), std::string(""), 10, 60), 60);
    EXPECT_DOUBLE_EQ(ui().addSpacer(group(), 100, 25), 125);
}

TEST_F(DrawTest, BottomBarSeamAndScrollBarSheet) {
    platform::Group* g = group();
    ui().displayBottomBar({g, std::nullopt, std::nullopt});
    auto* bar = dynamic_cast<platform::Rect*>(g->child(0));
    // The bar's y is the screen height of 568 less the bar height of 48.
    EXPECT_DOUBLE_EQ(bar->y, 568 - 48);
    EXPECT_EQ(bar->fill.color, ui().colorBottomBar);
    platform::Group* seam = group();
    ui().displayLandscapeSeparatorBar(seam, 0);
    EXPECT_EQ(seam->numChildren(), 0u);  // portrait: no seam
    ScrollBarInfo info = ui().getScrollBarInfo();
    ASSERT_TRUE(info.sheet);
    EXPECT_EQ(info.sheet->frameCount(), 3u);
    EXPECT_EQ(info.middleFrame, 2u);
}

TEST_F(DrawTest, BackgroundFallsBackToAPlainFill) {
    platform::Group* g = group();
    UiLib::BackgroundParams p;
    p.group = g;
    p.colorBk = platform::Color{0.2, 0.3, 0.4, 0.5};
    ui().displayImgBackground(p);
    auto* fill = dynamic_cast<platform::Rect*>(g->child(0));
    ASSERT_TRUE(fill);
    // The picture is missing here, so colorBk is used, but its alpha of 0.5 is raised to 1 to
    // leave nothing showing through.
    EXPECT_EQ(fill->fill.color, (platform::Color{0.2, 0.3, 0.4, 1}));
    ui().selectUISheme("white");
    platform::Group* w = group();
    p.group = w;
    ui().displayImgBackground(p);
    // p still carries colorBk, but the background set by the white scheme goes before it.
    EXPECT_EQ(dynamic_cast<platform::Rect*>(w->child(0))->fill.color, (platform::Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace valdoria
