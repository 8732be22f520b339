#pragma once
// One help or practical-information entry: its contact actions in the title bar,
// then, scrolling, its upper-cased title, its paragraphs and its headed bullet
// lists. Rebuilt at every show after a hide (the return from its web page).
#include "app/database/contentRows.h"
#include "app/screens/Screen.h"

namespace valdoria {

class DisplayGenericItem : public Screen {
public:
    static constexpr const char* kSceneName = "screens.displayGenericItem";

    explicit DisplayGenericItem(Guide& guide);

    InfoItemRow item;

    void onCreateData(const nlohmann::json& createParams) override;

protected:
    void buildUI(platform::Group& group) override;
    void destroyed() override { item = {}; }
};

}  // namespace valdoria
