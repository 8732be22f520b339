/*
 * Keeps groups drawn as pictures between frames, so that a group that only moves by whole pixels
 * is placed again instead of redrawn. Between beginFrame and endFrame, layerLeaf brings a group's
 * picture up to date and records its placement, which placed then hands out for that frame only.
 * The picture is painted over transparency and compared with a second painting over white; where
 * they differ, the pixels depend on what lies beneath and are left to direct drawing. The frame
 * serial ties these steps together, and a byte count over all layers keeps new pictures within the
 * budget.
 */
#include "platform/render/LayerCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/render/DrawRules.h"
#include "platform/render/LookHash.h"

namespace platform {

namespace {

// Translations this close to whole pixels count as whole: transforms multiplied
// out leave such dust, which moves no pixel.
constexpr double kDust = 1e-6;
// Offsets past this are not placed (pixel boxes are ints).
constexpr double kFarthest = 1 << 28;

constexpr Color kTransparent{0, 0, 0, 0};
constexpr Color kWhite{1, 1, 1, 1};

using lookhash::mix;

// Compared exactly: any change of scale or turn needs new pixels, while the translation is left
// out because placing handles it.
bool sameLinearPart(const Matrix& a, const Matrix& b) { return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d; }

size_t bytesOf(const PixelBox& b) { return static_cast<size_t>(b.area()) * 4; }

// y counts from the frame's own top, so callers first subtract the origin of the box the frame
// covers.
const uint32_t* row(const Frame& f, int y) {
    return reinterpret_cast<const uint32_t*>(f.data() + static_cast<size_t>(y) * static_cast<size_t>(f.stride));
}

}  // namespace

LayerCache::LayerCache(PangoTextEngine& text, Painter paint, int edgeMargin)
    : text_(text), paint_(std::move(paint)), edgeMargin_(edgeMargin) {}

void LayerCache::beginFrame(size_t budgetBytes) {
    // A new serial makes the placements of earlier frames invalid at once. The budget is tested
    // only when a layer needs new pixels, so a smaller one drops no existing layer.
    ++serial_;
    budget_ = budgetBytes;
}

void LayerCache::release(Layer& layer) {
    // The byte count is taken from the box, so this must come before the box is reset. The refused
    // mark survives a release.
    if (layer.pixels) bytes_ -= bytesOf(layer.box);
    layer.pixels.reset();
    layer.drawn.clear();
    layer.box = {};
    layer.check = Check::Unknown;
    layer.dependent.clear();
}

void LayerCache::endFrame() {
    for (auto it = layers_.begin(); it != layers_.end();) {
        // Drops layers not asked for in this frame and those whose group is gone. A refused group
        // keeps its mark while it is asked for every frame; once it misses one, the entry goes and
        // it may be tried afresh.
        if (it->second.seen != serial_ || !it->second.group) {
            release(it->second);
            it = layers_.erase(it);
        } else {
            ++it;
        }
    }
}

const LayerCache::Placement* LayerCache::placed(const Group& group) const {
    auto it = layers_.find(&group);
    // The pointer leads into the map entry, so it must not be used after endFrame has erased that
    // entry.
    if (it == layers_.end() || it->second.placedIn != serial_) return nullptr;
    return &it->second.placement;
}

std::optional<DrawnLeaf> LayerCache::layerLeaf(const Group& group, const Matrix& m, double alpha,
                                               const PixelBox& frame) {
    auto it = layers_.find(&group);
    if (it != layers_.end() && it->second.group.get() != &group) {
        // Another group at the address of one that went.
        release(it->second);
        // Erased rather than reused, so that the newcomer inherits neither pixels nor a refusal.
        layers_.erase(it);
        it = layers_.end();
    }
    if (it == layers_.end()) {
        it = layers_.emplace(&group, Layer{}).first;
        // A weak reference, so that the cache does not keep the group alive and can tell when its
        // address is reused.
        it->second.group = WeakRef<Group>(const_cast<Group*>(&group));
    }
    Layer& layer = it->second;
    layer.seen = serial_;
    if (layer.refused) return std::nullopt;

    // Faded, a group of one drawn child passes its alpha down to that child
    // instead of blending the child's picture.
    const bool faded = alpha < 1;
    if (faded && !drawrules::severalDrawnChildren(group)) return std::nullopt;
    // A tx of 12.0000004 is placed at 12; 12.25 is turned down, since the kept pixels would have
    // to be resampled. This refusal holds for the one call only.
    const double dx = std::round(m.tx), dy = std::round(m.ty);
    if (std::abs(m.tx - dx) > kDust || std::abs(m.ty - dy) > kDust || std::abs(dx) > kFarthest ||
        std::abs(dy) > kFarthest) {
        return std::nullopt;
    }
    const int ix = static_cast<int>(dx), iy = static_cast<int>(dy);
    Matrix at = m;
    // The picture is drawn without translation, so a moving group keeps its pixels.
    at.tx = at.ty = 0;
    if (layer.pixels && !sameLinearPart(layer.m, at)) release(layer);
    layer.m = at;
    // The frame as seen from the layer: a frame spanning 0 to 800 with the group at 100 gives -100
    // to 700.
    const PixelBox window{frame.x0 - ix, frame.y0 - iy, frame.x1 - ix, frame.y1 - iy};
    if (!bringUpToDate(layer, group, window)) return std::nullopt;
    // Only an unfaded layer needs the check, and it waits until such a placement is asked for. A
    // faded group's picture is blended as a whole, so a failed check does not bar it.
    if (!faded && layer.check == Check::Unknown) {
        layer.check = checkOverWhite(layer, group, nullptr) ? Check::Done : Check::Failed;
    }
    if ((!faded && layer.check == Check::Failed) || !dependentDrawnAlike(layer)) {
        // Placing it would blend what lies beneath otherwise than drawing does.
        release(layer);
        layer.refused = true;
        return std::nullopt;
    }

    layer.placement.pixels = &*layer.pixels;
    layer.placement.x = layer.box.x0 + ix;
    layer.placement.y = layer.box.y0 + iy;
    layer.placement.alpha = alpha;
    layer.placement.drawnDirectly.clear();
    for (const PixelBox& b : layer.dependent) {
        layer.placement.drawnDirectly.push_back(PixelBox{b.x0 + ix, b.y0 + iy, b.x1 + ix, b.y1 + iy});
    }
    layer.placedIn = serial_;
    DrawnLeaf leaf;
    leaf.object = &group;
    // The look changes when the picture was repainted, moved or faded, and stays the same
    // otherwise, so comparing looks tells whether the layer changed.
    leaf.look = mix(mix(mix(layer.version, dx), dy), alpha);
    // Only the part inside the frame, as nothing outside it was painted.
    leaf.box = PixelBox{layer.shown.x0 + ix, layer.shown.y0 + iy, layer.shown.x1 + ix, layer.shown.y1 + iy};
    return leaf;
}

namespace {

// The parts of b outside cut: up to four boxes.
void subtract(const PixelBox& b, const PixelBox& cut, std::vector<PixelBox>& out) {
    // Without an overlap b comes back whole, unless it is empty.
    PixelBox c = b.intersected(cut);
    if (c.empty()) {
        if (!b.empty()) out.push_back(b);
        return;
    }
    // Full-width strips above and below, then the sides between them, so no parts overlap. Cutting
    // 4,4 to 6,6 out of 0,0 to 10,10 gives rows 0 to 4, rows 6 to 10, and two pieces 4 wide and 2
    // high.
    for (const PixelBox& part : {PixelBox{b.x0, b.y0, b.x1, c.y0}, PixelBox{b.x0, c.y1, b.x1, b.y1},
                                 PixelBox{b.x0, c.y0, c.x0, c.y1}, PixelBox{c.x1, c.y0, b.x1, c.y1}}) {
        if (!part.empty()) out.push_back(part);
    }
}

}  // namespace

bool LayerCache::bringUpToDate(Layer& layer, const Group& group, const PixelBox& window) {
    // Gathers the group's leaves in layer coordinates and repaints just what changed since the
    // last call. False means there is no picture to place: nothing is drawn, or the budget is
    // spent.
    collectLayerLeaves(group, layer.m, text_, leaves_);
    PixelBox box;
    for (const DrawnLeaf& leaf : leaves_) box = box.united(leaf.box);
    if (box.empty()) {
        release(layer);
        return false;
    }
    // The box fixes both the picture's size and its origin, so another box needs new pixels.
    if (layer.pixels && !(layer.box == box)) release(layer);
    // Where the frame's edges cross an object drawn otherwise when cut, its pixels
    // change as the edges move over it.
    const PixelBox shown = window.intersected(box);
    for (DrawnLeaf& leaf : leaves_) {
        if (leaf.drawnWhole) leaf.box = leaf.box.intersected(shown);
    }
    std::erase_if(leaves_, [](const DrawnLeaf& leaf) { return leaf.box.empty(); });

    bool whole = !layer.pixels;
    std::vector<PixelBox> boxes;
    if (whole) {
        // Nothing has been recorded yet, so a later call can try again when there is room.
        if (bytes_ + bytesOf(box) > budget_) return false;
        layer.box = box;
        layer.pixels.emplace(box.x1 - box.x0, box.y1 - box.y0);
        bytes_ += bytesOf(box);
    } else {
        std::vector<PixelBox> cameIntoView;
        // Earlier paintings stopped at the old shown part. If that was 0 to 100 across and is now
        // 10 to 110, the strip from 100 to 110 has never been painted.
        subtract(shown, layer.shown, cameIntoView);
        boxes = damageFinder_.between(layer.drawn, leaves_, shown, cameIntoView);
        long area = 0;
        for (const PixelBox& b : boxes) area += b.area();
        // Past this share of the visible part, one full painting replaces the many small ones.
        whole = static_cast<double>(area) > kFullRedrawShare * static_cast<double>(shown.area());
    }
    // The swap keeps the new list for the next comparison and leaves the old one as scratch
    // storage.
    std::swap(layer.drawn, leaves_);
    layer.shown = shown;
    // Returning before the version rises keeps the layer's look unchanged.
    if (!whole && boxes.empty()) return true;
    paint_(group, layer.m, *layer.pixels, box.x0, box.y0, shown, kTransparent, whole ? nullptr : &boxes);
    // The counter is shared by the layers, so a layer released and painted anew never repeats an
    // old version.
    layer.version = ++versions_;
    if (whole) {
        // A full painting makes earlier findings void, and layerLeaf checks again when needed. A
        // partial one needs only its boxes checked, and only if a check was done before; an
        // Unknown layer gets its full check later.
        layer.check = Check::Unknown;
        layer.dependent.clear();
    } else if (layer.check == Check::Done && !checkOverWhite(layer, group, &boxes)) {
        layer.check = Check::Failed;
    }
    return true;
}

bool LayerCache::checkOverWhite(Layer& layer, const Group& group, const std::vector<PixelBox>* boxes) {
    // The white drawing covers the surfaces the boxes were drawn on, so that each
    // is drawn as it was over transparency.
    PixelBox area = layer.shown;
    if (boxes) {
        area = {};
        for (const PixelBox& b : *boxes) area = area.united(b);
        area = PixelBox{area.x0 - edgeMargin_, area.y0 - edgeMargin_, area.x1 + edgeMargin_, area.y1 + edgeMargin_}
                   .intersected(layer.shown);
    }
    // Nothing visible was painted, so nothing can depend on the background.
    if (area.empty()) return true;
    Frame white(area.x1 - area.x0, area.y1 - area.y0);
    paint_(group, layer.m, white, area.x0, area.y0, layer.shown, kWhite, boxes);
    Frame& clear = *layer.pixels;
    // Pixels that differ, gathered into boxes row by row: a run of them joins the
    // box that ended on the row above beside it.
    constexpr int kJoin = 8;
    // Runs parallel to the dependent boxes added in this call, with the last row each reached;
    // boxes found earlier are not grown.
    std::vector<long> lastRow;
    const size_t before = layer.dependent.size();
    auto gather = [&](const PixelBox& b) {
        for (int y = b.y0; y < b.y1; ++y) {
            // The two frames start at different origins, so each pointer is shifted by its own.
            const uint32_t* overClear = row(clear, y - layer.box.y0) + (b.x0 - layer.box.x0);
            const uint32_t* overWhite = row(white, y - area.y0) + (b.x0 - area.x0);
            for (int x = 0; x < b.x1 - b.x0;) {
                // An untouched pixel is 0, and an opaque one is the same over both backgrounds.
                // Half-transparent black is 0x80000000 over nothing but an opaque grey over white,
                // so it counts as dependent.
                if (overClear[x] == 0 || overClear[x] == overWhite[x]) {
                    ++x;
                    continue;
                }
                int end = x + 1;
                for (int gap = 0; end < b.x1 - b.x0 && gap <= kJoin; ++end) {
                    // Up to eight equal pixels are bridged; the ninth ends the run and is still
                    // inside it. A lone differing pixel at 0 in a wide row thus gives a run from 0
                    // to 10.
                    gap = overClear[end] == 0 || overClear[end] == overWhite[end] ? gap + 1 : 0;
                }
                PixelBox run{b.x0 + x, y, b.x0 + end, y + 1};
                bool joined = false;
                for (size_t i = before; i < layer.dependent.size() && !joined; ++i) {
                    PixelBox& d = layer.dependent[i];
                    // A box already extended on this row fails the test, so a second run beside it
                    // starts a box of its own.
                    if (lastRow[i - before] == y - 1 && run.x0 <= d.x1 + kJoin && run.x1 + kJoin >= d.x0) {
                        d = d.united(run);
                        lastRow[i - before] = y;
                        joined = true;
                    }
                }
                if (!joined) {
                    // Too scattered to be worth placing: the check fails, and an unfaded group is
                    // then refused.
                    if (layer.dependent.size() >= kMaxDependentBoxes) return false;
                    layer.dependent.push_back(run);
                    lastRow.push_back(y);
                }
                x = end;
            }
        }
        return true;
    };
    bool ok = true;
    if (!boxes) {
        ok = gather(area);
    } else {
        for (const PixelBox& b : *boxes) {
            ok = ok && gather(b.intersected(area));
        }
    }
    if (!ok) return false;
    // Left clear, so that placing the layer leaves what lies beneath for the group's own drawing.
    for (const PixelBox& d : layer.dependent) {
        // Boxes from earlier checks are cleared again too, since a partial painting may have drawn
        // over them.
        PixelBox c = d.intersected(layer.box);
        for (int y = c.y0; y < c.y1; ++y) {
            std::memset(clear.data() + static_cast<size_t>(y - layer.box.y0) * static_cast<size_t>(clear.stride) +
                            static_cast<size_t>(c.x0 - layer.box.x0) * 4,
                        0, static_cast<size_t>(c.x1 - c.x0) * 4);
        }
    }
    return true;
}

bool LayerCache::dependentDrawnAlike(const Layer& layer) {
    // Drawn under a clip of those boxes, such objects could come out otherwise than in a whole drawing.
    return std::none_of(layer.drawn.begin(), layer.drawn.end(), [&](const DrawnLeaf& leaf) {
        // Tested at each placement, because both the leaves and the dependent boxes can change
        // between frames. One such leaf touching a dependent box is enough to refuse the layer,
        // faded or not.
        return (leaf.drawnWhole || leaf.offscreen) &&
               std::any_of(layer.dependent.begin(), layer.dependent.end(),
                           [&](const PixelBox& d) { return !leaf.box.intersected(d).empty(); });
    });
}

}  // namespace platform
