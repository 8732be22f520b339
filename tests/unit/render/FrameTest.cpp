/*
 * Checks how frames are compared and how they survive a trip through a PNG file. Both tests start
 * from the same opaque checkerboard and alter chosen pixels, so the expected difference is known
 * exactly.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "RenderFixtures.h"
#include "platform/render/Frame.h"

using namespace platform;

namespace {

// Squares are 4 pixels wide; the parity of x / 4 + y / 4 picks the colour.
Frame checkerboard(int w, int h) {
    Frame f(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            f.setPixel(x, y, ((x / 4 + y / 4) % 2) ? premultipliedPixel(200, 30, 90, 255) : premultipliedPixel(10, 180, 250, 255));
        }
    }
    return f;
}

}  // namespace

TEST(Frame, CompareFindsOnePixelAndToleratesNoise) {
    Frame a = checkerboard(100, 100);
    Frame b = a;
    FrameDiff same = compareFrames(a, b);
    EXPECT_TRUE(same.sameSize);
    EXPECT_EQ(same.differingShare, 0);
    EXPECT_EQ(same.maxChannelDiff, 0);

    // 37 / 4 + 61 / 4 = 9 + 15 is even, so this pixel goes from (10, 180, 250) to white: one of
    // 10000.
    b.setPixel(37, 61, premultipliedPixel(255, 255, 255, 255));
    FrameDiff one = compareFrames(a, b);
    EXPECT_DOUBLE_EQ(one.differingShare, 1.0 / 10000);
    EXPECT_GE(one.maxChannelDiff, 55);

    // Anti-aliasing noise of a few levels on every pixel stays under the threshold.
    Frame noisy = a;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            uint32_t p = a.pixel(x, y);
            int delta = (x + y) % 2 ? 3 : -3;
            // Green is 30 or 180 before the shift of 3, so it stays within a byte and cannot spill
            // into red.
            int g = rendertest::greenOf(p) + delta;
            noisy.setPixel(x, y, (p & 0xffff00ffu) | (static_cast<uint32_t>(g) << 8));
        }
    }
    FrameDiff noise = compareFrames(a, noisy);
    EXPECT_EQ(noise.differingShare, 0);
    EXPECT_EQ(noise.maxChannelDiff, 3);
    EXPECT_EQ(compareFrames(a, noisy, 2).differingShare, 1);

    FrameDiff sized = compareFrames(a, Frame(100, 99));
    EXPECT_FALSE(sized.sameSize);
    EXPECT_EQ(sized.differingShare, 1);
}

TEST(Frame, PngRoundTripKeepsThePixels) {
    rendertest::TempDir dir;
    Frame f = checkerboard(33, 17);  // an odd width exercises the stride
    // PNG stores colour unmultiplied by alpha, so a half-transparent pixel may come back one level
    // off; opaque ones must match exactly.
    f.setPixel(0, 0, premultipliedPixel(255, 0, 0, 128));
    f.setPixel(1, 0, 0);
    ASSERT_TRUE(f.savePng(dir.file("frame.png")));
    auto back = Frame::loadPng(dir.file("frame.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 33);
    EXPECT_EQ(back->height, 17);
    FrameDiff d = compareFrames(f, *back, 0);
    EXPECT_LE(d.maxChannelDiff, 1);
    EXPECT_EQ(back->pixel(1, 0), 0u);
    EXPECT_EQ(back->pixel(5, 5), f.pixel(5, 5));

    EXPECT_FALSE(Frame::loadPng(dir.file("missing.png")));
    // The temporary stream closes at the end of the statement, before loadPng() reads the file.
    std::ofstream(dir.file("junk.png")) << "not a picture";
    EXPECT_FALSE(Frame::loadPng(dir.file("junk.png")));
    EXPECT_FALSE(f.savePng(dir.file("no-such-folder/frame.png")));
}
