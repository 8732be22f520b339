#pragma once
// The content's own travel between touches: a timed glide to a target (a scroll the
// app asked for, or the bounce back into bounds), or a fling that keeps the finger's
// speed and loses a fixed share of it every frame.
#include "platform/anim/Transitions.h"
#include "platform/display/Geometry.h"
#include "platform/widget/ScrollLimits.h"

namespace platform {

// Share of a fling's speed kept from one frame to the next.
inline constexpr double kDefaultScrollFriction = 0.972;

class ScrollMotion {
public:
    // A fling slower than this, in content units per millisecond, has come to rest.
    static constexpr double kRestSpeed = 0.01;

    static ScrollMotion glide(Point from, Point to, double startMs, double durationMs, Easing easing);
    // velocity in content units per millisecond; the fling stops at the limits.
    static ScrollMotion fling(Point velocity, double startMs, double frictionPerFrame, ScrollLimits limits);

    // Where the content is at nowMs, coming from current.
    Point step(Point current, double nowMs);
    bool finished() const { return finished_; }
    bool isFling() const { return kind_ == Kind::Fling; }

private:
    enum class Kind { Glide, Fling };
    explicit ScrollMotion(Kind kind) : kind_(kind) {}

    Kind kind_;
    bool finished_ = false;
    // Glide.
    Point from_, to_;
    double startMs_ = 0, durationMs_ = 0;
    Easing easing_ = Easing::Linear;
    // Fling.
    Point velocity_;
    double lastMs_ = 0;
    double friction_ = kDefaultScrollFriction;
    ScrollLimits limits_;
};

}  // namespace platform
