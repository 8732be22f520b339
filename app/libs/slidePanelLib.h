#pragma once
// The main menu and the two pieces it is made of. BlockingPanel dims the screen
// under a menu or an overlay and turns every touch on it into a call; SlidePanel
// slides in from an edge. The main menu, opened by the menu button of every title
// bar, is a SlidePanel at the right edge over a BlockingPanel, with a header that
// closes it and one row per destination.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/anim/Transitions.h"
#include "platform/core/Handle.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include "platform/host/System.h"
#include "platform/scene/SceneOptions.h"

namespace valdoria {

class HelperLib;
class UiLib;
class UiWidget;

struct BlockingPanelParams {
    double top = 0;
    std::optional<double> height;         // default: the content height
    platform::Group* group = nullptr;     // none: above every screen
    std::function<void()> callBack;       // on every touch event on the panel
    double speed = 500;                   // ms of the fade in and of the fade out
    double alpha = 0.5;                   // reached by the fade in
};

// A black rectangle across the screen that takes every touch beneath it.
class BlockingPanel {
public:
    BlockingPanel(platform::System& sys, const BlockingPanelParams& params);
    ~BlockingPanel();
    BlockingPanel(const BlockingPanel&) = delete;
    BlockingPanel& operator=(const BlockingPanel&) = delete;

    // Stops listening and removes the panel; later calls do nothing.
    void clear();
    // Fades to alpha 0 in `speed` ms, then clears.
    void fadeOut();
    platform::Rect* rect() const { return rect_.get(); }
    bool cleared() const { return cleared_; }

private:
    platform::System& sys_;
    platform::WeakRef<platform::Rect> rect_;
    double speed_;
    bool cleared_ = false;
    platform::Handle touch_, tap_, fade_;
};

struct SlidePanelOptions {
    std::string location = "top";  // "top", "bottom", "left" or "right": the edge it slides from
    std::optional<double> width, height;
    double speed = 500;
    platform::Easing inEasing = platform::Easing::Linear, outEasing = platform::Easing::Linear;
    double xPos = 0, yPos = 0;  // offsets of "bottom"
    std::function<void(class SlidePanel&)> onComplete;  // at the end of every slide
};

class SlidePanel : public platform::Group {
public:
    SlidePanel(platform::System& sys, SlidePanelOptions options);

    bool openState = false;
    // While it has an end-of-slide listener: the last move started, "shown" or "hidden".
    std::string completeState;

    // Slides in when closed; slides out when open; swap does the one that fits.
    void show();
    void hide();
    bool swap();
    double panelWidth() const { return width_; }
    double panelHeight() const { return height_; }

private:
    void slide(double toX, double toY, platform::Easing easing);

    platform::System& sys_;
    SlidePanelOptions options_;
    double width_, height_;
    platform::Handle move_;
};

class SlidePanelLib {
public:
    static constexpr double kMenuWidth = 220;  // x sizeRatio
    static constexpr double kHeaderHeight = 52;
    static constexpr double kHeaderIcon = 50;
    static constexpr double kRowIcon = 24;
    static constexpr double kMenuTimeMs = 500;
    static constexpr double kMenuDim = 0.5;

    // What the menu reads and calls beyond the device.
    struct Links {
        UiLib& uiLib;
        UiWidget& uiWidget;
        HelperLib& helperLib;
        // The native map view lies over everything drawn: the menu hides it while it is
        // open (showNativeMap(false) answers whether there was one) and shows it again
        // after; going home removes the screen's map.
        std::function<bool(bool visible)> showNativeMap;
        std::function<void()> removeMap;
        // Whether the content offers the account row; it may change at each update.
        std::function<bool()> offersAccount;
    };
    SlidePanelLib(platform::System& sys, Links links);
    ~SlidePanelLib();

    std::shared_ptr<BlockingPanel> showBlockingPanel(const BlockingPanelParams& params);
    SlidePanel* newMenuPanel(SlidePanelOptions options);

    // Opens the main menu; nothing while one is open.
    void showMainMenu();
    // The calculator entry: closes the menu and opens the calculator (no row offers it).
    void openCalculator();

    // The open menu's parts (for tests), or nullptr.
    SlidePanel* menuPanel() const { return menu_ ? menu_->panel.get() : nullptr; }
    BlockingPanel* menuDim() const { return menu_ ? menu_->dim.get() : nullptr; }

private:
    struct Menu {
        std::shared_ptr<BlockingPanel> dim;
        platform::WeakRef<SlidePanel> panel;
        platform::Handle backKey;
        platform::SceneOptions sceneOptions;
        bool closing = false;
    };
    void closeMenu();
    void goTo(const std::string& scene);
    void goHome();
    void endOfSlide(SlidePanel& panel);

    platform::System& sys_;
    Links links_;
    std::unique_ptr<Menu> menu_;
};

}  // namespace valdoria
