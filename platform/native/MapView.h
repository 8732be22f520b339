#pragma once
// The stand-in of the platform's map view: a plain panel, or the pictures of a
// Web-Mercator tile set when the app gives one, on which the markers are drawn as
// pins where the shown region puts them (the region fitted into the view, Web
// Mercator as the phone's map draws it). A tap on a pin calls the
// marker's listener on the next turn of the event loop. Region changes and
// markers are recorded.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/native/NativeView.h"
#include "platform/storage/Folders.h"

namespace platform {

class Rect;

struct MapRegion {
    double latitude = 0;
    double longitude = 0;
    double latitudeDelta = 1;  // the span shown, in degrees
    double longitudeDelta = 1;
};

struct MarkerEvent {
    int markerId = 0;
    double latitude = 0;
    double longitude = 0;
    std::string title;
    std::string subtitle;
};

struct MarkerOptions {
    std::string title;
    std::string subtitle;
    std::string image;  // a picture for the pin; empty (or unreadable) draws a round pin
    BaseDir imageDir = BaseDir::Resource;
    std::function<void(const MarkerEvent&)> listener;
};

// Pictures of a Web-Mercator world map cut at one zoom (a world 256 x 2^zoom pixels
// wide): tiles of tileSize pixels, the one at (column, row) from 0 in the resource
// file prefix + column + "_" + row + suffix, column 0 and row 0 with their top-left
// corner at world pixel (originX, originY).
struct MapTileLevel {
    int zoom = 0;
    double originX = 0, originY = 0;
    int columns = 0, rows = 0;
    double tileSize = 256;
    std::string prefix, suffix;
};

class MapView : public NativeView {
public:
    static constexpr double kPinRadius = 7;
    static constexpr double kPinImageSize = 24;
    static constexpr double kMinimumDelta = 1e-6;
    inline static const char* const kStandardType = "standard";

    MapView(const std::shared_ptr<NativeContext>& context, double width, double height);

    // Records {"call": "mapView.setRegion", "latitude", "longitude", "latitudeDelta",
    // "longitudeDelta", "animate"}. Deltas are kept above kMinimumDelta.
    void setRegion(double latitude, double longitude, double latitudeDelta, double longitudeDelta,
                   bool animate = false);
    const MapRegion& region() const { return region_; }
    // "standard", "satellite", "hybrid": kept for the app to read back; the stand-in draws them alike.
    std::string mapType = kStandardType;

    // Records {"call": "mapView.addMarker", "id", "latitude", "longitude", "title", "subtitle", "image"}.
    // Ids start at 1 and are never reused by this view.
    int addMarker(double latitude, double longitude, MarkerOptions options = {});
    // Record {"call": "mapView.removeMarker", "id"} and {"call": "mapView.removeAllMarkers"}.
    bool removeMarker(int id);
    void removeAllMarkers();
    size_t markerCount() const { return markers_.size(); }
    std::vector<int> markerIds() const;

    // Where a point of the earth lies on the view, from its top-left corner.
    Point project(double latitude, double longitude) const;
    // The stand-in draws the level whose scale is nearest the shown region's under its
    // markers (the levels of the app's own offline map, so both maps look alike).
    void setTileLevels(std::vector<MapTileLevel> levels);
    // The tiles drawn now (for tests).
    size_t drawnTiles() const;
    // Where the marker's pin is, in content coordinates (for a tap); nothing for an
    // unknown marker or one outside the shown region.
    std::optional<Point> markerContentPosition(int id) const;

protected:
    void layout() override;

private:
    struct Marker {
        int id;
        double latitude, longitude;
        MarkerOptions options;
        DisplayObject* pin;
    };
    DisplayObject* drawPin(const Marker& m);
    // View pixels per world pixel at zoom 0, fitting the region into the view.
    double fitScale() const;
    void drawTiles();
    void placePin(const Marker& m);
    void pinTapped(int id);

    MapRegion region_;
    std::vector<Marker> markers_;
    int nextMarkerId_ = 1;
    Rect* land_ = nullptr;
    Group* tiles_ = nullptr;
    Group* pins_ = nullptr;
    std::vector<MapTileLevel> tileLevels_;
};

}  // namespace platform
