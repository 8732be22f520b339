#pragma once
// The devices a host can pretend to be: a phone, a high-resolution tablet and a
// plain tablet, each held in portrait or landscape.
#include <optional>
#include <span>
#include <string_view>

#include "platform/device/DeviceInfo.h"

namespace platform {

// A device as it is held upright.
struct DevicePreset {
    const char* name;
    const char* model;
    double contentWidth, contentHeight;
    int pixelWidth, pixelHeight;
    double inchesWidth, inchesHeight;
    double statusBarHeight;

    // The device on the Android platform, in portrait or turned to landscapeRight.
    DeviceInfo device(bool landscape = false) const;
};

// "phone", "tablet", "tabletLow".
std::span<const DevicePreset> devicePresets();
std::optional<DeviceInfo> presetByName(std::string_view name, bool landscape = false);

}  // namespace platform
