#pragma once
// The one module through which screens show items on a map: the offline tile map
// (drawn in a group of the screen) or the platform's native map view (which floats
// above every display object of the app). `type` says which kind is in use.
//
// Each screen owns its map: newScreenMap() gives the screen a ScreenMap that it keeps
// for as long as it lives. A screen that opens another keeps its map, and the other
// screen's map neither removes nor reuses it; a ScreenMap that goes (with its screen)
// removes its maps, their timers and their pending pin placement. Hiding and showing a
// native view again are explicit (hide, show). Items are handed over as MapItem, the
// only fields a pin reads.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/database/contentRows.h"
#include "platform/core/Handle.h"
#include "platform/display/Group.h"
#include "platform/host/System.h"
#include "platform/native/MapView.h"

namespace valdoria {

class GpsLib;
class PropertyMgr;
class StaticMapMgr;
class UiLib;
class UiWidget;

struct MapItem {
    std::optional<double> lat, lon;
    std::optional<std::string> eCat, eFood;
};
// A place or an event (one record type).
MapItem mapItemOf(const PoiRow& row);

// The pin filter: an item with a latitude whose tested list (eFood for restaurants,
// eType "r", else eCat) holds catKey as plain text; "wtd.all" takes every item with a
// latitude, an empty catKey every item that has the list.
bool mapItemPasses(const MapItem& item, const std::string& catKey, const std::optional<std::string>& eType);

class Map;

class ScreenMap {
public:
    // Where the native view starts before the first pins: the territory's centre.
    static constexpr double kNativeStartLat = 45.9973606, kNativeStartLon = -73.2766034, kNativeStartSpan = 0.1;
    static constexpr double kPlacementDelayMs = 250;
    // Lists shorter than this get numbered pins.
    static constexpr size_t kNumberedPinLimit = 32;

    ~ScreenMap();
    ScreenMap(const ScreenMap&) = delete;
    ScreenMap& operator=(const ScreenMap&) = delete;

    struct Params {
        double left = 0, top = 0;   // the offline map's top-left corner in group
        double leftGoogleMap = 0;   // the native view's left edge on the screen (its top is top)
        double width = 0, height = 0;
        platform::Group* group = nullptr;  // the screen's group that receives the offline map
        std::function<void(int)> pinTouchCallback;  // the tapped pin's position in the items, from 1
    };
    // Chooses the kind from the settings, then makes that map. A native view that this
    // screen has already keeps its region, pins and callback; an offline map that exists
    // is not removed (call removeMap first).
    void createMap(const Params& params);
    // Replaces the pins of the current kind's map and centres it on the first item that
    // passes the filter; numbered pins when asked for and the list holds fewer than 32 items.
    void updateMapPOI(const std::vector<MapItem>& items, const std::string& catKey,
                      const std::optional<std::string>& eType, bool numbered);
    // With the native kind and not keepNative: removes the native view. Otherwise removes
    // an offline map. Screens pass keepNative when they release their groups for a rebuild.
    void removeMap(bool keepNative = false);
    bool isMapDisplayed() const;
    // Native kind only: the view spans the screen between the title bar and the bottom.
    void resize(double x, double width, std::optional<double> bottom = std::nullopt);
    // Native kind only: slides the view from fromX to toX with the screen's panes.
    void transition(double fromX, double toX);
    // The same from where the view stands (the list's x, where the screen put it).
    void transition(double toX);
    // Sets the native view's visibility; false when there is none.
    bool showGoogleMap(bool visible);
    // Hide before something covers the screen (an overlay, the screen's own hide) and
    // show once it is gone. Each is safe to call twice; with the offline kind they do nothing.
    void hide();
    void show();

    StaticMapMgr* staticMap() const;
    platform::Group* staticDisplayItemsGroup() const;
    platform::Group* staticPinGroup() const { return pinGroup_.get(); }
    platform::MapView* googleMapInstance() const { return google_.get(); }
    // Native marker id to item position, rebuilt with every set of pins.
    const std::map<int, int>& googleMarkerTable() const { return markerTable_; }

private:
    friend class Map;
    struct Shared;
    explicit ScreenMap(std::shared_ptr<Shared> shared);
    void applyVisibility();
    void placeNativePins(const std::vector<MapItem>& items, const std::string& catKey,
                         const std::optional<std::string>& eType, bool numbered);

    std::shared_ptr<Shared> shared_;
    platform::WeakRef<platform::Group> staticMap_;
    platform::WeakRef<platform::Group> pinGroup_;
    platform::WeakRef<platform::MapView> google_;
    std::function<void(int)> pinTouchCallback_;
    std::map<int, int> markerTable_;
    bool hiddenByScreen_ = false;
    platform::Handle placement_, slide_;
};

class Map {
public:
    static constexpr int kOfflineTiles = 0;
    static constexpr int kNativeMap = 1;

    // What the maps read and call beyond the device.
    struct Links {
        platform::System& sys;
        UiLib& uiLib;
        UiWidget& uiWidget;
        GpsLib& gpsLib;
        const PropertyMgr& appProps;
        std::function<double()> transitionTime;
    };
    explicit Map(Links links);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

private:
    std::shared_ptr<ScreenMap::Shared> shared_;

public:
    // The kind in use: start-up sets it from the settings, createMap at every call.
    int& type;
    // The settings screen's choice. A switch to the native map removes the offline maps
    // that exist, so no screen keeps one behind a native view.
    void setType(int newType);

    std::unique_ptr<ScreenMap> newScreenMap();
    // Something covers every screen (the main menu): hides every native view, or shows
    // again those their screens have not hidden. False when there is no native view.
    bool showGoogleMap(bool visible);
    // Removes every map of every screen (the main menu's way home).
    void removeMap();
};

}  // namespace valdoria
