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

void paintRect(cairo_t* cr, const Rect& rect, double alpha);
void paintRoundedRect(cairo_t* cr, const RoundedRect& rect, double alpha);
void paintCircle(cairo_t* cr, const Circle& circle, double alpha);
void paintLine(cairo_t* cr, const Line& line, double alpha);
void paintPolygon(cairo_t* cr, const Polygon& polygon, double alpha);
void paintText(cairo_t* cr, const Text& text, PangoTextEngine& engine, double alpha);
void paintImage(cairo_t* cr, const Image& image, double alpha);

// Sets paint as the source over box (a gradient runs from box's left edge to its
// right edge); false when it would draw nothing.
bool setPaintSource(cairo_t* cr, const Paint& paint, const Bounds& box, double alpha);

}  // namespace platform
