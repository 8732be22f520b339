/*
 * Joins the tile engine, the position marker, the zoom buttons and the pins into one offline map,
 * converting coordinates to pixels of the current zoom level. The level and its geometry live in
 * GpsLib; the engine reads that geometry by reference, and a new map starts at the level stored
 * there. A zoom from a button or a double tap passes through zoomIn or zoomOut to changeLevel,
 * which replaces the geometry first and then places tiles, marker and, after a delay, pins.
 * cleanUp ends the timers and touches before the object removes itself.
 */
#include "app/maps/staticMapMgr.h"

#include <cmath>

#include "app/libs/UiButton.h"
#include "app/libs/gpsLib.h"
#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "app/maps/staticMapLevels.h"

namespace valdoria {

namespace {

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

// Takes radians and gives twice the usual Mercator ordinate, which is why the callers multiply by
// half of worldMapWidth. It is 0 at the equator and has no finite value at the poles.
double mercator(double phi) { return std::log((1 + std::sin(phi)) / (1 - std::sin(phi))); }

}  // namespace

void StaticMapMgr::setUpLevel(StaticMapGeometry& g, int level) {
    // A level outside the table is brought to the nearest row: 0 gives level 1, 7 gives level 3.
    const StaticMapLevel& row = kStaticMapLevels[static_cast<size_t>(std::clamp(level, 1, 3) - 1)];
    g.mapLonLeft = row.lonLeft;
    g.mapLonRight = row.lonRight;
    g.mapLatUp = row.latUp;
    g.mapLatBottom = row.latBottom;
    g.mapWidth = row.width;
    g.mapHeight = row.height;
    g.levelFilenameDef = row.filenameDef;
    g.mapLonDelta = g.mapLonRight - g.mapLonLeft;
    g.divPiOf180 = M_PI / 180;
    g.divMapWidthFromMapLonDelta = g.mapWidth / g.mapLonDelta;
    // Despite its name this is pixels per radian of longitude: level 3 has 5888 / 16.171875, about
    // 364.09 pixels per degree, which makes about 20861 here.
    g.worldMapWidth = g.divMapWidthFromMapLonDelta * 360 / (2 * M_PI);
    // The distance in pixels from the equator to the map's bottom edge; it needs divPiOf180 and
    // worldMapWidth set above.
    g.mapOffsetY = g.worldMapWidth / 2 * mercator(g.mapLatBottom * g.divPiOf180);
}

// Mercator height grows northwards and pixels grow downwards, so the height above the bottom edge
// is taken from mapHeight: mapLatBottom gives py = mapHeight. Longitude -72.0703125 at level 3
// gives px = 2944. Points off the map are not clamped and fall outside its size.
std::pair<double, double> StaticMapMgr::convertGPSToPixel(const StaticMapGeometry& g, double lat, double lon) {
    const double px = (lon - g.mapLonLeft) * g.divMapWidthFromMapLonDelta;
    const double py = g.mapHeight - (g.worldMapWidth / 2 * mercator(lat * g.divPiOf180) - g.mapOffsetY);
    return {roundHalfUp(px), roundHalfUp(py)};
}

std::pair<double, double> StaticMapMgr::convertPixelToGPS(const StaticMapGeometry& g, double x, double y) {
    const double w = g.mapWidth / g.mapLonDelta * 360 / (2 * M_PI);
    const double off = w / 2 * mercator(g.mapLatBottom * M_PI / 180);
    // The 512 makes convertPixelToGPS(x, y + 512) the inverse of convertGPSToPixel.
    const double lat = 180 / M_PI * (2 * std::atan(std::exp((g.mapHeight + off + StaticMapEngine::kTile - y) / w)) - M_PI / 2);
    const double lon = g.mapLonLeft + x / g.mapWidth * g.mapLonDelta;
    return {lat, lon};
}

StaticMapMgr::StaticMapMgr(platform::System& sys, Links links, std::function<void(int)> pinTouchCallback, double left,
                           double top, double width, double height)
    : sys_(sys), links_(links), pinTouchCallback_(std::move(pinTouchCallback)), left_(left), top_(top), width_(width),
      height_(height) {
    name = "staticMap";
    GpsLib& gps = links_.gpsLib;
    platform::Display& display = sys.display();
    // Comes before the engine is made, because the engine sizes its tile table from this geometry.
    setUpLevel(gps.mapLevel, gps.currentLevel.value_or(kWidestLevel));

    view_ = display.newContainer(this, width, height);
    view_->anchorX = view_->anchorY = 0;
    view_->x = left;
    view_->y = top;
    StaticMapEngineParams p;
    p.wMap = width;
    p.hMap = height;
    p.clickOnImage = [this] { hideDisplayLabelButton(); };
    p.zoomIn = [this] { zoomIn(); };
    engine_ = view_->insert(std::make_unique<StaticMapEngine>(sys, gps.mapLevel, std::move(p)));
    engine_->setScaling(1, 1);

    platform::RoundedRect* label = display.newRoundedRect(this, kLabelW / 2, 25, kLabelW, kLabelH, 8);
    label->setFillColor({0, 0, 0, 0.8});
    label->isVisible = false;
    labelBox_ = label;

    markerLayer_ = display.newGroup(engine_->tileLayer());
    markerLayer_->name = "staticMapMarkers";
    engine_->tileLayer()->toBack(markerLayer_);
    // From here on each tile pass lifts the markers above the tiles; the setPos at the end of the
    // constructor runs the first one.
    engine_->mapUILayers = markerLayer_;

    if (links_.uiLib.platformName == "Win") {
        // Has to happen before placeYouAreHere, which reads these two fields.
        gps.curLat = kStartLat;
        gps.curLon = kStartLon;
    }
    youAreHere_ = display.newImageRect(markerLayer_, "youAreHere.png", platform::BaseDir::Resource, kMarkerSide,
                                       kMarkerSide);
    if (youAreHere_) youAreHere_->name = "youAreHere";
    placeYouAreHere();
    // The pulse goes in steps, so that a shown map leaves the app idle between them.
    pulsing_ = true;
    pulse_ = sys.loop().setInterval(kPulseStepMs, [this] {
        if (!pulsing_ || !youAreHere_) return;
        const double s = youAreHere_->xScale == 1 ? kPulseScale : 1;
        youAreHere_->xScale = youAreHere_->yScale = s;
    });

    zoomOutButton_ = zoomButton("icons/maps/mapZoomMoins.png", left + width - kZoomButtonInset,
                                top + height - kZoomButtonInset, [this] { zoomOut(); });
    zoomInButton_ = zoomButton("icons/maps/mapZoomPlus.png", left + width - kZoomButtonInset,
                               top + height - 2 * kZoomButtonInset, [this] { zoomIn(); });
    setButtonAlphas();

    auto [px, py] = convertGPSToPixel(gps.mapLevel, kStartLat, kStartLon);
    // Puts the start point in the middle of the view, as far as the map's bounds allow, and loads
    // the first tiles.
    engine_->setPos(-px + width / 2, -py + height / 2);
}

StaticMapMgr::~StaticMapMgr() {
    // Both timer callbacks use this object directly, so neither may outlive it, even when cleanUp
    // was not called.
    pulse_.cancel();
    pinMove_.cancel();
}

UiButton* StaticMapMgr::zoomButton(const std::string& icon, double x, double y, std::function<void()> action) {
    UiButtonParams p;
    p.group = this;
    p.x = x;
    p.y = y;
    p.w = p.h = kZoomButton;
    p.iconNormal = icon;
    p.iconW = p.iconH = kZoomButton;
    p.rcBkColor = platform::Color{1, 1, 1, 0};
    p.rcSelBkColor = platform::Color{1, 1, 1, 0};
    p.vAlign = "center";
    p.callBack = [action = std::move(action)](UiButton&) { action(); };
    UiButton* b = links_.uiWidget.createButton(std::move(p));
    b->name = icon;
    return b;
}

void StaticMapMgr::setButtonAlphas() {
    const int level = links_.gpsLib.currentLevel.value_or(kWidestLevel);
    if (zoomOutButton_) zoomOutButton_->alpha = level == kWidestLevel ? kButtonAtLimitAlpha : kButtonAlpha;
    if (zoomInButton_) zoomInButton_->alpha = level == kClosestLevel ? kButtonAtLimitAlpha : kButtonAlpha;
}

// The marker stands in pixels of one level, so this has to run again after each level change.
void StaticMapMgr::placeYouAreHere() {
    if (!youAreHere_) return;
    auto [px, py] = convertGPSToPixel(links_.gpsLib.mapLevel, links_.gpsLib.curLat, links_.gpsLib.curLon);
    youAreHere_->x = px;
    youAreHere_->y = py;
}

std::pair<double, double> StaticMapMgr::getCenterLatLon() const {
    auto [x, y] = engine_->getCenterPosition();
    return convertPixelToGPS(links_.gpsLib.mapLevel, x, y);
}

UiButton* StaticMapMgr::addPin(int pinId, double lat, double lon, platform::Group* group, const std::string& icon) {
    auto [px, py] = convertGPSToPixel(links_.gpsLib.mapLevel, lat, lon);
    UiButtonParams p;
    p.group = group;
    p.eventType = "tap";
    p.x = px;
    p.y = py;
    p.w = kPinW;
    p.h = kPinH;
    p.iconNormal = icon;
    p.iconW = kPinW;
    p.iconH = kPinH;
    p.rcBkColor = platform::Color{1, 1, 1, 0};
    p.rcSelBkColor = platform::Color{1, 1, 1, 0};
    p.vAlign = "center";
    // After this touch: the callback may well remove the map and this pin with it.
    p.callBack = [this, weak = platform::WeakRef<StaticMapMgr>(this)](UiButton& b) {
        const int id = b.tag["pinId"].get<int>();
        sys_.loop().post([weak, id] {
            StaticMapMgr* map = weak.get();
            if (map && map->pinTouchCallback_) map->pinTouchCallback_(id);
        });
    };
    UiButton* pin = links_.uiWidget.createButton(std::move(p));
    pin->name = "staticMapPin";
    pin->tag["pinId"] = pinId;
    // changeLevel places the pin again from these coordinates, since its pixel position is valid
    // for one level only.
    pin->tag["lat"] = lat;
    pin->tag["lon"] = lon;
    return pin;
}

UiButton* StaticMapMgr::AddGpsPin(int pinId, double lat, double lon, platform::Group* group) {
    return addPin(pinId, lat, lon, group, "icons/maps/pin.png");
}

UiButton* StaticMapMgr::AddGpsPinNumber(int pinId, double lat, double lon, platform::Group* group, int number) {
    return addPin(pinId, lat, lon, group, "icons/maps/pin" + std::to_string(number) + ".png");
}

void StaticMapMgr::moveMapToGPSCoord(double lat, double lon) {
    const StaticMapGeometry& g = links_.gpsLib.mapLevel;
    auto [px, py] = convertGPSToPixel(g, lat, lon);
    const double s = engine_->xScale, nx = -px * s, ny = -py * s;
    // A point outside the level's map leaves the map where it is.
    if (nx > 0 || nx < -g.mapWidth * s || ny > 0 || ny < -g.mapHeight * s) return;
    engine_->setPos(nx + width_ / 2, ny + height_ / 2);
}

void StaticMapMgr::hideDisplayLabelButton() {
    if (labelBox_) labelBox_->isVisible = false;
}

void StaticMapMgr::showLimit(bool plus) {
    // The flags are kept in GpsLib, so the message for each direction appears once, not once per
    // map.
    bool& shown = plus ? links_.gpsLib.displayZoomMapLimit.plus : links_.gpsLib.displayZoomMapLimit.minus;
    if (shown) return;
    shown = true;
    UiWidget::OverMsgParams msg;
    msg.msg = links_.uiLib.text("app.staticMapLimit");
    links_.uiWidget.displayOverMsg(msg);
}

void StaticMapMgr::zoomOut() {
    // Stores the widest level when none is set and takes a reference into GpsLib, so the step
    // below changes the shared level that changeLevel reads.
    int& level = links_.gpsLib.currentLevel.emplace(links_.gpsLib.currentLevel.value_or(kWidestLevel));
    if (level + 1 > kWidestLevel) {
        showLimit(false);
        return;
    }
    ++level;
    changeLevel();
}

void StaticMapMgr::zoomIn() {
    int& level = links_.gpsLib.currentLevel.emplace(links_.gpsLib.currentLevel.value_or(kWidestLevel));
    if (level - 1 < kClosestLevel) {
        showLimit(true);
        return;
    }
    --level;
    changeLevel();
}

void StaticMapMgr::changeLevel() {
    GpsLib& gps = links_.gpsLib;
    // The centre must be read while the old geometry is in place; after setUpLevel the same pixels
    // would mean another place.
    auto [lat, lon] = getCenterLatLon();
    setUpLevel(gps.mapLevel, *gps.currentLevel);
    engine_->resetParameters();
    engine_->updateMapTiles();
    auto [px, py] = convertGPSToPixel(gps.mapLevel, lat, lon);
    // The same place has other pixels at each level: longitude -72.0703125 is 2944 at level 3 and
    // 5632 at level 2. The height used is a fixed one, not half the view.
    engine_->setPos(-px + width_ / 2, -py + kLevelChangeCentreY);
    // The level is read when the timer fires, so after two quick zooms the pins land by the latest
    // geometry. The pin group may be gone by then.
    pinMove_ = sys_.loop().setTimeout(kPinMoveDelayMs, [this] {
        platform::Group* pins = pinGroup_.get();
        if (!pins) return;
        for (const auto& child : pins->children()) {
            auto* pin = dynamic_cast<UiButton*>(child.get());
            // Only buttons made by addPin carry these tags; other children keep their place.
            if (!pin || !pin->tag.contains("lat")) continue;
            auto [x, y] = convertGPSToPixel(links_.gpsLib.mapLevel, pin->tag["lat"].get<double>(),
                                            pin->tag["lon"].get<double>());
            pin->x = x;
            pin->y = y - kMovedPinRise;
        }
    });
    placeYouAreHere();
    setButtonAlphas();
}

void StaticMapMgr::cleanUp() {
    if (cleanedUp_) return;
    cleanedUp_ = true;
    pulsing_ = false;
    pulse_.cancel();
    pinMove_.cancel();
    pinGroup_ = {};
    labelBox_ = nullptr;
    zoomOutButton_ = zoomInButton_ = nullptr;
    youAreHere_ = nullptr;
    // A pin tap already posted to the loop finds this empty and calls nothing.
    pinTouchCallback_ = nullptr;
    if (engine_) {
        engine_->mapUILayers = nullptr;
        engine_->cleanUp();
        // Ends a gesture in progress, so that the stage keeps no capture for a map being removed.
        engine_->cancel();
    }
    engine_ = nullptr;
    // Stays last, since the object may be gone once this returns.
    removeSelf();
}

}  // namespace valdoria
