/*
 * Shows places as pins on one of two kinds of map: a native map view, or offline tiles drawn
 * inside the scene. Each screen owns a map object that registers itself in a state shared with the
 * module, which lets the module hide, remove or switch the maps of all live screens at once.
 * createMap picks the kind and must run before updateMapPOI, which filters the items and places
 * the pins. Native pins follow after a short delay, tile pins at once. A touched pin is reported
 * by its item's position in the list, counted from 1.
 */
#include "app/maps/map.h"

#include <algorithm>

#include "app/libs/gpsLib.h"
#include "app/libs/propertyMgr.h"
#include "app/libs/uiLib.h"
#include "app/maps/staticMapLevels.h"
#include "app/maps/staticMapMgr.h"
#include "platform/anim/Transitions.h"

namespace valdoria {

// What the module and the screens' maps share: the links, and the maps alive now.
struct ScreenMap::Shared {
    explicit Shared(Map::Links l) : links(std::move(l)) {}
    Map::Links links;
    int type = Map::kOfflineTiles;
    // Plain pointers, not owned: the constructor of a screen map adds itself and the destructor
    // takes itself out, so the loops over this list never meet a destroyed map.
    std::vector<ScreenMap*> live;
    // Set while something covers every screen (the main menu).
    bool covered = false;
};

MapItem mapItemOf(const PoiRow& row) { return {row.lat, row.lon, row.eCat, row.eFood}; }

// A row without a latitude fails first, even for "wtd.all". For type "r" the food codes are
// searched, otherwise the category codes. The key may stand anywhere in the field: "a11" is found
// in "a10,a11,". A row whose tested field is missing fails.
bool mapItemPasses(const MapItem& item, const std::string& catKey, const std::optional<std::string>& eType) {
    if (!item.lat) return false;
    if (catKey == "wtd.all") return true;
    const auto& tested = eType == "r" ? item.eFood : item.eCat;
    return tested && tested->find(catKey) != std::string::npos;
}

namespace {

// The offline map's levels as the native stand-in takes them: the same tiles.
std::vector<platform::MapTileLevel> offlineTileLevels() {
    std::vector<platform::MapTileLevel> levels;
    for (const StaticMapLevel& l : kStaticMapLevels) {
        // Web Mercator: the world is 256 pixels wide at zoom 0 and doubles at each level, so zoom
        // 8 gives 65536. Longitude -72 then lies at 108 / 360 of that, rounded to 19661.
        // Vertically the equator falls at half the width, and y grows southward.
        const double world = 256 * std::ldexp(1.0, l.zoom);
        const double phi = l.latUp * M_PI / 180;
        platform::MapTileLevel t;
        t.zoom = l.zoom;
        t.originX = std::round((l.lonLeft + 180) / 360 * world);
        t.originY = std::round((1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / M_PI) / 2 * world);
        t.columns = staticMapTilesAcross(l.width);
        t.rows = staticMapTilesAcross(l.height);
        t.tileSize = kStaticMapTile;
        t.prefix = l.filenameDef;
        t.suffix = kStaticMapTileSuffix;
        levels.push_back(std::move(t));
    }
    return levels;
}

}  // namespace

ScreenMap::ScreenMap(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) { shared_->live.push_back(this); }

ScreenMap::~ScreenMap() {
    // The pending placement and the slide go first, since the placement callback holds this object
    // and would otherwise run after its end.
    placement_.cancel();
    slide_.cancel();
    if (StaticMapMgr* m = staticMap()) m->cleanUp();
    if (platform::MapView* v = google_.get()) v->removeSelf();
    auto& live = shared_->live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

StaticMapMgr* ScreenMap::staticMap() const { return static_cast<StaticMapMgr*>(staticMap_.get()); }

platform::Group* ScreenMap::staticDisplayItemsGroup() const {
    StaticMapMgr* m = staticMap();
    return m ? m->tileLayer() : nullptr;
}

void ScreenMap::createMap(const Params& p) {
    Map::Links& links = shared_->links;
    int& type = shared_->type;
    const auto mapType = links.appProps.get("mapType", "mapStatic");
    const auto offline = links.appProps.get("offlineMode", "no");
    type = mapType == "mapStatic" ? Map::kOfflineTiles : Map::kNativeMap;
    // Offline mode overrides the chosen map type. With neither property set, the defaults also
    // lead to the offline tiles.
    if (offline == "yes") type = Map::kOfflineTiles;

    if (type == Map::kNativeMap) {
        // An existing native view is kept as it is, so a repeated call changes neither its size
        // nor its touch callback.
        if (google_) return;
        platform::MapView* view = links.sys.native().newMapView(0, 0, p.width, p.height);
        if (!view) return;
        view->setAnchor(0, 0);
        view->x = p.leftGoogleMap;
        view->y = p.top;
        view->mapType = platform::MapView::kStandardType;
        view->setTileLevels(offlineTileLevels());
        view->setRegion(kNativeStartLat, kNativeStartLon, kNativeStartSpan, kNativeStartSpan, false);
        google_ = view;
        pinTouchCallback_ = p.pinTouchCallback;
        applyVisibility();
        return;
    }
    const double left = links.uiLib.landscapeMode ? 0 : p.left;
    StaticMapMgr::Links mgrLinks{links.uiLib, links.uiWidget, links.gpsLib};
    auto map = std::make_unique<StaticMapMgr>(links.sys, mgrLinks, p.pinTouchCallback, left, p.top, p.width, p.height);
    platform::Group* parent = p.group ? p.group : &links.sys.stage().sceneLayer();
    staticMap_ = parent->insert(std::move(map));
}

void ScreenMap::updateMapPOI(const std::vector<MapItem>& items, const std::string& catKey,
                             const std::optional<std::string>& eType, bool numbered) {
    // The limit counts the whole list before filtering, because numbers follow list positions: if
    // the second of three items is filtered out, the pins read 1 and 3.
    const bool withNumbers = numbered && items.size() < kNumberedPinLimit;
    if (shared_->type == Map::kNativeMap) {
        platform::MapView* view = google_.get();
        if (!view) return;
        view->removeAllMarkers();
        markerTable_.clear();
        // A later call replaces a placement still pending, so the view shows the latest pins.
        placement_ = shared_->links.sys.loop().setTimeout(
            kPlacementDelayMs, [this, items, catKey, eType, withNumbers] {
                placeNativePins(items, catKey, eType, withNumbers);
            });
        return;
    }
    StaticMapMgr* map = staticMap();
    if (!map) return;
    if (platform::Group* old = pinGroup_.get()) old->removeSelf();
    platform::Group* pins = shared_->links.sys.display().newGroup(map->tileLayer());
    pins->name = "staticMapPins";
    map->setPinGroup(pins);
    pinGroup_ = pins;
    // Pins lie under the marker layer, which the engine keeps on top.
    if (map->engine()->mapUILayers) map->tileLayer()->toFront(map->engine()->mapUILayers);
    std::optional<std::pair<double, double>> first;
    for (size_t i = 0; i < items.size(); ++i) {
        const MapItem& it = items[i];
        if (!mapItemPasses(it, catKey, eType)) continue;
        const int index = static_cast<int>(i) + 1;
        const double lat = *it.lat, lon = it.lon.value_or(0);
        if (withNumbers) map->AddGpsPinNumber(index, lat, lon, pins, index);
        else map->AddGpsPin(index, lat, lon, pins);
        if (!first) first = std::make_pair(lat, lon);
    }
    if (first) map->moveMapToGPSCoord(first->first, first->second);
}

void ScreenMap::placeNativePins(const std::vector<MapItem>& items, const std::string& catKey,
                                const std::optional<std::string>& eType, bool numbered) {
    platform::MapView* view = google_.get();
    if (!view) return;
    markerTable_.clear();
    std::optional<std::pair<double, double>> first;
    for (size_t i = 0; i < items.size(); ++i) {
        const MapItem& it = items[i];
        if (!mapItemPasses(it, catKey, eType)) continue;
        const int index = static_cast<int>(i) + 1;
        platform::MarkerOptions o;
        if (numbered) o.image = "icons/maps/google/pin" + std::to_string(index) + ".png";
        // The marker is looked up when touched, not when placed, so a touch on one no longer in
        // the table is ignored.
        o.listener = [this](const platform::MarkerEvent& ev) {
            auto found = markerTable_.find(ev.markerId);
            if (found != markerTable_.end() && pinTouchCallback_) pinTouchCallback_(found->second);
        };
        const int id = view->addMarker(*it.lat, it.lon.value_or(0), std::move(o));
        if (id > 0) markerTable_[id] = index;
        if (!first) first = std::make_pair(*it.lat, it.lon.value_or(0));
    }
    if (first) {
        // Centres on the first pin that passed but keeps the current spans, so the zoom level
        // stays.
        const platform::MapRegion& r = view->region();
        view->setRegion(first->first, first->second, r.latitudeDelta, r.longitudeDelta, false);
    }
}

void ScreenMap::removeMap(bool keepNative) {
    // With keepNative set, the native view, its markers and a pending placement all stay, and only
    // the tile map is taken down.
    if (shared_->type == Map::kNativeMap && !keepNative) {
        placement_.cancel();
        if (platform::MapView* v = google_.get()) v->removeSelf();
        google_ = {};
        pinTouchCallback_ = nullptr;
        markerTable_.clear();
        return;
    }
    if (StaticMapMgr* m = staticMap()) m->cleanUp();
    staticMap_ = {};
    pinGroup_ = {};
}

bool ScreenMap::isMapDisplayed() const {
    return shared_->type == Map::kNativeMap ? static_cast<bool>(google_) : static_cast<bool>(staticMap_);
}

void ScreenMap::resize(double x, double width, std::optional<double> bottom) {
    platform::MapView* v = google_.get();
    if (shared_->type != Map::kNativeMap || !v) return;
    UiLib& ui = shared_->links.uiLib;
    v->x = x;
    v->y = ui.viewY + 2;
    // Leaves 2 units free above and below: with a content height of 480, viewY 50 and a bottom bar
    // of 40, the view starts at 52 and is 386 high, ending at 438, just short of the bar at 440.
    v->setSize(width, shared_->links.sys.display().contentHeight() - ui.viewY - bottom.value_or(ui.bottomBar) - 4);
}

void ScreenMap::transition(double fromX, double toX) {
    platform::MapView* v = google_.get();
    if (shared_->type != Map::kNativeMap || !v) return;
    v->x = fromX;
    platform::TweenParams t;
    t.x = toX;
    t.timeMs = shared_->links.transitionTime ? shared_->links.transitionTime() : 500;
    t.easing = platform::Easing::OutExpo;
    platform::Transitions& tr = shared_->links.sys.transitions();
    slide_ = tr.scoped(tr.to(v, t));
}

void ScreenMap::transition(double toX) {
    if (platform::MapView* v = google_.get()) transition(v->x, toX);
}

bool ScreenMap::showGoogleMap(bool visible) {
    if (!google_) return false;
    hiddenByScreen_ = !visible;
    applyVisibility();
    return true;
}

void ScreenMap::hide() {
    if (shared_->type == Map::kNativeMap) showGoogleMap(false);
}

void ScreenMap::show() {
    if (shared_->type == Map::kNativeMap) showGoogleMap(true);
}

void ScreenMap::applyVisibility() {
    // Two independent reasons can hide the view, and both must be gone before it shows. Closing
    // the main menu therefore does not reveal a map its own screen has hidden.
    if (platform::MapView* v = google_.get()) v->isVisible = !hiddenByScreen_ && !shared_->covered;
}

// The type is initialised from the shared state, so shared_ must stay declared before type in the
// class.
Map::Map(Links links) : shared_(std::make_shared<ScreenMap::Shared>(std::move(links))), type(shared_->type) {}

Map::~Map() = default;

void Map::setType(int newType) {
    type = newType;
    if (type != kNativeMap) return;
    for (ScreenMap* m : shared_->live) {
        if (StaticMapMgr* s = m->staticMap()) s->cleanUp();
        m->staticMap_ = {};
        m->pinGroup_ = {};
    }
}

std::unique_ptr<ScreenMap> Map::newScreenMap() { return std::unique_ptr<ScreenMap>(new ScreenMap(shared_)); }

bool Map::showGoogleMap(bool visible) {
    // Set before the loop because applyVisibility reads it, and kept afterwards so that a native
    // view created while the menu is open starts hidden.
    shared_->covered = !visible;
    bool any = false;
    for (ScreenMap* m : shared_->live) {
        if (!m->google_) continue;
        any = true;
        m->applyVisibility();
    }
    return any;
}

// Clears both kinds of map whatever the current type. The screen maps themselves stay registered
// and can call createMap again.
void Map::removeMap() {
    for (ScreenMap* m : shared_->live) {
        m->placement_.cancel();
        if (platform::MapView* v = m->google_.get()) v->removeSelf();
        m->google_ = {};
        m->markerTable_.clear();
        if (StaticMapMgr* s = m->staticMap()) s->cleanUp();
        m->staticMap_ = {};
        m->pinGroup_ = {};
    }
}

}  // namespace valdoria
