#include "platform/scene/BuiltInEffects.h"

namespace platform {

namespace {

constexpr Easing kMoveEasing = Easing::OutQuad;
constexpr Easing kFadeEasing = Easing::Linear;

// Moves a view from (x0, y0) to (x1, y1) over the effect's time, by whole device
// pixels, so that it can be drawn from its layer at every frame.
void move(SceneEffect& fx, Group* view, double x0, double y0, double x1, double y1) {
    if (!view) return;
    view->x = x0;
    view->y = y0;
    TweenParams p;
    p.x = x1;
    p.y = y1;
    p.timeMs = fx.timeMs;
    p.easing = kMoveEasing;
    p.pixelsPerUnit = fx.pixelScale;
    fx.to(view, p);
}

void fadeAlpha(SceneEffect& fx, Group* view, double from, double to, double timeMs, double delayMs) {
    if (!view) return;
    view->alpha = from;
    TweenParams p;
    p.alpha = to;
    p.timeMs = timeMs;
    p.delayMs = delayMs;
    p.easing = kFadeEasing;
    fx.to(view, p);
}

// Both views travel together: the new one arrives from (dx, dy) times the screen
// while the old one leaves the opposite way.
EffectFn slide(double dx, double dy) {
    return [dx, dy](SceneEffect& fx) {
        const double w = fx.contentWidth * dx, h = fx.contentHeight * dy;
        move(fx, fx.entering, w, h, 0, 0);
        move(fx, fx.leaving, 0, 0, -w, -h);
    };
}

// The new view arrives from (dx, dy) times the screen over the old one, which
// stays. With nothing coming in (an overlay going away) the old view leaves the
// way it would have come.
EffectFn arriveFrom(double dx, double dy) {
    return [dx, dy](SceneEffect& fx) {
        const double w = fx.contentWidth * dx, h = fx.contentHeight * dy;
        if (fx.entering) {
            move(fx, fx.entering, w, h, 0, 0);
        } else {
            move(fx, fx.leaving, 0, 0, w, h);
        }
    };
}

void crossFade(SceneEffect& fx) {
    fadeAlpha(fx, fx.entering, 0, 1, fx.timeMs, 0);
    fadeAlpha(fx, fx.leaving, 1, 0, fx.timeMs, 0);
}

// The old view fades out in the first half, then the new one fades in.
void fadeThrough(SceneEffect& fx) {
    if (!fx.entering || !fx.leaving) {
        crossFade(fx);
        return;
    }
    const double half = fx.timeMs / 2;
    fadeAlpha(fx, fx.leaving, 1, 0, half, 0);
    fadeAlpha(fx, fx.entering, 0, 1, half, half);
}

}  // namespace

std::map<std::string, EffectFn> builtInSceneEffects() {
    return {
        {"slideLeft", slide(1, 0)},       {"slideRight", slide(-1, 0)},
        {"slideUp", slide(0, 1)},         {"slideDown", slide(0, -1)},
        {"fromRight", arriveFrom(1, 0)},  {"fromLeft", arriveFrom(-1, 0)},
        {"fromBottom", arriveFrom(0, 1)}, {"fromTop", arriveFrom(0, -1)},
        {"crossFade", crossFade},         {"fade", fadeThrough},
    };
}

}  // namespace platform
