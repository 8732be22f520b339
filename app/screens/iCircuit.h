#pragma once
// The circuit player: page 1 lists the stops of a downloaded circuit by rank as
// picture rows, or shows them as numbered pins on a map (iCircuitMap.cpp); page 2 is the selected stop's page (iCircuitStopPage.cpp), which
// slides in over page 1 on a phone and stands beside it in the two-pane layout. The
// bottom bar holds the list/map toggle, the audio slider of the commentary and the compass arrow with the
// distance to the selected stop. Guidance runs three ticks while the screen is shown:
// the position every 500 ms, the heading at each compass event, the slider every
// 250 ms. The commentary plays on across pages, rebuilds and the screens the stop
// page opens, and stops when the player is left.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/database/circuitStops.h"
#include "platform/anim/Transitions.h"
#include "platform/core/Handle.h"
#include "app/screens/Screen.h"

namespace platform {
class Image;
class Slider;
class TableView;
class Text;
struct SliderEvent;
}  // namespace platform

namespace valdoria {

class ScreenMap;
class UiButton;

class ICircuit : public Screen {
public:
    static constexpr const char* kSceneName = "screens.iCircuit";
    static constexpr double kGpsTickMs = 500, kProgressTickMs = 250;
    static constexpr double kRowHeight = 200, kBottomBarHeight = 60;
    static constexpr double kSlideInMs = 1000;
    static constexpr const char* kPageTag = "iCircuit.pages";
    static constexpr double kStopPictureHeight = 160;
    // A slider touch that moved less than this is a tap.
    static constexpr double kDragThreshold = 5;
    static constexpr const char* kCompassFile = "icons/app/compass.png";
    // The compass at the bar's right end and the list/map toggle at its left end.
    static constexpr double kBarIconSide = 40;

    explicit ICircuit(Guide& guide);
    ~ICircuit() override;

    // --- State kept across rebuilds.
    nlohmann::json item;
    std::string mainCircuitFolder;
    std::string srcPath;
    std::vector<CircuitStopRow> itemTable;
    int closestItemIndex = 1;
    double angle = 0;
    double trackDuration = 0;
    double playPos = 0;
    double playStartTimer = 0;
    bool audioSliderInteraction = false;
    std::string lastSliderState;
    double audioBeginSliderValue = 0;
    // Page 1 shows the map at its next build (the user chose it, or a rebuild removed it).
    bool autoRecreateMap = false;

    // --- Display, rebuilt with the screen.
    platform::Group* groupScreen1 = nullptr;
    platform::Group* groupScreen2 = nullptr;
    platform::Group* groupBottombar = nullptr;
    platform::TableView* tableView = nullptr;
    platform::Image* headingIcon = nullptr;
    platform::Text* headingText = nullptr;
    platform::Slider* playSlider = nullptr;
    platform::Image* imgClickEvent = nullptr;
    UiButton* mapButton = nullptr;

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;
    void onResize() override;

    void loadCircuitFromDB();
    void getClosestItem();
    void onGPSNotification();
    void updateCompass(double heading);
    void onTimerNotification();
    void onBuildBottombar(bool newTrack = false);
    void onDisplayAudioSlider(bool newTrack);
    void onBuildScreen2(bool slide);
    void onClickImg();
    void removeImgClickHandler();
    // Selects a stop from the list (1-based) and shows its page.
    void selectStop(int index);
    // Starts the selected stop's commentary from its beginning.
    void playStopAudio();
    // The list/map toggle: shows the map of the stops, or the list again.
    void onMapButton();
    // A pin's stop (1-based) becomes the selected one and its page shows.
    void onPinTouch(int position);
    // The toggle stands on page 1 only.
    void manageMapListVisibility();
    bool isMapDisplayed() const;
    ScreenMap& screenMap() const { return *map_; }

    double pageWidth() const;
    const CircuitStopRow* selectedStop() const;
    std::string language() const;

protected:
    void buildUI(platform::Group& group) override;
    void willShow() override;
    void didShow() override;
    void willHide() override;
    void didHide() override;
    void beforeLeaving() override;
    bool backOnePage() override;

private:
    // The two pages' slide to x, tagged so that a new slide cancels the running one.
    static platform::TweenParams pageSlide(double x, double timeMs);
    void onBuildScreen1();
    void renderRow(platform::Group& row, size_t index, double width, double height);
    void onSliderEvent(const platform::SliderEvent& event);
    void restartAt(double value);
    double nowSeconds() const;
    void startGPSNotification();
    void displayStopList();
    void displayStopMap();
    void displayMapButton();

    std::unique_ptr<ScreenMap> map_;
};

}  // namespace valdoria
