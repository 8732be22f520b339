/*
 * Draws a map region as a land panel, a layer of tiles and a layer of pins. project() and
 * drawTiles() share fitScale() and the same centring, which keeps pins and tiles aligned. A new
 * region or size rebuilds the tiles but only moves the existing pins. A tap on a pin goes through
 * pinTapped(), which posts the marker's listener to the event loop.
 */
#include "platform/native/MapView.h"

#include <algorithm>
#include <cmath>

#include "platform/native/NativeContext.h"
#include "platform/native/NativeStyle.h"

namespace platform {

namespace style = native_style;

namespace {

constexpr double kWorldTile = 256;
constexpr double kPi = 3.14159265358979323846;

// Web-Mercator world pixels at zoom 0.
double worldX(double lon) { return (lon + 180) / 360 * kWorldTile; }
// The projection runs to infinity at the poles, so latitude is clamped, which keeps the result
// just inside 0 to 256. It grows southwards; the equator gives (1 - 0) / 2 * 256 = 128.
double worldY(double lat) {
    const double phi = std::clamp(lat, -85.05, 85.05) * kPi / 180;
    return (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / kPi) / 2 * kWorldTile;
}

}  // namespace

MapView::MapView(const std::shared_ptr<NativeContext>& context, double width, double height)
    : NativeView(context, width, height) {
    name = "nativeMapView";
    // Creation order is stacking order: land at the bottom, then tiles, then pins.
    land_ = context->display.newRect(&content(), 0, 0, width, height);
    land_->anchorX = land_->anchorY = 0;
    land_->setFillColor(style::kMapLand);
    // The map takes the touches that fall on it, as the native view does.
    land_->touch.connect([](TouchEvent&) { return true; }).detach();
    land_->tap.connect([](TapEvent&) { return true; }).detach();
    tiles_ = context->display.newGroup(&content());
    tiles_->name = "nativeMapTiles";
    pins_ = context->display.newGroup(&content());
    pins_->name = "nativeMapPins";
    // Comes last because layout() uses all three children made above.
    relayout();
}

void MapView::layout() {
    land_->setWidth(width());
    land_->setHeight(height());
    drawTiles();
    for (auto& m : markers_) placePin(m);
}

// Takes the smaller scale so the whole region fits. A longitudeDelta of 90 spans 64 world pixels,
// which in a view 320 wide gives 5; if the height allowed 7.5, the result would still be 5 and
// more than the asked latitude span would show.
double MapView::fitScale() const {
    const double spanX = region_.longitudeDelta / 360 * kWorldTile;
    const double spanY = std::abs(worldY(region_.latitude - region_.latitudeDelta / 2) -
                                  worldY(region_.latitude + region_.latitudeDelta / 2));
    // The floor avoids dividing by zero: a region wholly beyond the latitude clamp has a spanY of
    // 0, and then the width decides.
    return std::min(width() / std::max(spanX, 1e-12), height() / std::max(spanY, 1e-12));
}

// The region's centre lands in the middle of the view. With a scale of 5 and a width of 320, a
// point 45 degrees east of the centre is 32 world pixels away and lands at 32 * 5 + 160 = 320, the
// right edge. Points outside the region give positions outside the view.
Point MapView::project(double latitude, double longitude) const {
    const double k = fitScale();
    return {(worldX(longitude) - worldX(region_.longitude)) * k + width() / 2,
            (worldY(latitude) - worldY(region_.latitude)) * k + height() / 2};
}

// Replaces the earlier levels; an empty list leaves the plain land panel.
void MapView::setTileLevels(std::vector<MapTileLevel> levels) {
    tileLevels_ = std::move(levels);
    drawTiles();
}

size_t MapView::drawnTiles() const { return tiles_->numChildren(); }

void MapView::drawTiles() {
    tiles_->removeAll();
    auto ctx = context();
    if (!ctx || tileLevels_.empty()) return;
    const double k = fitScale();
    // The level whose pictures are shown closest to their own size.
    const MapTileLevel* best = nullptr;
    double bestMiss = 0;
    for (const auto& level : tileLevels_) {
        // Distance is measured in zoom steps, so too large and too small count alike. A scale of 5
        // is 2.32 steps, which misses zoom 2 by 0.32 and zoom 3 by 0.68, so zoom 2 wins. On a tie
        // the earlier level stays.
        const double miss = std::abs(std::log2(k / std::ldexp(1.0, level.zoom)));
        if (!best || miss < bestMiss) {
            best = &level;
            bestMiss = miss;
        }
    }
    const double perPixel = k / std::ldexp(1.0, best->zoom);  // view units per world pixel at the level's zoom
    // At scale 5 and zoom 2, perPixel is 5 / 4 = 1.25, so a tile of 256 pixels is drawn 320 wide.
    const double size = best->tileSize * perPixel;
    // The centre is brought to the level's own zoom, the unit in which originX and originY are
    // given.
    const double centreX = worldX(region_.longitude) * std::ldexp(1.0, best->zoom);
    const double centreY = worldY(region_.latitude) * std::ldexp(1.0, best->zoom);
    for (int r = 0; r < best->rows; ++r) {
        const double top = (best->originY + r * best->tileSize - centreY) * perPixel + height() / 2;
        // Rows wholly above or below the view are skipped, and columns likewise further down, so
        // only tiles that meet the view are loaded.
        if (top > height() || top + size < 0) continue;
        for (int c = 0; c < best->columns; ++c) {
            const double left = (best->originX + c * best->tileSize - centreX) * perPixel + width() / 2;
            if (left > width() || left + size < 0) continue;
            const std::string file = best->prefix + std::to_string(c) + "_" + std::to_string(r) + best->suffix;
            Image* tile = ctx->display.newImageRect(tiles_, file, BaseDir::Resource, size, size);
            // A picture that cannot be loaded leaves a gap and the other tiles are still drawn.
            if (!tile) continue;
            tile->anchorX = tile->anchorY = 0;
            tile->x = left;
            tile->y = top;
        }
    }
}

void MapView::setRegion(double latitude, double longitude, double latitudeDelta, double longitudeDelta,
                        bool animate) {
    // The region keeps the raised deltas, while the record below holds the values as they were
    // passed. The animate flag is only recorded; the change shows at once.
    region_ = {latitude, longitude, std::max(latitudeDelta, kMinimumDelta), std::max(longitudeDelta, kMinimumDelta)};
    if (auto ctx = context()) {
        ctx->recorder.record("mapView.setRegion", {{"latitude", latitude},
                                                   {"longitude", longitude},
                                                   {"latitudeDelta", latitudeDelta},
                                                   {"longitudeDelta", longitudeDelta},
                                                   {"animate", animate}});
    }
    drawTiles();
    for (auto& m : markers_) placePin(m);
}

// Returns null when the context is gone; placePin() and the other users of the pin check for that.
DisplayObject* MapView::drawPin(const Marker& m) {
    auto ctx = context();
    if (!ctx) return nullptr;
    DisplayObject* pin = nullptr;
    if (!m.options.image.empty()) {
        pin = ctx->display.newImageRect(pins_, m.options.image, m.options.imageDir, kPinImageSize, kPinImageSize);
        // markerContentPosition() also relies on this anchor to tell a picture pin from a round
        // one.
        if (pin) pin->anchorY = 1;  // the picture's foot marks the spot
    }
    if (!pin) {
        Circle* dot = ctx->display.newCircle(pins_, 0, 0, kPinRadius);
        dot->setFillColor(style::kPin);
        dot->setStrokeColor(style::kPinBorder);
        dot->strokeWidth = 2;
        pin = dot;
    }
    pin->name = "nativeMapPin";
    // The handler keeps the id because markers_ may move or erase its elements while the pin
    // lives.
    int id = m.id;
    pin->touch.connect([](TouchEvent&) { return true; }).detach();
    pin->tap.connect([this, id](TapEvent&) {
        pinTapped(id);
        return true;
    }).detach();
    return pin;
}

void MapView::placePin(const Marker& m) {
    if (!m.pin) return;
    Point p = project(m.latitude, m.longitude);
    m.pin->x = p.x;
    m.pin->y = p.y;
    // A pin exactly on the edge still shows. One outside is hidden, not removed, and can return
    // with the next region.
    m.pin->isVisible = p.x >= 0 && p.x <= width() && p.y >= 0 && p.y <= height();
}

int MapView::addMarker(double latitude, double longitude, MarkerOptions options) {
    int id = nextMarkerId_++;
    if (auto ctx = context()) {
        ctx->recorder.record("mapView.addMarker", {{"id", id},
                                                   {"latitude", latitude},
                                                   {"longitude", longitude},
                                                   {"title", options.title},
                                                   {"subtitle", options.subtitle},
                                                   {"image", options.image}});
    }
    // The options are moved only after the record above has read them.
    markers_.push_back(Marker{id, latitude, longitude, std::move(options), nullptr});
    Marker& m = markers_.back();
    m.pin = drawPin(m);
    placePin(m);
    return id;
}

bool MapView::removeMarker(int id) {
    auto it = std::find_if(markers_.begin(), markers_.end(), [id](auto& m) { return m.id == id; });
    if (it == markers_.end()) return false;
    if (auto ctx = context()) ctx->recorder.record("mapView.removeMarker", {{"id", id}});
    // The pin goes first, as its pointer is lost with the marker's entry.
    if (it->pin) it->pin->removeSelf();
    markers_.erase(it);
    return true;
}

void MapView::removeAllMarkers() {
    if (auto ctx = context()) ctx->recorder.record("mapView.removeAllMarkers");
    pins_->removeAll();
    markers_.clear();
}

std::vector<int> MapView::markerIds() const {
    std::vector<int> ids;
    for (auto& m : markers_) ids.push_back(m.id);
    return ids;
}

std::optional<Point> MapView::markerContentPosition(int id) const {
    auto it = std::find_if(markers_.begin(), markers_.end(), [id](auto& m) { return m.id == id; });
    if (it == markers_.end() || !it->pin || !it->pin->isVisible) return std::nullopt;
    // The spot itself is the foot of a picture pin; aim a little above it so a tap lands on the picture.
    Point spot{0, it->pin->anchorY == 1 ? -kPinImageSize / 2 : 0};
    return it->pin->localToContent(spot);
}

void MapView::pinTapped(int id) {
    auto ctx = context();
    auto it = std::find_if(markers_.begin(), markers_.end(), [id](auto& m) { return m.id == id; });
    if (!ctx || it == markers_.end() || !it->options.listener) return;
    // The event holds the marker's values as they were at the tap, even if the marker changes
    // before the listener runs.
    MarkerEvent ev{id, it->latitude, it->longitude, it->options.title, it->options.subtitle};
    WeakRef<MapView> self(this);
    ctx->post([self, id, ev] {
        MapView* map = self.get();
        if (!map) return;
        // Looked up again because the view or the marker may have gone between the tap and this
        // turn; the listener is then not called.
        auto m = std::find_if(map->markers_.begin(), map->markers_.end(), [id](auto& k) { return k.id == id; });
        if (m == map->markers_.end() || !m->options.listener) return;
        // Called through a copy, since the listener may remove its own marker and with it the
        // stored function.
        auto listener = m->options.listener;
        listener(ev);
    });
}

}  // namespace platform
