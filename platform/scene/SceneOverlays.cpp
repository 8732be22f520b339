// The overlay half of the scene manager: one scene at a time shown above the
// current one, which it knows as its parent.
#include "platform/scene/SceneManager.h"

#include <memory>
#include <string>

namespace platform {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// An overlay already open is closed even when the request then fails. A name alive in scenes_ is
// refused, so one name does not stand for both a scene and the overlay.
void SceneManager::runShowOverlay(const std::string& name, const OverlayOptions& options) {
    busy_ = true;
    if (overlay_) closeOverlayNow();
    if (scenes_.contains(name)) {
        console("showOverlay: " + quoted(name) + " is alive as a scene");
        endChange();
        return;
    }
    auto factory = factories_.find(name);
    if (factory == factories_.end()) {
        console("showOverlay: no scene is registered as " + quoted(name));
        endChange();
        return;
    }
    Slot slot = makeSlot(name, factory->second, *overlayGroup_);
    if (!slot.scene) {
        console("showOverlay: the factory of " + quoted(name) + " made no scene");
        endChange();
        return;
    }
    overlay_ = std::make_unique<Overlay>();
    overlay_->name = name;
    overlay_->slot = std::move(slot);
    overlay_->parent = currentScene();
    // Index 0 puts the blocker beneath the overlay's view, which makeSlot has already inserted in
    // the same group.
    if (options.isModal) overlay_->blocker = std::make_unique<ModalBlocker>(*overlayGroup_, 0, stage_, loop_.runtime());

    Scene* scene = overlay_->slot.scene.get();
    Scene* parent = overlay_->parent;
    // parent is null when no scene is current; that entry matches nothing, as involved() is asked
    // only about existing scenes.
    involved_ = {parent, scene};
    dispatch(*scene, "create", "", options.params, parent);
    dispatch(*scene, "show", "will", options.params, parent);

    Group* view = overlay_->slot.view.get();
    if (view) {
        resetView(*view);
        view->isVisible = true;
    }
    runEffect(options.effect, options.timeMs, view, nullptr, [this, scene, parent, params = options.params] {
        if (Group* v = overlay_ ? overlay_->slot.view.get() : nullptr) resetView(*v);
        // Cleared before the "did" event, so an overlay that removes itself there is closed as
        // soon as the handler returns.
        involved_.clear();
        dispatch(*scene, "show", "did", params, parent);
        endChange();
    });
}

void SceneManager::runHideOverlay(const std::string& effect, double timeMs) {
    busy_ = true;
    if (!overlay_) {
        console("hideOverlay: no overlay is shown");
        endChange();
        return;
    }
    Scene* scene = overlay_->slot.scene.get();
    Scene* parent = overlay_->parent;
    involved_ = {parent, scene};
    // Set here so that closeOverlayNow, called after the effect, goes straight on to hide "did".
    overlay_->hideWillSent = true;
    dispatch(*scene, "hide", "will", nullptr, parent);
    runEffect(effect, timeMs, nullptr, overlay_->slot.view.get(), [this] {
        // The overlay may remove itself in hide "did"; it is going anyway.
        involved_.clear();
        closeOverlayNow();
        endChange();
    });
}

// This can be entered again from its own dispatch. When a hide handler asks for the overlay's
// removal and no change holds it, removeNow calls this method, the flags skip the events already
// sent, and the overlay is destroyed there. The outer call then finds overlay_ null and stops.
void SceneManager::closeOverlayNow() {
    if (!overlay_) return;
    Scene* scene = overlay_->slot.scene.get();
    Scene* parent = overlay_->parent;
    if (!overlay_->hideWillSent) {
        overlay_->hideWillSent = true;
        dispatch(*scene, "hide", "will", nullptr, parent);
        if (!overlay_) return;
    }
    if (!overlay_->hideDidSent) {
        overlay_->hideDidSent = true;
        if (Group* v = overlay_->slot.view.get()) v->isVisible = false;
        dispatch(*scene, "hide", "did", nullptr, parent);
        if (!overlay_) return;
    }
    destroyOverlay();
}

void SceneManager::destroyOverlay() {
    if (!overlay_) return;
    // Doomed first, so that a removal asked by the destroy handler itself is ignored.
    overlay_->slot.doomed = true;
    dispatch(*overlay_->slot.scene, "destroy", "", nullptr, overlay_->parent);
    // overlay_ is null before the scene's destructor runs, so manager calls made there find no
    // overlay.
    auto gone = std::move(overlay_);
    gone->blocker.reset();
    destroySlot(gone->slot);
}

}  // namespace platform
