#pragma once
// Pictures kept as drawn: the part of a bitmap an image shows, already scaled to
// the pixels it covers on the frame, so that a later frame only copies it.
// Filtering a large picture down (a full-screen background, a header photo) costs
// far more than copying the result, and a screen draws the same pictures at the
// same size frame after frame. A white icon drawn in a colour is kept as its
// coverage alone and the colour poured through it while drawing, so one copy serves
// every tint. Used only where the image's transform is a plain scale and
// translation. A copy serves only the very position within a pixel it was made
// at, so it gives the pixels drawing would give; a picture that moves between
// frames by a part of a pixel (a slide) is drawn directly until it rests.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/display/Image.h"
#include "platform/render/LruCache.h"

namespace platform {

class CairoBitmap;

// The whole pixels of a bitmap that cover an image's source rectangle.
struct PixelRegion {
    int x = 0, y = 0, w = 0, h = 0;
};

class PictureCache {
public:
    PictureCache();

    // Draws image (its region of bitmap) through a kept copy at cr's transform with
    // alpha (the tint's alpha included). draw paints the region, tinted when asked,
    // at full alpha into a context set up like cr: it makes the copy when there is
    // none. False, drawing nothing, where a copy would not help (a rotated or
    // skewed transform, a picture far too large, one already drawn pixel for pixel):
    // the caller then draws directly.
    bool paint(cairo_t* cr, const Image& image, CairoBitmap& bitmap, const PixelRegion& region, double alpha,
               const std::function<void(cairo_t*, bool tinted)>& draw);

    // After a drawing pass: the pictures that can be read again (icon sheets) let
    // their pixels go, but for those the pass drew directly, which may need them at
    // the next frame too (a sheet's icons sliding by parts of a pixel).
    void endPass();

    size_t size() const { return cache_.size(); }
    size_t bytes() const { return bytes_; }

    static constexpr size_t kCapacity = 512;
    static constexpr size_t kBudgetBytes = 64u << 20;
    // Larger drawn pictures are filtered every frame rather than kept.
    static constexpr int kMaxSide = 4096;

private:
    struct Key {
        const Bitmap* bitmap = nullptr;
        double src[4] = {0, 0, 0, 0};
        double size[2] = {0, 0};   // drawn size in device pixels
        double phase[2] = {0, 0};  // where its edge lies within a device pixel
        bool coverage = false;    // an A8 copy that takes its colour while drawing
        uint32_t tint = 0;        // the colour multiplied in, for the other copies
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct Copy {
        // The key names the bitmap by address: this tells a live one from a later
        // bitmap that happens to be allocated at the same place.
        std::weak_ptr<Bitmap> owner;
        std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface;
        size_t bytes = 0;
    };
    size_t bytes_ = 0;
    LruCache<Key, Copy, KeyHash> cache_;
    // The phase each picture (keyed without phase, colour or kind) was last drawn at.
    LruCache<Key, std::pair<double, double>, KeyHash> lastPhase_;
    // Pictures that can be read again drawn since they last let go of their
    // pixels; those the current pass drew directly.
    std::vector<std::weak_ptr<Bitmap>> readAgain_;
    std::vector<const Bitmap*> drawnDirectly_;
    bool drawDirectly(const Image& image, CairoBitmap& bitmap);
};

}  // namespace platform
