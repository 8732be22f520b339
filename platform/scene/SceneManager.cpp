/*
 * Runs scene changes as requests, one after another, sending scenes their events around an
 * optional effect. Control goes from request() into a run method, on to runEffect(), and then to a
 * continuation that ends in endChange(), which lets the queue move on. busy_, depth_ and draining_
 * together decide whether a request runs at once or waits. Removals have their own list, emptied
 * when no event handler is on the stack. Slots own their scenes but hold the views weakly, since
 * the display groups own those.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/scene/BuiltInEffects.h"

namespace platform {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

SceneManager::SceneManager(Stage& stage, EventLoop& loop, Transitions& transitions, double pixelScale)
    : stage_(stage), loop_(loop), transitions_(transitions), pixelScale_(pixelScale), effects_(builtInSceneEffects()) {
    layer_ = stage_.sceneLayer().insert(std::make_unique<Group>());
    layer_->name = "sceneManager";
    layerRef_ = WeakRef<Group>(layer_);
    scenesGroup_ = layer_->insert(std::make_unique<Group>());
    scenesGroup_->name = "scenes";
    overlayGroup_ = layer_->insert(std::make_unique<Group>());
    overlayGroup_->name = "overlay";
    onConsoleLine = [](const std::string& line) { std::fprintf(stderr, "scene manager: %s\n", line.c_str()); };
}

// The continuation in afterEffect_ is dropped uncalled. The effect goes first, as its destructor
// cancels tweens and unmarks views that are removed below.
SceneManager::~SceneManager() {
    effectFrame_.cancel();
    effect_.reset();
    // The app is going away: scenes are deleted without events, each before its view.
    if (overlay_) {
        overlay_->blocker.reset();
        destroySlot(overlay_->slot);
        overlay_.reset();
    }
    for (auto& [name, slot] : scenes_) destroySlot(slot);
    scenes_.clear();
    if (Group* layer = layerRef_.get()) layer->removeSelf();
}

void SceneManager::registerScene(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

void SceneManager::registerEffect(const std::string& name, EffectFn effect) { effects_[name] = std::move(effect); }

void SceneManager::gotoScene(const std::string& name, SceneOptions options) {
    request([this, name, options = std::move(options)] { runGoto(name, options); });
}

void SceneManager::showOverlay(const std::string& name, OverlayOptions options) {
    request([this, name, options = std::move(options)] { runShowOverlay(name, options); });
}

void SceneManager::hideOverlay(const std::string& effect, double timeMs) {
    request([this, effect, timeMs] { runHideOverlay(effect, timeMs); });
}

// The slot is marked first, so a second request for the same scene is ignored and getScene stops
// finding it while its destroy event is still to come. The closing drain() runs requests that
// handlers queued during the removal.
void SceneManager::removeScene(const std::string& name) {
    Slot* slot = nullptr;
    if (auto it = scenes_.find(name); it != scenes_.end()) slot = &it->second;
    if (overlay_ && overlay_->name == name) slot = &overlay_->slot;
    if (!slot || slot->doomed) return;
    slot->doomed = true;
    pendingRemovals_.push_back(name);
    processRemovals();
    drain();
}

Scene* SceneManager::getScene(const std::string& name) const {
    if (auto it = scenes_.find(name); it != scenes_.end() && !it->second.doomed) return it->second.scene.get();
    if (overlay_ && overlay_->name == name && !overlay_->slot.doomed) return overlay_->slot.scene.get();
    return nullptr;
}

std::string SceneManager::overlayName() const { return overlay_ ? overlay_->name : std::string(); }

Scene* SceneManager::overlay() const { return overlay_ ? overlay_->slot.scene.get() : nullptr; }

void SceneManager::setVariable(const std::string& key, nlohmann::json value) { variables_[key] = std::move(value); }

// A stored null and a missing key both read as null; hasVariable tells them apart.
nlohmann::json SceneManager::getVariable(const std::string& key) const {
    auto it = variables_.find(key);
    return it == variables_.end() ? nlohmann::json() : it->second;
}

// ---- changes

void SceneManager::runGoto(const std::string& name, const SceneOptions& options) {
    busy_ = true;
    if (overlay_) closeOverlayNow();
    if (name == current_) {
        console("gotoScene: " + quoted(name) + " is already the current scene");
        endChange();
        return;
    }
    // A new scene is made before the current one hears of the change, so an unknown name or an
    // empty factory result causes no hide event there. An open overlay has already been closed by
    // then.
    std::optional<Slot> fresh;
    if (!scenes_.contains(name)) {
        auto factory = factories_.find(name);
        if (factory == factories_.end()) {
            console("gotoScene: no scene is registered as " + quoted(name));
            endChange();
            return;
        }
        fresh = makeSlot(name, factory->second, *scenesGroup_);
        if (!fresh->scene) {
            console("gotoScene: the factory of " + quoted(name) + " made no scene");
            endChange();
            return;
        }
    }

    Scene* leaving = currentScene();
    if (leaving) {
        involved_.push_back(leaving);
        dispatch(*leaving, "hide", "will");
    }
    previous_ = current_;
    current_ = name;
    // The optional stays engaged after its slot is moved out, so fresh still tells below whether
    // to send create.
    if (fresh) scenes_.emplace(name, std::move(*fresh));
    Slot& slot = scenes_.at(name);
    Scene* entering = slot.scene.get();
    involved_.push_back(entering);
    if (fresh) dispatch(*entering, "create", "", options.params);
    dispatch(*entering, "show", "will", options.params);

    Group* enteringView = slot.view.get();
    Group* leavingView = nullptr;
    if (leaving) {
        if (auto it = scenes_.find(previous_); it != scenes_.end()) leavingView = it->second.view.get();
    }
    if (enteringView) {
        resetView(*enteringView);
        enteringView->isVisible = true;
        scenesGroup_->toFront(enteringView);
    }
    // params is copied because the queued request that holds options may be gone when the effect
    // ends.
    runEffect(options.effect, options.timeMs, enteringView, leavingView,
              [this, leaving, entering, params = options.params] { finishGoto(leaving, entering, params); });
}

void SceneManager::finishGoto(Scene* leaving, Scene* entering, const nlohmann::json& params) {
    resetViews();
    // From here the leaving scene has no part left, so it may remove itself in hide "did".
    std::erase(involved_, leaving);
    if (leaving) dispatch(*leaving, "hide", "did");
    dispatch(*entering, "show", "did", params);
    endChange();
}

// busy_ must fall before drain(), which runs nothing while it is set. The next queued change can
// start inside this call, so callers do nothing after it.
void SceneManager::endChange() {
    busy_ = false;
    involved_.clear();
    drain();
}

// ---- scenes and views

void SceneManager::resetView(Group& view) {
    view.x = view.y = 0;
    view.alpha = 1;
    view.xScale = view.yScale = 1;
    view.rotation = 0;
}

// The factory runs before name, view and manager are set, so a scene's constructor can use none of
// them. When it returns null, no view is inserted and a failed request leaves nothing in the
// group.
SceneManager::Slot SceneManager::makeSlot(const std::string& name, Factory& factory, Group& parent) {
    Slot slot;
    slot.scene = factory();
    if (!slot.scene) return slot;
    Group* view = parent.insert(std::make_unique<Group>());
    view->name = name;
    view->isVisible = false;  // shown when its change begins
    slot.view = WeakRef<Group>(view);
    slot.scene->name_ = name;
    slot.scene->view_ = view;
    slot.scene->manager_ = this;
    return slot;
}

void SceneManager::destroySlot(Slot& slot) {
    // The scene goes before its view, so that its destructor may still touch what it drew.
    slot.scene.reset();
    if (Group* view = slot.view.get()) view->removeSelf();
}

Scene* SceneManager::currentScene() const {
    auto it = scenes_.find(current_);
    return it == scenes_.end() ? nullptr : it->second.scene.get();
}

// Effects may leave views moved or faded. If A went out to x = -320 while B came in, A ends at x =
// 0 but hidden and B at x = 0 and visible, since only the view of current_ is shown.
void SceneManager::resetViews() {
    for (auto& [name, slot] : scenes_) {
        if (Group* view = slot.view.get()) {
            resetView(*view);
            view->isVisible = name == current_;
        }
    }
}

// ---- effects

void SceneManager::runEffect(const std::string& effect, double timeMs, Group* entering, Group* leaving,
                             std::function<void()> then) {
    // The early exits must still call then(): without it endChange would not run, and busy_ would
    // hold back later requests.
    if (effect.empty()) {
        then();
        return;
    }
    auto it = effects_.find(effect);
    if (it == effects_.end()) {
        console("unknown effect " + quoted(effect) + ": changing at once");
        then();
        return;
    }
    if (timeMs <= 0 || (!entering && !leaving)) {
        then();
        return;
    }
    EffectFn fn = it->second;  // the effect may register effects of its own
    effect_ = std::make_unique<SceneEffect>(transitions_, entering, leaving, timeMs, stage_.contentWidth(),
                                            stage_.contentHeight(), pixelScale_);
    afterEffect_ = std::move(then);
    fn(*effect_);
    // An effect that started no tweens and asked for no completion is already over, so the change
    // ends within this call, not on a later frame.
    if (effect_->finished()) {
        completeEffect();
        return;
    }
    effectFrame_ = loop_.runtime().enterFrame.connect([this](const FrameEvent&) {
        if (effect_ && effect_->finished()) completeEffect();
    });
}

void SceneManager::completeEffect() {
    effectFrame_.cancel();
    // The continuation is moved out and the effect destroyed before the call, since the
    // continuation can drain the queue and start another change that fills afterEffect_ and
    // effect_ again.
    auto then = std::exchange(afterEffect_, nullptr);
    effect_.reset();
    if (then) then();
}

// ---- events, requests and removals

void SceneManager::dispatch(Scene& scene, const std::string& name, const std::string& phase,
                            const nlohmann::json& params, Scene* parent) {
    SceneEvent ev{name, phase, params, parent};
    // While depth_ is above 0, requests are queued and processRemovals does nothing, so no removal
    // destroys a scene whose handler is running.
    ++depth_;
    if (name == "create") {
        scene.onCreate(ev);
    } else if (name == "show") {
        scene.onShow(ev);
    } else if (name == "hide") {
        scene.onHide(ev);
    } else {
        scene.onDestroy(ev);
    }
    --depth_;
    // The scene may have asked for its own removal: only now is it off the stack.
    if (depth_ == 0) processRemovals();
}

void SceneManager::request(std::function<void()> fn) {
    loop_.assertEventThread();
    if (busy_ || depth_ > 0 || draining_) {
        queue_.push_back(std::move(fn));
    } else {
        fn();
    }
    drain();
}

// An endChange reached from inside fn() calls this again; draining_ makes that call return, and
// the outer loop takes the next request. With A, B and C queued and only B animated, A and B start
// here, and C waits for the drain() in B's endChange.
void SceneManager::drain() {
    if (draining_) return;
    draining_ = true;
    while (!busy_ && depth_ == 0 && !queue_.empty()) {
        auto fn = std::move(queue_.front());
        queue_.pop_front();
        fn();
    }
    draining_ = false;
}

// Removing a scene sends events whose handlers can ask for more removals, and dispatch then enters
// this method again. Each name is therefore popped before it is acted on.
void SceneManager::processRemovals() {
    while (depth_ == 0 && !pendingRemovals_.empty()) {
        std::string name = std::move(pendingRemovals_.front());
        pendingRemovals_.pop_front();
        const Scene* scene = nullptr;
        if (auto it = scenes_.find(name); it != scenes_.end()) scene = it->second.scene.get();
        if (overlay_ && overlay_->name == name) scene = overlay_->slot.scene.get();
        if (!scene) continue;
        if (busy_ && involved(scene)) {
            // Still needed by the running change: remove it once the change is over.
            queue_.push_back([this, name] { removeNow(name); });
            continue;
        }
        removeNow(name);
    }
}

void SceneManager::removeNow(const std::string& name) {
    if (overlay_ && overlay_->name == name) {
        closeOverlayNow();
        return;
    }
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return;
    Scene* scene = it->second.scene.get();
    // The overlay keeps a raw pointer to its parent and passes it in events, so it must close
    // while this scene is still alive.
    if (overlay_ && overlay_->parent == scene) closeOverlayNow();
    it->second.doomed = true;
    dispatch(*scene, "destroy", "");
    // Removals asked by the handler have run; none of them was this scene, which is doomed.
    it = scenes_.find(name);
    destroySlot(it->second);
    scenes_.erase(it);
    // Otherwise going to the same name again would be taken for going to the current scene.
    if (current_ == name) current_.clear();
}

bool SceneManager::involved(const Scene* scene) const {
    return std::find(involved_.begin(), involved_.end(), scene) != involved_.end();
}

void SceneManager::console(const std::string& line) const {
    if (onConsoleLine) onConsoleLine(line);
}

}  // namespace platform
