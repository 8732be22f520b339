#include <algorithm>
#include <cmath>

#include "platform/render/CairoBitmap.h"
#include "platform/render/Painters.h"
#include "platform/render/PictureCache.h"

namespace platform {

namespace {

// The whole pixels that cover the source rectangle, inside the bitmap.
PixelRegion coveringRegion(const Image& image, int bitmapW, int bitmapH) {
    int x0 = std::clamp(static_cast<int>(std::floor(image.srcX)), 0, bitmapW);
    int y0 = std::clamp(static_cast<int>(std::floor(image.srcY)), 0, bitmapH);
    int x1 = std::clamp(static_cast<int>(std::ceil(image.srcX + image.srcW)), 0, bitmapW);
    int y1 = std::clamp(static_cast<int>(std::ceil(image.srcY + image.srcH)), 0, bitmapH);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Fills box with cr's source through the box's coverage, when cr's transform turns
// or skews it. Cairo fills a turned box with a picture row by row, each run of
// pixels composited on its own and the transformed picture set up anew for each:
// a turned icon cost tenths of a millisecond. Its coverage (times alpha) drawn
// first and the picture composited through it once gives the same pixels. False,
// drawing nothing, for an upright transform.
bool fillTurned(cairo_t* cr, const Bounds& box, double alpha) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy == 0 && m.yx == 0) return false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    for (double x : {box.xMin, box.xMax}) {
        for (double y : {box.yMin, box.yMax}) {
            double dx = x, dy = y;
            cairo_matrix_transform_point(&m, &dx, &dy);
            x0 = first ? dx : std::min(x0, dx);
            y0 = first ? dy : std::min(y0, dy);
            x1 = first ? dx : std::max(x1, dx);
            y1 = first ? dy : std::max(y1, dy);
            first = false;
        }
    }
    // Only the part inside the clip, in the same frame coordinates as the matrix.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    cairo_restore(cr);
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return true;
    const int left = static_cast<int>(std::floor(std::max(x0, cx0))), top = static_cast<int>(std::floor(std::max(y0, cy0)));
    const int right = static_cast<int>(std::ceil(std::min(x1, cx1))), bottom = static_cast<int>(std::ceil(std::min(y1, cy1)));
    if (right <= left || bottom <= top) return true;
    cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, right - left, bottom - top);
    if (cairo_surface_status(coverage) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(coverage);
        return false;
    }
    cairo_t* mc = cairo_create(coverage);
    cairo_matrix_t local = m;
    local.x0 -= left;
    local.y0 -= top;
    cairo_set_matrix(mc, &local);
    cairo_rectangle(mc, box.xMin, box.yMin, box.width(), box.height());
    cairo_set_source_rgba(mc, 0, 0, 0, std::min(alpha, 1.0));
    cairo_fill(mc);
    cairo_destroy(mc);
    cairo_surface_flush(coverage);
    // The source keeps the user space it was set in; the mask lands on frame pixels.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, coverage, left, top);
    cairo_restore(cr);
    cairo_surface_destroy(coverage);
    return true;
}

// Filters the source rectangle onto the image's box at cr's transform, its
// colours multiplied by the tint when asked (an untinted picture gives its coverage).
void drawRegion(cairo_t* cr, const Image& image, CairoBitmap& bitmap, const PixelRegion& region, double alpha,
                bool tinted) {
    Bounds box = image.localBounds();
    // A sheet frame is cut out as a surface of its own, so that filtering at the
    // frame's edges repeats its own border pixels instead of the neighbour frame's.
    cairo_surface_t* source = bitmap.tintedRegion(tinted ? image.tint : Color{1, 1, 1, 1}, region.x, region.y,
                                                  region.w, region.h);
    if (!source) return;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    double sx = image.srcW / box.width(), sy = image.srcH / box.height();
    // Maps the box's user space onto the source rectangle's pixels.
    cairo_matrix_t m;
    cairo_matrix_init(&m, sx, 0, 0, sy, image.srcX - region.x - box.xMin * sx, image.srcY - region.y - box.yMin * sy);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_set_source(cr, pattern);
    if (!fillTurned(cr, box, alpha)) {
        cairo_rectangle(cr, box.xMin, box.yMin, box.width(), box.height());
        if (alpha >= 1) {
            cairo_fill(cr);
        } else {
            cairo_save(cr);
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
        }
    }
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(source);
}

}  // namespace

void paintImage(PaintContext& pc, const Image& image, double alpha) {
    auto* bitmap = dynamic_cast<CairoBitmap*>(image.bitmap().get());
    Bounds box = image.localBounds();
    if (!bitmap || image.srcW <= 0 || image.srcH <= 0 || box.empty()) return;
    alpha *= image.tint.a;
    if (alpha <= 0) return;
    PixelRegion region = coveringRegion(image, bitmap->pixelWidth(), bitmap->pixelHeight());
    if (region.w <= 0 || region.h <= 0) return;
    bool kept = pc.pictures.paint(pc.cr, image, *bitmap, region, alpha, [&](cairo_t* cr, bool tinted) {
        drawRegion(cr, image, *bitmap, region, 1, tinted);
    });
    if (!kept) drawRegion(pc.cr, image, *bitmap, region, alpha, true);
}

}  // namespace platform
