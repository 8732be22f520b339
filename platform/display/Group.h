#pragma once
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

// Owns its children; drawn first to last, so the last child is on top.
class Group : public DisplayObject {
public:
    Group() : DisplayObject(ObjectKind::Group) {}
    ~Group() override;

    // Takes ownership; a child already in a group moves here. Returns the child.
    template <class T>
    T* insert(std::unique_ptr<T> child) {
        T* raw = child.get();
        adopt(std::move(child), numChildren());
        return raw;
    }
    // index 0 is the bottom; an index past the end appends on top.
    template <class T>
    T* insertAt(size_t index, std::unique_ptr<T> child) {
        T* raw = child.get();
        adopt(std::move(child), index);
        return raw;
    }
    // Moves an object (from any group) into this one at index (0 = bottom; past the end = top).
    void insertExisting(size_t index, DisplayObject* child);
    void insertExisting(DisplayObject* child) { insertExisting(numChildren(), child); }
    void toFront(DisplayObject* child);
    void toBack(DisplayObject* child);

    size_t numChildren() const { return children_.size(); }
    // Zero-based; nullptr when out of range.
    DisplayObject* child(size_t index) const;
    // Position of child, or -1.
    long indexOf(const DisplayObject* child) const;
    const std::vector<std::unique_ptr<DisplayObject>>& children() const { return children_; }

    // Detaches and returns a child without destroying it.
    std::unique_ptr<DisplayObject> release(DisplayObject* child);
    void removeChild(DisplayObject* child) { release(child); }
    void removeAll();

    Bounds localBounds() const override;  // union of the children's boxes
    double width() const override { return localBounds().width(); }
    double height() const override { return localBounds().height(); }
    bool hitTestLocal(Point) const override { return false; }

    Stage* stageRoot = nullptr;  // set on the stage's root group only

    // Set while the group moves or fades as a whole (a scene sliding in): the
    // renderer may then draw what it holds once, into a picture of its own, and
    // place that picture at each frame for as long as nothing inside changes.
    // The pixels are the same either way.
    bool drawAsLayer = false;

protected:
    explicit Group(ObjectKind kind) : DisplayObject(kind) {}

private:
    void adopt(std::unique_ptr<DisplayObject> child, size_t index);
    std::vector<std::unique_ptr<DisplayObject>> children_;
};

// A group with a size that clips what it draws and what takes touches to its box.
class Container : public Group {
public:
    Container(double w, double h) : Group(ObjectKind::Container), w_(w), h_(h) {}
    double width() const override { return w_; }
    double height() const override { return h_; }
    void setWidth(double w) override { w_ = w; }
    void setHeight(double h) override { h_ = h; }
    Bounds clipBounds() const { return {-anchorX * w_, -anchorY * h_, (1 - anchorX) * w_, (1 - anchorY) * h_}; }
    Bounds localBounds() const override { return clipBounds(); }

private:
    double w_, h_;
};

}  // namespace platform
