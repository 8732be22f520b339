/*
 * Paints rectangles, rounded boxes, circles, lines and polygons in the object's own coordinates,
 * multiplying the inherited alpha into each colour. Rectangles and polygons trace a path and hand
 * it to fillAndStroke, while lines are only stroked. Rounded boxes and circles share one routine
 * that paints through cached masks, falling back to a traced path when the mask cache declines.
 * setPaintSource chooses the fill for shapes and text alike, and its result tells the caller
 * whether there is anything to fill.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/MaskCache.h"
#include "platform/render/Painters.h"

namespace platform {

namespace {

void setColor(cairo_t* cr, Color c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

bool hasStroke(const Shape& shape) { return shape.strokeWidth > 0 && shape.strokeColor.a > 0; }

// Fills the current path with the shape's paint, then strokes it centred on the outline.
void fillAndStroke(cairo_t* cr, const Shape& shape, const Bounds& box, double alpha) {
    bool stroked = hasStroke(shape);
    // When there is no fill the path stays in place, so an outline without a fill is still
    // stroked.
    if (setPaintSource(cr, shape.fill, box, alpha)) {
        if (stroked) {
            // Keeps the path for the stroke below; cairo_fill would clear it.
            cairo_fill_preserve(cr);
        } else {
            cairo_fill(cr);
        }
    }
    if (stroked) {
        setColor(cr, shape.strokeColor, alpha);
        cairo_set_line_width(cr, shape.strokeWidth);
        cairo_stroke(cr);
    }
    // The path is not part of what cairo_save and cairo_restore cover. With neither fill nor
    // stroke it would remain and join the next shape's outline.
    cairo_new_path(cr);
}

// A box with round corners of radius r (0: square corners; half the shorter
// side: a circle or a pill).
void traceRoundedBox(cairo_t* cr, const Bounds& b, double r) {
    if (r <= 0) {
        cairo_rectangle(cr, b.xMin, b.yMin, b.width(), b.height());
        return;
    }
    // Keeps the first arc from being joined by a line to an earlier current point.
    cairo_new_sub_path(cr);
    // The arcs run clockwise on screen from the top right corner. cairo_arc itself adds the
    // straight side leading to each next arc, and closing the path adds the top one.
    cairo_arc(cr, b.xMax - r, b.yMin + r, r, -M_PI / 2, 0);
    cairo_arc(cr, b.xMax - r, b.yMax - r, r, 0, M_PI / 2);
    cairo_arc(cr, b.xMin + r, b.yMax - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, b.xMin + r, b.yMin + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Rounded boxes and circles: their curved outlines are costly to scan-convert,
// so fill and stroke go through cached masks whenever the transform allows.
void paintRoundedBox(PaintContext& pc, const Shape& shape, const Bounds& b, double radius, double alpha) {
    // A radius of 30 on a 100 x 40 box becomes 20, giving a pill; a negative one gives square
    // corners.
    double r = std::clamp(radius, 0.0, std::min(b.width(), b.height()) / 2);
    cairo_t* cr = pc.cr;
    bool stroked = hasStroke(shape);
    double w = stroked ? shape.strokeWidth : 0;
    // The stroke is centred on the outline, so half its width lies outside: a width of 4 on a box
    // from 0 to 100 reaches from -2 to 102. Testing this larger box once sends fill and stroke the
    // same way.
    Bounds outer{b.xMin - w / 2, b.yMin - w / 2, b.xMax + w / 2, b.yMax + w / 2};
    if (!pc.masks.accepts(cr, outer)) {
        traceRoundedBox(cr, b, r);
        fillAndStroke(cr, shape, b, alpha);
        return;
    }
    MaskKey key;
    // The key holds geometry but neither colour nor alpha, so shapes that differ only in those can
    // share a mask. Storing the limited r lets oversized radii share one too.
    key.shape[0] = b.xMin;
    key.shape[1] = b.yMin;
    key.shape[2] = b.xMax;
    key.shape[3] = b.yMax;
    key.shape[4] = r;
    // The colour is set on cr, whereas the callback draws only the shape on the mask's context mc.
    if (setPaintSource(cr, shape.fill, b, alpha)) {
        key.part = MaskKey::Part::Fill;
        pc.masks.paintThroughMask(cr, key, b, [&](cairo_t* mc) {
            traceRoundedBox(mc, b, r);
            cairo_fill(mc);
        });
    }
    if (stroked) {
        setColor(cr, shape.strokeColor, alpha);
        key.part = MaskKey::Part::Stroke;
        // Added after the fill is painted, so the fill's key does not depend on the stroke width.
        key.shape[5] = w;
        pc.masks.paintThroughMask(cr, key, outer, [&](cairo_t* mc) {
            traceRoundedBox(mc, b, r);
            cairo_set_line_width(mc, w);
            cairo_stroke(mc);
        });
    }
}

}  // namespace

// Sets the source for a fill, or returns false and leaves the old source in place; the caller must
// then skip the fill, or it would paint in a leftover colour.
bool setPaintSource(cairo_t* cr, const Paint& paint, const Bounds& box, double alpha) {
    switch (paint.kind) {
        case Paint::Kind::None: return false;
        case Paint::Kind::Solid:
            if (paint.color.a * alpha <= 0) return false;
            setColor(cr, paint.color, alpha);
            return true;
        case Paint::Kind::Gradient: {
            // The axis is horizontal, so colour depends on x alone: in a box from 0 to 200, x 100
            // gets an even mix of both colours.
            cairo_pattern_t* gradient = cairo_pattern_create_linear(box.xMin, 0, box.xMax, 0);
            const Color &l = paint.color, &r = paint.color2;
            cairo_pattern_add_color_stop_rgba(gradient, 0, l.r, l.g, l.b, l.a * alpha);
            cairo_pattern_add_color_stop_rgba(gradient, 1, r.r, r.g, r.b, r.a * alpha);
            cairo_set_source(cr, gradient);
            // The context keeps its own reference, so this releases only the local one.
            cairo_pattern_destroy(gradient);
            return true;
        }
    }
    return false;
}

void paintRect(PaintContext& pc, const Rect& rect, double alpha) {
    // Cairo fills and strokes axis-aligned boxes on a fast path of its own.
    Bounds b = rect.localBounds();
    cairo_rectangle(pc.cr, b.xMin, b.yMin, b.width(), b.height());
    fillAndStroke(pc.cr, rect, b, alpha);
}

void paintRoundedRect(PaintContext& pc, const RoundedRect& rect, double alpha) {
    paintRoundedBox(pc, rect, rect.localBounds(), rect.cornerRadius, alpha);
}

void paintCircle(PaintContext& pc, const Circle& circle, double alpha) {
    if (circle.radius <= 0) return;
    // A circle is a box whose corner radius is half its side, so the same outline and masks serve
    // it.
    paintRoundedBox(pc, circle, circle.localBounds(), circle.radius, alpha);
}

void paintLine(PaintContext& pc, const Line& line, double alpha) {
    // A single point makes no segment, and a line has no fill to fall back on.
    if (line.points.size() < 2 || line.strokeWidth <= 0 || line.strokeColor.a <= 0) return;
    cairo_t* cr = pc.cr;
    cairo_move_to(cr, line.points[0].x, line.points[0].y);
    for (size_t i = 1; i < line.points.size(); ++i) cairo_line_to(cr, line.points[i].x, line.points[i].y);
    // Round joins keep sharp turns of a route from growing long miter spikes.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Butt caps end the line exactly at its first and last points.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, line.strokeWidth);
    setColor(cr, line.strokeColor, alpha);
    cairo_stroke(cr);
}

void paintPolygon(PaintContext& pc, const Polygon& polygon, double alpha) {
    // Fewer than three vertices enclose no area; nothing is drawn then, not even a stroke.
    if (polygon.vertices.size() < 3) return;
    cairo_t* cr = pc.cr;
    // The vertices are centred on their box; the anchor shifts that box.
    double dx = (0.5 - polygon.anchorX) * polygon.width(), dy = (0.5 - polygon.anchorY) * polygon.height();
    // An anchor of 0.5 shifts nothing. With anchorX 0 and a width of 80, dx is 40, moving vertices
    // that span -40 to 40 to 0 to 80.
    cairo_move_to(cr, polygon.vertices[0].x + dx, polygon.vertices[0].y + dy);
    for (size_t i = 1; i < polygon.vertices.size(); ++i) {
        cairo_line_to(cr, polygon.vertices[i].x + dx, polygon.vertices[i].y + dy);
    }
    cairo_close_path(cr);
    // The box matters only to a gradient fill, which spans it from left to right.
    fillAndStroke(cr, polygon, polygon.localBounds(), alpha);
}

}  // namespace platform
