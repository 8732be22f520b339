#pragma once
// The thematic browser: the places of one theme, or the events, in the search scope
// stored in the settings: first the theme's sub-category tiles (in the user's rating
// order), then the list (or map) of the chosen sub-category, then the page of one
// place or event. Upright these are three pages that slide over each other; in the
// two-pane landscape layout the tiles and the list stand side by side, then the list
// and the item page. The trip screen opens it to pick a place for a time slot.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/database/contentRows.h"
#include "app/database/query.h"
#include "app/maps/map.h"
#include "app/render/itemBars.h"
#include "app/render/renderLists.h"
#include "app/screens/Screen.h"
#include "app/screens/tripParents.h"
#include "platform/core/Handle.h"

namespace platform {
class ScrollView;
}

namespace valdoria {

class UiButton;

// One sub-category tile: its code and its rank in the tile order.
struct CategoryTile {
    std::string code;
    std::string label;
    bool enabled = false;
};

class WhatToDo : public Screen, public TripSlotPicker, public ItemPageHost {
public:
    static constexpr const char* kSceneName = "screens.whatToDo";
    static constexpr double kAroundMeRadiusKm = 100;
    static constexpr double kTileHeight = 104, kTileGap = 2, kRowPitch = 106;
    static constexpr double kTileIcon = 32, kMemberIconMax = 104, kMemberIconShare = 0.8;
    static constexpr double kMapToggleWidth = 60, kMapToggleIcon = 32;
    static constexpr double kNoFixIcon = 50, kNoFixSlideMs = 1000;
    static constexpr double kHotelIcon = 40;
    static constexpr double kBackMs = 500, kWebPageMs = 250;

    explicit WhatToDo(Guide& guide);

    // --- Fields, kept while the screen lives.
    std::string eType, titleId;
    std::optional<std::string> addToTrip;
    // The rows of the category last opened (nearest first when there is a centre); read
    // when its list or map is built, not with the tiles.
    std::shared_ptr<ItemTable> itemTable = std::make_shared<ItemTable>();
    // The theme's codes that its result holds, and "wtd.all" when it holds any: the enabled tiles.
    CategorySet catIdTable;
    std::optional<double> curLat, curLon;
    std::optional<int> regId;
    std::optional<std::string> currentCatKey;
    std::optional<size_t> displayItemRef;
    bool autoRecreateMap = false;
    platform::Group* groupScreen1 = nullptr;
    platform::Group* groupScreen2 = nullptr;
    platform::Group* groupScreen2List = nullptr;
    platform::Group* groupScreen3 = nullptr;

    // --- Called by other screens.
    // The date window changed: the shown item is forgotten, the rows read again, all rebuilt.
    void setNewDateFilter();
    // A trip got the shown item: the item pane is drawn again in place.
    void redrawPoiAddToTrip() override;
    void returnToPreviousScene() override;

    // --- Own steps.
    // The tiles' enabled set of the scope; no row is read.
    void doQuery();
    void clearItemTable();
    // The rows of the current category into itemTable, unless it holds them already; with
    // firstPage, for the list of all in the around-me scope, only its first page while the
    // rest waits (readRest).
    void readCategoryRows(bool firstPage);
    // The rest of a category whose first page alone was read, put under the list's drawn
    // rows. Per position of the page (from 1), its position in the whole table.
    std::vector<size_t> readRest();
    bool restPending() const { return restPending_; }
    bool onDisplayNoGps();
    void onBuildScreen1();
    void displayTitleScreen2();
    void onBuildScreen2(bool slide);
    void onBuildPOIUI(bool slide);

    // The tiles in the order shown ("wtd.all" first).
    std::vector<CategoryTile> orderedTiles() const;
    // The theme's sub-category codes; empty for an unknown theme.
    static std::vector<std::string> themeCodes(const std::string& theme);
    // The list of the list pane while it is shown, and the screen's own map, for tests.
    ItemListView* listView() const { return list_.get(); }
    bool isMapDisplayed() const { return map_->isMapDisplayed(); }
    ScreenMap& screenMap() const { return *map_; }
    // Pane widths for the current screen: tiles, list, item.
    double tilesWidth() const;
    double listWidth() const;
    double itemWidth() const;

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;
    void onResize() override;

protected:
    void buildUI(platform::Group& group) override;
    bool backOnePage() override;
    void didShow() override;
    void willHide() override;
    void didHide() override;
    void destroyed() override;

private:
    void onTileTouch(const std::string& code);
    void onRowTouch(size_t position);
    void toggleMap();
    void showMap();
    void refreshPins();
    void drawTiles(platform::ScrollView* view, double width);
    void readRestAfterFrame();
    void drawHotelBooking(double width);
    void slide(platform::Group* group, double toX);
    double fifth() const;

    platform::WeakRef<ItemListView> list_;
    UiButton* mapToggle_ = nullptr;
    // The list pane's x when it was last built: where a native map view stands.
    double listPaneX_ = 0;
    // Per pin number (from 1), the item's position in itemTable.
    std::vector<size_t> pinPositions_;
    std::unique_ptr<ScreenMap> map_;
    // The query of the scope, its category left to each list.
    ThematicQuery query_;
    // The category whose rows itemTable holds.
    std::optional<std::string> rowsKey_;
    platform::Handle restTimer_;
    bool restPending_ = false;
    // The rows read before, freed with the rest: freeing thousands of rows would delay the page.
    std::shared_ptr<ItemTable> retired_;
};

}  // namespace valdoria
