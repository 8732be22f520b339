/*
 * Shows the page of one place or event, looked up by id and type. Creation checks the type and
 * queries the row; building draws the bars and, if a row was found, leaves the page itself to the
 * shared item renderer. An item that is refused or not found stays empty, so the screen then shows
 * just its background and title bar.
 */
#include "app/screens/displayPOI.h"

#include <algorithm>
#include <cctype>

#include "app/Guide.h"
#include "platform/core/Console.h"

namespace valdoria {

using nlohmann::json;

namespace {

ScreenTraits displayPoiTraits() {
    ScreenTraits traits;
    // Every return draws the page again (and logs the visit again).
    traits.rebuild = RebuildAtShow::Hidden;
    traits.back = BackStepStyle{"slideRight", std::nullopt, true};
    traits.imagePool = "POI";
    return traits;
}

}  // namespace

DisplayPOI::DisplayPOI(Guide& guide) : Screen(guide, displayPoiTraits()) {}

// Accepts the type as an integer, a whole float or a text of digits: 1, 1.0 and "1" all give 1,
// while 1.5, "-1" and "" give nothing.
std::optional<int> DisplayPOI::itemTypeOf(const json& value) {
    if (value.is_number_integer()) return value.get<int>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (d == static_cast<int>(d)) return static_cast<int>(d);
        return std::nullopt;
    }
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        // Nine digits at most keep the value within an int (999999999 is below 2147483647), so
        // stoi cannot throw for overflow.
        constexpr size_t kMaxDigits = 9;
        if (s.empty() || s.size() > kMaxDigits ||
            !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
        return std::stoi(s);
    }
    return std::nullopt;
}

void DisplayPOI::onCreateData(const json& createParams) {
    poiId = textParam(createParams, "poiId");
    // Cleared before the checks, so that an early return leaves no item from earlier parameters.
    item.reset();
    poiType.reset();
    const json type = createParams.is_object() ? createParams.value("poiType", json()) : json();
    const std::optional<int> asked = itemTypeOf(type);
    // An empty optional differs from both kinds, so an unreadable type is refused here too.
    if (asked != kPlace && asked != kEvent) {
        // Only places and events have pages: another kind names nothing to show.
        platform::consoleLog("displayPOI: ignored item \"" + poiId + "\" of type " + type.dump(-1, ' ', false, json::error_handler_t::replace) + ": not a place (0) or an event (1)");
        return;
    }
    poiType = asked;
    const std::vector<PoiRow> rows = guide().query->getItemsFromTable({ItemRef{poiId, *poiType}});
    // Exactly one row is expected; none or several leave the item empty.
    if (rows.size() == 1) item = rows.front();
}

void DisplayPOI::buildUI(platform::Group& group) {
    drawBackground();
    drawTitleBar(std::nullopt);
    if (!item) return;
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    ItemPageParams p;
    p.left = 0;
    p.top = ui.viewY + 2;
    p.width = display.contentWidth();
    // The 4 is the gap of 2 above the page, already in its top, plus 2 left free below it.
    p.height = display.contentHeight() - ui.viewY - 4;
    p.group = &group;
    p.item = *item;
    guide().renderItems->POI(p);
}

// Redraws by building the whole UI again, not just the trip control.
void DisplayPOI::redrawPoiAddToTrip() { onBuildUI(); }

void DisplayPOI::destroyed() { item.reset(); }

}  // namespace valdoria
