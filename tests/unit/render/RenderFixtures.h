#pragma once
// Small helpers shared by the renderer's tests: a temporary folder that cleans
// itself up, PNG pictures drawn on the spot, and pixel channel access.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/display/Display.h"
#include "platform/display/Geometry.h"
#include "platform/render/CairoImageLoader.h"
#include "platform/render/Renderer.h"
#include "tests/support/TempDir.h"

namespace rendertest {

using test_support::TempDir;

// Writes a w x h PNG filled with one colour; when `split` is given, the right
// half is drawn in it instead (to tell left from right, or sheet frames apart).
inline void writeSolidPng(const std::string& path, int w, int h, platform::Color c,
                          const platform::Color* split = nullptr) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_paint(cr);
    if (split) {
        cairo_set_source_rgba(cr, split->r, split->g, split->b, split->a);
        cairo_rectangle(cr, w / 2.0, 0, w / 2.0, h);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}

inline int alphaOf(uint32_t p) { return static_cast<int>(p >> 24); }
inline int redOf(uint32_t p) { return static_cast<int>((p >> 16) & 0xff); }
inline int greenOf(uint32_t p) { return static_cast<int>((p >> 8) & 0xff); }
inline int blueOf(uint32_t p) { return static_cast<int>(p & 0xff); }

// Whether pixel p is colour (r, g, b) on an opaque frame, give or take tolerance per channel.
inline bool near(uint32_t p, int r, int g, int b, int tolerance = 2) {
    return std::abs(redOf(p) - r) <= tolerance && std::abs(greenOf(p) - g) <= tolerance &&
           std::abs(blueOf(p) - b) <= tolerance;
}

inline std::string describe(uint32_t p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "a=%d r=%d g=%d b=%d", alphaOf(p), redOf(p), greenOf(p), blueOf(p));
    return buf;
}

// A small stage drawn by a retained renderer and, for comparison, from scratch.
struct RetainedTree {
    static constexpr int kW = 120, kH = 200;  // a 60 x 100 stage at pixel scale 2
    static constexpr platform::Color kBackground{1, 1, 1, 1};

    TempDir dir;
    platform::Folders folders = platform::Folders::underRoot(dir.path() / "root", dir.path());
    platform::Stage stage{kW / 2.0, kH / 2.0};
    platform::PangoTextEngine text;
    platform::CairoImageLoader images;
    platform::Display display{stage, folders, text, images};
    platform::Renderer retained{text}, fresh{text};
    platform::Frame scratch{kW, kH};

    RetainedTree() { display.setPixelScale(2); }

    // The retained frame after an update, held against one drawn from scratch. Now
    // and then an antialiased pixel of an offscreen pass lands one level apart (far
    // below what the reviewed snapshots allow); anything more is a fault. Pass 0
    // for both to ask for the very same pixels.
    ::testing::AssertionResult updateMatchesScratch(int levels = 1, int pixels = 4) {
        const platform::Frame& kept = retained.update(stage, kW, kH, 2, kBackground);
        fresh.render(stage, scratch, 2, kBackground);
        platform::FrameDiff d = platform::compareFrames(kept, scratch, 0);
        if (d.maxChannelDiff <= levels && d.differingShare * kW * kH <= pixels) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << d.differingShare * kW * kH << " pixels differ, by up to "
                                             << d.maxChannelDiff;
    }
};

}  // namespace rendertest
