#pragma once
// A picture of the screen: width x height pixels, 32 bits each, alpha first
// (0xAARRGGBB in a native-endian word) with colours premultiplied by alpha, rows
// `stride` bytes apart — the layout cairo draws into, so a frame needs no copy.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Frame {
public:
    // A transparent frame; sizes below 0 count as 0.
    Frame(int w, int h);

    // Fixed at construction; read them, do not change them.
    int width = 0, height = 0;
    int stride = 0;  // bytes per row

    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t argb);
    void fill(uint32_t argb);

    unsigned char* data() { return bytes_.data(); }
    const unsigned char* data() const { return bytes_.data(); }

    // Writes a PNG file; false when it cannot be written.
    bool savePng(const std::string& path) const;
    // Reads a PNG file (any PNG cairo reads); nothing when missing or undecodable.
    static std::optional<Frame> loadPng(const std::string& path);

private:
    std::vector<unsigned char> bytes_;
};

// Packs straight (not premultiplied) channels of 0..255 into a frame pixel.
uint32_t premultipliedPixel(int r, int g, int b, int a);

struct FrameDiff {
    bool sameSize = false;
    // Share (0..1) of the pixels where some channel differs by more than the threshold; 1 when sizes differ.
    double differingShare = 0;
    // Largest difference of one channel anywhere (0..255); 255 when sizes differ.
    int maxChannelDiff = 0;
};

// How far two frames are apart, for snapshot tests against reference pictures.
// channelThreshold absorbs the tiny differences anti-aliasing makes between builds.
FrameDiff compareFrames(const Frame& a, const Frame& b, int channelThreshold = 8);

}  // namespace platform
