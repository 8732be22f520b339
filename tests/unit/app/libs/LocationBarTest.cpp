// The location bar: the label of each stored date window in both languages (a
// month outside 1 to 12 reads as today), its place at the bar's right end with the
// offer to modify it under, and the touch area that hides the map and opens the
// date-window overlay with the stored window.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/Guide.h"
#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "platform/scene/Scene.h"
#include "tests/support/UiTestApp.h"

namespace valdoria {
namespace {

using nlohmann::json;

// Milliseconds the fixture's link reports as the quick transition time; the touch test waits this
// long plus 50 ms before it looks at the overlay.
constexpr double kQuickTransitionMs = 150;

// Stands in for the date-window overlay: keeps the params it was opened with.
class DateFiltersProbe : public platform::Scene {
public:
    // The scene keeps only the pointer and writes through it in onCreate, so the json must still
    // exist when the scene is created; here it is the fixture's overlayParams.
    explicit DateFiltersProbe(json* seen) : seen_(seen) {}
    void onCreate(const platform::SceneEvent& e) override { *seen_ = e.params; }

private:
    json* seen_;
};

// Draws the bar in a test app whose links are replaced by countable ones. A test calls bar()
// first, since label(), modify() and area() read the children of the group it made last.
class LocationBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first link gives the transition time, the second hides the map; counting its calls
        // lets the touch test see that it ran exactly once.
        widget().locationBarLinks = {[] { return kQuickTransitionMs; }, [this] { ++mapHidden; }};
        auto& scenes = d.sys().scenes();
        scenes.registerScene("browser", [] { return std::make_unique<platform::Scene>(); });
        // Registered under the widget's own scene name, so the bar opens the probe and its params
        // end up in overlayParams.
        scenes.registerScene(UiWidget::kDateFiltersScene,
                             [this] { return std::make_unique<DateFiltersProbe>(&overlayParams); });
        scenes.gotoScene("browser", platform::SceneOptions{"", 0, nullptr});
        d.driver->advance(50);
    }
    UiLib& ui() { return d.ui(); }
    UiWidget& widget() { return *d.app->uiWidget; }
    // Removes the group of the previous call, so a loop over cases never leaves two bars on the
    // stage. A width of 0 or less means the full screen width. Each call also checks that
    // queryLocationBar returns 10.
    platform::Group* bar(bool showWhen, double width = 0) {
        if (group) group->removeSelf();
        group = d.sys().display().newGroup(nullptr);
        EXPECT_EQ(widget().queryLocationBar(group, width > 0 ? width : ui().screenW, showWhen), 10);
        return group;
    }
    // The casts are unchecked and rest on the drawing order: 0 the bar's rectangle, 1 the label, 2
    // the offer to modify, 3 the touch area. With showWhen false only child 0 exists, so these
    // three must not be used then.
    platform::Text* label() { return static_cast<platform::Text*>(group->child(1)); }
    platform::Text* modify() { return static_cast<platform::Text*>(group->child(2)); }
    platform::Button* area() { return static_cast<platform::Button*>(group->child(3)); }
    // The y where the label ends and the offer begins, 2 units below the middle of the bar. With a
    // content height of 480 and a bar of 50 it would be 480 - 25 + 2 = 457.
    double mid() { return d.sys().display().contentHeight() - ui().bottomBar / 2 + 2; }

    testing::UiDriver d;
    platform::Group* group = nullptr;
    json overlayParams;
    int mapHidden = 0;
};

TEST_F(LocationBarTest, LabelOfEachDateWindow) {
    struct Case {
        json stored;  // null: nothing stored
        const char* language;
        std::string label;
    };
    // A month counts as a whole number or as its digits in a text, so 3 and "12" both give a
    // month, while 2.5 is not rounded and true is not taken for January.
    const Case cases[] = {
        {nullptr, "en", "Today"},
        {"today", "en", "Today"},
        {"thisWeek", "en", "This week"},
        {"thisMonth", "en", "This month"},
        {3, "en", "March"},
        {3, "fr", "Mars"},
        {"12", "en", "December"},
        {1, "fr", "Janvier"},
        {"thisWeek", "fr", "Cette semaine"},
        // Outside 1 to 12, or not a window at all: today.
        {0, "en", "Today"},
        {13, "en", "Today"},
        {-1, "fr", "Aujourd'hui"},
        {"13", "en", "Today"},
        {"yesterday", "en", "Today"},
        {2.5, "en", "Today"},
        {true, "en", "Today"},
    };
    for (const auto& c : cases) {
        d.app->localization->setLanguage(c.language);
        d.app->appProps->set("queryWhen", c.stored);
        bar(true);
        EXPECT_EQ(label()->text(), c.label) << c.stored.dump() << " " << c.language;
        // The offer depends on the language alone, also when the window falls back to today. The
        // std::string makes this a comparison of characters, not of pointers.
        EXPECT_EQ(modify()->text(), std::string(c.language) == "fr" ? "(Modifier)" : "(Modify)");
    }
}

TEST_F(LocationBarTest, WithoutTheWindowOnlyTheBarIsDrawn) {
    platform::Group* g = bar(false, 200);
    ASSERT_EQ(g->numChildren(), 1u);
    auto* barRect = static_cast<platform::Rect*>(g->child(0));
    EXPECT_DOUBLE_EQ(barRect->width(), 200);
    EXPECT_DOUBLE_EQ(barRect->contentBounds().yMax, d.sys().display().contentHeight());
}

TEST_F(LocationBarTest, LabelOfferAndTouchAreaSitAtTheRightEnd) {
    d.app->appProps->set("queryWhen", "thisMonth");
    const double width = 300;
    bar(true, width);
    ASSERT_EQ(group->numChildren(), 4u);
    const platform::Bounds l = label()->contentBounds();
    // With a width of 300 the label ends at 290 and the touch area at 295. Being 10 wider than the
    // label, the area reaches 5 units past it on both sides: a label from 210 to 290 gets an area
    // from 205 to 295.
    EXPECT_NEAR(l.xMax, width - 10, 1e-9);
    EXPECT_NEAR(l.yMax, mid(), 1e-9);
    EXPECT_EQ(label()->fill.color, ui().textBottomBar);
    const platform::Bounds m = modify()->contentBounds();
    EXPECT_NEAR(m.yMin, mid(), 1e-9);
    // The offer is centred under the label, not aligned to the right, so its edges move with the
    // label's width.
    EXPECT_NEAR((m.xMin + m.xMax) / 2, (l.xMin + l.xMax) / 2, 1e-9);
    EXPECT_EQ(modify()->text(), "(Modify)");
    const platform::Bounds a = area()->contentBounds();
    EXPECT_NEAR(a.xMax, width - 5, 1e-9);
    EXPECT_NEAR(a.width(), l.width() + 10, 1e-9);
    EXPECT_NEAR(a.height(), ui().bottomBar, 1e-9);
    EXPECT_NEAR((a.yMin + a.yMax) / 2, mid(), 1e-9);
}

TEST_F(LocationBarTest, TouchHidesTheMapAndOpensTheDateWindowOverlay) {
    d.app->appProps->set("queryWhen", 4);
    bar(true);
    const platform::Bounds a = area()->contentBounds();
    const double x = (a.xMin + a.xMax) / 2, y = (a.yMin + a.yMax) / 2, t = d.sys().clock().nowMs();
    d.sys().stage().dispatchTouch(platform::TouchPhase::Began, x, y, 1, t);
    d.sys().stage().dispatchTouch(platform::TouchPhase::Ended, x, y, 1, t + 40);
    // Checked before the clock advances: the map is hidden while the touch is dispatched, not when
    // the overlay's effect ends.
    EXPECT_EQ(mapHidden, 1);
    // The overlay's effect takes the quick transition time.
    d.driver->advance(kQuickTransitionMs + 50);
    EXPECT_EQ(d.sys().scenes().overlayName(), UiWidget::kDateFiltersScene);
    EXPECT_FALSE(d.sys().scenes().busy());
    // The overlay receives the stored value itself, the number 4, not the month's label.
    EXPECT_EQ(overlayParams, (json{{"searchDate", 4}}));
}

// The guide links the bar to its settings store, its language and its transition time.
TEST(LocationBarInTheGuide, ReadsTheGuidesSettingsAndLanguage) {
    // Builds the whole guide instead of the fixture's test app, so locationBarLinks holds the
    // guide's own links.
    platform::DriverOptions o;
    o.resourceDir = testing::builtResources();
    platform::Driver driver(makeGuide, o);
    auto& guide = static_cast<Guide&>(driver.app());
    ASSERT_TRUE(guide.imgLib && guide.imgCarousel);
    guide.appProps->set("queryWhen", 3);
    platform::Group* g = driver.system().display().newGroup(nullptr);
    guide.uiWidget->queryLocationBar(g, guide.uiLib->screenW, true);
    ASSERT_GE(g->numChildren(), 2u);
    EXPECT_EQ(static_cast<platform::Text*>(g->child(1))->text(), "March");
    // Set after the bar was drawn: the link must read the field at each call, so a value copied
    // while the guide was built would fail here.
    guide.helperLib->defaultTransitionTime = 150;
    EXPECT_DOUBLE_EQ(guide.uiWidget->locationBarLinks.transitionTime(), 150);
}

}  // namespace
}  // namespace valdoria
