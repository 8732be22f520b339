#pragma once
// Named scenes, changes between them with effects, and one overlay at a time.
//
// A change runs: the leaving scene's hide "will", the entering scene's create
// (first time only) and show "will", the effect, the leaving scene's hide "did",
// the entering scene's show "did". Requests that arrive while a change runs, or
// from inside a scene event, wait in a queue and run in order once it is over,
// so no change ever starts inside another. A removal asked from inside an event
// happens as soon as that event's handler returns, unless the scene still has a
// part to play in the running change, in which case it waits for the change.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/Transitions.h"
#include "platform/core/EventLoop.h"
#include "platform/display/Stage.h"
#include "platform/scene/ModalBlocker.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneEffect.h"
#include "platform/scene/SceneOptions.h"

namespace platform {

class SceneManager {
public:
    using Factory = std::function<std::unique_ptr<Scene>()>;

    // The stage, loop and transitions must outlive the manager. pixelScale: the
    // screen's device pixels per content unit, which effects move views by.
    SceneManager(Stage& stage, EventLoop& loop, Transitions& transitions, double pixelScale = 1);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void registerScene(const std::string& name, Factory factory);
    // Adds or replaces an effect that changes and overlays can name.
    void registerEffect(const std::string& name, EffectFn effect);

    // Shows the scene, creating it when it is not alive. Going to the current
    // scene does nothing; an open overlay is hidden first, without effect.
    void gotoScene(const std::string& name, SceneOptions options = {});
    // Shows a new scene above the current one, which gets no event and stays drawn.
    // An open overlay is hidden first.
    void showOverlay(const std::string& name, OverlayOptions options = {});
    // Hides the overlay and removes it.
    void hideOverlay(const std::string& effect = "", double timeMs = kDefaultSceneEffectMs);
    // Destroys the scene (destroy event, then its view goes); a later gotoScene
    // creates it anew. Removing the current scene leaves nothing shown.
    void removeScene(const std::string& name);

    // A live scene or the overlay by name; nullptr once removed.
    Scene* getScene(const std::string& name) const;
    const std::string& currentSceneName() const { return current_; }
    const std::string& previousSceneName() const { return previous_; }
    // "" when no overlay is shown.
    std::string overlayName() const;
    Scene* overlay() const;

    // Values shared by every scene; getVariable gives null for a key never set.
    void setVariable(const std::string& key, nlohmann::json value);
    nlohmann::json getVariable(const std::string& key) const;
    bool hasVariable(const std::string& key) const { return variables_.contains(key); }

    // True while a change or an overlay's effect runs (and while requests wait).
    bool busy() const { return busy_ || !queue_.empty(); }

    // The group under the stage's scene layer that holds the scenes' views, the
    // overlay and its blocker above them.
    Group& layer() const { return *layer_; }

    // Where the manager reports requests it cannot follow (an unknown scene or
    // effect, going to the current scene). Prints to stderr by default.
    std::function<void(const std::string&)> onConsoleLine;

private:
    struct Slot {
        std::unique_ptr<Scene> scene;
        WeakRef<Group> view;
        bool doomed = false;  // removal asked, destroy still to come
    };
    struct Overlay {
        std::string name;
        Slot slot;
        Scene* parent = nullptr;
        std::unique_ptr<ModalBlocker> blocker;
        bool hideWillSent = false, hideDidSent = false;
    };

    void runGoto(const std::string& name, const SceneOptions& options);
    void finishGoto(Scene* leaving, Scene* entering, const nlohmann::json& params);
    void runShowOverlay(const std::string& name, const OverlayOptions& options);
    void runHideOverlay(const std::string& effect, double timeMs);
    // Sends the overlay's missing hide events and destroys it, with no effect.
    void closeOverlayNow();
    void destroyOverlay();
    void endChange();

    Slot makeSlot(const std::string& name, Factory& factory, Group& parent);
    void destroySlot(Slot& slot);
    Scene* currentScene() const;
    // Puts a view back where a scene rests between changes.
    static void resetView(Group& view);
    void resetViews();

    void runEffect(const std::string& effect, double timeMs, Group* entering, Group* leaving,
                   std::function<void()> then);
    void completeEffect();

    void dispatch(Scene& scene, const std::string& name, const std::string& phase,
                  const nlohmann::json& params = nullptr, Scene* parent = nullptr);
    void request(std::function<void()> fn);
    void drain();
    void processRemovals();
    void removeNow(const std::string& name);
    bool involved(const Scene* scene) const;
    void console(const std::string& line) const;

    Stage& stage_;
    EventLoop& loop_;
    Transitions& transitions_;
    const double pixelScale_;
    WeakRef<Group> layerRef_;
    Group* layer_;
    Group* scenesGroup_;
    Group* overlayGroup_;

    std::map<std::string, Factory> factories_;
    std::map<std::string, EffectFn> effects_;
    std::map<std::string, Slot> scenes_;
    std::unique_ptr<Overlay> overlay_;
    std::map<std::string, nlohmann::json> variables_;
    std::string current_, previous_;

    bool busy_ = false;
    std::vector<const Scene*> involved_;  // scenes with a part left in the running change
    int depth_ = 0;                       // scene event handlers on the stack
    bool draining_ = false;
    std::deque<std::function<void()>> queue_;
    std::deque<std::string> pendingRemovals_;

    std::unique_ptr<SceneEffect> effect_;
    std::function<void()> afterEffect_;
    Handle effectFrame_;
};

}  // namespace platform
