#pragma once
// Pictures of whole groups that move or fade without changing inside (a scene
// sliding in). A group marked drawAsLayer is drawn once into a layer of its own,
// and each frame places that layer instead of drawing the group's objects again;
// when something inside changes, only that part of the layer is drawn again, the
// way the renderer's own frame is kept. A layer holds what the frame shows of the
// group, drawn as the frame would draw it: cut at the frame's edges. As the group
// moves, the part that comes into view is drawn, and so are the objects that cairo
// draws otherwise when cut (see DrawnLeaf) where the frame's edges cross them.
// A layer is placed only where that gives the very pixels drawing the group would:
//   - at whole-pixel offsets from where it was drawn, the group's transform
//     otherwise the same;
//   - at full opacity, for the pixels that do not depend on what lies beneath:
//     each is drawn over a transparent and over a white background, and must come
//     out untouched or alike. Blending gives each channel a value that grows with
//     the one beneath it, so alike over both means alike over anything between.
//     The few others (the soft edge of a picture over nothing) are left clear in
//     the layer and the group is drawn there object by object, over what lies
//     beneath, when no object there is drawn otherwise when cut;
//   - faded, always: a faded group is drawn offscreen from transparency and then
//     blended as one picture, which is what placing its layer does.
// Layers that a frame did not place are let go at its end, so a layer lives as
// long as the animation that marked its group, and together they stay within a
// budget of pixels.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/display/Group.h"
#include "platform/render/Damage.h"
#include "platform/render/Frame.h"

namespace platform {

class PangoTextEngine;

class LayerCache : public LayerLeaves {
public:
    // Draws group's children at transform m and full opacity into target, whose
    // pixel (0, 0) is the drawing's pixel (atX, atY), over background: all of edges
    // (the drawing's pixels), or only inside boxes when they are given. The drawing
    // is cut at edges, as a whole drawing on a surface of that box would be.
    using Painter = std::function<void(const Group& group, const Matrix& m, Frame& target, int atX, int atY,
                                       const PixelBox& edges, Color background, const std::vector<PixelBox>* boxes)>;

    // edgeMargin: how far past a box the painter draws a box it draws alone.
    LayerCache(PangoTextEngine& text, Painter paint, int edgeMargin);

    // Starts a frame whose layers may hold budgetBytes of pixels in all.
    void beginFrame(size_t budgetBytes);
    std::optional<DrawnLeaf> layerLeaf(const Group& group, const Matrix& m, double alpha,
                                       const PixelBox& frame) override;
    // Lets go the layers this frame did not meet.
    void endFrame();

    // Where this frame places group's layer: its pixels, its frame position and
    // alpha, and the boxes (frame pixels) where the group is drawn object by object.
    struct Placement {
        const Frame* pixels = nullptr;
        int x = 0, y = 0;
        double alpha = 1;
        std::vector<PixelBox> drawnDirectly;
    };
    // nullptr when this frame draws group object by object.
    const Placement* placed(const Group& group) const;

    size_t size() const { return layers_.size(); }
    size_t bytes() const { return bytes_; }

    // Past this share of a layer, what changed in it is drawn as the whole layer.
    static constexpr double kFullRedrawShare = 0.5;
    // Past this many boxes of pixels that depend on what lies beneath, a layer is not placed at full opacity.
    static constexpr size_t kMaxDependentBoxes = 32;

private:
    enum class Check { Unknown, Done, Failed };
    struct Layer {
        WeakRef<Group> group;
        Matrix m;      // the group's transform, less its whole-pixel translation
        PixelBox box;    // the pixels the group may touch, in m's pixels: the layer's size
        PixelBox shown;  // the part of box on the frame, the only part drawn
        std::optional<Frame> pixels;
        std::vector<DrawnLeaf> drawn;
        std::uint64_t version = 0;
        Check check = Check::Unknown;
        std::vector<PixelBox> dependent;  // pixels that depend on what lies beneath, left clear
        bool refused = false;             // drawn object by object while marked
        long seen = 0;
        Placement placement;
        long placedIn = 0;
    };

    // Draws what changed or came into view since the layer was drawn, or all it
    // shows of the group through window (the frame, in m's pixels); false when it cannot.
    bool bringUpToDate(Layer& layer, const Group& group, const PixelBox& window);
    // Adds to the layer's dependent boxes the pixels of boxes (all it shows when
    // nullptr), as last drawn, that come out otherwise over a white background, and
    // clears them; false when they are too many.
    bool checkOverWhite(Layer& layer, const Group& group, const std::vector<PixelBox>* boxes);
    // Whether the group can be drawn object by object in the dependent boxes alone.
    static bool dependentDrawnAlike(const Layer& layer);
    void release(Layer& layer);

    PangoTextEngine& text_;
    Painter paint_;
    int edgeMargin_;
    std::unordered_map<const Group*, Layer> layers_;
    std::vector<DrawnLeaf> leaves_;
    DamageFinder damageFinder_;
    size_t budget_ = 0, bytes_ = 0;
    long serial_ = 0;
    std::uint64_t versions_ = 0;
};

}  // namespace platform
