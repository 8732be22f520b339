#pragma once
// The offline map: the tile engine in a clipping view, the zoom buttons, the pins and
// a pulsing you-are-here marker over tiles shipped at three fixed zoom levels of the
// Web-Mercator projection. It converts between latitude and longitude and the pixels
// of the current level; the level and its geometry live on the location module, so
// the level the user chose lasts for the run, also for the next offline map.
#include <functional>
#include <utility>

#include "app/maps/staticMapEngine.h"
#include "platform/core/Handle.h"
#include "platform/display/Group.h"
#include "platform/host/System.h"

namespace valdoria {

class GpsLib;
class UiButton;
class UiLib;
class UiWidget;
struct StaticMapGeometry;

class StaticMapMgr : public platform::Group {
public:
    static constexpr int kClosestLevel = 1, kWidestLevel = 3;
    // Where the map opens: the desktop test position.
    static constexpr double kStartLat = 45.589399, kStartLon = -73.2249365;
    static constexpr double kPinW = 27, kPinH = 32;
    // A pin moved after a level change stands this much higher than a new one.
    static constexpr double kMovedPinRise = 16;
    static constexpr double kPinMoveDelayMs = 75;
    static constexpr double kMarkerSide = 28, kPulseScale = 1.25, kPulseStepMs = 500;
    static constexpr double kZoomButton = 40, kZoomButtonInset = 50;
    static constexpr double kButtonAlpha = 0.8, kButtonAtLimitAlpha = 0.4;
    // After a level change the centre of the old view goes to this height in the new one.
    static constexpr double kLevelChangeCentreY = 256;
    static constexpr double kLabelW = 198, kLabelH = 35;

    // What the map reads and calls beyond the device.
    struct Links {
        UiLib& uiLib;
        UiWidget& uiWidget;
        GpsLib& gpsLib;
    };
    StaticMapMgr(platform::System& sys, Links links, std::function<void(int)> pinTouchCallback, double left, double top,
                 double width, double height);
    ~StaticMapMgr() override;

    // Conversions for the current level (pixels whole, halves up; degrees not rounded).
    static std::pair<double, double> convertGPSToPixel(const StaticMapGeometry& level, double lat, double lon);
    static std::pair<double, double> convertPixelToGPS(const StaticMapGeometry& level, double x, double y);
    // Copies the level's row (1 to 3) and its derived values onto the geometry.
    static void setUpLevel(StaticMapGeometry& geometry, int level);

    std::pair<double, double> getCenterLatLon() const;
    void setPinGroup(platform::Group* group) { pinGroup_ = group; }
    UiButton* AddGpsPin(int pinId, double lat, double lon, platform::Group* group);
    UiButton* AddGpsPinNumber(int pinId, double lat, double lon, platform::Group* group, int number);
    void moveMapToGPSCoord(double lat, double lon);
    void hideDisplayLabelButton();
    // Stops the pulse and the pending pin move, forgets the parts and removes the map.
    void cleanUp();

    // The zoom buttons' actions (the double tap zooms in too).
    void zoomIn();
    void zoomOut();

    StaticMapEngine* engine() const { return engine_; }
    platform::Group* tileLayer() const { return engine_ ? engine_->tileLayer() : nullptr; }
    platform::DisplayObject* youAreHere() const { return youAreHere_; }
    UiButton* zoomInButton() const { return zoomInButton_; }
    UiButton* zoomOutButton() const { return zoomOutButton_; }

private:
    UiButton* addPin(int pinId, double lat, double lon, platform::Group* group, const std::string& icon);
    void changeLevel();
    void setButtonAlphas();
    void placeYouAreHere();
    void showLimit(bool plus);
    UiButton* zoomButton(const std::string& icon, double x, double y, std::function<void()> action);

    platform::System& sys_;
    Links links_;
    std::function<void(int)> pinTouchCallback_;
    double left_, top_, width_, height_;
    platform::Container* view_ = nullptr;
    StaticMapEngine* engine_ = nullptr;
    platform::DisplayObject* labelBox_ = nullptr;
    platform::Group* markerLayer_ = nullptr;
    platform::DisplayObject* youAreHere_ = nullptr;
    UiButton* zoomOutButton_ = nullptr;
    UiButton* zoomInButton_ = nullptr;
    platform::WeakRef<platform::Group> pinGroup_;
    bool pulsing_ = false;
    bool cleanedUp_ = false;
    platform::Handle pulse_, pinMove_;
};

}  // namespace valdoria
