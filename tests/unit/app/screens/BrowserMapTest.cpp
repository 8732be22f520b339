// The thematic browser's map over generated content: a category's list shown on the
// map with numbered pins under 32 items and plain pins above, a pan played with the
// finger steps of a flow, a pin that opens its item page, the map kept through the
// slides, tiles and rebuilds, and the native map view that slides with the panes,
// hides while the screen is hidden or the date window covers it, and goes with the
// screen. Snapshots of the map on a phone upright and a tablet turned, in both
// schemes and languages, against reviewed references.
#include <sstream>

#include "app/libs/UiButton.h"
#include "app/libs/strLib.h"
#include "app/maps/staticMapEngine.h"
#include "app/maps/staticMapMgr.h"
#include "platform/host/Flow.h"
#include "platform/native/MapView.h"
#include "tests/unit/app/screens/BrowserFixture.h"

namespace browser_test {
namespace {

class BrowserMapTest : public BrowserTest {
protected:
    valdoria::ScreenMap& map() { return browser()->screenMap(); }
    std::vector<const valdoria::UiButton*> pins() {
        std::vector<const valdoria::UiButton*> out;
        if (platform::Group* g = map().staticPinGroup()) {
            for (const auto& c : g->children()) {
                if (auto* b = dynamic_cast<const valdoria::UiButton*>(c.get())) out.push_back(b);
            }
        }
        return out;
    }
    // The rows the category's list shows, and how many of them the map can place.
    std::vector<valdoria::PoiRow> listed() {
        valdoria::WhatToDo& b = *browser();
        valdoria::ItemListParams filter;
        const std::string code = b.currentCatKey.value_or("wtd.all");
        if (code != "wtd.all") filter.catKey = code;
        filter.eType = b.eType;
        std::vector<valdoria::PoiRow> rows;
        for (const auto& r : *b.itemTable) {
            if (valdoria::RenderLists::passesFilter(valdoria::ItemListView::Kind::Places, filter, r)) rows.push_back(r);
        }
        return rows;
    }
    size_t passing() {
        auto rows = listed();
        return static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.lat.has_value(); }));
    }
    // Runs flow steps written here on the booted guide.
    void play(const std::string& flow) {
        std::string error;
        auto steps = platform::parseFlow(flow, error);
        ASSERT_TRUE(steps) << error;
        std::ostringstream out;
        platform::FlowRunner runner(driver->host(), platform::FlowOptions{snapshots().string()}, out);
        ASSERT_TRUE(runner.run(*steps)) << out.str();
    }
    platform::MapView* nativeView() { return map().googleMapInstance(); }
};

TEST_F(BrowserMapTest, ACategoryOnTheMapNumberedUnder32PannedByAFingerAndAPinOpensItsItem) {
    const std::vector<Boot> boots = {Boot().in("en").withScheme("dark"),
                                     Boot().in("fr").on("tablet", true).withScheme("white")};
    for (const Boot& bootCase : boots) {
        const std::string run = runName(bootCase);
        SCOPED_TRACE(run);
        boot(bootCase);
        fix();
        open("v", "home.visit");
        tapCategory("wtd.all");
        valdoria::WhatToDo& b = *browser();
        ASSERT_GE(b.itemTable->size(), 32u) << "the content is large enough for plain pins";
        tapNamed("whatToDo.mapToggle");
        ASSERT_TRUE(b.isMapDisplayed());
        EXPECT_EQ(analytics("VisitThematic").back()["params"]["visual"], "map");
        EXPECT_TRUE(dynamic_cast<const valdoria::UiButton*>(inBrowser("whatToDo.mapToggle"))->isSelected());
        auto shown = pins();
        ASSERT_EQ(shown.size(), passing());
        for (const auto* pin : shown) EXPECT_EQ(*pin->params().iconNormal, "icons/maps/pin.png") << "32 items or more";

        // A category under 32 items: numbered pins, each its item's place in the list.
        // Upright the tiles are one page back; turned they stand beside the list.
        auto toTiles = [&] {
            if (bootCase.landscape) return;
            back();
            settle();
        };
        toTiles();
        std::string small;
        for (const auto& tile : b.orderedTiles()) {
            if (!tile.enabled || tile.code == "wtd.all") continue;
            tapCategory(tile.code);
            if (listed().size() < 32) {
                small = tile.code;
                break;
            }
            toTiles();
        }
        ASSERT_FALSE(small.empty());
        ASSERT_TRUE(b.isMapDisplayed()) << "the map comes back for the next category";
        shown = pins();
        ASSERT_EQ(shown.size(), passing());
        ASSERT_FALSE(shown.empty());
        for (const auto* pin : shown) {
            const int n = pin->tag["pinId"].get<int>();
            EXPECT_EQ(*pin->params().iconNormal, "icons/maps/pin" + std::to_string(n) + ".png") << "the list's row " << n;
        }
        takeSnapshot("map.png");
        expectLikeReference("map.png", "browseMap", run);

        // A one-finger pan moves the tiles; the pins go with them.
        valdoria::StaticMapMgr* mgr = map().staticMap();
        ASSERT_NE(mgr, nullptr);
        const double x0 = mgr->engine()->x;
        const double H = sys().display().contentHeight();
        const double cx = b.groupScreen2->x + b.listWidth() / 2, cy = H / 2;
        std::ostringstream flow;
        flow << "finger 1 down " << cx << " " << cy << "\n"
             << "finger 1 move " << cx - 60 << " " << cy << " 200\n"
             << "finger 1 up\nidle\n";
        play(flow.str());
        EXPECT_LT(mgr->engine()->x, x0) << "dragged left";

        // A pin tap opens that item's page: a pin that lies in view.
        const valdoria::UiLib& ui = *guide().uiLib;
        const double left = b.groupScreen2->x, right = left + b.listWidth();
        const valdoria::UiButton* pin = nullptr;
        for (const auto* candidate : pins()) {
            const auto box = candidate->rect->contentBounds();
            if (box.xMin > left + 10 && box.xMax < right - 10 && box.yMin > ui.viewY + 10 &&
                box.yMax < H - ui.bottomBar - 10)
                pin = candidate;
        }
        ASSERT_NE(pin, nullptr) << "no pin in view";
        const int row = pin->tag["pinId"].get<int>();
        const valdoria::PoiRow expected = listed()[row - 1];
        driver->tap(*pin->rect);
        settle();
        ASSERT_TRUE(b.displayItemRef);
        EXPECT_EQ((*b.itemTable)[*b.displayItemRef - 1].id, expected.id) << "the item of that row";
        EXPECT_EQ(b.displayPage, bootCase.landscape ? 2 : 3);
        EXPECT_TRUE(driver->shows(valdoria::StrLib::utf8Upper(*expected.name)));
    }
}

TEST_F(BrowserMapTest, TheNativeMapSlidesWithThePanesHidesWhileCoveredAndGoesWithTheScreen) {
    boot(Boot().in("en").withSettings({{"mapType", "mapGoogle"}}));
    fix();
    open("v", "home.visit");
    tapCategory("wtd.all");
    valdoria::WhatToDo& b = *browser();
    tapNamed("whatToDo.mapToggle");
    platform::MapView* view = nativeView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible);
    driver->advance(valdoria::ScreenMap::kPlacementDelayMs);
    driver->idle();
    EXPECT_EQ(view->markerCount(), passing());

    // A marker tap opens its item; the view slides out with the list and back with it.
    const auto& table = map().googleMarkerTable();
    ASSERT_FALSE(table.empty());
    const auto [markerId, row] = *table.begin();
    auto at = view->markerContentPosition(markerId);
    ASSERT_TRUE(at);
    driver->tapAt(at->x, at->y);
    settle();
    ASSERT_TRUE(b.displayItemRef);
    EXPECT_EQ((*b.itemTable)[*b.displayItemRef - 1].id, listed()[row - 1].id);
    const double W = sys().display().contentWidth();
    EXPECT_DOUBLE_EQ(view->x, -W);
    back();
    settle();
    EXPECT_DOUBLE_EQ(view->x, 0);

    // Another screen over it hides the view; coming back shows it again.
    valdoria::goToScreen(scenes(), "screens.meteo", platform::SceneOptions{"crossFade", 200, nullptr});
    settle();
    EXPECT_FALSE(view->isVisible) << "hidden under the next screen";
    back();
    settle();
    ASSERT_EQ(current(), valdoria::WhatToDo::kSceneName);
    EXPECT_TRUE(view->isVisible);

    // Back to the tiles and on to another tile: the same view takes the new category's pins.
    back();
    settle();
    EXPECT_DOUBLE_EQ(view->x, W) << "off to the right with the list";
    tapCategory(b.orderedTiles()[1].code);
    EXPECT_EQ(nativeView(), view) << "the view outlives the rebuild of the list pane";
    driver->advance(valdoria::ScreenMap::kPlacementDelayMs);
    driver->idle();
    EXPECT_EQ(view->markerCount(), passing());
    EXPECT_DOUBLE_EQ(view->x, 0);

    // Leaving the screen removes its view.
    platform::WeakRef<platform::MapView> kept(view);
    back();
    settle();
    back();
    settle();
    EXPECT_EQ(current(), home_test::kHome);
    EXPECT_FALSE(kept) << "the view went with the screen";
}

TEST_F(BrowserMapTest, TheDateWindowCoversTheNativeMapAndGivesItBack) {
    boot(Boot().in("en").on("tablet", true).withSettings({{"mapType", "mapGoogle"}}));
    fix();
    open("events", "home.events");
    valdoria::WhatToDo& b = *browser();
    ASSERT_EQ(b.currentCatKey, "wtd.all") << "turned, the list stands beside the tiles";
    tapNamed("whatToDo.mapToggle");
    platform::MapView* view = nativeView();
    ASSERT_NE(view, nullptr);
    EXPECT_DOUBLE_EQ(view->x, b.tilesWidth()) << "where the list pane stands";
    ASSERT_TRUE(view->isVisible);
    tapNamed("locationBarWhen");
    EXPECT_EQ(scenes().overlayName(), "screens.dateFilters");
    EXPECT_FALSE(view->isVisible) << "the overlay would lie under the native view";
    ASSERT_TRUE(driver->back());
    settle();
    EXPECT_EQ(scenes().overlayName(), "");
    EXPECT_TRUE(view->isVisible);
}

}  // namespace
}  // namespace browser_test
