#pragma once
// The thematic browser on the whole guide over generated content: a home screen
// with a location fix (or a stored scope), a theme opened from its tile, and the
// browser's panes, lists and item page reached the way a finger reaches them.
#include <string>
#include <vector>

#include "app/screens/whatToDo.h"
#include "tests/unit/app/screens/HomeFixture.h"

namespace browser_test {

using home_test::Boot;
using nlohmann::json;

// Inside the territory, where the generated places stand.
inline constexpr double kLat = 45.99, kLon = -73.27;

class BrowserTest : public home_test::HomeTest {
protected:
    valdoria::WhatToDo* browser() {
        return dynamic_cast<valdoria::WhatToDo*>(scenes().getScene(valdoria::WhatToDo::kSceneName));
    }
    void fix() {
        sys().location().setPosition(kLat, kLon);
        driver->advance(0);
    }
    // Opens a theme as its home tile does, and lets the slide end.
    void open(const std::string& catId, const std::string& titleId) {
        valdoria::goToScreen(scenes(), valdoria::WhatToDo::kSceneName,
                             platform::SceneOptions{"", 0, {{"catId", catId}, {"titleId", titleId}}});
        settle();
        ASSERT_EQ(current(), valdoria::WhatToDo::kSceneName);
    }
    const platform::DisplayObject* inBrowser(const std::string& name) {
        valdoria::WhatToDo* b = browser();
        return b && b->sceneGroup ? find(*b->sceneGroup, name) : nullptr;
    }
    void tapNamed(const std::string& name) {
        const platform::DisplayObject* obj = inBrowser(name);
        ASSERT_NE(obj, nullptr) << name;
        driver->tap(*obj);
        settle();
    }
    // Touches the tile of a code; its scroll view is moved so that it is in view.
    void tapCategory(const std::string& code) {
        const platform::DisplayObject* tile = inBrowser("whatToDo.tile." + code);
        ASSERT_NE(tile, nullptr) << code;
        auto* view = dynamic_cast<platform::ScrollView*>(const_cast<platform::DisplayObject*>(inBrowser("whatToDo.tiles")));
        ASSERT_NE(view, nullptr);
        view->setContentPosition({0, -tile->y});
        driver->tap(*tile);
        settle();
    }
    // Touches row index (from 1) of the list pane, scrolled into view first.
    void tapRow(size_t index) {
        valdoria::ItemListView* list = browser()->listView();
        ASSERT_NE(list, nullptr);
        list->scrollToIndex(index);
        driver->idle();
        platform::Group* row = list->row(index);
        ASSERT_NE(row, nullptr) << index;
        const auto bounds = row->contentBounds();
        driver->tapAt((bounds.xMin + bounds.xMax) / 2, (bounds.yMin + bounds.yMax) / 2);
        settle();
    }
    // Every row's item id, in row order (the show-more row leaves none).
    std::vector<std::string> rowIds() { return home_test::listedIds(browser()->listView()); }
};

}  // namespace browser_test
