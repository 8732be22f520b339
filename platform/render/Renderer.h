#pragma once
// Draws the display tree into a frame with cairo. Content units are scaled by
// the pixel scale (2 on a double-resolution phone), so one tree gives the same
// picture at any screen density.
#include <memory>

#include "platform/display/Geometry.h"
#include "platform/display/Group.h"
#include "platform/display/Stage.h"
#include "platform/render/Frame.h"
#include "platform/render/MaskCache.h"
#include "platform/render/PangoTextEngine.h"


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

    PangoTextEngine& textEngine() { return *text_; }
    const MaskCache& masks() const { return masks_; }

private:
    void draw(PaintContext& pc, const DisplayObject& obj, double inheritedAlpha);
    void drawChildren(PaintContext& pc, const Group& group, double alpha);

    std::unique_ptr<PangoTextEngine> ownText_;
    PangoTextEngine* text_;
    MaskCache masks_;
};

}  // namespace platform
