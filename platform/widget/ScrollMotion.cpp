/*
 * Computes a scroll position for each moment, either along an eased path between two points or
 * from a velocity that friction wears down. The caller passes the current position and time to
 * step() and applies the result; a finished motion returns the position unchanged.
 */
#include "platform/widget/ScrollMotion.h"

#include <cmath>

#include "platform/core/EventLoop.h"

namespace platform {

ScrollMotion ScrollMotion::glide(Point from, Point to, double startMs, double durationMs, Easing easing) {
    ScrollMotion m(Kind::Glide);
    m.from_ = from;
    m.to_ = to;
    m.startMs_ = startMs;
    m.durationMs_ = durationMs;
    m.easing_ = easing;
    return m;
}

ScrollMotion ScrollMotion::fling(Point velocity, double startMs, double frictionPerFrame, ScrollLimits limits) {
    ScrollMotion m(Kind::Fling);
    m.velocity_ = velocity;
    m.lastMs_ = startMs;
    m.friction_ = frictionPerFrame;
    m.limits_ = limits;
    return m;
}

Point ScrollMotion::step(Point current, double nowMs) {
    if (finished_) return current;
    if (kind_ == Kind::Glide) {
        // A duration of zero or less jumps to the target on the first step and avoids dividing by
        // zero.
        double t = durationMs_ <= 0 ? 1.0 : (nowMs - startMs_) / durationMs_;
        if (t >= 1) {
            finished_ = true;
            return to_;
        }
        double k = ease(easing_, std::max(0.0, t));
        return {from_.x + (to_.x - from_.x) * k, from_.y + (to_.y - from_.y) * k};
    }

    double dt = nowMs - lastMs_;
    // Without elapsed time nothing moves, and lastMs_ stays as it was.
    if (dt <= 0) return current;
    lastMs_ = nowMs;
    Point p{current.x + velocity_.x * dt, current.y + velocity_.y * dt};
    // Friction is given per frame; frames that come late lose as much as the frames they stand for.
    double kept = std::pow(friction_, dt / EventLoop::kFrameIntervalMs);
    velocity_.x *= kept;
    velocity_.y *= kept;
    Point clamped = limits_.clamp(p);
    // Each axis stops at its own limit, so a fling that hits the side can still run on vertically.
    if (clamped.x != p.x) velocity_.x = 0;
    if (clamped.y != p.y) velocity_.y = 0;
    if (std::abs(velocity_.x) < kRestSpeed && std::abs(velocity_.y) < kRestSpeed) finished_ = true;
    return clamped;
}

}  // namespace platform
