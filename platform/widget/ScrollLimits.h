#pragma once
// The range a scroll view's content position may take. Positions are those of the
// content's top-left corner in the view: 0 at the start, negative once scrolled.
#include <algorithm>

#include "platform/display/Geometry.h"

namespace platform {

struct ScrollLimits {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;

    Point clamp(Point p) const { return {std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY)}; }
    bool contains(Point p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
};

}  // namespace platform
