#pragma once
// The movable surface of the offline map: a group that carries the current zoom
// level's map as 512-pixel tiles, loads the tiles that meet the view and frees the
// others, keeps the map inside its bounds, pans with one finger, holds still under
// two, and turns a double tap into a zoom-in request. It works in the pixels of the
// current level only (the level fields the map manager keeps on the location module);
// levels, conversions, pins and buttons are the manager's.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Touch.h"
#include "platform/host/System.h"

namespace valdoria {

struct StaticMapGeometry;

struct StaticMapEngineParams {
    double wMap = 0, hMap = 0;  // the view in content units; 0: the screen's content size
    std::function<void()> clickOnImage;  // a gesture begins
    std::function<void()> zoomIn;        // a double tap
};

class StaticMapEngine : public platform::Group {
public:
    static constexpr double kTile = 512;
    static constexpr double kSeamOverlap = 1;
    // How far the map can be pulled down from the view's top edge.
    static constexpr double kTopSlack = 42;
    // getCenterPosition's y is this much below the view's centre, in map pixels plus one tile.
    static constexpr double kCentreYOffset = 512 + 16;
    static constexpr double kTapSlop = 10;
    static constexpr double kTapMaxHoldMs = 150;
    static constexpr double kDoubleTapMs = 300;

    // level is the manager's current level geometry, read at every reset.
    StaticMapEngine(platform::System& sys, const StaticMapGeometry& level, StaticMapEngineParams params);
    ~StaticMapEngine() override;

    // The group the tiles go in (always below everything else in it); the manager puts its
    // pins and its marker layer in it too.
    platform::Group* tileLayer() const { return tileLayer_; }
    // The owner's marker layer, brought to the front of the tile layer after every tile pass.
    platform::Group* mapUILayers = nullptr;

    // The view's centre in map pixels, 528 lower in y (the manager's inverse conversion takes 512 off).
    std::pair<double, double> getCenterPosition() const;
    // Frees every tile and starts an empty tile table for the level's size.
    void resetParameters();
    void updateMapTiles();
    void validateMapBoundary();
    void validateMapBoundaryFromFingerMoving() { validateMapBoundary(); }
    void setPos(double x, double y);
    void setScaling(double xs, double ys);
    struct PosScale {
        double x, y, scale;
    };
    PosScale getPosScale() const { return {x, y, xScale}; }
    // Ends any gesture.
    void cancel();
    bool touchEvent(platform::TouchEvent& ev);
    // Stops listening to touches; the owner removes the display objects.
    void cleanUp();

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // The loaded tile of a column and row from 0, or nullptr.
    platform::Image* tileAt(int column, int row) const;
    size_t loadedTiles() const;
    bool isFocus = false;
    std::optional<double> distance;

private:
    struct Tile {
        platform::Image* image = nullptr;
        bool keep = false;
    };
    void releaseCapture();
    void forgetTouch(int id);
    int touchCount(const platform::TouchEvent& ev) const;

    platform::System& sys_;
    const StaticMapGeometry& level_;
    StaticMapEngineParams params_;
    double wMap_, hMap_;
    platform::Group* tileLayer_ = nullptr;
    int columns_ = 0, rows_ = 0;
    std::vector<Tile> tiles_;

    std::map<int, platform::TouchEvent> previousTouches_;
    platform::TouchEvent firstTouch_;
    double x0_ = 0, y0_ = 0;
    // The scales when the second finger came down.
    double xScaleOriginal_ = 1, yScaleOriginal_ = 1;
    std::optional<double> tapTime_;
    platform::Handle tapDelay_;
    platform::Handle touchListener_;
};

}  // namespace valdoria
