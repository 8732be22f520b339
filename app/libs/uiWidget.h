#pragma once
// The widget module of the toolkit. This part makes the two buttons nearly every
// screen builds its controls from (UiButton, RectButton); each is a display group
// owned by the group the caller gives and goes with it.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/libs/RectButton.h"
#include "app/libs/StarRating.h"
#include "app/libs/UiButton.h"

namespace valdoria {

class UiLib;
class Localization;
class PropertyMgr;

// A UiButton drawn with the UI context's sizes and font: createButton, for the
// toolkit's own bars, which have no widget module of their own.
UiButton* createUiButton(UiLib& uiLib, UiButtonParams params);

class UiWidget {
public:
    // The location bar reads the stored date window ("queryWhen") from appProps and the
    // month names from the language module.
    UiWidget(UiLib& uiLib, const PropertyMgr& appProps, const Localization& localization);

    UiButton* createButton(UiButtonParams params);
    // An icon of the App sheet standing on the bottom bar of group, from x, w wide and the
    // bar's height: a nearly clear face that still takes touches, the bar's text colour,
    // selColor while selected.
    UiButton* createBottomBarIcon(platform::Group* group, double x, double w, const std::string& icon,
                                  double iconSize, platform::Color selColor, std::function<void(UiButton&)> callBack);
    // Gives params the scheme's push-button look: background and label, at rest and pressed.
    void useButtonColours(UiButtonParams& params) const;
    // The key and its icon (nullptr without iconName or when it does not load).
    std::pair<RectButton*, platform::Image*> createRectButton(RectButtonParams params);

    // --- Star rating (StarRating.cpp): the rating and the y just below the star row. With a
    // preset rating the callback has already run when this returns.
    std::pair<std::unique_ptr<StarRating>, double> createStarRating(StarRatingParams params);

    // --- Distance slider (uiWidgetDistanceSlider.cpp): a search radius picked on a fixed
    // ladder of 43 distances from 250 m to 225 km. Every callback receives kilometres.
    static constexpr int kDistanceSteps = 43;
    // Below 1 km in metres, the others in kilometres.
    static const std::array<double, kDistanceSteps> kDistanceLadder;
    struct DistanceSliderParams {
        platform::Group* group = nullptr;
        double radius = 0;                             // the current radius in km
        std::function<void(double)> callback;          // when the finger lifts
        std::function<void(double)> initCallback;      // when the finger goes down
        std::function<void(double)> realTimeCallback;  // on every slider event
        std::optional<double> width;                   // default: content width - 30
        // The position: the top-left corner (left, top), else the centre (x, y).
        std::optional<double> x, y, left, top;
        // Shows the distance above the slider (needs top), written by distanceText
        // (the location module's distanceToString).
        bool showDistance = false;
        std::function<std::string(double)> distanceText;
    };
    void createDistanceSlider(const DistanceSliderParams& params);
    // The distance in km under a slider value from 0 to 100.
    static double distanceAtSliderValue(double value);
    // The slider value that shows a radius in km; nothing for a radius on no step.
    static std::optional<double> sliderValueForRadius(double km);

    // --- Over-message (uiWidgetOverMsg.cpp): a framed text that slides in over a dimmed
    // screen, stays and slides out, or closes at once when the dim is touched. It removes
    // itself; closing stops only its own moves and fades.
    struct OverMsgParams {
        std::string msg;
        double delayShow = 0;     // ms before it starts to show
        double delayHide = 5000;  // ms from the start of the showing to the start of the slide-out
        std::optional<platform::Color> bkColor, bkStrokeColor;  // absent: colorBottomBar, accentTextColor
        std::optional<double> bkStrokeSize;                     // absent: 5 x sizeRatio
        double textAlign = 0;  // the message box's horizontal anchor
    };
    void displayOverMsg(const OverMsgParams& params);
    // The message with the default look and times.
    void displayOverMsg(const std::string& msg) {
        OverMsgParams params;
        params.msg = msg;
        displayOverMsg(params);
    }

    // --- Location bar (uiWidgetLocationBar.cpp): the thematic browser's bottom bar; with
    // showWhen, the stored date window with an offer to modify it that opens the
    // date-window overlay. Returns 10.
    static constexpr const char* kDateFiltersScene = "screens.dateFilters";
    double queryLocationBar(platform::Group* group, double width, bool showWhen);
    // What the location bar calls beyond the UI context: hideMap hides a shown native map
    // before the overlay opens, and transitionTime is the overlay's effect time.
    struct LocationBarLinks {
        std::function<double()> transitionTime;
        std::function<void()> hideMap;
    };
    LocationBarLinks locationBarLinks;

private:
    UiLib& uiLib_;
    const PropertyMgr& appProps_;
    const Localization& localization_;
};

}  // namespace valdoria
