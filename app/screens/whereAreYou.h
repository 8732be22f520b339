#pragma once
// The origin chooser: a modal overlay over the home screen that lists the app's own
// area first, then the origins of the content, and hands the chosen country and
// province codes to the home screen, which keeps them and opens the travel offers
// for that country. It writes nothing itself.
#include <string>
#include <vector>

#include "app/database/contentRows.h"
#include "app/screens/Screen.h"

namespace platform {
class TableView;
}

namespace valdoria {

class WhereAreYou : public Screen {
public:
    static constexpr const char* kSceneName = "screens.whereAreYou";

    explicit WhereAreYou(Guide& guide);

    // The own area, then the content's origins sorted by name.
    std::vector<OriginRow> itemTable;
    platform::TableView* listView() const { return list_; }

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;
    void clearItemTable() { itemTable.clear(); }

protected:
    void buildUI(platform::Group& group) override;
    void destroyed() override { clearItemTable(); }

private:
    void choose(size_t index);
    platform::TableView* list_ = nullptr;
};

}  // namespace valdoria
