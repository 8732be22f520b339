// The circuit player's map: page 1 shows the stops as pins instead of the list, numbered
// by their place in the list, and a pin selects its stop as a row does.
#include "app/Guide.h"
#include "app/libs/UiButton.h"
#include "app/maps/map.h"
#include "app/screens/iCircuit.h"
#include "app/screens/tripButtons.h"

namespace valdoria {

using nlohmann::json;

namespace {

constexpr const char* kShowMapIcon = "icons/app/showMap.png";
constexpr const char* kShowListIcon = "icons/app/showList.png";
// The toggle mirrors the compass at the bar's other end; its picture is a little smaller,
// so that the slider's handle at 0 stays clear of it.
constexpr double kToggleIcon = 32;

json circuitId(const json& item) { return item.is_object() && item.contains("id") ? item["id"] : json(); }

}  // namespace

bool ICircuit::isMapDisplayed() const { return map_->isMapDisplayed(); }

void ICircuit::displayStopMap() {
    UiLib& ui = *guide().uiLib;
    ScreenMap::Params p;
    p.left = 0;
    p.top = ui.viewY;
    p.leftGoogleMap = groupScreen1->x;
    p.width = pageWidth();
    p.height = ui.screenH - ui.viewY - kBottomBarHeight * ui.sizeRatio;
    p.group = groupScreen1;
    p.pinTouchCallback = [this](int position) { onPinTouch(position); };
    map_->createMap(p);
    // Every stop with a position gets a pin; the stops' empty category lets the filter take them all.
    std::vector<MapItem> pins;
    pins.reserve(itemTable.size());
    for (const CircuitStopRow& stop : itemTable) pins.push_back({stop.lat, stop.lon, stop.eCat, std::nullopt});
    map_->updateMapPOI(pins, kAllCategories, std::nullopt, true);
}

void ICircuit::displayMapButton() {
    UiLib& ui = *guide().uiLib;
    const double r = ui.sizeRatio, barH = kBottomBarHeight * r;
    TripIconButton b;
    b.group = groupBottombar;
    b.x = 0;
    b.y = ui.screenH - barH;
    b.w = kBarIconSide * r + 2 * ui.xMargin;
    b.h = barH;
    // Selected while the map shows: its picture then leads back to the list.
    b.icon = kShowMapIcon;
    b.selectedIcon = kShowListIcon;
    b.iconSize = kToggleIcon * r;
    b.color = ui.textBottomBar;
    b.selColor = ui.bottomBarSelectText;
    b.name = "iCircuit.mapToggle";
    b.action = [this] { onMapButton(); };
    mapButton = makeTripIconButton(guide(), b);
    mapButton->select(isMapDisplayed());
}

void ICircuit::manageMapListVisibility() {
    if (mapButton) mapButton->isVisible = displayPage != 2;
}

void ICircuit::onMapButton() {
    if (isMapDisplayed()) {
        map_->removeMap();
        guide().statistics->logCircuit("showList", circuitId(item));
    } else {
        autoRecreateMap = true;
        guide().statistics->logCircuit("showMap", circuitId(item));
    }
    onBuildScreen1();
    if (mapButton) mapButton->select(isMapDisplayed());
}

void ICircuit::onPinTouch(int position) {
    if (position < 1 || position > static_cast<int>(itemTable.size())) return;
    closestItemIndex = position;
    onBuildBottombar();
    if (!landscape) displayPage = 2;
    guide().statistics->logCircuit("viewPoi", circuitId(item), position);
    onBuildScreen2(true);
}

}  // namespace valdoria
