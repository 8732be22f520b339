#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

// Decoded pixels; the renderer's own type lies behind it.
class Bitmap {
public:
    virtual ~Bitmap() = default;
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
};

// Reads picture files (PNG, JPEG); nullptr when the file is missing or does not decode.
class ImageLoader {
public:
    virtual ~ImageLoader() = default;
    virtual std::shared_ptr<Bitmap> load(const std::string& path) = 0;
    // The same for a picture cut into frames, which the renderer keeps at the sizes
    // its frames are drawn at: a loader may let its whole pixels go meanwhile.
    virtual std::shared_ptr<Bitmap> loadSheet(const std::string& path) { return load(path); }
};

// A picture cut into frames. Frames are in sheet units (the 1x sheet); pixelScale
// is how many pixels of the file one sheet unit covers (2 for an "@2x" file).
struct SheetFrame {
    double x = 0, y = 0, width = 0, height = 0;
};

struct ImageSheet {
    std::shared_ptr<Bitmap> bitmap;
    std::vector<SheetFrame> frames;
    double pixelScale = 1;
    size_t frameCount() const { return frames.size(); }
};

class Image : public DisplayObject {
public:
    // The whole bitmap (source rectangle in pixels) shown at w x h content units.
    Image(std::shared_ptr<Bitmap> bitmap, double w, double h);
    // One frame (1-based) of a sheet shown at w x h.
    Image(std::shared_ptr<ImageSheet> sheet, size_t frameIndex, double w, double h);

    double width() const override { return w_; }
    double height() const override { return h_; }
    void setWidth(double w) override { w_ = w; }
    void setHeight(double h) override { h_ = h; }
    Bounds localBounds() const override { return {-anchorX * w_, -anchorY * h_, (1 - anchorX) * w_, (1 - anchorY) * h_}; }

    // Multiplies the picture's colours; white (the default) leaves it as it is.
    Color tint{1, 1, 1, 1};
    void setFillColor(Color c) { tint = c; }

    const std::shared_ptr<Bitmap>& bitmap() const { return bitmap_; }
    // Source rectangle in the bitmap's pixels.
    double srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    // Shows another frame of the sheet it was cut from (1-based); false when out of range.
    bool setFrame(size_t frameIndex);
    size_t frame() const { return frame_; }

private:
    std::shared_ptr<Bitmap> bitmap_;
    std::shared_ptr<ImageSheet> sheet_;
    size_t frame_ = 0;
    double w_, h_;
};

}  // namespace platform
