#pragma once
// The shape every screen of the guide shares. A screen is one named scene: it
// reads its params at create, builds its display into `sceneGroup`, rebuilds when
// the screen size or scheme changed, pushes one back step (the title bar's back
// button and the hardware back key run the same function), and leaves alive when
// the user goes forward or removes itself when it is left by its back step.
//
// Each screen differs from the others only by its traits (when it rebuilds at a
// show, when it is removed, its back effect) and by the steps it overrides:
// onCreateData, buildUI and the show/hide hooks. Everything the screen starts
// (listeners, timers, its back-key entry) is a handle it keeps, so a screen
// removed by anyone (a re-initialisation removes every cached screen) leaves
// nothing of itself behind.
//
// Three rules go beyond the plain scene manager, so that a screen never shows
// stale or missing content:
//  - a live screen reached again by a forward change with params that ask for
//    other content is opened anew with them (goToScreen does the same for the
//    screen already shown); reached by a back step it shows what it showed;
//  - the back step takes the params (and the back chain) of the screen it returns
//    to, so a screen that removed itself at its hide is re-created as it was;
//  - a live screen reached by a forward change takes its opener as its back
//    target and puts its back step on top of the stack again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Guard.h"
#include "platform/core/Handle.h"
#include "platform/display/Group.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneOptions.h"

namespace valdoria {

class Guide;

// When show "will" rebuilds the screen (through onResize).
enum class RebuildAtShow {
    Never,      // only a resize while shown rebuilds
    Stamp,      // when the screen size changed while the screen was hidden
    Hidden,     // at every show after a hide, whatever the size
    EveryShow,  // built at every show "will" and released at every hide "did"
};

// When hide "did" removes the screen.
enum class Removal {
    Back,     // when its back step ran
    Always,   // at every hide
    Overlay,  // a modal overlay: hiding removes it
    Others,   // never by itself
};

// What the `landscape` flag follows.
enum class LandscapeRule {
    TwoPane,       // uiLib.landscapeMode
    WidePhoto,     // uiLib.landscapePhotoMode
    ContentWider,  // content width greater than content height
};

struct BackStepStyle {
    std::string effect = "slideRight";
    std::optional<double> timeMs;  // nothing: helperLib.defaultTransitionTime
    // Through the quick-transition rule (an immediate change when quick transitions are on).
    bool quickRule = true;
};

struct ScreenTraits {
    RebuildAtShow rebuild = RebuildAtShow::Stamp;
    Removal removal = Removal::Back;
    LandscapeRule landscape = LandscapeRule::TwoPane;
    bool pushesBackStep = true;
    BackStepStyle back;
    // Screens that show remote pictures: their pool of the image module ("POI",
    // "CIRCUIT"), which runs while the screen is shown, from show "will" to hide
    // "will", or from show "did" to hide "did".
    std::optional<std::string> imagePool;
    bool imagePoolFromDid = false;
    // An overlay that gives back, as it closes, the native map views its opener hid
    // before opening it (the date window over the browser's map).
    bool restoresCoveredMaps = false;
};

class Screen : public platform::Scene {
public:
    // The scene variable through which a back step tells the screen it returns to
    // that it is reached backwards, with that screen's own back chain.
    static constexpr const char* kBackArrivalVariable = "screens.backArrival";
    // The scene variable naming the screen whose image pool runs.
    static constexpr const char* kImagePoolOwnerVariable = "screens.imagePoolOwner";
    // A back chain longer than this forgets its oldest links (a loop of forward
    // changes would otherwise grow it without end).
    static constexpr int kMaxBackChain = 16;
    // Where a back step goes when the screen was the first one shown.
    static constexpr const char* kHomeScene = "screens.home";

    Screen(Guide& guide, ScreenTraits traits);
    ~Screen() override;

    // The traits of the pages a content download passes through: no back step, no
    // rebuild at a show, laid out by the content's shape, removed at every hide.
    static ScreenTraits passageTraits();
    // The traits of a screen removed at every hide, which a resize while shown rebuilds.
    static ScreenTraits removedAtEveryHide(std::string backEffect, std::optional<double> backTimeMs = std::nullopt,
                                           bool quickRule = true);
    // The traits of a modal overlay: never rebuilt at a show, removed by its hide, its
    // effect kept whatever the quick-transition setting.
    static ScreenTraits overlayTraits(std::string effect, bool restoresCoveredMaps = false);
    // The text under key in params, or "" when it is absent or not a text.
    static std::string textParam(const nlohmann::json& params, const char* key);

    // --- Fields of every screen, kept while the scene lives.
    std::string currentScene;
    std::string prevScene;
    bool landscape = false;
    std::int64_t lastResizeTimeStamp = 0;
    bool notDisplayedAnymore = false;
    bool timeToKill = false;
    platform::Group* sceneGroup = nullptr;
    int displayPage = 1;
    platform::Scene* myParent = nullptr;
    // The params the screen was created (or last opened anew) with.
    nlohmann::json params;

    // --- The steps every screen provides.
    // From create (and again when the screen is opened anew with other params):
    // reads the params into fields and runs the screen's queries. The back step is
    // already pushed. When it builds nothing, create builds after it.
    virtual void onCreateData(const nlohmann::json& createParams);
    // Releases the previous display, makes a new sceneGroup and draws it (buildUI).
    void onBuildUI();
    // Removes sceneGroup; a screen that keeps display objects in fields forgets them here.
    virtual void onReleaseUI();
    // The resize listener while shown: new landscape flag, new build, new stamp.
    virtual void onResize();
    // The one back function: the title bar's back button and the back key's entry.
    void backStep();

    // A change to this screen, already shown, with params that ask for other content:
    // the screen is opened anew with them in place. Same params change nothing.
    void showAgainWith(const nlohmann::json& newParams);

    const ScreenTraits& traits() const { return traits_; }
    bool isOverlay() const { return traits_.removal == Removal::Overlay; }
    // The screen as its back chain names it: {"scene", "params", "opener"}.
    nlohmann::json backRecord(int depth = kMaxBackChain) const;

    // The platform's scene events: the lifecycle of every screen.
    void onCreate(const platform::SceneEvent& event) final;
    void onShow(const platform::SceneEvent& event) final;
    void onHide(const platform::SceneEvent& event) final;
    void onDestroy(const platform::SceneEvent& event) final;

protected:
    Guide& guide() const { return guide_; }

    // Draws the screen into group (the new sceneGroup).
    virtual void buildUI(platform::Group& group) = 0;
    // The screen's own work at each phase, after the common steps.
    virtual void willShow() {}
    virtual void didShow() {}
    virtual void willHide() {}
    virtual void didHide() {}
    virtual void destroyed() {}
    // A modal overlay came over this screen (true) or went (false): native views that
    // float above every scene (a text field, a map view) hide while it is up.
    virtual void coveredByOverlay(bool) {}
    // The screen's own clean-up in its back step, before it leaves (a download
    // cancelled, the keyboard hidden, preferences saved).
    virtual void beforeLeaving() {}
    // Paged screens: slides back one page and returns true; the back step then stops there.
    virtual bool backOnePage() { return false; }

    // Goes forward to another screen; this one stays alive beneath it. quickRule:
    // through the quick-transition rule.
    void goTo(const std::string& scene, const std::string& effect, double timeMs,
              nlohmann::json sceneParams = nullptr, bool quickRule = true);
    // Shows a modal overlay above this screen; its effect is kept whatever the setting.
    void showOverlay(const std::string& overlay, const std::string& effect, double timeMs,
                     nlohmann::json overlayParams = nullptr);

    // Work that lasts while the screen is shown (listeners, polling timers): dropped at hide "will".
    void keepWhileShown(platform::Handle handle) { whileShown_.add(std::move(handle)); }
    // Work that lasts while the screen lives: dropped at destroy.
    void keepForLife(platform::Handle handle) { forLife_.add(std::move(handle)); }
    // fn wrapped for holders that may outlive the screen (a posted step, a composer): it
    // does nothing once the screen is destroyed.
    std::function<void()> guarded(std::function<void()> fn) const;
    // Whether the screen was destroyed (its object may still be reached from a native view).
    bool ended() const { return !life_.handle; }
    // A native alert whose answer reaches the screen only while it lives.
    void ask(std::string title, std::string message, std::vector<std::string> buttons,
             std::function<void(int buttonIndex)> answer);
    // A native alert of two buttons (localisation keys); onSecond runs when the second is
    // pressed while the screen lives.
    void confirm(const std::string& titleKey, const std::string& messageKey, const std::string& firstKey,
                 const std::string& secondKey, std::function<void()> onSecond);

    // The standard frame: the background picture (or the scheme's plain colour) and
    // the title bar with the back button (or the main-menu button).
    void drawBackground();
    void drawTitleBar(const std::optional<std::string>& title, bool withBackButton = true, bool withMenu = false);
    // The text of a localisation key in the current language ("" when it has none).
    std::string text(const std::string& key) const;

private:
    bool computeLandscape() const;
    void saveStamp();
    void pushBackStep();
    double backTime() const;
    // A live screen shown by a change: a back arrival shows it as it was; a forward
    // one re-targets it (opener, back entry) and opens it anew for other params.
    // Returns whether it built the screen anew.
    bool arrive(const nlohmann::json& showParams);
    void openAnew(const nlohmann::json& newParams);
    // The create steps that read the params: onCreateData, a build when it made none, the stamp.
    void readParams();
    // The back-arrival record left for this screen, if the change that shows it is a back step.
    std::optional<nlohmann::json> takeBackArrival();
    nlohmann::json recordOf(const std::string& sceneName) const;
    // The pool is made current again at each start: the screen shown before may have
    // made its own current. A stop ends the pool only while this screen is the one
    // that started it last: during a change the entering screen may start it before
    // the leaving one stops.
    void startImagePool();
    void stopImagePool();

    Guide& guide_;
    ScreenTraits traits_;
    // The screen this one returns to, as its back record ({} for none).
    nlohmann::json opener_ = nlohmann::json::object();
    platform::Handle backEntry_;
    platform::HandleBag whileShown_, forLife_;
    bool justCreated_ = false;
    bool imagePoolRunning_ = false;
    int builds_ = 0;
    // Runs what guarded() wraps while the screen lives: its handle goes at destroy.
    platform::Guarded<const std::function<void()>&> life_ =
        platform::guard(std::function<void(const std::function<void()>&)>([](const std::function<void()>& fn) { fn(); }));
};

// Goes to a screen by name, as any module does (tiles, the main menu, ads, push
// notifications). When that screen is the one shown, a change that asks for other
// content shows it in place, where the scene manager would do nothing.
void goToScreen(platform::SceneManager& scenes, const std::string& name, platform::SceneOptions options);

}  // namespace valdoria
