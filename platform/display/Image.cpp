/*
 * Chooses which pixels of a bitmap are shown, apart from the size they are shown at: a plain
 * picture takes the whole bitmap, a sheet picture one frame at a time through setFrame.
 */
#include "platform/display/Image.h"

namespace platform {

Image::Image(std::shared_ptr<Bitmap> bitmap, double w, double h)
    : DisplayObject(ObjectKind::Image), bitmap_(std::move(bitmap)), w_(w), h_(h) {
    if (bitmap_) {
        srcW = bitmap_->pixelWidth();
        srcH = bitmap_->pixelHeight();
    }
}

Image::Image(std::shared_ptr<ImageSheet> sheet, size_t frameIndex, double w, double h)
    : DisplayObject(ObjectKind::Image), bitmap_(sheet ? sheet->bitmap : nullptr), sheet_(std::move(sheet)), w_(w), h_(h) {
    setFrame(frameIndex);
}

bool Image::setFrame(size_t frameIndex) {
    if (!sheet_ || frameIndex < 1 || frameIndex > sheet_->frames.size()) return false;
    const SheetFrame& f = sheet_->frames[frameIndex - 1];
    // At pixelScale 2 a frame at x 10, 30 wide, reads pixels 20 to 80.
    srcX = f.x * sheet_->pixelScale;
    srcY = f.y * sheet_->pixelScale;
    srcW = f.width * sheet_->pixelScale;
    srcH = f.height * sheet_->pixelScale;
    frame_ = frameIndex;
    return true;
}

}  // namespace platform
