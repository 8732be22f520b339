/*
 * Keeps the drawing of a native view lined up with its clipping box. Each change of size or anchor
 * updates the container first, then moves the content group to the box's top-left corner and calls
 * the subclass's layout().
 */
#include "platform/native/NativeView.h"

#include "platform/native/NativeContext.h"

namespace platform {

NativeView::NativeView(const std::shared_ptr<NativeContext>& context, double width, double height)
    : Container(width, height), context_(context) {
    // layout() is not called from here, since a virtual call would not reach the subclass yet;
    // subclasses call relayout() once their parts exist.
    content_ = insert(std::make_unique<Group>());
    content_->name = "nativeContent";
}

void NativeView::relayout() {
    Bounds box = clipBounds();
    content_->x = box.xMin;
    content_->y = box.yMin;
    layout();
}

void NativeView::setSize(double width, double height) {
    // The base setters are named explicitly so that the layout runs once, with both new sizes,
    // instead of once for each override.
    Container::setWidth(width);
    Container::setHeight(height);
    relayout();
}

void NativeView::setAnchor(double ax, double ay) {
    anchorX = ax;
    anchorY = ay;
    relayout();
}

void NativeView::setWidth(double w) {
    Container::setWidth(w);
    relayout();
}

void NativeView::setHeight(double h) {
    Container::setHeight(h);
    relayout();
}

}  // namespace platform
