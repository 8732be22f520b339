#pragma once
// What changed on the frame between two drawings of a tree. Each drawn leaf is
// recorded with the pixels it may touch and a fingerprint of everything its
// pixels depend on (its own properties, its transform on the frame, the alpha and
// clip it is drawn under); the damage is where a leaf appeared, went, changed, or
// moved past another in the drawing order. Redrawing only those pixels gives the
// same frame as drawing it all again.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include "platform/display/Group.h"

namespace platform {

class PangoTextEngine;

// Device pixels [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    PixelBox united(const PixelBox& o) const;
    PixelBox intersected(const PixelBox& o) const;
    bool operator==(const PixelBox&) const = default;
};

struct DrawnLeaf {
    const DisplayObject* object = nullptr;
    std::uint64_t look = 0;
    PixelBox box;
    // Cairo cuts outlines at the clip before filling them, and pixman computes
    // gradients and transformed pictures stepwise from where a run starts: where
    // the edge of the damage crosses such a leaf, its pixels may come out a level
    // apart from a whole drawing. Damage that touches one covers all of it.
    bool drawnWhole = false;
    // Drawn in the offscreen pass of a faded group, whose surface cairo cuts at the clip.
    bool offscreen = false;
};

// Groups drawn from a layer of their own stand on the frame as one leaf each.
class LayerLeaves {
public:
    // The leaf that stands for group, marked drawAsLayer and met at transform m on
    // the frame (neither clipped nor faded by its parents) with its own alpha, when
    // this frame places its layer; nothing when the group is drawn object by object.
    // frame: the frame's pixels.
    virtual std::optional<DrawnLeaf> layerLeaf(const Group& group, const Matrix& m, double alpha,
                                               const PixelBox& frame) = 0;

protected:
    ~LayerLeaves() = default;
};

// The leaves root draws on a frame of frame's size at pixelScale, in drawing order.
// The text engine gives the ink of texts, which may reach past their box.
void collectLeaves(const DisplayObject& root, double pixelScale, const PixelBox& frame, PangoTextEngine& text,
                   std::vector<DrawnLeaf>& out, LayerLeaves* layers = nullptr);
// The leaves of group's children drawn at transform m and full opacity, clipped by
// nothing outside the group: what a layer of the group holds.
void collectLayerLeaves(const Group& group, const Matrix& m, PangoTextEngine& text, std::vector<DrawnLeaf>& out);

class DamageFinder {
public:
    // Boxes (not overlapping much, within frame) that cover every pixel where
    // after would draw otherwise than before, and the extra boxes given. Empty when
    // nothing changed.
    const std::vector<PixelBox>& between(const std::vector<DrawnLeaf>& before, const std::vector<DrawnLeaf>& after,
                                         const PixelBox& frame, const std::vector<PixelBox>& extra = {});

    // Past this many boxes they are merged into their common box.
    static constexpr size_t kMaxBoxes = 8;
    // Rounds of growing boxes over leaves drawn whole before the whole frame is taken.
    static constexpr int kMaxRounds = 8;

private:
    void add(const PixelBox& b);
    void merge(const PixelBox& frame);
    void coverWholeLeaves(const std::vector<DrawnLeaf>& after, const PixelBox& frame);

    std::unordered_map<const DisplayObject*, size_t> index_;
    std::vector<long> kept_;      // for each leaf of after: its index in before when unchanged, else -1
    std::vector<long> tails_;     // longest in-order run search
    std::vector<char> seen_;
    std::vector<PixelBox> boxes_;
};

}  // namespace platform
