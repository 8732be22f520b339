/*
 * Keeps track of when the visual part of a scene change is over. The constructor marks the given
 * views as layers, to() records tweens and finishLater() raises a shared count; finished() checks
 * both. The destructor cancels the tweens and unmarks whichever views still live.
 */
#include "platform/scene/SceneEffect.h"

#include <algorithm>
#include <utility>

namespace platform {

SceneEffect::SceneEffect(Transitions& transitions, Group* enteringView, Group* leavingView, double time,
                         double width, double height, double scale)
    : entering(enteringView),
      leaving(leavingView),
      timeMs(time),
      contentWidth(width),
      contentHeight(height),
      pixelScale(scale > 0 ? scale : 1),
      transitions_(transitions),
      enteringRef_(enteringView),
      leavingRef_(leavingView) {
    for (Group* view : {entering, leaving}) {
        if (view) view->drawAsLayer = true;
    }
}

SceneEffect::~SceneEffect() {
    for (TransitionId id : tweens_) transitions_.cancel(id);
    for (const WeakRef<Group>& view : {enteringRef_, leavingRef_}) {
        if (Group* g = view.get()) g->drawAsLayer = false;
    }
}

TransitionId SceneEffect::to(DisplayObject* target, TweenParams params) {
    TransitionId id = transitions_.to(target, std::move(params));
    // An id of 0 is not recorded, so finished() does not wait for it.
    if (id != 0) tweens_.push_back(id);
    return id;
}

// Two calls bring the count to 2; calling the first function twice lowers it only to 1, and the
// second function brings 0. Through the weak pointer, a call after the effect is gone changes
// nothing.
std::function<void()> SceneEffect::finishLater() {
    ++*waiting_;
    std::weak_ptr<int> waiting = waiting_;
    auto called = std::make_shared<bool>(false);
    return [waiting, called] {
        if (*called) return;
        *called = true;
        if (auto w = waiting.lock()) --*w;
    };
}

bool SceneEffect::finished() const {
    // A tween whose target went away counts as ended, so a change never hangs on it.
    return *waiting_ == 0 &&
           std::none_of(tweens_.begin(), tweens_.end(), [&](TransitionId id) { return transitions_.isRunning(id); });
}

}  // namespace platform
