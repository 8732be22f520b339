#pragma once
// The full-screen list of the regions (each with its picture) or of the cities that
// the search scope drop-down hands over to: a filter field above the list keeps the
// names that hold the typed text (accents and case folded), and a touch on a row
// stores that region or city as the search scope, closes the list and has the home
// screen show the new scope.
#include <optional>
#include <string>
#include <vector>

#include "app/screens/Screen.h"
#include "platform/core/Handle.h"
#include "platform/native/TextField.h"

namespace platform {
class TableView;
}

namespace valdoria {

// One row of the list: a region (regId) or a city (lat, lon).
struct ScopeRow {
    std::string name;
    std::optional<std::int64_t> regId;
    std::optional<double> lat, lon;
};

class QueryFilters : public Screen {
public:
    static constexpr const char* kSceneName = "screens.queryFilters";
    static constexpr double kUpdateDelayMs = 10;
    static constexpr double kPictureW = 720, kPictureH = 350;
    static constexpr double kRegionRowExtra = 3, kHereIcon = 32, kCityTextX = 10;

    explicit QueryFilters(Guide& guide);

    // "region" lists the regions; anything else the cities.
    std::string displayMode;
    std::string searchText;
    bool isDirty = false;
    // The rows shown, in display order.
    std::vector<ScopeRow> rows;

    // The rows for a filter text, sorted by name byte by byte.
    std::vector<ScopeRow> rowsFor(const std::string& filter);
    bool regionMode() const { return displayMode == "region"; }
    platform::TableView* listView() const { return list_.get(); }
    platform::TextField* filterField() const { return field_.get(); }

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;

protected:
    void buildUI(platform::Group& group) override;
    void willHide() override;
    void destroyed() override;

private:
    void onBuildList();
    void onUpdateList();
    void onTextListener(const platform::UserInputEvent& event);
    void removeKeyboard();
    void removeField();
    void choose(size_t index);
    void drawRegionRow(platform::Group* row, const ScopeRow& item, double width);
    void drawCityRow(platform::Group* row, const ScopeRow& item, double width, double height);

    platform::WeakRef<platform::TableView> list_;
    platform::WeakRef<platform::TextField> field_;
    platform::Group* listArea_ = nullptr;
    double listTop_ = 0;
    platform::HandleBag pendingUpdates_;
    bool closing_ = false;
};

}  // namespace valdoria
