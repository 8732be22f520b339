#pragma once
// What lies near the user: the places, and the events running today, inside the box
// of a chosen radius around the location fix, split into eight category tabs and
// shown as a list or on the map, nearest first. A radius slider in the bottom bar
// runs the query again; a row or a pin opens the item's page beside the list (a
// second page upright, a second pane on a turned tablet).
//
// Without a fix the screen says so; the first fix that comes while it lives builds
// the panes and runs the query.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/database/contentRows.h"
#include "app/render/renderLists.h"
#include "app/screens/Screen.h"
#include "app/screens/tripParents.h"
#include "platform/core/Handle.h"
#include "platform/display/Text.h"

namespace valdoria {

class ScreenMap;
class UiButton;

struct AroundMeTab {
    std::string nameKey, icon, catKey;  // catKey "": the events tab
    bool active = false;
    UiButton* rcButton = nullptr;
};

class AroundMe : public Screen, public ItemPageHost {
public:
    static constexpr const char* kSceneName = "screens.aroundMe";
    static constexpr double kQueryDelayMs = 50;
    static constexpr double kDefaultRadiusKm = 25;
    static constexpr size_t kDefaultTab = 1;  // sport and nature (from 0)
    static constexpr double kMapButtonWidth = 60, kMapButtonIcon = 32, kTabIcon = 32;
    static constexpr double kNoFixIcon = 50, kNoFixDelayMs = 500, kNoFixSlideMs = 1000;
    static constexpr double kEmptyIcon = 50, kBigDistanceSize = 48, kVeilAlpha = 0.7;
    static constexpr double kSliderInset = 80, kSliderShift = 25;

    explicit AroundMe(Guide& guide);
    ~AroundMe() override;

    // --- Fields, kept while the screen lives.
    double radius = kDefaultRadiusKm;
    std::vector<AroundMeTab> filterButtonTable;
    std::optional<std::string> catId;
    std::string currentCatName;
    std::shared_ptr<ItemTable> itemTable = std::make_shared<ItemTable>();
    std::shared_ptr<ItemTable> eventTable = std::make_shared<ItemTable>();
    // The item of the detail pane: its position (from 1) and whether it is an event.
    std::optional<size_t> displayPOI;
    bool displayPOIIsEvent = false;
    bool autoRecreateMap = false;
    bool firstTimeQuery = false, firstTimeListInit = false;

    // --- Called by other screens: the shown item's trip state changed.
    void redrawPoiAddToTrip() override;

    // --- Own steps.
    // Reads both lists whole, sorted nearest first.
    void doQuery();
    // Reads only the first page of the selected tab's list when the list (not the map)
    // shows it, so that it is drawn at once; readRest then reads the rest. Else as doQuery.
    void doFirstPageQuery();
    // Reads what the first page left out; the drawn rows stay as they are. Nothing to do
    // when nothing is left out.
    void readRest();
    bool restPending() const { return restPending_; }
    void clearItemTable();
    void startDelayedQuery();
    void doInitialQuery();
    void onBuildResultList();
    void onBuildScreen1();
    void onBuildScreen2(bool slide);
    void updateSceneTitle();
    bool onDisplayNoGps();
    void displayLoadingQuery();
    // The tab selection (from 0), as a touch on it does.
    void selectTab(size_t index);
    void pressMapButton();
    // The slider's three moments, in kilometres.
    void onSliderBegan(double km);
    void onSliderMoved(double km);
    void onSliderEnded(double km);
    // A row or a pin of the selected tab (position from 1 in its rows).
    void onRowTouch(size_t position);

    // The rows of the selected tab.
    const ItemTable& tabRows() const;
    bool isEventsTab() const { return catId && catId->empty(); }
    bool isMapDisplayed() const;
    ItemListView* listView() const { return list_.get(); }
    ScreenMap* screenMap() const { return map_.get(); }
    platform::Group* listPane() const { return groupScreen1_; }
    platform::Group* detailPane() const { return groupScreen2_; }
    double listWidth() const;

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;
    void onResize() override;

protected:
    void buildUI(platform::Group& group) override;
    void willShow() override;
    void didShow() override;
    void willHide() override;
    bool backOnePage() override;
    void beforeLeaving() override;
    void destroyed() override;

private:
    void onFix();
    void drawTabs();
    void drawMapButton();
    void drawSlider();
    void showEmptyNotice();
    void slide(platform::Group* group, double toX);
    double fifth() const;
    double listTop() const;
    double listBottom() const;
    // The position the query and the sorting use: the fix, or the desktop test position.
    std::pair<double, double> queryPosition() const;

    std::unique_ptr<ScreenMap> map_;
    platform::Group* groupScreen1_ = nullptr;
    platform::Group* groupScreen2_ = nullptr;
    platform::Group* listArea_ = nullptr;
    platform::Group* veil_ = nullptr;
    platform::Text* title_ = nullptr;
    platform::Text* bigDistance_ = nullptr;
    platform::Text* waiting_ = nullptr;
    UiButton* mapButton_ = nullptr;
    platform::WeakRef<ItemListView> list_;
    platform::Handle queryTimer_;
    // The rest of the lists, read once the frame with the first page is drawn.
    platform::Handle restTimer_;
    bool restPending_ = false;
    std::vector<std::shared_ptr<ItemTable>> retired_;
    // Per position of the first page (from 1), the position of its row in the whole list.
    std::vector<size_t> readRestPositions();
    bool shown_ = false;
};

}  // namespace valdoria
