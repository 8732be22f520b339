#pragma once
// Draws the display tree into a frame with cairo. Content units are scaled by
// the pixel scale (2 on a double-resolution phone), so one tree gives the same
// picture at any screen density.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/display/Group.h"
#include "platform/display/Stage.h"
#include "platform/render/Damage.h"
#include "platform/render/Frame.h"
#include "platform/render/LayerCache.h"
#include "platform/render/MaskCache.h"
#include "platform/render/PangoTextEngine.h"
#include "platform/render/PictureCache.h"


namespace platform {

struct PaintContext;

class Renderer {
public:
    // Lays texts out with an engine of its own.
    Renderer();
    // Lays texts out with the engine that measured them, sharing its layout cache.
    explicit Renderer(PangoTextEngine& text);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears frame to background, then draws the stage's whole tree on it.
    void render(Stage& stage, Frame& frame, double pixelScale, Color background);
    // The same for any subtree, drawn as if it were the root.
    void render(const DisplayObject& root, Frame& frame, double pixelScale, Color background);

    // Brings the renderer's own frame of width x height pixels up to date with the
    // tree and returns it. Only the pixels where something changed since the last
    // update are drawn again; all of them after a change of size, scale or
    // background. Groups marked drawAsLayer are placed from layers of their own
    // while that gives the same pixels (see LayerCache). The result equals a frame
    // drawn from scratch.
    const Frame& update(Stage& stage, int width, int height, double pixelScale, Color background);
    const Frame& update(const DisplayObject& root, int width, int height, double pixelScale, Color background);
    // Where the last update drew, in frame pixels; empty when nothing had changed.
    const std::vector<PixelBox>& lastDamage() const { return damage_; }

    PangoTextEngine& textEngine() { return *text_; }
    const MaskCache& masks() const { return masks_; }
    const PictureCache& pictures() const { return pictures_; }
    const LayerCache& layers() const { return layers_; }

    // Past this share of the frame, damage is drawn as one full frame.
    static constexpr double kFullRedrawShare = 0.5;
    // Pixels drawn around each damaged box and thrown away (see paint).
    static constexpr int kEdgeMargin = 4;
    // The layers of a frame hold at most this many frames' worth of pixels: two
    // screens and their edges. Checking a new layer takes one more of its size
    // for as long as the check lasts.
    static constexpr double kLayerBudgetFrames = 2.25;

private:
    Renderer(PangoTextEngine* text, std::unique_ptr<PangoTextEngine> own);
    using DrawFn = std::function<void(PaintContext&)>;
    // Draws into target, whose pixel (0, 0) is the drawing's pixel (atX, atY), over
    // background: all of edges (the drawing's pixels), or only inside boxes when they
    // are given. The drawing is cut at edges, as a whole drawing on a surface of that
    // box would be.
    void paint(Frame& target, int atX, int atY, const PixelBox& edges, Color background,
               const std::vector<PixelBox>* boxes, const LayerCache* layers, const DrawFn& drawTree);
    // The whole tree into frame, only inside clip when one is given.
    void paintTree(const DisplayObject& root, Frame& frame, double pixelScale, Color background,
                   const std::vector<PixelBox>* clip, const LayerCache* layers);
    void draw(PaintContext& pc, const DisplayObject& obj, double inheritedAlpha);
    void drawChildren(PaintContext& pc, const Group& group, double alpha);
    void placeLayer(PaintContext& pc, const Group& group, const LayerCache::Placement& layer);

    std::unique_ptr<PangoTextEngine> ownText_;
    PangoTextEngine* text_;
    MaskCache masks_;
    PictureCache pictures_;

    // What update keeps between frames: the frame, how it was drawn, and its leaves.
    std::optional<Frame> retained_;
    double retainedScale_ = 0;
    Color retainedBackground_;
    std::vector<DrawnLeaf> drawn_, next_;
    DamageFinder damageFinder_;
    std::vector<PixelBox> damage_;
    LayerCache layers_;
};

}  // namespace platform
