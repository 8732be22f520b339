#pragma once
// The user's trips: a list in the order of creation, a "+" in the title bar that asks
// for a name and opens the new trip, and an edit mode whose remove buttons delete a
// trip with its days. Each row stays bound to its own trip, also after other rows went.
// With no trip the screen shows an empty state with a hint pointing at the "+".
#include <cstdint>
#include <optional>
#include <vector>

#include "app/database/userDB.h"
#include "app/screens/Screen.h"
#include "app/screens/tripParents.h"
#include "platform/widget/TableView.h"

namespace valdoria {

class UiButton;

class UserTripList : public Screen, public EditBoxParent {
public:
    static constexpr const char* kSceneName = "screens.userTripList";
    static constexpr const char* kTripScene = "screens.userTrip";
    static constexpr const char* kEditBox = "screens.overlayEditBox";
    static constexpr double kAddButtonWidth = 50, kIcon = 32, kEmptyIcon = 50;
    static constexpr double kArrowRight = 26, kHelpRight = 20;
    static constexpr double kHintDelayMs = 500, kHintSlideMs = 1000;
    static constexpr double kNameX = 10, kNameLess = 80, kEditNameLess = 110;
    static constexpr double kRemoveWidth = 50, kToggleWidth = 60;
    static constexpr double kOpenMs = 500;

    explicit UserTripList(Guide& guide);

    std::vector<TripRow> trips;
    std::optional<int> inEditMode;

    void updateFromOverlayEditBox(const std::string& text) override;
    void goToTrip(std::int64_t tripId);
    void removeTrip(std::int64_t tripId, bool lastRow);
    void reloadAll();

    platform::TableView* listView() const { return list_.get(); }
    UiButton* editToggle() const { return editToggle_; }

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;
    void onResize() override;

protected:
    void buildUI(platform::Group& group) override;
    void destroyed() override;

private:
    bool onAddTrip();
    void displayEmptyState();
    void displayList();
    void renderRow(const platform::RowRenderEvent& ev);
    void onRowTouch(const platform::RowTouchEvent& ev);
    void onEditToggle();
    void askRemoval(std::int64_t tripId);
    void clearItemTable();

    platform::WeakRef<platform::TableView> list_;
    UiButton* editToggle_ = nullptr;
};

}  // namespace valdoria
