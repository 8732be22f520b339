/*
 * Works out bounds and hit areas in each shape's own coordinates. Circle and Polygon shift by the
 * anchor, where 0.5 means no shift, and use the same shift for box and hit test so that the two
 * agree.
 */
#include "platform/display/Shapes.h"

#include <algorithm>

namespace platform {

Bounds Circle::localBounds() const {
    Point c = centre();
    return {c.x - radius, c.y - radius, c.x + radius, c.y + radius};
}

bool Circle::hitTestLocal(Point p) const {
    Point c = centre();
    double dx = p.x - c.x, dy = p.y - c.y;
    return dx * dx + dy * dy <= radius * radius;
}

static Bounds boundsOf(const std::vector<Point>& pts) {
    if (pts.empty()) return {};
    // Starts from the first point, not from zeros, which would stretch the box to the origin.
    Bounds b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (auto& p : pts) b.include(p);
    return b;
}

Bounds Line::localBounds() const {
    Bounds b = boundsOf(points);
    double half = strokeWidth / 2;
    return {b.xMin - half, b.yMin - half, b.xMax + half, b.yMax + half};
}

Polygon::Polygon(std::vector<Point> v) : Shape(ObjectKind::Polygon) {
    Bounds b = boundsOf(v);
    w_ = b.width();
    h_ = b.height();
    double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    for (auto& p : v) vertices.push_back({p.x - cx, p.y - cy});
}

Bounds Polygon::localBounds() const {
    // Vertices are centred; the anchor moves the box like any other object's.
    double dx = (0.5 - anchorX) * w_, dy = (0.5 - anchorY) * h_;
    return {-w_ / 2 + dx, -h_ / 2 + dy, w_ / 2 + dx, h_ / 2 + dy};
}

bool Polygon::hitTestLocal(Point p) const {
    double dx = (0.5 - anchorX) * w_, dy = (0.5 - anchorY) * h_;
    // Moves the point instead of the vertices: with anchorX 0 and width 100, x 50 becomes 0, the
    // centre.
    p = {p.x - dx, p.y - dy};
    bool inside = false;
    for (size_t i = 0, j = vertices.size() - 1; i < vertices.size(); j = i++) {
        const Point &a = vertices[i], &b = vertices[j];
        // Each edge crossed to the right flips inside. Level edges fail the first test, so the
        // division never meets a zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace platform
