#include "platform/render/PictureCache.h"

#include <algorithm>
#include <cmath>

#include "platform/render/CairoBitmap.h"

namespace platform {

namespace {

// Sizes this close to a whole number count as that number: transforms
// multiplied out leave such dust, which must not add a row of pixels.
constexpr double kDust = 1e-6;

// Where the copy lands along one axis: its first device pixel and the offset of
// the picture's edge inside it.
struct Placement {
    int origin = 0;
    double offset = 0;  // 0 <= offset < 1
    int size = 0;       // pixels the copy spans
};

Placement place(double start, double length) {
    Placement p;
    double whole = std::floor(start);
    p.origin = static_cast<int>(whole);
    p.offset = start - whole;
    p.size = static_cast<int>(std::ceil(p.offset + length - kDust));
    return p;
}

bool whole(double v) { return std::abs(v - std::round(v)) < kDust; }

}  // namespace

size_t PictureCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>{}(k.bitmap);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (double v : k.src) mix(std::hash<double>{}(v));
    for (double v : k.size) mix(std::hash<double>{}(v));
    for (double v : k.phase) mix(std::hash<double>{}(v));
    mix(k.tint | (k.coverage ? 1ull << 32 : 0));
    return h;
}

PictureCache::PictureCache()
    : cache_(kCapacity, [this](const Copy& c) { bytes_ -= c.bytes; }), lastPhase_(kCapacity) {}

bool PictureCache::drawDirectly(const Image&, CairoBitmap& bitmap) {
    if (bitmap.readAgain() && std::find(drawnDirectly_.begin(), drawnDirectly_.end(), &bitmap) == drawnDirectly_.end()) {
        drawnDirectly_.push_back(&bitmap);
    }
    return false;
}

void PictureCache::endPass() {
    std::erase_if(readAgain_, [this](const std::weak_ptr<Bitmap>& weak) {
        auto bitmap = std::static_pointer_cast<CairoBitmap>(weak.lock());
        if (!bitmap) return true;
        if (std::find(drawnDirectly_.begin(), drawnDirectly_.end(), bitmap.get()) != drawnDirectly_.end()) return false;
        bitmap->releasePixels();
        return true;
    });
    drawnDirectly_.clear();
}

bool PictureCache::paint(cairo_t* cr, const Image& image, CairoBitmap& bitmap, const PixelRegion& region,
                         double alpha, const std::function<void(cairo_t*, bool tinted)>& draw) {
    if (bitmap.readAgain() && std::none_of(readAgain_.begin(), readAgain_.end(), [&](const std::weak_ptr<Bitmap>& w) {
            return w.lock().get() == &bitmap;
        })) {
        readAgain_.push_back(image.bitmap());
    }
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0)) return drawDirectly(image, bitmap);
    Bounds box = image.localBounds();
    double x0 = m.xx * box.xMin + m.x0, y0 = m.yy * box.yMin + m.y0;
    double w = m.xx * box.width(), h = m.yy * box.height();
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(w) || !std::isfinite(h)) return false;
    if (w + 1 > kMaxSide || h + 1 > kMaxSide) return drawDirectly(image, bitmap);
    // Shown pixel for pixel on whole pixels, the picture is a plain copy already;
    // but for a sheet, which keeps no pixels of its own for long.
    if (!bitmap.readAgain() && whole(x0) && whole(y0) && std::abs(w - image.srcW) < kDust &&
        std::abs(h - image.srcH) < kDust && whole(image.srcX) && whole(image.srcY)) {
        return false;
    }
    Placement px = place(x0, w), py = place(y0, h);
    if (px.size <= 0 || py.size <= 0) return true;

    const uint32_t tint = CairoBitmap::tintKey(image.tint);
    Key key;
    key.bitmap = &bitmap;
    key.src[0] = image.srcX;
    key.src[1] = image.srcY;
    key.src[2] = image.srcW;
    key.src[3] = image.srcH;
    key.size[0] = w;
    key.size[1] = h;
    // A picture drawn elsewhere within a pixel than the last time is moving: it is
    // drawn directly rather than copied anew at every frame.
    Key where = key;
    std::pair<double, double> phase{px.offset, py.offset};
    std::pair<double, double>* last = lastPhase_.find(where);
    const bool moving = last && *last != phase;
    if (last) {
        *last = phase;
    } else {
        lastPhase_.insert(where, phase);
    }
    key.phase[0] = px.offset;
    key.phase[1] = py.offset;
    key.tint = tint;
    Copy* copy = cache_.find(key);
    if (!copy && tint != CairoBitmap::kWhiteKey) {
        // A white icon in a colour: its coverage alone, whatever the colour.
        Key coverage = key;
        coverage.coverage = true;
        coverage.tint = 0;
        copy = cache_.find(coverage);
        if (copy || bitmap.isWhite(region.x, region.y, region.w, region.h)) key = coverage;
    }
    if (copy && copy->owner.lock() != image.bitmap()) {
        cache_.erase(key);
        copy = nullptr;
    }
    if (!copy && moving) return drawDirectly(image, bitmap);
    if (!copy) {
        // Copies of pictures that are gone only take room.
        cache_.eraseIf([](const Copy& c) { return c.owner.expired(); });
        Copy made;
        made.owner = image.bitmap();
        made.surface.reset(
            cairo_image_surface_create(key.coverage ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, px.size, py.size));
        if (cairo_surface_status(made.surface.get()) != CAIRO_STATUS_SUCCESS) return false;
        cairo_t* mc = cairo_create(made.surface.get());
        cairo_matrix_t local{m.xx, 0, 0, m.yy, px.offset - m.xx * box.xMin, py.offset - m.yy * box.yMin};
        cairo_set_matrix(mc, &local);
        draw(mc, !key.coverage);
        cairo_destroy(mc);
        cairo_surface_flush(made.surface.get());
        made.bytes = static_cast<size_t>(cairo_image_surface_get_stride(made.surface.get())) * py.size;
        bytes_ += made.bytes;
        copy = &cache_.insert(key, std::move(made));
        cache_.shrinkWhile([this] { return bytes_ > kBudgetBytes; });
    }

    cairo_save(cr);
    cairo_identity_matrix(cr);
    if (key.coverage) {
        cairo_set_source_rgba(cr, image.tint.r, image.tint.g, image.tint.b, alpha);
        cairo_mask_surface(cr, copy->surface.get(), px.origin, py.origin);
    } else {
        cairo_set_source_surface(cr, copy->surface.get(), px.origin, py.origin);
        if (alpha >= 1) {
            cairo_paint(cr);
        } else {
            cairo_paint_with_alpha(cr, alpha);
        }
    }
    cairo_restore(cr);
    return true;
}

}  // namespace platform
