/*
 * Holds a picture as rows of premultiplied 32-bit pixels and moves it to and from PNG files
 * through cairo. PNG reading and writing go through a cairo surface laid over the frame's own
 * bytes, so the surface must be destroyed while the frame still lives. Pixel packing and the frame
 * comparison work on the same 0xAARRGGBB words, so differences are measured on premultiplied
 * channels.
 */
#include "platform/render/Frame.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

cairo_surface_t* wrap(const Frame& f) {
    // Cairo only reads the pixels when writing a PNG, so viewing them as mutable is safe.
    auto* data = const_cast<unsigned char*>(f.data());
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, f.width, f.height, f.stride);
}

}  // namespace

Frame::Frame(int w, int h) : width(std::max(w, 0)), height(std::max(h, 0)) {
    // Cairo picks the row length, so surfaces over these bytes accept it; a width of 3 gives 12
    // bytes.
    stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    bytes_.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
}

uint32_t Frame::pixel(int x, int y) const {
    // Outside the frame reads as transparent and setPixel does nothing, so callers need not clip.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    uint32_t v;
    // Copied bytewise, since the storage is a byte vector and not an array of words.
    std::memcpy(&v, bytes_.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
    return v;
}

void Frame::setPixel(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::memcpy(bytes_.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, &argb, 4);
}

void Frame::fill(uint32_t argb) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) setPixel(x, y, argb);
    }
}

bool Frame::savePng(const std::string& path) const {
    // A frame without pixels is refused before cairo is asked to write it.
    if (width == 0 || height == 0) return false;
    cairo_surface_t* s = wrap(*this);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

std::optional<Frame> Frame::loadPng(const std::string& path) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns an error surface rather than null, and that too must be destroyed.
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return std::nullopt;
    }
    Frame f(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
    // Painting converts whatever format cairo decoded into (RGB24, A8...) to ARGB32.
    cairo_surface_t* target = wrap(f);
    cairo_t* cr = cairo_create(target);
    // SOURCE replaces the target's pixels, alpha included, instead of blending with them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Drawing must have reached f's bytes before the surface over them goes.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(png);
    return f;
}

uint32_t premultipliedPixel(int r, int g, int b, int a) {
    auto clamp = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    uint32_t A = clamp(a);
    // Adding 127 rounds to the nearest value: channel 3 at alpha 128 is 384 / 255 = 1.5 and gives
    // 2, where plain division gives 1. No channel can come out above A.
    auto pre = [&](int c) { return (clamp(c) * A + 127) / 255; };
    return (A << 24) | (pre(r) << 16) | (pre(g) << 8) | pre(b);
}

FrameDiff compareFrames(const Frame& a, const Frame& b, int channelThreshold) {
    FrameDiff diff;
    if (a.width != b.width || a.height != b.height) {
        diff.differingShare = 1;
        diff.maxChannelDiff = 255;
        return diff;
    }
    diff.sameSize = true;
    size_t total = static_cast<size_t>(a.width) * static_cast<size_t>(a.height);
    // Two empty frames of equal size count as alike; going on would divide by zero.
    if (total == 0) return diff;
    size_t differing = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            uint32_t pa = a.pixel(x, y), pb = b.pixel(x, y);
            if (pa == pb) continue;
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                int ca = static_cast<int>((pa >> shift) & 0xff), cb = static_cast<int>((pb >> shift) & 0xff);
                worst = std::max(worst, std::abs(ca - cb));
            }
            // Recorded even below the threshold: with a threshold of 8, a difference of 8 gives
            // maxChannelDiff 8 but adds nothing to differingShare.
            diff.maxChannelDiff = std::max(diff.maxChannelDiff, worst);
            if (worst > channelThreshold) ++differing;
        }
    }
    diff.differingShare = static_cast<double>(differing) / static_cast<double>(total);
    return diff;
}

}  // namespace platform
