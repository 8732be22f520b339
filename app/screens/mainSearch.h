#pragma once
// The text search: places found by a part of their name (typed), or by an activity,
// a rental service or a member association (picked from a list), within the search
// scope or everywhere, nearest first. Touching a result opens its page beside the
// list (a second page upright, a second pane on a turned tablet).
//
// The native text field floats above every scene, so it is shown only while the
// name tab's list is what the user sees: hidden under the detail page, under an
// overlay and while the screen is covered.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/database/contentRows.h"
#include "app/render/renderLists.h"
#include "app/screens/Screen.h"
#include "app/screens/tripParents.h"
#include "platform/core/Handle.h"
#include "platform/native/TextField.h"

namespace platform {
class TableView;
class ScrollView;
}

namespace valdoria {

class UiButton;

class MainSearch : public Screen, public ItemPageHost {
public:
    static constexpr const char* kSceneName = "screens.mainSearch";
    static constexpr double kDebounceMs = 250;
    static constexpr size_t kMinTypedChars = 3, kMinLoggedChars = 5;
    static constexpr double kTabGap = 2, kTabMinShare = 320.0 / 3, kSlideMs = 1000;
    static constexpr int kPoiTab = 1, kActivityTab = 2, kRentalTab = 3, kMemberTab = 4;

    explicit MainSearch(Guide& guide);
    ~MainSearch() override;

    // --- Fields, kept while the screen lives.
    std::string searchMode;
    int queryPositionIndex = kPoiTab;
    std::string text;
    double editTime = 0;
    std::optional<std::string> memberItem;
    std::vector<MemberRow> membersList;
    std::map<std::string, std::string> activityTable;
    std::shared_ptr<ItemTable> itemTable = std::make_shared<ItemTable>();
    std::optional<size_t> displayPOI;
    bool resizeInProgress = false;
    // Whether the text was picked from a list (a member's name of any length is searched).
    bool picked = false;

    // The tab label keys, from tab 1.
    static const std::vector<std::string>& tabKeys();
    // The six activities the picker leaves out.
    static const std::vector<std::string>& excludedActivities();

    // --- Called by other screens: the shown item's trip state changed.
    void redrawPoiAddToTrip() override;

    // --- Own steps.
    std::vector<PoiRow> getQueryResult() const;
    // Draws the list of the shown tab; a name's list shows its first page at once, and the
    // rest of it is read at the loop's next turn (readRest), under the drawn rows.
    void onUpdateList();
    // Reads what the first page of a name's list left out; the drawn rows stay as they
    // are. Nothing to do when nothing is left out.
    void readRest();
    bool restPending() const { return restPending_; }
    void selectTab(int index);
    // A pick of the shown list (its row from 1), as a touch on it does.
    void pickRow(size_t row);
    void onRowTouch(size_t position);
    // The picker's values of the shown tab: label and code (member code on tab 4).
    std::vector<std::pair<std::string, std::string>> pickerRows() const;

    platform::TextField* searchField() const { return field_.get(); }
    ItemListView* resultList() const { return results_.get(); }
    platform::TableView* picker() const { return picker_.get(); }
    platform::Group* detailPane() const { return groupScreen2_; }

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
    void coveredByOverlay(bool covered) override;

private:
    void onBuildScreen1();
    void onBuildScreen2(bool slide);
    void onBuildNativeObjects();
    void removeSearchField();
    void removeKeyboard();
    void onTextListener(const platform::UserInputEvent& event);
    void drawPicker(double top, double width, double height);
    // Shows the field on the name tab while its list is in view, hides it otherwise.
    void updateFieldVisibility();
    double fifth() const;
    double listWidth() const;
    double fieldTop() const;

    platform::Group* groupScreen1_ = nullptr;
    platform::Group* groupScreen2_ = nullptr;
    platform::Group* listArea_ = nullptr;
    platform::Rect* fieldBack_ = nullptr;
    std::vector<UiButton*> rcButton;
    platform::WeakRef<platform::TextField> field_;
    platform::WeakRef<ItemListView> results_;
    platform::WeakRef<platform::TableView> picker_;
    std::vector<std::pair<std::string, std::string>> pickerRows_;
    platform::HandleBag debounce_;
    // The rest of a name's list, read once the frame with its first page is drawn.
    platform::Handle restTimer_;
    bool restPending_ = false;
    // Per position of the first page (from 1), the position of its row in the whole list.
    std::vector<size_t> readRestPositions();
    // The results list of the item table, under the field or the tabs.
    void drawResults();
    double listTop() const;
    bool shown_ = false, covered_ = false;
};

}  // namespace valdoria
