/*
 * Keeps a table of tile slots in step with the group's position, whose x and y run negative as the
 * view moves right and down over the map. Both setPos and a panning finger clamp that position to
 * the level's bounds and then run a tile pass, which loads and frees images. The gesture state is
 * the latest event of each finger down, plus the offset from the finger to the map's corner. After
 * resetParameters the table is empty, so a tile pass has to follow.
 */
#include "app/maps/staticMapEngine.h"

#include <cmath>
#include <cstdlib>

#include "app/libs/gpsLib.h"
#include "app/maps/staticMapLevels.h"

namespace valdoria {

StaticMapEngine::StaticMapEngine(platform::System& sys, const StaticMapGeometry& level, StaticMapEngineParams params)
    : sys_(sys), level_(level), params_(std::move(params)) {
    name = "staticMapEngine";
    wMap_ = params_.wMap > 0 ? params_.wMap : sys.display().contentWidth();
    hMap_ = params_.hMap > 0 ? params_.hMap : sys.display().contentHeight();
    anchorX = anchorY = 0;
    tileLayer_ = sys.display().newGroup(this);
    tileLayer_->name = "staticMapTiles";
    touchListener_ = touch.connect([this](platform::TouchEvent& ev) { return touchEvent(ev); });
    // Reads the level at once, so its geometry must be filled in before the engine is built. No
    // tile loads until the first tile pass.
    resetParameters();
}

// The stage forgets the captures of an object that goes.
StaticMapEngine::~StaticMapEngine() = default;

std::pair<double, double> StaticMapEngine::getCenterPosition() const {
    return {std::abs(x) + wMap_ / 2, std::abs(y) + hMap_ / 2 + kCentreYOffset};
}

void StaticMapEngine::resetParameters() {
    for (Tile& t : tiles_) {
        // The table holds plain pointers, so the images must leave the display tree before assign
        // drops them, or nothing could free them later.
        if (t.image) t.image->removeSelf();
    }
    // Level sides are multiples of 256, so this rounding loses no strip: 5888 / 512 = 11.5 gives
    // 12 columns, 5120 / 512 gives 10 rows.
    columns_ = staticMapTilesAcross(static_cast<int>(level_.mapWidth));
    rows_ = staticMapTilesAcross(static_cast<int>(level_.mapHeight));
    tiles_.assign(static_cast<size_t>(columns_) * rows_, Tile{});
}

// Marks the slots that the view meets, loading the empty ones, then frees the unmarked. With x =
// -1000 and a view 320 wide the window is 1000 to 1320, so columns 1 (512 to 1024) and 2 (1024 to
// 1536) stay.
void StaticMapEngine::updateMapTiles() {
    for (Tile& t : tiles_) t.keep = false;
    const double left = std::abs(x), right = left + wMap_, top = std::abs(y), bottom = top + hMap_;
    for (int r = 0; r < rows_; ++r) {
        const double tileTop = r * kTile;
        if (!(top <= tileTop + kTile && tileTop <= bottom)) continue;
        for (int c = 0; c < columns_; ++c) {
            const double tileLeft = c * kTile;
            // Tiles that only touch the window count as visible.
            if (!(left <= tileLeft + kTile && tileLeft <= right)) continue;
            Tile& t = tiles_[static_cast<size_t>(c + r * columns_)];
            t.keep = true;
            if (t.image) continue;
            // A tile that cannot be loaded stays empty; the next pass tries again.
            const std::string file = std::string(level_.levelFilenameDef) + std::to_string(c) + "_" +
                                     std::to_string(r) + kStaticMapTileSuffix;
            // Half a pixel wider on each side, so that a view at a fraction of a pixel shows
            // no seam between neighbours.
            t.image = sys_.display().newImageRect(tileLayer_, file, platform::BaseDir::Resource, kTile + kSeamOverlap,
                                                  kTile + kSeamOverlap);
            if (!t.image) continue;
            t.image->name = "staticMapTile";
            t.image->x = tileLeft + kTile / 2;
            t.image->y = tileTop + kTile / 2;
            // New tiles go underneath, because pins and markers share this layer and a later tile
            // would cover them.
            tileLayer_->toBack(t.image);
        }
    }
    for (Tile& t : tiles_) {
        if (t.image && !t.keep) {
            t.image->removeSelf();
            t.image = nullptr;
        }
    }
    if (mapUILayers && mapUILayers->parent() == tileLayer_) tileLayer_->toFront(mapUILayers);
}

void StaticMapEngine::validateMapBoundary() {
    // The upper bound first: the map never leaves a gap at the left, the right or the
    // bottom, and can be pulled down by kTopSlack at most.
    const double minX = -(level_.mapWidth * xScale - wMap_), minY = -(level_.mapHeight * xScale - hMap_);
    if (x > 0) x = 0;
    else if (x < minX) x = minX;
    if (y > kTopSlack) y = kTopSlack;
    else if (y < minY) y = minY;
}

void StaticMapEngine::setPos(double nx, double ny) {
    x = nx;
    y = ny;
    // Clamping comes first, so that the tile pass loads for the position really shown.
    validateMapBoundary();
    updateMapTiles();
}

void StaticMapEngine::setScaling(double xs, double ys) {
    xScale = xs;
    yScale = ys;
}

platform::Image* StaticMapEngine::tileAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
    return tiles_[static_cast<size_t>(column + row * columns_)].image;
}

size_t StaticMapEngine::loadedTiles() const {
    size_t n = 0;
    for (const Tile& t : tiles_) n += t.image != nullptr;
    return n;
}

// Gives back only the captures this object still holds; a touch taken over by another object stays
// there. firstTouch_ is checked separately, since its entry may have left previousTouches_
// already.
void StaticMapEngine::releaseCapture() {
    platform::Stage& stage = sys_.stage();
    for (const auto& [id, ev] : previousTouches_) {
        if (stage.focusOf(id) == this) stage.setFocus(nullptr, id);
    }
    if (stage.focusOf(firstTouch_.id) == this) stage.setFocus(nullptr, firstTouch_.id);
}

void StaticMapEngine::cancel() {
    // Must run before previousTouches_ is cleared, because it finds the captures through those
    // ids.
    releaseCapture();
    isFocus = false;
    distance.reset();
    xScaleOriginal_ = yScaleOriginal_ = 1;
    previousTouches_.clear();
}

void StaticMapEngine::cleanUp() { touchListener_.cancel(); }

// Counts the event's own finger whether or not it is recorded yet: one recorded finger plus a new
// one makes 2.
int StaticMapEngine::touchCount(const platform::TouchEvent& ev) const {
    return static_cast<int>(previousTouches_.size()) + (previousTouches_.count(ev.id) ? 0 : 1);
}

void StaticMapEngine::forgetTouch(int id) { previousTouches_.erase(id); }

bool StaticMapEngine::touchEvent(platform::TouchEvent& ev) {
    platform::Stage& stage = sys_.stage();
    if (ev.phase == platform::TouchPhase::Began) {
        if (!isFocus) {
            if (params_.clickOnImage) params_.clickOnImage();
            isFocus = true;
            // Keeps the finger's offset from the map's corner for the pan: a press at 200 with x =
            // -1000 stores 1200, and a move to 190 then gives x = -1010.
            x0_ = ev.x - x;
            y0_ = ev.y - y;
            previousTouches_.clear();
            firstTouch_ = ev;
        } else if (!distance && touchCount(ev) >= 2) {
            // The other finger: the first recorded touch that is not this one.
            for (const auto& [id, other] : previousTouches_) {
                if (id == ev.id) continue;
                const double d = std::hypot(ev.x - other.x, ev.y - other.y);
                // Two touches on the same point set no distance, so the first finger goes on
                // panning.
                if (d > 0) {
                    distance = d;
                    xScaleOriginal_ = xScale;
                    yScaleOriginal_ = yScale;
                    const double mx = std::floor((ev.x + other.x) / 2), my = std::floor((ev.y + other.y) / 2);
                    x0_ = mx - x;
                    y0_ = my - y;
                }
                break;
            }
        }
        // Every touch of the gesture comes here until the last finger lifts.
        stage.setFocus(this, ev.id);
        previousTouches_[ev.id] = ev;
        return true;
    }
    if (!isFocus) return true;
    if (ev.phase == platform::TouchPhase::Moved) {
        if (distance) {
            // Two fingers hold the map: it neither pans nor zooms under them.
        } else if (ev.id == firstTouch_.id) {
            x = ev.x - x0_;
            y = ev.y - y0_;
            validateMapBoundaryFromFingerMoving();
            updateMapTiles();
        }
        if (ev.id == firstTouch_.id) firstTouch_ = ev;
        previousTouches_[ev.id] = ev;
        return true;
    }
    if (ev.phase == platform::TouchPhase::Ended || ev.phase == platform::TouchPhase::Cancelled) {
        auto last = previousTouches_.find(ev.id);
        const double lastMs = last != previousTouches_.end() ? last->second.timeMs : ev.timeMs;
        // A tap lifts less than 10 units from its press on both axes and less than 150 ms after
        // the finger's last recorded event; without a record the wait counts as 0.
        const bool tap = std::abs(ev.x - ev.xStart) < kTapSlop && std::abs(ev.y - ev.yStart) < kTapSlop &&
                         ev.timeMs - lastMs < kTapMaxHoldMs;
        if (tap) {
            // The first tap only starts the wait. Taps ending at 1000 and 1200 ms are 200 apart,
            // under 300, so the second stops the timer and asks for a zoom.
            if (!tapTime_) {
                tapTime_ = ev.timeMs;
                tapDelay_ = sys_.loop().setTimeout(kDoubleTapMs, [this] { tapTime_.reset(); });
            } else if (ev.timeMs - *tapTime_ < kDoubleTapMs) {
                tapDelay_.cancel();
                tapTime_.reset();
                if (params_.zoomIn) params_.zoomIn();
            }
        }
        // The lifted finger leaves the record before the count. If three were down, two remain and
        // the map stays held.
        forgetTouch(ev.id);
        if (previousTouches_.size() == 1) {
            // The remaining finger pans on from where it is, without a jump.
            distance.reset();
            firstTouch_ = previousTouches_.begin()->second;
            x0_ = firstTouch_.x - x;
            y0_ = firstTouch_.y - y;
            validateMapBoundary();
        } else if (previousTouches_.empty()) {
            releaseCapture();
            // The finger just lifted is out of previousTouches_ and need not be firstTouch_, so
            // releaseCapture can miss it.
            if (stage.focusOf(ev.id) == this) stage.setFocus(nullptr, ev.id);
            isFocus = false;
            distance.reset();
            xScaleOriginal_ = yScaleOriginal_ = 1;
        }
        return true;
    }
    return true;
}

}  // namespace valdoria
