#pragma once
// A list of help or practical-information entries under a title given by the
// caller; a row opens its entry. Left forwards it stays alive with its scroll
// position, rebuilt only when the screen changed size meanwhile.
#include <vector>

#include "app/database/contentRows.h"
#include "app/screens/Screen.h"

namespace platform {
class TableView;
}

namespace valdoria {

class DisplayGenericItemList : public Screen {
public:
    static constexpr const char* kSceneName = "screens.displayGenericItemList";
    static constexpr const char* kEntryScene = "screens.displayGenericItem";
    static constexpr double kOpenMs = 500;

    explicit DisplayGenericItemList(Guide& guide);

    std::vector<InfoItemRow> itemTable;
    std::string title;
    platform::TableView* listView() const { return list_; }

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;

protected:
    void buildUI(platform::Group& group) override;
    void destroyed() override { itemTable.clear(); }

private:
    void openEntry(size_t index);
    platform::TableView* list_ = nullptr;
};

}  // namespace valdoria
