#pragma once
// A native view stand-in (text field, web view, map view). It is a clipping
// container in the stage's native layer, so it floats above every scene and
// can be moved, hidden and removed like any display object: x and y are its
// centre (anchors 0.5) until setAnchor says otherwise. Its drawing is laid out
// from its top-left corner in content().
#include <memory>

#include "platform/display/Group.h"

namespace platform {

class NativeContext;

class NativeView : public Container {
public:
    NativeView(const std::shared_ptr<NativeContext>& context, double width, double height);

    void setSize(double width, double height);
    // Use this rather than writing anchorX and anchorY, so the drawing follows.
    void setAnchor(double ax, double ay);
    void setWidth(double w) override;
    void setHeight(double h) override;

protected:
    Group& content() { return *content_; }
    // nullptr once the NativeUI that made the view is gone.
    std::shared_ptr<NativeContext> context() const { return context_.lock(); }
    // Redraws for the current size; called after every size or anchor change.
    virtual void layout() {}
    void relayout();

private:
    std::weak_ptr<NativeContext> context_;
    Group* content_;
};

}  // namespace platform
