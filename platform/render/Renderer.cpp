/*
 * Draws a display tree with cairo, either whole or by redrawing just the boxes that changed since
 * the last update. Both routes go through paintTree to paint, which prepares a surface, clears it
 * to the background and hands a PaintContext to a callback. The callback walks the tree with draw
 * and drawChildren: cairo's matrix and clip narrow on the way down, alpha travels as an argument,
 * and leaves end in the painters. The layer cache calls back into the same paint to draw a group's
 * layer, which placeLayer later composites. Between updates the renderer keeps its frame and the
 * list of leaves drawn on it, and the next tree is compared with that list.
 */
#include "platform/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/DrawRules.h"
#include "platform/render/Painters.h"

namespace platform {

using namespace drawrules;

namespace {

// Whether a leaf object's paint extent misses the clip (both in the object's own
// coordinates, where the clip's extents are a box that holds the whole clip): then
// drawing it would change no pixel.
bool outsideClip(cairo_t* cr, const DisplayObject& obj, PangoTextEngine& text) {
    // A group is not judged here: its children each take this test when draw reaches them.
    if (isGroup(obj)) return false;
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    Bounds b = paintExtent(obj, text);
    // The comparisons are strict, so an extent that only touches the clip is still drawn: with a
    // clip ending at x 100, an object starting at 100 is drawn and one starting at 100.5 is
    // skipped.
    return b.xMax < x1 || b.xMin > x2 || b.yMax < y1 || b.yMin > y2;
}

}  // namespace

Renderer::Renderer() : Renderer(nullptr, std::make_unique<PangoTextEngine>()) {}

Renderer::Renderer(PangoTextEngine& text) : Renderer(&text, nullptr) {}

// Members are initialised in the order the header declares them. text_ reads ownText_ and layers_
// takes *text_, so ownText_ and text_ must stay declared before layers_.
Renderer::Renderer(PangoTextEngine* text, std::unique_ptr<PangoTextEngine> own)
    : ownText_(std::move(own)),
      text_(text ? text : ownText_.get()),
      layers_(*text_,
              [this](const Group& group, const Matrix& m, Frame& target, int atX, int atY, const PixelBox& edges,
                     Color background, const std::vector<PixelBox>* boxes) {
                  // The null layers argument makes draw paint nested groups directly instead of
                  // placing them from other layers. Children start at alpha 1 because the group's
                  // own fade is applied when placeLayer composites the layer.
                  paint(target, atX, atY, edges, background, boxes, nullptr, [&](PaintContext& pc) {
                      cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
                      cairo_transform(pc.cr, &cm);
                      drawChildren(pc, group, 1);
                  });
              },
              kEdgeMargin) {}

void Renderer::render(Stage& stage, Frame& frame, double pixelScale, Color background) {
    render(stage.root(), frame, pixelScale, background);
}

void Renderer::render(const DisplayObject& root, Frame& frame, double pixelScale, Color background) {
    paintTree(root, frame, pixelScale, background, nullptr, nullptr);
}

const Frame& Renderer::update(Stage& stage, int width, int height, double pixelScale, Color background) {
    return update(stage.root(), width, height, pixelScale, background);
}

const Frame& Renderer::update(const DisplayObject& root, int width, int height, double pixelScale, Color background) {
    // Zero, negative, infinite and NaN scales become 1 before the comparison below; a raw NaN
    // would differ from retainedScale_ at every call and force a full redraw each time.
    double scale = pixelScale > 0 && std::isfinite(pixelScale) ? pixelScale : 1;
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Must be worked out before the retained values are overwritten below, or no change would be
    // seen.
    bool fresh = !retained_ || retained_->width != width || retained_->height != height || retainedScale_ != scale ||
                 !(retainedBackground_ == background);
    // A new scale or background alone keeps the allocation, since the full redraw overwrites every
    // pixel anyway.
    if (!retained_ || retained_->width != width || retained_->height != height) retained_.emplace(width, height);
    retainedScale_ = scale;
    retainedBackground_ = background;
    const PixelBox whole{0, 0, width, height};
    // The budget is in bytes, four to a pixel: a frame of 1000 x 2000 pixels allows 2.25 x
    // 2,000,000 x 4 = 18,000,000 bytes.
    layers_.beginFrame(static_cast<size_t>(kLayerBudgetFrames * static_cast<double>(whole.area()) * 4));
    // Collected even when everything is redrawn, because this list is what the next update
    // compares against.
    collectLeaves(root, scale, whole, *text_, next_, &layers_);
    if (fresh) {
        damage_.assign(1, whole);
    } else {
        damage_ = damageFinder_.between(drawn_, next_, whole);
        long area = 0;
        for (const auto& b : damage_) area += b.area();
        // Many boxes each cost a surface and a copy. On a 100 x 100 frame, boxes adding up to
        // 5,001 pixels become one full redraw, while 5,000 are still drawn box by box.
        if (static_cast<double>(area) > kFullRedrawShare * static_cast<double>(whole.area())) damage_.assign(1, whole);
    }
    std::swap(drawn_, next_);
    if (!damage_.empty()) {
        // A single box covering the frame is passed as null, so paint draws straight into the
        // retained frame without a temporary surface and a copy.
        paintTree(root, *retained_, scale, background, damage_.size() == 1 && damage_[0] == whole ? nullptr : &damage_,
                  &layers_);
    }
    // Has to follow the painting, which looks up placements in layers_ and reads their pixels.
    layers_.endFrame();
    return *retained_;
}

void Renderer::paintTree(const DisplayObject& root, Frame& frame, double pixelScale, Color background,
                         const std::vector<PixelBox>* clip, const LayerCache* layers) {
    double scale = pixelScale > 0 && std::isfinite(pixelScale) ? pixelScale : 1;
    // The scale goes into cairo's matrix, so draw works in content units: at scale 2, an object at
    // x 10 lands on pixel 20.
    paint(frame, 0, 0, PixelBox{0, 0, frame.width, frame.height}, background, clip, layers, [&](PaintContext& pc) {
        cairo_scale(pc.cr, scale, scale);
        draw(pc, root, 1);
    });
}

void Renderer::paint(Frame& target, int atX, int atY, const PixelBox& edges, Color background,
                     const std::vector<PixelBox>* boxes, const LayerCache* layers, const DrawFn& drawTree) {
    if (target.width == 0 || target.height == 0) return;
    auto drawOn = [&](cairo_surface_t* surface) {
        cairo_t* cr = cairo_create(surface);
        // SOURCE replaces what the surface held. With OVER, a translucent background would blend
        // with the old pixels and build up from one update to the next.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, background.r, background.g, background.b, background.a);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        PaintContext pc{cr, *text_, masks_, pictures_, layers};
        drawTree(pc);
        cairo_destroy(cr);
        // Cairo may hold back drawing; flushing completes it before the pixels are read directly.
        cairo_surface_flush(surface);
    };
    const PixelBox into{atX, atY, atX + target.width, atY + target.height};
    if (!boxes) {
        // All of edges, drawn in place: the surface is target's own pixels within edges.
        const PixelBox all = edges.intersected(into);
        if (all.empty()) return;
        // Steps to the first pixel of all within target: with all.x0 10 and atX 4 it starts 24
        // bytes into the row. Keeping target's stride makes the surface a window onto the larger
        // frame.
        unsigned char* first = target.data() + static_cast<size_t>(all.y0 - atY) * static_cast<size_t>(target.stride) +
                               static_cast<size_t>(all.x0 - atX) * 4;
        cairo_surface_t* surface = cairo_image_surface_create_for_data(first, CAIRO_FORMAT_ARGB32, all.x1 - all.x0,
                                                                       all.y1 - all.y0, target.stride);
        // Maps the drawing's pixel (all.x0, all.y0) to the surface's first pixel, so the tree is
        // drawn with the same coordinates whatever part is painted.
        cairo_surface_set_device_offset(surface, -all.x0, -all.y0);
        drawOn(surface);
        cairo_surface_destroy(surface);
        pictures_.endPass();
        return;
    }
    // Each box is drawn on a surface of its own a little larger than the box, and
    // only the box is copied. Cairo cuts what it draws at the edge of the surface
    // (an offscreen pass for a faded group is no larger than the clip), which can
    // move a pixel at that edge by one level: out there, it is thrown away.
    for (const PixelBox& b : *boxes) {
        // The cut to into keeps the row copies below within target's memory.
        PixelBox box = b.intersected(edges).intersected(into);
        if (box.empty()) continue;
        // At the drawing's own edges a whole drawing is cut just the same.
        PixelBox wide =
            PixelBox{box.x0 - kEdgeMargin, box.y0 - kEdgeMargin, box.x1 + kEdgeMargin, box.y1 + kEdgeMargin}.intersected(
                edges);
        // A box from x 10 to 20 gets a surface from 6 to 24; one from 0 to 20 gets 0 to 24 when
        // edges start at 0. The margin may reach beyond target, as it is never copied.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, wide.x1 - wide.x0, wide.y1 - wide.y0);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            continue;
        }
        cairo_surface_set_device_offset(surface, -wide.x0, -wide.y0);
        drawOn(surface);
        const unsigned char* src = cairo_image_surface_get_data(surface);
        const int srcStride = cairo_image_surface_get_stride(surface);
        // Source and target rows count from different origins: with box.x0 10, wide.x0 6 and atX
        // 0, each row is read from byte 16 and written at byte 40.
        for (int y = box.y0; y < box.y1; ++y) {
            std::memcpy(target.data() + static_cast<size_t>(y - atY) * target.stride + static_cast<size_t>(box.x0 - atX) * 4,
                        src + static_cast<size_t>(y - wide.y0) * srcStride + static_cast<size_t>(box.x0 - wide.x0) * 4,
                        static_cast<size_t>(box.x1 - box.x0) * 4);
        }
        cairo_surface_destroy(surface);
    }
    // Called once after the last box rather than after each, since a later box may draw the same
    // pictures and need the pixels this lets go.
    pictures_.endPass();
}

void Renderer::placeLayer(PaintContext& pc, const Group& group, const LayerCache::Placement& layer) {
    Frame& pixels = const_cast<Frame&>(*layer.pixels);  // only read: cairo takes a mutable pointer
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, pixels.width,
                                                                   pixels.height, pixels.stride);
    cairo_t* cr = pc.cr;
    cairo_save(cr);
    cairo_matrix_t groupMatrix;
    // Kept for the children drawn below, which need the group's coordinates again after the layer
    // is placed by device pixels.
    cairo_get_matrix(cr, &groupMatrix);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, surface, layer.x, layer.y);
    if (layer.alpha < 1) {
        cairo_paint_with_alpha(cr, layer.alpha);
    } else {
        cairo_paint(cr);
    }
    // The context's source holds its own reference until cairo_restore; the pixels themselves
    // still belong to the layer.
    cairo_surface_destroy(surface);
    if (!layer.drawnDirectly.empty()) {
        // The layer is clear there: the group is drawn over what lies beneath, as a
        // whole drawing would (faded, through an offscreen pass of its own).
        for (const PixelBox& b : layer.drawnDirectly) cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
        // The boxes are device pixels, so the clip is built under the identity matrix, before the
        // group's matrix returns.
        cairo_clip(cr);
        cairo_set_matrix(cr, &groupMatrix);
        if (layer.alpha < 1) cairo_push_group(cr);
        drawChildren(pc, group, 1);
        if (layer.alpha < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, layer.alpha);
        }
    }
    cairo_restore(cr);
}

void Renderer::draw(PaintContext& pc, const DisplayObject& obj, double inheritedAlpha) {
    if (!drawsAnything(obj)) return;
    // An alpha above 1 counts as 1. Nested fades multiply: 0.5 within 0.5 gives 0.25.
    double alpha = inheritedAlpha * std::min(obj.alpha, 1.0);
    Matrix m = obj.localTransform();
    // Tested before cairo gets the matrix: one that cannot be inverted would put the context in an
    // error state and stop all later drawing on it, not just this object.
    if (!usable(m)) return;

    cairo_t* cr = pc.cr;
    cairo_save(cr);
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_transform(cr, &cm);
    // Needs the transform above, because cairo gives the clip's extents in the current
    // coordinates.
    if (outsideClip(cr, obj, pc.text)) {
        cairo_restore(cr);
        return;
    }
    switch (obj.kind()) {
        case ObjectKind::Container: {
            // Set before the children are drawn, so that outsideClip also tests them against this
            // smaller clip; the restore at the end lifts it for the siblings.
            Bounds clip = static_cast<const Container&>(obj).clipBounds();
            cairo_rectangle(cr, clip.xMin, clip.yMin, clip.width(), clip.height());
            cairo_clip(cr);
            drawChildren(pc, static_cast<const Group&>(obj), alpha);
            break;
        }
        case ObjectKind::Group: {
            const auto& group = static_cast<const Group&>(obj);
            // The alpha computed above is unused when a layer is found: the placement carries its
            // own.
            const LayerCache::Placement* layer = pc.layers ? pc.layers->placed(group) : nullptr;
            if (layer) {
                placeLayer(pc, group, *layer);
            } else {
                drawChildren(pc, group, alpha);
            }
            break;
        }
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
        // Each child still applies its own alpha in draw; the group's is left for the composite,
        // or it would count twice.
        for (const auto& c : group.children()) draw(pc, *c, 1);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
        return;
    }
    // At full alpha, or with fewer than two drawn children, nothing can show through a sibling, so
    // the fade is handed down and the offscreen pass saved.
    for (const auto& c : group.children()) draw(pc, *c, alpha);
}

}  // namespace platform
