#pragma once
// The renderer's decoded picture: a premultiplied ARGB32 cairo surface.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/display/Image.h"

struct _cairo_surface;

namespace platform {

class CairoBitmap : public Bitmap {
public:
    // Takes over a reference to an ARGB32 image surface.
    explicit CairoBitmap(_cairo_surface* surface);
    ~CairoBitmap() override;
    CairoBitmap(const CairoBitmap&) = delete;
    CairoBitmap& operator=(const CairoBitmap&) = delete;

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    size_t byteSize() const;

    _cairo_surface* surface() const { return surface_; }
    // The pixels of a rectangle of the picture (x, y, w, h inside it) with every
    // colour multiplied by tint's (its alpha is left to the caller), as a surface of
    // the rectangle's size: an untinted whole picture is the picture itself, anything
    // else a copy. Only the rectangle is tinted, so an icon cut from a large sheet
    // costs its own pixels. Copies are kept for the last few tints and rectangles,
    // as they rarely change; the caller releases its reference.
    _cairo_surface* tintedRegion(Color tint, int x, int y, int w, int h);

    // Whether every pixel of the rectangle is white at some opacity, so that a tint
    // multiplies it into the tint's own colour at that opacity.
    bool isWhite(int x, int y, int w, int h) const;

    // A tint told apart at 8 bits a channel, the precision it is drawn with.
    static uint32_t tintKey(Color tint);
    static constexpr uint32_t kWhiteKey = 0xffffffu;

    static constexpr size_t kTintedCopies = 32;

private:
    struct TintedCopy {
        uint32_t key = 0;
        int x = 0, y = 0, w = 0, h = 0;
        _cairo_surface* surface = nullptr;
    };
    _cairo_surface* surface_;
    int width_ = 0, height_ = 0;
    std::vector<TintedCopy> tints_;  // most recent last
};

}  // namespace platform
