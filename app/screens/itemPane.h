#pragma once
// The item pane of the two search screens (around me, the text search): a fresh group
// in place of the last one, the right three fifths of a turned tablet beside the list,
// else a second page of the whole width that lies off screen to the right until it
// slides in over the list.
#include <optional>
#include <string>

#include "app/database/contentRows.h"
#include "platform/display/Group.h"

namespace valdoria {

class Guide;

struct ItemPaneParams {
    platform::Group* sceneGroup = nullptr;
    platform::Group* listPane = nullptr;  // slides out to the left as the page comes in
    std::string name;                     // of the pane group
    bool landscape = false;
    bool pageShown = false;  // upright, whether the second page is the one in view
    bool slideIn = false;    // upright, the page comes in now
    const PoiRow* item = nullptr;  // nothing: an empty pane
    // A turned tablet's empty pane draws the bottom bar under it.
    bool bottomBarWhenEmpty = false;
    double slideMs = 0;
    std::string animTag;
};

// Replaces pane by the new one and draws the item's page in it; true when the page slid in.
bool buildItemPane(Guide& guide, platform::Group*& pane, const ItemPaneParams& params);

}  // namespace valdoria
