#pragma once
// The moving part of a scene change. An effect function is given the view that
// comes in and the view that goes out (either may be missing: the first scene has
// nothing to leave, an overlay comes in above a scene that stays, a hidden overlay
// leaves nothing new), the time and the content size. The entering view is already
// above the leaving one, visible, at x = y = 0 and alpha 1. The effect starts
// tweens with to(); the change goes on once all of them have ended and every
// completion asked for with finishLater() has been called. While the effect runs,
// both views are marked to be drawn as layers (see Group::drawAsLayer).
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Transitions.h"
#include "platform/display/Group.h"

namespace platform {

class SceneEffect {
public:
    SceneEffect(Transitions& transitions, Group* entering, Group* leaving, double timeMs, double contentWidth,
                double contentHeight, double pixelScale = 1);
    // Stops tweens still running (the change was cut short) and unmarks the views.
    ~SceneEffect();
    SceneEffect(const SceneEffect&) = delete;
    SceneEffect& operator=(const SceneEffect&) = delete;

    Group* const entering;
    Group* const leaving;
    const double timeMs;
    const double contentWidth;
    const double contentHeight;
    // Device pixels per content unit: views moved by whole pixels are drawn from their layers.
    const double pixelScale;

    // Starts a tween that the change waits for.
    TransitionId to(DisplayObject* target, TweenParams params);
    // For an effect that ends by other means: the change waits until the returned
    // function has been called (once; later calls do nothing).
    std::function<void()> finishLater();

    bool finished() const;

private:
    Transitions& transitions_;
    WeakRef<Group> enteringRef_, leavingRef_;
    std::vector<TransitionId> tweens_;
    std::shared_ptr<int> waiting_ = std::make_shared<int>(0);
};

using EffectFn = std::function<void(SceneEffect&)>;

}  // namespace platform
