#include "platform/anim/Transitions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

Transitions::Transitions(EventLoop& loop) : loop_(loop) {}

Transitions::~Transitions() {
    *alive_ = false;
    frameListener_.cancel();
}

double Transitions::read(const DisplayObject& obj, Property p) {
    switch (p) {
        case Property::X: return obj.x;
        case Property::Y: return obj.y;
        case Property::Alpha: return obj.alpha;
        case Property::XScale: return obj.xScale;
        case Property::YScale: return obj.yScale;
        case Property::Rotation: return obj.rotation;
        case Property::Width: return obj.width();
        case Property::Height: return obj.height();
    }
    return 0;
}

void Transitions::write(DisplayObject& obj, Property p, double v) {
    switch (p) {
        case Property::X: obj.x = v; break;
        case Property::Y: obj.y = v; break;
        case Property::Alpha: obj.alpha = v; break;
        case Property::XScale: obj.xScale = v; break;
        case Property::YScale: obj.yScale = v; break;
        case Property::Rotation: obj.rotation = v; break;
        case Property::Width: obj.setWidth(v); break;
        case Property::Height: obj.setHeight(v); break;
    }
}

std::vector<Transitions::Channel> Transitions::channelsOf(const TweenParams& params) {
    std::vector<Channel> out;
    auto addIf = [&](const std::optional<double>& value, Property p) {
        if (value) out.push_back(Channel{p, *value, *value});
    };
    addIf(params.x, Property::X);
    addIf(params.y, Property::Y);
    addIf(params.alpha, Property::Alpha);
    addIf(params.xScale, Property::XScale);
    addIf(params.yScale, Property::YScale);
    addIf(params.rotation, Property::Rotation);
    addIf(params.width, Property::Width);
    addIf(params.height, Property::Height);
    return out;
}

TransitionId Transitions::to(DisplayObject* target, TweenParams params) { return add(target, std::move(params), false); }

TransitionId Transitions::from(DisplayObject* target, TweenParams params) { return add(target, std::move(params), true); }

TransitionId Transitions::add(DisplayObject* target, TweenParams params, bool reverse) {
    if (!target) return 0;
    Tween tween;
    tween.target = WeakRef<DisplayObject>(target);
    tween.channels = channelsOf(params);
    tween.startMs = loop_.clock().nowMs() + std::max(0.0, params.delayMs);
    if (reverse) {
        // The given values show at once; the tween runs back to what the object had.
        for (auto& c : tween.channels) {
            c.end = read(*target, c.property);
            write(*target, c.property, c.start);
        }
        tween.started = true;
    }
    tween.params = std::move(params);
    TransitionId id = nextId_++;
    tweens_.emplace(id, std::move(tween));
    listenToFrames();
    return id;
}

bool Transitions::step(Tween& tween, double nowMs) {
    DisplayObject& obj = *tween.target.get();
    if (!tween.started) {
        // Read now rather than at creation, so that a delayed tween continues
        // from wherever earlier tweens left the object.
        for (auto& c : tween.channels) c.start = read(obj, c.property);
        tween.started = true;
    }
    const double timeMs = tween.params.timeMs;
    const double t = timeMs <= 0 ? 1.0 : (nowMs - tween.startMs) / timeMs;
    if (t >= 1) {
        for (auto& c : tween.channels) write(obj, c.property, c.end);
        return true;
    }
    const double k = ease(tween.params.easing, t);
    const double grid = tween.params.pixelsPerUnit;
    for (auto& c : tween.channels) {
        double v = c.start + (c.end - c.start) * k;
        if (grid > 0 && (c.property == Property::X || c.property == Property::Y)) v = std::round(v * grid) / grid;
        write(obj, c.property, v);
    }
    return false;
}

void Transitions::listenToFrames() {
    // Frames are listened to only while there is a tween, so that a host can sleep
    // when nothing moves. Tweens step before any other listener, as they always did.
    if (!frameListener_) {
        frameListener_ = loop_.runtime().enterFrame.connectFirst([this](const FrameEvent& ev) { onFrame(ev.timeMs); });
    }
}

void Transitions::onFrame(double nowMs) {
    // Tweens may be added or cancelled by the callbacks below, so walk a list of
    // ids and look each one up again; tweens added during this frame start next frame.
    std::vector<TransitionId> ids;
    ids.reserve(tweens_.size());
    for (auto& [id, tween] : tweens_) ids.push_back(id);

    std::weak_ptr<bool> alive = alive_;
    for (TransitionId id : ids) {
        auto it = tweens_.find(id);
        if (it == tweens_.end()) continue;
        Tween& tween = it->second;
        DisplayObject* target = tween.target.get();
        if (!target) {
            tweens_.erase(it);
            continue;
        }
        if (nowMs < tween.startMs) continue;
        if (!step(tween, nowMs)) continue;

        auto onComplete = std::move(tween.params.onComplete);
        tweens_.erase(it);
        if (onComplete) {
            onComplete(target);
            // The callback may have destroyed the owner of these transitions.
            if (auto a = alive.lock(); !a || !*a) return;
        }
    }
    if (tweens_.empty()) frameListener_.cancel();
}

void Transitions::cancel(TransitionId id) { tweens_.erase(id); }

void Transitions::cancelTag(const std::string& tag) {
    if (tag.empty()) return;  // untagged tweens are not a group of their own
    std::erase_if(tweens_, [&](const auto& e) { return e.second.params.tag == tag; });
}

void Transitions::cancelTarget(const DisplayObject* target) {
    std::erase_if(tweens_, [&](const auto& e) {
        const DisplayObject* t = e.second.target.get();
        return !t || t == target;
    });
}

void Transitions::cancelAll() { tweens_.clear(); }

Handle Transitions::scoped(TransitionId id) {
    std::weak_ptr<bool> alive = alive_;
    return Handle([this, alive, id] {
        if (auto a = alive.lock(); a && *a) cancel(id);
    });
}

size_t Transitions::running() const {
    size_t n = 0;
    for (auto& [id, tween] : tweens_) {
        if (tween.target) ++n;
    }
    return n;
}

bool Transitions::isRunning(TransitionId id) const {
    auto it = tweens_.find(id);
    return it != tweens_.end() && static_cast<bool>(it->second.target);
}

}  // namespace platform
