#include "platform/render/Damage.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/display/TreeSignature.h"
#include "platform/display/Shapes.h"
#include "platform/display/Text.h"
#include "platform/render/DrawRules.h"
#include "platform/render/LookHash.h"
#include "platform/render/MaskCache.h"
#include "platform/render/PictureCache.h"

namespace platform {

using namespace drawrules;

PixelBox PixelBox::united(const PixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::intersected(const PixelBox& o) const {
    PixelBox b{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return b.empty() ? PixelBox{} : b;
}

namespace {

using lookhash::mix;

// The device pixels a box in some object's units touches once m has placed it.
// One more pixel all round: cairo may round a glyph or an edge onto the next pixel.
PixelBox pixelsOf(const Matrix& m, const Bounds& b) {
    Bounds d = transformedBounds(m, b);
    if (!std::isfinite(d.xMin) || !std::isfinite(d.yMin) || !std::isfinite(d.xMax) || !std::isfinite(d.yMax)) {
        return {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    }
    auto lo = [](double v) { return static_cast<int>(std::clamp(std::floor(v) - 1, -1e9, 1e9)); };
    auto hi = [](double v) { return static_cast<int>(std::clamp(std::ceil(v) + 1, -1e9, 1e9)); };
    return {lo(d.xMin), lo(d.yMin), hi(d.xMax), hi(d.yMax)};
}

// Leaves whose pixels are the same however the clip cuts them: solid boxes,
// shapes and texts composited through a cached mask, pictures kept at their drawn
// size or copied pixel for pixel. The others are drawn whole (see DrawnLeaf).
bool cutSafely(const DisplayObject& obj, const Matrix& m, const Bounds& extent) {
    const bool upright = m.b == 0 && m.c == 0;
    switch (obj.kind()) {
        case ObjectKind::Group:
        case ObjectKind::Container: return true;
        case ObjectKind::Text: {
            // Glyphs drawn one by one (a turned text) may be composited otherwise when cut.
            return static_cast<const Text&>(obj).fill.kind != Paint::Kind::Gradient && upright &&
                   std::abs(m.a * extent.width()) + 8 <= MaskCache::kMaxMaskSide &&
                   std::abs(m.d * extent.height()) + 8 <= MaskCache::kMaxMaskSide;
        }
        case ObjectKind::Image:
            return upright && m.a > 0 && m.d > 0 && std::abs(m.a * obj.width()) + 1 <= PictureCache::kMaxSide &&
                   std::abs(m.d * obj.height()) + 1 <= PictureCache::kMaxSide;
        case ObjectKind::Line:
        case ObjectKind::Polygon: return false;
        case ObjectKind::Rect:
        case ObjectKind::RoundedRect:
        case ObjectKind::Circle: {
            const auto& shape = static_cast<const Shape&>(obj);
            if (shape.fill.kind == Paint::Kind::Gradient || !upright) return false;
            if (obj.kind() == ObjectKind::Rect) return true;
            return std::abs(m.a * obj.width()) + 2 * shape.strokeWidth + 8 <= MaskCache::kMaxMaskSide &&
                   std::abs(m.d * obj.height()) + 2 * shape.strokeWidth + 8 <= MaskCache::kMaxMaskSide;
        }
    }
    return false;
}

struct Collector {
    PangoTextEngine& text;
    std::vector<DrawnLeaf>& out;
    LayerLeaves* layers;
    bool clipped;  // below a container
    bool inPass;   // below a faded group drawn offscreen

    // context: what the leaves below inherit besides their transform and alpha:
    // the clips around them and the offscreen passes they are drawn in.
    // turnedClip: the box of the innermost clip that is not upright, when there is
    // one: its outline is cut like any other, so whatever it holds is drawn whole.
    std::optional<PixelBox> turnedClip;
    void walk(const DisplayObject& obj, const Matrix& parent, double inheritedAlpha, std::uint64_t context,
              const PixelBox& clip) {
        if (!drawsAnything(obj)) return;
        double alpha = inheritedAlpha * std::min(obj.alpha, 1.0);
        Matrix local = obj.localTransform();
        if (!usable(local)) return;
        Matrix m = parent * local;
        switch (obj.kind()) {
            case ObjectKind::Container: {
                Bounds cb = static_cast<const Container&>(obj).clipBounds();
                PixelBox inner = clip.intersected(pixelsOf(m, cb));
                if (inner.empty()) return;
                context = mix(mix(mix(mix(mix(context, m), cb.xMin), cb.yMin), cb.xMax), cb.yMax);
                std::optional<PixelBox> outer = turnedClip;
                const bool wasClipped = clipped;
                if (m.b != 0 || m.c != 0) turnedClip = inner;
                clipped = true;
                children(static_cast<const Group&>(obj), m, alpha, context, inner);
                turnedClip = outer;
                clipped = wasClipped;
                return;
            }
            case ObjectKind::Group: {
                const auto& group = static_cast<const Group&>(obj);
                if (layers && group.drawAsLayer && !clipped && inheritedAlpha == 1) {
                    if (std::optional<DrawnLeaf> leaf = layers->layerLeaf(group, m, alpha, clip)) {
                        leaf->box = clip.intersected(leaf->box);
                        if (!leaf->box.empty()) out.push_back(*leaf);
                        return;
                    }
                }
                children(group, m, alpha, context, clip);
                return;
            }
            default: break;
        }
        Bounds extent = paintExtent(obj, text);
        PixelBox box = clip.intersected(pixelsOf(m, extent));
        if (box.empty()) return;
        std::uint64_t look = mix(mix(mix(ownSignature(obj), m), alpha), context);
        if (turnedClip) {
            out.push_back({&obj, look, *turnedClip, true, inPass});
        } else {
            out.push_back({&obj, look, box, !cutSafely(obj, m, extent), inPass});
        }
    }

    void children(const Group& g, const Matrix& m, double alpha, std::uint64_t context, const PixelBox& clip) {
        if (alpha < 1 && severalDrawnChildren(g)) {
            // Drawn opaque offscreen and faded as one: each pixel depends on the
            // group's alpha and on which pass it belongs to.
            context = mix(mix(context, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&g))), alpha);
            const bool wasInPass = inPass;
            inPass = true;
            for (const auto& c : g.children()) walk(*c, m, 1, context, clip);
            inPass = wasInPass;
            return;
        }
        for (const auto& c : g.children()) walk(*c, m, alpha, context, clip);
    }
};

}  // namespace

void collectLeaves(const DisplayObject& root, double pixelScale, const PixelBox& frame, PangoTextEngine& text,
                   std::vector<DrawnLeaf>& out, LayerLeaves* layers) {
    out.clear();
    Collector c{text, out, layers, false, false, std::nullopt};
    c.walk(root, Matrix::scale(pixelScale, pixelScale), 1, 0, frame);
}

void collectLayerLeaves(const Group& group, const Matrix& m, PangoTextEngine& text, std::vector<DrawnLeaf>& out) {
    out.clear();
    constexpr int kFar = 1 << 29;
    Collector c{text, out, nullptr, false, false, std::nullopt};
    c.children(group, m, 1, 0, PixelBox{-kFar, -kFar, kFar, kFar});
}

void DamageFinder::add(const PixelBox& b) {
    if (!b.empty()) boxes_.push_back(b);
}

const std::vector<PixelBox>& DamageFinder::between(const std::vector<DrawnLeaf>& before,
                                                   const std::vector<DrawnLeaf>& after, const PixelBox& frame,
                                                   const std::vector<PixelBox>& extra) {
    boxes_.clear();
    for (const PixelBox& b : extra) add(b);
    index_.clear();
    for (size_t i = 0; i < before.size(); ++i) index_[before[i].object] = i;
    seen_.assign(before.size(), 0);
    kept_.assign(after.size(), -1);
    for (size_t i = 0; i < after.size(); ++i) {
        const DrawnLeaf& now = after[i];
        auto it = index_.find(now.object);
        if (it == index_.end()) {
            add(now.box);
            continue;
        }
        const DrawnLeaf& was = before[it->second];
        seen_[it->second] = 1;
        if (was.look == now.look && was.box == now.box) {
            kept_[i] = static_cast<long>(it->second);
        } else {
            add(was.box);
            add(now.box);
        }
    }
    for (size_t i = 0; i < before.size(); ++i) {
        if (!seen_[i]) add(before[i].box);
    }

    // Unchanged leaves whose order among themselves stayed as it was: the longest
    // run of them that keeps its order stays, the others changed places with
    // some leaf they may overlap, so their pixels are drawn again.
    std::vector<long> order;  // indices into after of the kept leaves
    for (size_t i = 0; i < after.size(); ++i) {
        if (kept_[i] >= 0) order.push_back(static_cast<long>(i));
    }
    tails_.clear();  // tails_[k]: position in order of the smallest tail of a run of k + 1
    std::vector<long> previous(order.size(), -1);
    for (size_t p = 0; p < order.size(); ++p) {
        long v = kept_[static_cast<size_t>(order[p])];
        auto it = std::lower_bound(tails_.begin(), tails_.end(), v,
                                   [&](long pos, long value) { return kept_[static_cast<size_t>(order[static_cast<size_t>(pos)])] < value; });
        if (it != tails_.begin()) previous[p] = *(it - 1);
        if (it == tails_.end()) {
            tails_.push_back(static_cast<long>(p));
        } else {
            *it = static_cast<long>(p);
        }
    }
    std::vector<char> inRun(order.size(), 0);
    for (long p = tails_.empty() ? -1 : tails_.back(); p >= 0; p = previous[static_cast<size_t>(p)]) {
        inRun[static_cast<size_t>(p)] = 1;
    }
    for (size_t p = 0; p < order.size(); ++p) {
        if (!inRun[p]) add(after[static_cast<size_t>(order[p])].box);
    }
    merge(frame);
    coverWholeLeaves(after, frame);
    return boxes_;
}

void DamageFinder::coverWholeLeaves(const std::vector<DrawnLeaf>& after, const PixelBox& frame) {
    // Growing a box may reach further such leaves: repeat until none is cut.
    for (int round = 0; round < kMaxRounds; ++round) {
        bool grown = false;
        for (auto& b : boxes_) {
            for (const DrawnLeaf& leaf : after) {
                if (!leaf.drawnWhole || leaf.box.intersected(b).empty()) continue;
                PixelBox u = b.united(leaf.box);
                if (!(u == b)) {
                    b = u;
                    grown = true;
                }
            }
        }
        if (!grown) return;
        merge(frame);
    }
    boxes_.assign(1, frame);
}

void DamageFinder::merge(const PixelBox& frame) {
    for (auto& b : boxes_) b = b.intersected(frame);
    boxes_.erase(std::remove_if(boxes_.begin(), boxes_.end(), [](const PixelBox& b) { return b.empty(); }), boxes_.end());
    // Boxes that overlap, or whose common box wastes little, are drawn as one.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < boxes_.size() && !merged; ++i) {
            for (size_t j = i + 1; j < boxes_.size(); ++j) {
                PixelBox u = boxes_[i].united(boxes_[j]);
                bool overlap = !boxes_[i].intersected(boxes_[j]).empty();
                if (overlap || u.area() <= boxes_[i].area() + boxes_[j].area()) {
                    boxes_[i] = u;
                    boxes_.erase(boxes_.begin() + static_cast<long>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    if (boxes_.size() > kMaxBoxes) {
        PixelBox all;
        for (const auto& b : boxes_) all = all.united(b);
        boxes_.assign(1, all);
    }
}

}  // namespace platform
