/*
 * Keeps the list of children and each child's parent_ in step. adopt sets both and release clears
 * both; insertExisting moves an object by chaining the two, so it survives the move. toFront and
 * toBack are moves to either end.
 */
#include "platform/display/Group.h"

#include <algorithm>
#include <limits>

namespace platform {

Group::~Group() {
    // Children go first, top to bottom, while their parent still exists.
    while (!children_.empty()) children_.pop_back();
}

void Group::adopt(std::unique_ptr<DisplayObject> child, size_t index) {
    if (!child) return;
    if (child->parent_) {
        // Already owned elsewhere: this is a programming error; keep the tree sound.
        child.release();
        return;
    }
    child->parent_ = this;
    // Clamping lets toFront pass the largest size_t to mean the top.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), std::move(child));
}

void Group::insertExisting(size_t index, DisplayObject* child) {
    if (!child || child == this) return;
    for (const DisplayObject* p = this; p; p = p->parent()) {
        if (p == child) return;  // a group cannot go inside itself
    }
    std::unique_ptr<DisplayObject> owned;
    if (Group* old = child->parent_) {
        // Must be read before release, which takes the child out of the list.
        long oldIndex = old->indexOf(child);
        owned = old->release(child);
        // Taking the child out shifts later ones down. Moving A to index 2 in A, B, C inserts at
        // 1, giving B, A, C.
        if (old == this && oldIndex >= 0 && static_cast<size_t>(oldIndex) < index) --index;
    } else {
        return;  // only objects of the tree can move
    }
    adopt(std::move(owned), index);
}

void Group::toFront(DisplayObject* child) { insertExisting(std::numeric_limits<size_t>::max(), child); }

void Group::toBack(DisplayObject* child) { insertExisting(0, child); }

DisplayObject* Group::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

long Group::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<long>(i);
    }
    return -1;
}

std::unique_ptr<DisplayObject> Group::release(DisplayObject* child) {
    long i = indexOf(child);
    if (i < 0) return nullptr;
    // Ownership is taken out first, so erase drops an empty slot instead of destroying the child.
    auto owned = std::move(children_[static_cast<size_t>(i)]);
    children_.erase(children_.begin() + i);
    owned->parent_ = nullptr;
    return owned;
}

void Group::removeAll() {
    while (!children_.empty()) {
        // Each child is destroyed at the end of its pass, when it is already out of the list and
        // has no parent.
        auto last = std::move(children_.back());
        children_.pop_back();
        last->parent_ = nullptr;
    }
}

Bounds Group::localBounds() const {
    // Starts without a box, because a zero box would pull in the origin: one child spanning 10 to
    // 20 must give 10 to 20, not 0 to 20. Hidden children count too.
    std::optional<Bounds> out;
    for (auto& c : children_) {
        Bounds b = transformedBounds(c->localTransform(), c->localBounds());
        if (out) {
            out->include(b);
        } else {
            out = b;
        }
    }
    return out.value_or(Bounds{});
}

}  // namespace platform
