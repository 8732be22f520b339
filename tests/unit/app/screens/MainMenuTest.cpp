// The main menu over the home screen: its rows (the account row only when the content
// allows it, the home row disabled on the home screen), each way of closing it (the
// dim, the back key, the header, a row) taking off exactly the back-key handler it
// pushed, a row going to its screen once, and the menu over a native map.
#include <gtest/gtest.h>

#include "app/libs/UiButton.h"
#include "app/libs/slidePanelLib.h"
#include "app/maps/map.h"
#include "tests/unit/app/screens/HomeFixture.h"

namespace home_test {
namespace {

class MainMenuTest : public HomeTest {
protected:
    valdoria::SlidePanelLib& menuLib() { return *guide().slidePanelLib; }
    size_t handlers() { return guide().helperLib->backButtonStack->size(); }
    void open() {
        const platform::DisplayObject* button = named("titleBar.menu");
        ASSERT_NE(button, nullptr);
        driver->tap(*button);
        driver->idle();
        ASSERT_NE(menuLib().menuPanel(), nullptr);
    }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        if (auto* panel = menuLib().menuPanel()) collect(*panel, out);
        return out;
    }
    static void collect(const platform::Group& g, std::vector<std::string>& out) {
        for (const auto& child : g.children()) {
            if (child->name.rfind("mainMenu.", 0) == 0) out.push_back(child->name);
            else if (auto* inner = dynamic_cast<const platform::Group*>(child.get())) collect(*inner, out);
        }
    }
    const valdoria::UiButton* row(const std::string& name) {
        auto* panel = menuLib().menuPanel();
        return panel ? dynamic_cast<const valdoria::UiButton*>(find(*panel, name)) : nullptr;
    }
    bool closed() { return menuLib().menuPanel() == nullptr && !guide().uiLib->showMainMenu; }
};

TEST_F(MainMenuTest, RowsFollowTheContentAndTheHomeRowIsOffOnTheHomeScreen) {
    boot(Boot{}.in("en"));
    for (double showAccount : {1.0, 0.0}) {
        guide().updateApp->info->showAccount = showAccount;
        open();
        std::vector<std::string> expected{"mainMenu.header", "mainMenu.menu.home", "mainMenu.menu.settings"};
        if (showAccount == 1) expected.push_back("mainMenu.menu.userAccount");
        for (const char* r : {"mainMenu.update.title", "mainMenu.menu.customerSupport", "mainMenu.menu.about"}) {
            expected.push_back(r);
        }
        EXPECT_EQ(rows(), expected);
        ASSERT_NE(row("mainMenu.menu.home"), nullptr);
        EXPECT_TRUE(row("mainMenu.menu.home")->isDisable);
        EXPECT_TRUE(driver->shows("Menu"));
        // A second open while one is up does nothing.
        auto* panel = menuLib().menuPanel();
        menuLib().showMainMenu();
        EXPECT_EQ(menuLib().menuPanel(), panel);
        driver->tap(*row("mainMenu.menu.home"));
        driver->idle();
        EXPECT_EQ(current(), kHome);
        EXPECT_FALSE(closed());
        ASSERT_TRUE(driver->back());
        driver->idle();
        EXPECT_TRUE(closed());
    }
}

TEST_F(MainMenuTest, EachCloseTakesOffOnlyTheMenusOwnBackHandler) {
    boot(Boot{}.in("en"));
    const size_t before = handlers();
    struct Way {
        const char* name;
        std::function<void()> close;
    };
    const double dimX = 10, dimY = 300;
    for (const Way& way : std::vector<Way>{
             {"dim", [&] { driver->tapAt(dimX, dimY); }},
             {"back key", [&] { driver->back(); }},
             {"header", [&] { driver->tap(*row("mainMenu.header")); }},
         }) {
        open();
        EXPECT_EQ(handlers(), before + 1) << way.name;
        way.close();
        EXPECT_EQ(handlers(), before) << way.name;  // at once, not after the slide
        driver->idle();
        EXPECT_TRUE(closed()) << way.name;
        EXPECT_EQ(handlers(), before) << way.name;
        EXPECT_EQ(current(), kHome) << way.name;
    }
    // The screen's own back step is still in place.
    EXPECT_EQ(handlers(), before);
}

TEST_F(MainMenuTest, ARowClosesTheMenuAndGoesToItsScreenOnce) {
    boot(Boot{}.in("en"));
    const size_t before = handlers();
    open();
    const valdoria::UiButton* settings = row("mainMenu.menu.settings");
    ASSERT_NE(settings, nullptr);
    driver->tap(*settings);
    driver->tap(*settings);  // a second tap while it slides out
    settle();
    EXPECT_EQ(current(), "screens.settings");
    EXPECT_EQ(scenes().previousSceneName(), kHome);
    EXPECT_TRUE(closed());
    EXPECT_GE(handlers(), before);
}

TEST_F(MainMenuTest, OverANativeMapTheMenuStandsStillOnAnOpaqueDimAndTheMapComesBack) {
    boot(Boot{}.in("en").withSettings({{"mapType", "mapGoogle"}}));
    auto screenMap = guide().map->newScreenMap();
    valdoria::ScreenMap::Params p;
    p.top = 100;
    p.width = 320;
    p.height = 300;
    screenMap->createMap(p);
    platform::MapView* view = screenMap->googleMapInstance();
    ASSERT_NE(view, nullptr);
    guide().uiLib->openMainMenu();
    EXPECT_FALSE(view->isVisible);
    driver->advance(20);
    auto* panel = menuLib().menuPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_DOUBLE_EQ(panel->x, sys().stage().contentWidth() - panel->panelWidth());
    EXPECT_DOUBLE_EQ(menuLib().menuDim()->rect()->alpha, 1);
    ASSERT_TRUE(driver->back());
    driver->idle();
    EXPECT_TRUE(closed());
    EXPECT_TRUE(view->isVisible);
}

}  // namespace
}  // namespace home_test
