#pragma once
// Coverage masks of shapes and text blocks, rasterised once and composited on
// every later frame. Cairo's scan conversion of curved outlines and its
// glyph-by-glyph text compositing cost far more than blending one ready mask, and
// a screen redraws the same rounded cards, dots and paragraphs frame after frame.
// Masks are only used where the object's transform is a plain scale and
// translation; their position is kept to an eighth of a pixel.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/Geometry.h"
#include "platform/render/LruCache.h"

namespace platform {

// What a mask shows, in the object's own units. Shapes describe their outline in
// `shape`; texts give the serial of their layout and where it is drawn.
struct MaskKey {
    enum class Part : uint8_t { Fill, Stroke, Text };
    Part part = Part::Fill;
    uint64_t layoutSerial = 0;
    double shape[6] = {0, 0, 0, 0, 0, 0};
    // Filled in by paintThroughMask: the device scale and the quantised sub-pixel offset.
    double scaleX = 0, scaleY = 0;
    int offsetX = 0, offsetY = 0;
    bool operator==(const MaskKey&) const = default;
};

struct MaskKeyHash {
    size_t operator()(const MaskKey& k) const;
};

class MaskCache {
public:
    MaskCache();

    // Fills the source set on cr through the mask of key (drawn by trace into an
    // A8 surface with cr's transform when not cached). ink bounds what trace
    // draws, in user units. Returns false, drawing nothing, when the transform
    // rotates or skews or the mask would be too large: the caller then draws directly.
    bool paintThroughMask(cairo_t* cr, MaskKey key, const Bounds& ink, const std::function<void(cairo_t*)>& trace);

    // Whether paintThroughMask can draw ink bounds under cr's current transform.
    bool accepts(cairo_t* cr, const Bounds& ink) const;

    size_t size() const { return cache_.size(); }
    size_t bytes() const { return bytes_; }

    // Positions are kept to 1/kSubpixelSteps of a pixel.
    static constexpr int kSubpixelSteps = 8;
    static constexpr size_t kCapacity = 1024;
    static constexpr size_t kBudgetBytes = 48u << 20;
    // Larger objects are drawn directly every frame rather than cached.
    static constexpr int kMaxMaskSide = 2048;

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct Mask {
        std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface;
        size_t bytes = 0;
    };
    size_t bytes_ = 0;
    LruCache<MaskKey, Mask, MaskKeyHash> cache_;
};

}  // namespace platform
