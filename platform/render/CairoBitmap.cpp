/*
 * Holds a picture's pixels and hands out rectangles of it in a tint. The pixels are reached
 * through surface(), which calls the reader again after releasePixels has dropped them; width_ and
 * height_ stay from construction, and a later reading must match them. tintedRegion looks among
 * its kept copies first and turns to the pixels only when none fits. The bitmap owns one reference
 * to its pixels and one to each kept copy, and a caller of tintedRegion owns the one it gets.
 */
#include "platform/render/CairoBitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Clamped, then rounded to nearest: 0.5 gives 127.5 and so 128, 1.7 gives 255.
uint32_t channel8(double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// The rectangle x, y, w, h of src, its colours multiplied by the tint of key.
cairo_surface_t* multiplied(cairo_surface_t* src, uint32_t key, int x0, int y0, int w, int h) {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo may hold drawing back, so it is flushed before the bytes are read directly, and told
    // of the direct writes by mark_dirty below.
    cairo_surface_flush(src);
    const unsigned char* in = cairo_image_surface_get_data(src);
    unsigned char* dst = cairo_image_surface_get_data(out);
    int inStride = cairo_image_surface_get_stride(src), outStride = cairo_image_surface_get_stride(out);
    uint32_t tr = (key >> 16) & 0xff, tg = (key >> 8) & 0xff, tb = key & 0xff;
    // Rounds to nearest: 200 under a tint of 128 is 25727 / 255 = 100. A tint of 255 leaves the
    // channel as it is.
    auto mul = [](uint32_t c, uint32_t t) { return (c * t + 127) / 255; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t p;
            std::memcpy(&p, in + static_cast<size_t>(y + y0) * inStride + (x + x0) * 4, 4);
            // Premultiplied colours stay premultiplied when scaled by a factor below one.
            uint32_t q = (p & 0xff000000u) | (mul((p >> 16) & 0xff, tr) << 16) | (mul((p >> 8) & 0xff, tg) << 8) |
                         mul(p & 0xff, tb);
            std::memcpy(dst + static_cast<size_t>(y) * outStride + x * 4, &q, 4);
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

}  // namespace

CairoBitmap::CairoBitmap(cairo_surface_t* surface) : surface_(surface) {
    width_ = cairo_image_surface_get_width(surface_);
    height_ = cairo_image_surface_get_height(surface_);
}

CairoBitmap::CairoBitmap(cairo_surface_t* surface, Reader read) : CairoBitmap(surface) { read_ = std::move(read); }

CairoBitmap::~CairoBitmap() {
    for (auto& t : tints_) cairo_surface_destroy(t.surface);
    if (surface_) cairo_surface_destroy(surface_);
}

size_t CairoBitmap::byteSize() const {
    return static_cast<size_t>(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width_)) * static_cast<size_t>(height_);
}

cairo_surface_t* CairoBitmap::surface() {
    if (surface_ || !read_) return surface_;
    cairo_surface_t* s = read_();
    if (!s) return nullptr;
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32 ||
        cairo_image_surface_get_width(s) != width_ || cairo_image_surface_get_height(s) != height_) {
        // Frames were placed on the size read first: another size would cut them wrong.
        cairo_surface_destroy(s);
        return nullptr;
    }
    surface_ = s;
    return surface_;
}

void CairoBitmap::releasePixels() {
    // Without a reader the pixels could not come back, so they stay.
    if (!read_) return;
    for (auto& t : tints_) cairo_surface_destroy(t.surface);
    tints_.clear();
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
}

uint32_t CairoBitmap::tintKey(Color c) { return (channel8(c.r) << 16) | (channel8(c.g) << 8) | channel8(c.b); }

// Pixels that cannot be read count as not white; a fully transparent pixel, 0 in all channels,
// counts as white.
bool CairoBitmap::isWhite(int x0, int y0, int w, int h) {
    cairo_surface_t* pixels = surface();
    if (!pixels) return false;
    cairo_surface_flush(pixels);
    const unsigned char* in = cairo_image_surface_get_data(pixels);
    int stride = cairo_image_surface_get_stride(pixels);
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            uint32_t p;
            std::memcpy(&p, in + static_cast<size_t>(y) * stride + x * 4, 4);
            // Premultiplied white has each colour equal to the alpha.
            uint32_t a = p >> 24;
            // 0x80808080 is white at about half opacity; 0x80804080 is not.
            if (((p >> 16) & 0xff) != a || ((p >> 8) & 0xff) != a || (p & 0xff) != a) return false;
        }
    }
    return true;
}

cairo_surface_t* CairoBitmap::tintedRegion(Color tint, int x, int y, int w, int h) {
    uint32_t key = tintKey(tint);
    const bool whole = x == 0 && y == 0 && w == width_ && h == height_;
    auto it = std::find_if(tints_.begin(), tints_.end(), [&](const TintedCopy& t) {
        return t.key == key && t.x == x && t.y == y && t.w == w && t.h == h;
    });
    if (it != tints_.end()) {
        // Moves the hit to the end, [A, B, C] to [B, C, A] for A, so the front is the copy unused
        // for longest.
        std::rotate(it, it + 1, tints_.end());
        return cairo_surface_reference(tints_.back().surface);
    }
    cairo_surface_t* pixels = surface();
    if (!pixels) return nullptr;
    if (key == kWhiteKey) {
        // A part without a tint is a view onto the picture's own pixels and takes no place among
        // the kept copies.
        return whole ? cairo_surface_reference(pixels) : cairo_surface_create_for_rectangle(pixels, x, y, w, h);
    }
    if (tints_.size() >= kTintedCopies) {
        // Drops only the cache's reference: a caller still holding this copy can go on using it.
        cairo_surface_destroy(tints_.front().surface);
        tints_.erase(tints_.begin());
    }
    tints_.push_back({key, x, y, w, h, multiplied(pixels, key, x, y, w, h)});
    return cairo_surface_reference(tints_.back().surface);
}

}  // namespace platform
