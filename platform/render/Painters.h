#pragma once
// Draws one display object of each kind in its own coordinates (the renderer has
// already applied its transform). alpha is the object's alpha times what its
// groups pass down.
#include <cairo.h>

#include "platform/display/Geometry.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"
#include "platform/display/Text.h"

namespace platform {

class PangoTextEngine;
class MaskCache;
class PictureCache;
class LayerCache;

// What painting needs besides the object: the cairo context and the renderer's
// caches; layers when groups may be placed from their layers.
struct PaintContext {
    cairo_t* cr;
    PangoTextEngine& text;
    MaskCache& masks;
    PictureCache& pictures;
    const LayerCache* layers;
};

void paintRect(PaintContext& pc, const Rect& rect, double alpha);
void paintRoundedRect(PaintContext& pc, const RoundedRect& rect, double alpha);
void paintCircle(PaintContext& pc, const Circle& circle, double alpha);
void paintLine(PaintContext& pc, const Line& line, double alpha);
void paintPolygon(PaintContext& pc, const Polygon& polygon, double alpha);
void paintText(PaintContext& pc, const Text& text, double alpha);
void paintImage(PaintContext& pc, const Image& image, double alpha);

// Sets paint as the source over box (a gradient runs from box's left edge to its
// right edge); false when it would draw nothing.
bool setPaintSource(cairo_t* cr, const Paint& paint, const Bounds& box, double alpha);

}  // namespace platform
