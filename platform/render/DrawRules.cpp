#include "platform/render/DrawRules.h"

#include "platform/display/Shapes.h"
#include "platform/display/Text.h"
#include "platform/render/PangoTextEngine.h"

namespace platform::drawrules {

namespace {

// Anti-aliasing and cairo's rounding of glyph positions reach just past an outline.
constexpr double kPad = 1;

// Cairo's default miter limit lets a sharp corner reach ten half-widths out.
constexpr double kMiterReach = 5;

Bounds widened(Bounds b, double by) { return {b.xMin - by, b.yMin - by, b.xMax + by, b.yMax + by}; }

}  // namespace

Bounds paintExtent(const DisplayObject& leaf, PangoTextEngine& text) {
    Bounds b = leaf.localBounds();
    switch (leaf.kind()) {
        case ObjectKind::Group:
        case ObjectKind::Container:
        case ObjectKind::Image: return widened(b, kPad);
        case ObjectKind::Text: {
            const auto& t = static_cast<const Text&>(leaf);
            if (!t.text().empty() && t.fontSize() > 0) {
                // Placed as the text painter places it.
                const auto& laid = text.lay(t.text(), t.font(), t.fontSize(), t.wrapWidth(), t.align());
                double ox = b.xMin - laid.offsetX, oy = b.yMin;
                if (!laid.ink.empty()) {
                    b.include(Bounds{laid.ink.xMin + ox, laid.ink.yMin + oy, laid.ink.xMax + ox, laid.ink.yMax + oy});
                }
            }
            return widened(b, kPad);
        }
        case ObjectKind::Line: return widened(b, kPad);  // its box holds its stroke; joins are round
        case ObjectKind::Polygon: return widened(b, kMiterReach * static_cast<const Shape&>(leaf).strokeWidth + kPad);
        case ObjectKind::Rect:
        case ObjectKind::RoundedRect:
        case ObjectKind::Circle: return widened(b, static_cast<const Shape&>(leaf).strokeWidth / 2 + kPad);
    }
    return widened(b, kPad);
}

}  // namespace platform::drawrules
