#pragma once
// The rules by which the renderer decides what a tree draws; the damage
// finder follows the very same ones, so that both agree on every pixel.
#include <cmath>

#include "platform/display/Group.h"

namespace platform {
class PangoTextEngine;
}

namespace platform::drawrules {

// A transform that squashes an object flat would put cairo into an error state
// that spoils the rest of the frame, so such objects are skipped: they show nothing anyway.
inline bool usable(const Matrix& m) {
    constexpr double kMinDeterminant = 1e-12;
    double det = m.a * m.d - m.b * m.c;
    return std::isfinite(det) && std::abs(det) > kMinDeterminant && std::isfinite(m.tx) && std::isfinite(m.ty);
}

inline bool drawsAnything(const DisplayObject& obj) { return obj.isVisible && obj.alpha > 0; }

// Whether more than one child would draw: only then can children overlap, and
// only then does group alpha need an offscreen pass.
inline bool severalDrawnChildren(const Group& g) {
    int drawn = 0;
    for (const auto& c : g.children()) {
        if (drawsAnything(*c) && ++drawn > 1) return true;
    }
    return false;
}

inline bool isGroup(const DisplayObject& obj) {
    return obj.kind() == ObjectKind::Group || obj.kind() == ObjectKind::Container;
}

// The box, in a leaf's own units, that holds every pixel it may paint: its box
// with half its stroke (a polygon's mitred corners reach further), a text's ink
// wherever its glyphs reach.
Bounds paintExtent(const DisplayObject& leaf, PangoTextEngine& text);

}  // namespace platform::drawrules
