/*
 * Works out an object's place in the tree by following parent_ links to the root. Transforms are
 * computed afresh at each call, so a changed position, scale or rotation counts at once.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>

#include "platform/display/Group.h"

namespace platform {

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    if (o->kind_ == ObjectKind::Group) return static_cast<const Group*>(o)->stageRoot;
    return nullptr;
}

Bounds DisplayObject::localBounds() const {
    double w = width(), h = height();
    return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

Matrix DisplayObject::localTransform() const {
    // Applied right to left: scale, rotate, then move. Unrotated, with x 10 and xScale 2, local x
    // 3 lands at 16.
    return Matrix::translate(x, y) * Matrix::rotateDegrees(rotation) * Matrix::scale(xScale, yScale);
}

Matrix DisplayObject::contentTransform() const {
    Matrix m = localTransform();
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

Point DisplayObject::contentToLocal(Point p) const {
    auto inv = contentTransform().inverted();
    // A scale of 0 on the object or an ancestor leaves no inverse, and the result is then the
    // origin.
    return inv ? inv->apply(p) : Point{0, 0};
}

Bounds DisplayObject::contentBounds() const { return transformedBounds(contentTransform(), localBounds()); }

bool DisplayObject::isShown() const {
    for (const DisplayObject* o = this; o; o = o->parent_) {
        if (!o->isVisible) return false;
    }
    return true;
}

void DisplayObject::removeSelf() {
    if (parent_) parent_->release(this);  // the returned owner destroys this object
}

}  // namespace platform
