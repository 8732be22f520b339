#pragma once
// The retained display tree. Every object is owned by its parent group; the
// app keeps raw pointers, or a WeakRef when the object may go away first.
#include <memory>
#include <string>

#include "platform/core/Signal.h"
#include "platform/display/Geometry.h"
#include "platform/display/Touch.h"

namespace platform {

class Group;
class Stage;

enum class ObjectKind { Group, Container, Rect, RoundedRect, Circle, Line, Polygon, Text, Image };

class DisplayObject;

// A pointer that knows when its object has been destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* obj);
    T* get() const { return (obj_ && !token_.expired()) ? obj_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const WeakRef& o) const { return get() == o.get(); }

private:
    T* obj_ = nullptr;
    std::weak_ptr<void> token_;
};

class DisplayObject {
public:
    explicit DisplayObject(ObjectKind kind) : kind_(kind) {}
    virtual ~DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    ObjectKind kind() const { return kind_; }
    Group* parent() const { return parent_; }
    Stage* stage() const;

    // Position of the object's origin in its parent, in content units.
    double x = 0, y = 0;
    // Where the origin lies in the object's own box: 0 left/top, 0.5 centre, 1 right/bottom.
    // Groups have no box and ignore their anchors.
    double anchorX = 0.5, anchorY = 0.5;
    double xScale = 1, yScale = 1;
    double rotation = 0;  // degrees, clockwise, any value
    double alpha = 1;
    bool isVisible = true;
    // Takes touches even while invisible by alpha 0 (not when isVisible is false).
    bool isHitTestable = false;
    // Free label for debugging and tests.
    std::string name;

    // Size of the object's own box (for groups: of its content).
    virtual double width() const { return 0; }
    virtual double height() const { return 0; }
    // Shapes and images can be resized; others ignore it.
    virtual void setWidth(double) {}
    virtual void setHeight(double) {}

    // The object's box in its own coordinates (origin at x, y; anchors applied).
    virtual Bounds localBounds() const;
    // Whether a point in the object's own coordinates lies on it.
    virtual bool hitTestLocal(Point p) const { return localBounds().contains(p); }

    Matrix localTransform() const;
    Matrix contentTransform() const;  // to content (stage) coordinates
    Bounds contentBounds() const;
    Point localToContent(Point p) const { return contentTransform().apply(p); }
    Point contentToLocal(Point p) const;
    // Visible and every ancestor visible (alpha is not considered).
    bool isShown() const;

    // Listeners: the most recently added runs first; returning true handles the event.
    Signal<bool(TouchEvent&)> touch;
    Signal<bool(TapEvent&)> tap;
    bool hasTouchListeners() const { return !touch.empty() || !tap.empty(); }

    // Removes the object from its parent and destroys it (and its children).
    void removeSelf();

    template <class T>
    friend class WeakRef;
    std::weak_ptr<void> lifeToken() const { return alive_; }

protected:
    ObjectKind kind_;

private:
    friend class Group;
    Group* parent_ = nullptr;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

template <class T>
WeakRef<T>::WeakRef(T* obj) : obj_(obj) {
    if (obj) token_ = obj->lifeToken();
}

}  // namespace platform
