#include "platform/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Painters.h"

namespace platform {

namespace {

// A transform that squashes an object flat would put cairo into an error state
// that spoils the rest of the frame, so such objects are skipped: they show nothing anyway.
constexpr double kMinDeterminant = 1e-12;

bool usable(const Matrix& m) {
    double det = m.a * m.d - m.b * m.c;
    return std::isfinite(det) && std::abs(det) > kMinDeterminant && std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool drawsAnything(const DisplayObject& obj) { return obj.isVisible && obj.alpha > 0; }

// Whether more than one child would draw: only then can children overlap, and
// only then does group alpha need an offscreen pass.
bool severalDrawnChildren(const Group& g) {
    int drawn = 0;
    for (const auto& c : g.children()) {
        if (drawsAnything(*c) && ++drawn > 1) return true;
    }
    return false;
}

// What an object may paint beyond its box: half a stroke, anti-aliasing, a glyph's overhang.
constexpr double kPaintMargin = 4;

// Whether a leaf object's box, widened by what it may paint beyond it, misses the
// clip (both in the object's own coordinates, where the clip's extents are a box
// that holds the whole clip): then drawing it would change no pixel.
bool outsideClip(cairo_t* cr, const DisplayObject& obj) {
    if (obj.kind() == ObjectKind::Group || obj.kind() == ObjectKind::Container) return false;
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    Bounds b = obj.localBounds();
    double margin = kPaintMargin;
    if (obj.kind() != ObjectKind::Text && obj.kind() != ObjectKind::Image) {
        margin += static_cast<const Shape&>(obj).strokeWidth;
    }
    return b.xMax + margin < x1 || b.xMin - margin > x2 || b.yMax + margin < y1 || b.yMin - margin > y2;
}

}  // namespace

Renderer::Renderer() : ownText_(std::make_unique<PangoTextEngine>()), text_(ownText_.get()) {}

Renderer::Renderer(PangoTextEngine& text) : text_(&text) {}

void Renderer::render(Stage& stage, Frame& frame, double pixelScale, Color background) {
    render(stage.root(), frame, pixelScale, background);
}

void Renderer::render(const DisplayObject& root, Frame& frame, double pixelScale, Color background) {
    if (frame.width == 0 || frame.height == 0) return;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(frame.data(), CAIRO_FORMAT_ARGB32, frame.width, frame.height, frame.stride);
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, background.r, background.g, background.b, background.a);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    double scale = pixelScale > 0 && std::isfinite(pixelScale) ? pixelScale : 1;
    cairo_scale(cr, scale, scale);
    PaintContext pc{cr, *text_, masks_};
    draw(pc, root, 1);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

void Renderer::draw(PaintContext& pc, const DisplayObject& obj, double inheritedAlpha) {
    if (!drawsAnything(obj)) return;
    double alpha = inheritedAlpha * std::min(obj.alpha, 1.0);
    Matrix m = obj.localTransform();
    if (!usable(m)) return;

    cairo_t* cr = pc.cr;
    cairo_save(cr);
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_transform(cr, &cm);
    if (outsideClip(cr, obj)) {
        cairo_restore(cr);
        return;
    }
    switch (obj.kind()) {
        case ObjectKind::Container: {
            Bounds clip = static_cast<const Container&>(obj).clipBounds();
            cairo_rectangle(cr, clip.xMin, clip.yMin, clip.width(), clip.height());
            cairo_clip(cr);
            drawChildren(pc, static_cast<const Group&>(obj), alpha);
            break;
        }
        case ObjectKind::Group: drawChildren(pc, static_cast<const Group&>(obj), alpha); break;
        case ObjectKind::Rect: paintRect(pc, static_cast<const Rect&>(obj), alpha); break;
        case ObjectKind::RoundedRect: paintRoundedRect(pc, static_cast<const RoundedRect&>(obj), alpha); break;
        case ObjectKind::Circle: paintCircle(pc, static_cast<const Circle&>(obj), alpha); break;
        case ObjectKind::Line: paintLine(pc, static_cast<const Line&>(obj), alpha); break;
        case ObjectKind::Polygon: paintPolygon(pc, static_cast<const Polygon&>(obj), alpha); break;
        case ObjectKind::Text: paintText(pc, static_cast<const Text&>(obj), alpha); break;
        case ObjectKind::Image: paintImage(pc, static_cast<const Image&>(obj), alpha); break;
    }
    cairo_restore(cr);
}

void Renderer::drawChildren(PaintContext& pc, const Group& group, double alpha) {
    cairo_t* cr = pc.cr;
    if (alpha < 1 && severalDrawnChildren(group)) {
        // Children that overlap must not show through one another: they are
        // drawn opaque offscreen and the result is faded as one picture.
        cairo_push_group(cr);
        for (const auto& c : group.children()) draw(pc, *c, 1);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
        return;
    }
    for (const auto& c : group.children()) draw(pc, *c, alpha);
}

}  // namespace platform
