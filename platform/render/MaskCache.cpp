#include "platform/render/MaskCache.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Anti-aliasing reaches just past an outline, and glyphs move by up to half a
// pixel when cairo puts them on whole pixels.
constexpr double kInkPad = 2;

// Where a mask lands on the device along one axis.
struct Placement {
    int origin = 0;        // device pixel of the mask's first column or row
    int size = 0;          // pixels
    int step = 0;          // quantised sub-pixel offset, 0..kSubpixelSteps-1
    double translate = 0;  // the mask's own translation of user space
};

// scale/translate: the device transform along this axis; lo/hi: the ink in user units.
Placement place(double scale, double translate, double lo, double hi) {
    double a = scale * lo, b = scale * hi;
    double inkOffset = std::min(a, b) - kInkPad;  // the ink's device start, less the pad, relative to translate
    double start = translate + inkOffset;
    double whole = std::floor(start);
    int step = static_cast<int>(std::lround((start - whole) * MaskCache::kSubpixelSteps));
    if (step == MaskCache::kSubpixelSteps) {
        whole += 1;
        step = 0;
    }
    Placement p;
    p.origin = static_cast<int>(whole);
    p.step = step;
    double sub = static_cast<double>(step) / MaskCache::kSubpixelSteps;
    p.translate = sub - inkOffset;
    p.size = static_cast<int>(std::ceil(sub + std::abs(b - a) + 2 * kInkPad));
    return p;
}

}  // namespace

size_t MaskKeyHash::operator()(const MaskKey& k) const {
    size_t h = std::hash<uint64_t>{}(k.layoutSerial) ^ (static_cast<size_t>(k.part) << 56);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (double v : k.shape) mix(std::hash<double>{}(v));
    mix(std::hash<double>{}(k.scaleX));
    mix(std::hash<double>{}(k.scaleY));
    mix(static_cast<size_t>(k.offsetX * MaskCache::kSubpixelSteps + k.offsetY));
    return h;
}

MaskCache::MaskCache() : cache_(kCapacity, [this](const Mask& m) { bytes_ -= m.bytes; }) {}

bool MaskCache::accepts(cairo_t* cr, const Bounds& ink) const {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0) return false;
    if (!std::isfinite(ink.xMin) || !std::isfinite(ink.xMax) || !std::isfinite(ink.yMin) || !std::isfinite(ink.yMax)) {
        return false;
    }
    return std::abs(m.xx * ink.width()) + 2 * kInkPad + 1 <= kMaxMaskSide &&
           std::abs(m.yy * ink.height()) + 2 * kInkPad + 1 <= kMaxMaskSide;
}

bool MaskCache::paintThroughMask(cairo_t* cr, MaskKey key, const Bounds& ink,
                                 const std::function<void(cairo_t*)>& trace) {
    if (!accepts(cr, ink)) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    Placement px = place(m.xx, m.x0, ink.xMin, ink.xMax);
    Placement py = place(m.yy, m.y0, ink.yMin, ink.yMax);
    if (px.size <= 0 || py.size <= 0) return true;

    key.scaleX = m.xx;
    key.scaleY = m.yy;
    key.offsetX = px.step;
    key.offsetY = py.step;
    Mask* mask = cache_.find(key);
    if (!mask) {
        Mask made;
        made.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, px.size, py.size));
        if (cairo_surface_status(made.surface.get()) != CAIRO_STATUS_SUCCESS) return false;
        cairo_t* mc = cairo_create(made.surface.get());
        cairo_matrix_t local{m.xx, 0, 0, m.yy, px.translate, py.translate};
        cairo_set_matrix(mc, &local);
        trace(mc);
        cairo_destroy(mc);
        cairo_surface_flush(made.surface.get());
        made.bytes = static_cast<size_t>(cairo_image_surface_get_stride(made.surface.get())) * py.size;
        bytes_ += made.bytes;
        mask = &cache_.insert(key, std::move(made));
        cache_.shrinkWhile([this] { return bytes_ > kBudgetBytes; });
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, mask->surface.get(), px.origin, py.origin);
    cairo_restore(cr);
    return true;
}

}  // namespace platform
