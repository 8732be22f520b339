#pragma once
// One personal trip, a day at a time: the day line pages through the days and offers a
// new day after the last; the list shows the six time slots with the places and events
// planned in each, a "+" per slot to pick one in the thematic browser (or a theme first);
// the map shows the day's items as numbered pins; the directions button drives through
// them; a touched item shows its page (the card, beside the list on a tablet turned
// sideways, over it otherwise). The edit mode removes the shown day, removes or moves
// one entry, and renames the trip.
//
// Every change goes through TripPlan, which reads what it touches from myTrip.db first;
// the screen reads the trip and its days again after each change and at each return,
// so what other screens stored meanwhile shows and is kept.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/database/tripPlan.h"
#include "app/maps/map.h"
#include "app/render/itemBars.h"
#include "app/screens/Screen.h"
#include "app/screens/tripParents.h"
#include "platform/widget/TableView.h"

namespace valdoria {

class UiButton;

class UserTrip : public Screen,
                 public TripSlotReceiver,
                 public TripMoveParent,
                 public ThematicParent,
                 public EditBoxParent {
public:
    static constexpr const char* kSceneName = "screens.userTrip";
    static constexpr const char* kBrowser = "screens.whatToDo";
    static constexpr const char* kThemeChooser = "screens.overlayAddThematicToTrip";
    static constexpr const char* kEditBox = "screens.overlayEditBox";
    static constexpr const char* kAddToTrip = "screens.overlayAddToTrip";
    static constexpr const char* kMapKey = "wtd.all";
    static constexpr double kBrowserMs = 500, kCardSlideMs = 1000;
    static constexpr double kIcon = 32, kBarButton = 60, kLineButton = 50, kArrow = 24;
    static constexpr double kTitleSide = 50, kTitleRoomLess = 10, kEditTitleRoomLess = 50;
    static constexpr double kNameLess = 80, kEditNameLess = 160, kNameX = 10;

    explicit UserTrip(Guide& guide);

    // --- Fields, kept while the screen lives.
    std::int64_t itemID = 0;
    std::optional<TripRow> item;
    std::vector<TripDayRow> dayListTable;
    std::int64_t currentDay = 1;
    // The shown day's items in row order, and the slot entry each stands for.
    std::vector<PoiRow> itemTable;
    std::vector<SlotEntry> itemEntries;
    std::optional<std::size_t> displayPOI;  // from 1
    std::optional<int> inEditMode;
    // The entry whose move button was tapped last; the move takes that one entry.
    std::optional<SlotEntry> moveSource;
    bool autoRecreateMap = false;
    platform::Group* groupScreen1 = nullptr;
    platform::Group* groupScreen2 = nullptr;

    // --- Called by the overlays and the item page's trip button.
    void addItemTo(const std::string& itemId, int itemType, const std::string& slotKey) override;
    void changePoiInTrip(const std::string& itemId, int itemType, std::int64_t tripId, std::int64_t day,
                         const std::string& slotKey) override;
    void lookForPoiForThisThematic(const std::string& titleKey, const std::string& catId,
                                   const std::string& slotKey) override;
    void updateFromOverlayEditBox(const std::string& text) override;

    // --- Own steps.
    void onBuildScreen1();
    void onBuildScreen2(bool slide);
    void displayTitleBar();
    void removeEntryOfRow(std::size_t index);
    void clearItemTable();

    // Pane widths: the list (page 1) and the card.
    double listWidth() const;
    double cardWidth() const;
    platform::TableView* listView() const { return list_.get(); }
    ScreenMap& screenMap() const { return *map_; }
    bool hasTrip() const { return item.has_value() && !dayListTable.empty(); }

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;
    void onResize() override;

protected:
    void buildUI(platform::Group& group) override;
    bool backOnePage() override;
    void willShow() override;
    void didShow() override;
    void willHide() override;
    void beforeLeaving() override;
    void destroyed() override;

private:
    void readTrip();
    void readItems();
    void displayEmptyState();
    void displayDayLine(double top, double height);
    void displayRemoveDay();
    void displayList(double top, double height);
    void displayMap(double top, double height);
    void displayBottomBar(bool mapMode);
    void renderRow(const platform::RowRenderEvent& ev);
    void renderHeader(const platform::RowRenderEvent& ev);
    void renderItem(const platform::RowRenderEvent& ev);
    void onRowTouch(const platform::RowTouchEvent& ev);
    void openCard(std::size_t index);
    void onSlotPlus(const std::string& slotKey);
    void onPreviousDay();
    void onNextDay();
    void onRemoveDay();
    void onEditButton();
    void onMove(std::size_t index);
    void onDirections();
    void toggleMap();
    void afterChange();
    void coverWith(const std::string& overlay, nlohmann::json overlayParams);
    void slide(platform::Group* group, double toX, double timeMs);

    std::unique_ptr<ScreenMap> map_;
    platform::WeakRef<platform::TableView> list_;
    platform::Group* titleGroup_ = nullptr;
    UiButton* editButton_ = nullptr;
    UiButton* removeDay_ = nullptr;
    bool gpsAtBuild_ = false;
    double buildLat_ = 0, buildLon_ = 0;
};

}  // namespace valdoria
