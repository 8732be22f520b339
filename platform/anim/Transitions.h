#pragma once
// Tweens of display object properties driven by the loop's frame events.
// A transition whose target is destroyed stops quietly.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/display/DisplayObject.h"

namespace platform {

enum class Easing { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InExpo, OutExpo, InOutExpo };

// Eased progress for t in [0, 1].
double ease(Easing e, double t);
// "linear", "inQuad", "outQuad", "inOutQuad", "inCubic", "outCubic", "inOutCubic", "inExpo", "outExpo", "inOutExpo".
std::optional<Easing> easingByName(const std::string& name);

struct TweenParams {
    // The end values (for `to`) or the start values (for `from`); absent ones are left alone.
    std::optional<double> x, y, alpha, xScale, yScale, rotation, width, height;
    double timeMs = 500;
    double delayMs = 0;
    Easing easing = Easing::Linear;
    // When above 0: while they move, x and y stay on whole pixels of a screen with
    // this many pixels per content unit (for an object whose parents are not
    // moved or scaled), so that it is drawn at whole-pixel offsets.
    double pixelsPerUnit = 0;
    std::string tag;
    std::function<void(DisplayObject*)> onComplete;
};

using TransitionId = std::uint64_t;

class Transitions {
public:
    explicit Transitions(EventLoop& loop);
    ~Transitions();

    // Moves the target's properties from their current values to the given ones.
    TransitionId to(DisplayObject* target, TweenParams params);
    // Moves the target's properties from the given values to their current ones.
    TransitionId from(DisplayObject* target, TweenParams params);

    // Stops without calling onComplete; the properties stay where they are.
    void cancel(TransitionId id);
    void cancelTag(const std::string& tag);
    void cancelTarget(const DisplayObject* target);
    void cancelAll();

    // A handle that cancels the transition when dropped (for owners that may go first).
    Handle scoped(TransitionId id);

    size_t running() const;
    bool isRunning(TransitionId id) const;

private:
    enum class Property { X, Y, Alpha, XScale, YScale, Rotation, Width, Height };
    struct Channel {
        Property property;
        double start = 0, end = 0;
    };
    struct Tween {
        WeakRef<DisplayObject> target;
        TweenParams params;
        std::vector<Channel> channels;
        double startMs = 0;    // creation time plus the delay
        bool started = false;  // a `to` tween reads its start values when the delay is over
    };
    static double read(const DisplayObject& obj, Property p);
    static void write(DisplayObject& obj, Property p, double v);
    static std::vector<Channel> channelsOf(const TweenParams& params);
    void listenToFrames();
    void onFrame(double nowMs);
    // Moves one tween to nowMs; returns true when it has reached its end values.
    bool step(Tween& tween, double nowMs);
    TransitionId add(DisplayObject* target, TweenParams params, bool reverse);

    EventLoop& loop_;
    std::map<TransitionId, Tween> tweens_;
    TransitionId nextId_ = 1;
    Handle frameListener_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
