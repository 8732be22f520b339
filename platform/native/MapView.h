#pragma once
// The stand-in of the platform's map view: a plain panel on which the markers
// are drawn as pins where the shown region puts them. A tap on a pin calls the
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
    void placePin(const Marker& m);
    void pinTapped(int id);

    MapRegion region_;
    std::vector<Marker> markers_;
    int nextMarkerId_ = 1;
    Rect* land_ = nullptr;
    Group* pins_ = nullptr;
};

}  // namespace platform
