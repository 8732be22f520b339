/*
 * Turns raw touches into touch and tap events on the display tree. dispatchTouch keeps each
 * finger's start in active_, finds targets through focus_ or hitTest, and deliver offers them the
 * event in order until one handles it. Targets are held as weak references because a listener may
 * remove objects while the event is still on its way. Both maps are keyed by touch id and lose the
 * finger's entry when it ends or is cancelled.
 */
#include "platform/display/Stage.h"

#include <cmath>

namespace platform {

Stage::Stage(double contentWidth, double contentHeight)
    : root_(std::make_unique<Group>()), contentW_(contentWidth), contentH_(contentHeight) {
    root_->stageRoot = this;
    root_->name = "stage";
    sceneLayer_ = root_->insert(std::make_unique<Group>());
    sceneLayer_->name = "sceneLayer";
    nativeLayer_ = root_->insert(std::make_unique<Group>());
    nativeLayer_->name = "nativeLayer";
}

Stage::~Stage() = default;

void Stage::setFocus(DisplayObject* obj, int id) {
    if (obj) {
        focus_[id] = WeakRef<DisplayObject>(obj);
    } else {
        focus_.erase(id);
    }
}

DisplayObject* Stage::focusOf(int id) const {
    auto it = focus_.find(id);
    return it == focus_.end() ? nullptr : it->second.get();
}

void Stage::collectHits(const Group& g, Point p, std::vector<DisplayObject*>& out) const {
    const auto& kids = g.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject* child = it->get();
        if (!child->isVisible) continue;
        if (child->kind() == ObjectKind::Group || child->kind() == ObjectKind::Container) {
            auto* group = static_cast<Group*>(child);
            if (child->kind() == ObjectKind::Container) {
                auto* c = static_cast<Container*>(child);
                // A point outside the clip skips the whole container, even children that reach
                // beyond it.
                if (!c->clipBounds().contains(c->contentToLocal(p))) continue;
            }
            size_t before = out.size();
            collectHits(*group, p, out);
            // A group has no hit area of its own: it joins only when something inside was hit, and
            // after it, so children get the event before their parents.
            if (out.size() > before) out.push_back(child);
        } else if ((child->alpha > 0 || child->isHitTestable) && child->hitTestLocal(child->contentToLocal(p))) {
            out.push_back(child);
        }
    }
}

std::vector<DisplayObject*> Stage::hitTest(Point p) const {
    std::vector<DisplayObject*> out;
    collectHits(*root_, p, out);
    return out;
}

bool Stage::deliver(const std::vector<WeakRef<DisplayObject>>& targets, TouchEvent& ev) {
    for (auto& ref : targets) {
        DisplayObject* obj = ref.get();
        if (!obj || obj->touch.empty()) continue;
        ev.target = obj;
        if (obj->touch.emitUntilHandled(ev)) return true;
    }
    return false;
}

void Stage::dispatchTouch(TouchPhase phase, double x, double y, int id, double timeMs) {
    if (phase == TouchPhase::Began) {
        active_[id] = Active{x, y, timeMs};
    }
    auto act = active_.find(id);
    if (act == active_.end()) return;  // moves of a finger we never saw begin
    // Once set, moved stays set, so a finger that strays and returns does not tap. A shift of 6 by
    // 8 is exactly 10 and still taps.
    if (std::hypot(x - act->second.xStart, y - act->second.yStart) > kTapSlop) act->second.moved = true;

    TouchEvent ev{phase, x, y, act->second.xStart, act->second.yStart, id, timeMs, nullptr};
    // A tap goes to what lay under the finger as it lifted: what the lift itself brings
    // up (an alert over the button that opened it) must not receive the same finger.
    const bool tapped = phase == TouchPhase::Ended && !act->second.moved;
    std::vector<WeakRef<DisplayObject>> tapTargets;
    if (tapped) {
        for (auto* o : hitTest({x, y})) tapTargets.emplace_back(o);
    }
    // A focus whose object is gone counts as none, and the touch goes by position again.
    if (auto f = focus_.find(id); f != focus_.end() && f->second) {
        std::vector<WeakRef<DisplayObject>> one{f->second};
        deliver(one, ev);
    } else {
        std::vector<WeakRef<DisplayObject>> targets;
        for (auto* o : hitTest({x, y})) targets.emplace_back(o);
        deliver(targets, ev);
    }

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Cleared only after the last event went out, so the focused object still receives it, and
        // before the tap, which ignores focus.
        active_.erase(id);
        focus_.erase(id);
        if (tapped) {
            TapEvent tap{x, y, 1, timeMs, nullptr};
            for (auto& ref : tapTargets) {
                DisplayObject* obj = ref.get();
                if (!obj || obj->tap.empty()) continue;
                tap.target = obj;
                if (obj->tap.emitUntilHandled(tap)) break;
            }
        }
    }
}

}  // namespace platform
