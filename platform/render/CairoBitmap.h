#pragma once
// The renderer's decoded picture: a premultiplied ARGB32 cairo surface. A picture
// that can be read again (an icon sheet) lets its pixels go whenever the renderer
// has what it draws from it kept at the drawn sizes, and reads them again only to
// cut a frame or a size it has not kept yet.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/display/Image.h"

struct _cairo_surface;

namespace platform {

class CairoBitmap : public Bitmap {
public:
    // Takes over a reference to an ARGB32 image surface.
    explicit CairoBitmap(_cairo_surface* surface);
    // Gives a new reference to the picture's ARGB32 pixels, nullptr when it cannot.
    using Reader = std::function<_cairo_surface*()>;
    // The same for a picture that read gives again whenever its pixels are needed
    // after they were let go.
    CairoBitmap(_cairo_surface* surface, Reader read);
    ~CairoBitmap() override;
    CairoBitmap(const CairoBitmap&) = delete;
    CairoBitmap& operator=(const CairoBitmap&) = delete;

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    size_t byteSize() const;

    // The whole picture; nullptr when a picture read again no longer gives the same size.
    _cairo_surface* surface();
    // The pixels of a rectangle of the picture (x, y, w, h inside it) with every
    // colour multiplied by tint's (its alpha is left to the caller), as a surface of
    // the rectangle's size: an untinted whole picture is the picture itself, anything
    // else a copy. Only the rectangle is tinted, so an icon cut from a large sheet
    // costs its own pixels. Copies are kept for the last few tints and rectangles,
    // as they rarely change; the caller releases its reference. nullptr when the
    // pixels cannot be read again.
    _cairo_surface* tintedRegion(Color tint, int x, int y, int w, int h);

    // Whether every pixel of the rectangle is white at some opacity, so that a tint
    // multiplies it into the tint's own colour at that opacity.
    bool isWhite(int x, int y, int w, int h);

    // Whether the pixels can be let go and read again.
    bool readAgain() const { return static_cast<bool>(read_); }
    bool holdsPixels() const { return surface_ != nullptr; }
    // Lets the pixels and their tinted copies go, for a picture that can be read again.
    void releasePixels();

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
    Reader read_;
    std::vector<TintedCopy> tints_;  // most recent last
};

}  // namespace platform
