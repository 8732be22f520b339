#pragma once
// The page of one place or event opened by its id: a push notification or an ad
// that names an item. The page is drawn again at every return to the screen.
#include <optional>
#include <string>

#include "app/database/contentRows.h"
#include "app/screens/Screen.h"
#include "app/screens/tripParents.h"

namespace valdoria {

class DisplayPOI : public Screen, public ItemPageHost {
public:
    static constexpr const char* kSceneName = "screens.displayPOI";
    static constexpr int kPlace = 0, kEvent = 1;

    explicit DisplayPOI(Guide& guide);

    // --- Fields, kept while the screen lives.
    std::string poiId;
    // 0 a place, 1 an event; nothing when the params gave neither.
    std::optional<int> poiType;
    // The item found, or nothing (an unknown id, or more than one row).
    std::optional<PoiRow> item;

    // A trip got the shown item: the page is drawn again.
    void redrawPoiAddToTrip() override;

    // poiType as a number or a text of digits; nothing for any other value.
    static std::optional<int> itemTypeOf(const nlohmann::json& value);

    void onCreateData(const nlohmann::json& createParams) override;

protected:
    void buildUI(platform::Group& group) override;
    void destroyed() override;
};

}  // namespace valdoria
