#pragma once
// One of the user's three lists of marked items (favourites, not to miss, visited),
// nearest first, and the page of a chosen entry. Upright the list and the page are
// two pages that slide over each other; in the two-pane landscape layout the list
// takes the left two fifths and the page the right three. An edit button puts a
// remove button on every row; once the last row is gone the screen shows the
// list's empty state. The home screen's my-book tiles open it.
#include <memory>
#include <optional>
#include <string>

#include "app/render/renderLists.h"
#include "app/screens/Screen.h"
#include "app/screens/tripParents.h"

namespace valdoria {

class UiButton;

class UserChoice : public Screen, public ItemPageHost {
public:
    static constexpr const char* kSceneName = "screens.userChoice";
    static constexpr double kSlideMs = 1000;
    static constexpr double kEditCheckMs = 500;
    static constexpr double kEditButtonWidth = 60, kEditIcon = 32;
    static constexpr double kEmptyIcon = 50;

    explicit UserChoice(Guide& guide);

    // --- Fields, kept while the screen lives.
    std::string viewing, titleKey;
    std::shared_ptr<ItemTable> itemTable = std::make_shared<ItemTable>();
    // Position (from 1) in itemTable of the item on page 2.
    std::optional<size_t> displayPOI;
    platform::Group* groupScreen1 = nullptr;
    platform::Group* groupScreen2 = nullptr;

    // --- Called by other screens.
    // A trip got the shown item: page 2 is drawn again in place.
    void redrawPoiAddToTrip() override;

    // --- Own steps.
    // The marked items of the list, nearest first; without a location fix in the
    // order user.db gives them (places, then events).
    void readList();
    void onBuildScreen1();
    void onBuildScreen2(bool slide);

    ItemListView* listView() const { return list_.get(); }
    UiButton* editButton() const { return editButton_; }
    bool editCheckRunning() const { return static_cast<bool>(editCheck_); }
    double listWidth() const;
    double pageWidth() const;

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;
    void onResize() override;

protected:
    void buildUI(platform::Group& group) override;
    bool backOnePage() override;
    void didHide() override;
    void destroyed() override;

private:
    void drawEmptyState();
    void toggleEditMode();
    void checkEmptied();
    void onRowTouch(size_t position);
    void slide(platform::Group* group, double toX);
    double fifth() const;

    platform::WeakRef<ItemListView> list_;
    UiButton* editButton_ = nullptr;
    platform::Handle editCheck_;
};

}  // namespace valdoria
