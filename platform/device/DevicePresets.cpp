#include "platform/device/DevicePresets.h"

#include <array>

namespace platform {

namespace {

// The app tells tablets from phones by a side of 5 inches or more, and a
// high-resolution tablet by 1536 x 2048 pixels; the presets sit clearly on
// either side of those lines.
constexpr std::array kPresets{
    DevicePreset{"phone", "Valdoria Phone", 320, 568, 640, 1136, 2.3, 4.0, 20},
    DevicePreset{"tablet", "Valdoria Tab HD", 768, 1024, 1536, 2048, 5.9, 7.8, 20},
    DevicePreset{"tabletLow", "Valdoria Tab", 768, 1024, 768, 1024, 4.8, 6.4, 20},
};

}  // namespace

DeviceInfo DevicePreset::device(bool landscape) const {
    DeviceInfo d;
    d.platformName = kPlatformAndroid;
    d.model = model;
    d.contentWidth = contentWidth;
    d.contentHeight = contentHeight;
    d.pixelWidth = pixelWidth;
    d.pixelHeight = pixelHeight;
    d.pixelScale = pixelWidth / contentWidth;
    d.inchesWidth = inchesWidth;
    d.inchesHeight = inchesHeight;
    d.statusBarHeight = statusBarHeight;
    d.orientation = Orientation::Portrait;
    return landscape ? d.rotated() : d;
}

std::span<const DevicePreset> devicePresets() { return kPresets; }

std::optional<DeviceInfo> presetByName(std::string_view name, bool landscape) {
    for (const auto& p : kPresets) {
        if (name == p.name) return p.device(landscape);
    }
    return std::nullopt;
}

}  // namespace platform
