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

// Filters the source rectangle onto the image's box at cr's transform, its
// colours multiplied by the tint when asked (an untinted picture gives its coverage).
void drawRegion(cairo_t* cr, const Image& image, CairoBitmap& bitmap, const PixelRegion& region, double alpha,
                bool tinted) {
    Bounds box = image.localBounds();
    // A sheet frame is cut out as a surface of its own, so that filtering at the
    // frame's edges repeats its own border pixels instead of the neighbour frame's.
    cairo_surface_t* source = bitmap.tintedRegion(tinted ? image.tint : Color{1, 1, 1, 1}, region.x, region.y,
                                                  region.w, region.h);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    double sx = image.srcW / box.width(), sy = image.srcH / box.height();
    // Maps the box's user space onto the source rectangle's pixels.
    cairo_matrix_t m;
    cairo_matrix_init(&m, sx, 0, 0, sy, image.srcX - region.x - box.xMin * sx, image.srcY - region.y - box.yMin * sy);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, box.xMin, box.yMin, box.width(), box.height());
    if (alpha >= 1) {
        cairo_fill(cr);
    } else {
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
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
