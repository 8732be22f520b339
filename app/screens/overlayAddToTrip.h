#pragma once
// The add-to-trip overlay: for one place or event, a trip (arrows through the trips),
// one of its days (a new one after the last when asked) and one of the six time slots.
// Opened by an item page's trip button it appends the item to the chosen slot itself
// ("auto" mode); opened by the trip screen's move button it hands the choice to the
// trip screen's changePoiInTrip. It opens on the trip and day shown last, which it
// keeps by position in the settings (tripCurrentId, tripCurrentDay).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/database/userDB.h"
#include "app/screens/Screen.h"
#include "platform/core/Handle.h"

namespace valdoria {

class BlockingPanel;

class OverlayAddToTrip : public Screen {
public:
    static constexpr const char* kSceneName = "screens.overlayAddToTrip";
    static constexpr const char* kTripKey = "tripCurrentId";
    static constexpr const char* kDayKey = "tripCurrentDay";
    static constexpr double kVeilAlpha = 0.3, kVeilMs = 500;
    static constexpr double kSideMargin = 60, kMaxWidth = 400, kSlotHeight = 36, kLineHeight = 44;
    static constexpr double kNameLess = 85, kArrow = 24, kArrowArea = 44;

    explicit OverlayAddToTrip(Guide& guide);

    std::string itemID;
    int itemType = 0;
    bool autoMode = false;
    std::vector<TripRow> itemTable;
    std::vector<TripDayRow> dayListTable;
    std::size_t currentTripId = 1;   // a position in itemTable, from 1
    std::int64_t currentTripDay = 1;  // a position in dayListTable, from 1

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;

protected:
    void buildUI(platform::Group& group) override;
    void destroyed() override;

private:
    void onFillDayTable();
    void drawPanel();
    void onTripArrow(int step);
    void onPreviousDay();
    void onNextDay();
    void onAddNewDay();
    void onSlot(const std::string& slotKey);
    void store(const char* key, std::int64_t value);

    std::shared_ptr<BlockingPanel> veil_;
    platform::Group* panel_ = nullptr;
    platform::HandleBag keepWhileBuilt_;
};

}  // namespace valdoria
