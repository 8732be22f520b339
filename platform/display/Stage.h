#pragma once
// The root of the display tree and the touch dispatcher. Layers from the bottom:
// scenes (the scene manager's views), then the native layer that stand-ins of
// native views draw in, which floats above every scene.
#include <map>
#include <memory>
#include <vector>

#include "platform/display/Group.h"

namespace platform {

class Stage {
public:
    Stage(double contentWidth, double contentHeight);
    ~Stage();

    Group& root() { return *root_; }
    // Where scenes and app objects go by default.
    Group& sceneLayer() { return *sceneLayer_; }
    // Above every scene: native view stand-ins (alerts, web views, maps, text fields).
    Group& nativeLayer() { return *nativeLayer_; }

    double contentWidth() const { return contentW_; }
    double contentHeight() const { return contentH_; }
    void setContentSize(double w, double h) {
        contentW_ = w;
        contentH_ = h;
    }

    // Sends a raw touch (phase, x, y, id, time) from the host: to the focused
    // object of that touch when there is one, else to the objects under the point,
    // topmost first, until one handles it. Ends with a tap when the finger did not travel.
    void dispatchTouch(TouchPhase phase, double x, double y, int id, double timeMs);

    // Every later event of touch id goes to obj alone (nullptr releases it).
    void setFocus(DisplayObject* obj, int id);
    DisplayObject* focusOf(int id) const;

    // Objects under a content point that would take a touch, topmost first
    // (a group follows its hit children).
    std::vector<DisplayObject*> hitTest(Point p) const;

    // A finger travelling at most this far between began and ended still taps.
    static constexpr double kTapSlop = 10;

private:
    struct Active {
        double xStart, yStart, startMs;
        bool moved = false;
    };
    void collectHits(const Group& g, Point p, std::vector<DisplayObject*>& out) const;
    bool deliver(const std::vector<WeakRef<DisplayObject>>& targets, TouchEvent& ev);

    std::unique_ptr<Group> root_;
    Group* sceneLayer_;
    Group* nativeLayer_;
    double contentW_, contentH_;
    std::map<int, WeakRef<DisplayObject>> focus_;
    std::map<int, Active> active_;
};

}  // namespace platform
