// pngcheck SHOT.png            : the picture exists and is not one flat colour
// pngcheck SHOT.png REF.png    : the picture matches the reference within a small tolerance
#include <cstdio>
#include <set>

#include "platform/render/Frame.h"

namespace {
// Share of pixels allowed to differ beyond the per-channel threshold (anti-aliasing noise).
constexpr double kMaxDifferingShare = 0.002;
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: pngcheck SHOT.png [REFERENCE.png]\n");
        return 2;
    }
    auto shot = platform::Frame::loadPng(argv[1]);
    if (!shot) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    if (argc == 2) {
        std::set<uint32_t> colours;
        for (int y = 0; y < shot->height && colours.size() < 16; y += 7)
            for (int x = 0; x < shot->width && colours.size() < 16; x += 7) colours.insert(shot->pixel(x, y));
        if (colours.size() < 4) {
            std::fprintf(stderr, "%s is (nearly) blank\n", argv[1]);
            return 1;
        }
        std::printf("%s: %dx%d, not blank\n", argv[1], shot->width, shot->height);
        return 0;
    }
    auto ref = platform::Frame::loadPng(argv[2]);
    if (!ref) {
        std::fprintf(stderr, "cannot read the reference %s\n", argv[2]);
        return 1;
    }
    auto diff = platform::compareFrames(*shot, *ref);
    std::printf("%s vs %s: %.4f%% of pixels differ, max channel difference %d\n", argv[1], argv[2],
                diff.differingShare * 100, diff.maxChannelDiff);
    return diff.sameSize && diff.differingShare <= kMaxDifferingShare ? 0 : 1;
}
