/*
 * Names status bar modes, classifies orientations and platforms, and turns a device by a quarter.
 * rotated changes a copy, so the original value stays as it was.
 */
#include "platform/device/DeviceInfo.h"

#include <utility>

namespace platform {

const char* statusBarModeName(StatusBarMode mode) {
    switch (mode) {
        case StatusBarMode::Translucent: return "translucent";
        case StatusBarMode::Hidden: return "hidden";
        case StatusBarMode::Default: break;
    }
    return "default";
}

bool isLandscapeOrientation(Orientation orientation) {
    return orientation == Orientation::LandscapeLeft || orientation == Orientation::LandscapeRight;
}

bool DeviceInfo::isSimulator() const {
    return platformName == kPlatformWindowsSimulator || platformName == kPlatformMacSimulator;
}

DeviceInfo DeviceInfo::rotated() const {
    DeviceInfo turned = *this;
    std::swap(turned.contentWidth, turned.contentHeight);
    std::swap(turned.pixelWidth, turned.pixelHeight);
    std::swap(turned.inchesWidth, turned.inchesHeight);
    // Both landscape sides turn back to Portrait, so LandscapeLeft turned twice ends as
    // LandscapeRight, not where it began.
    turned.orientation = isLandscape() ? Orientation::Portrait : Orientation::LandscapeRight;
    return turned;
}

}  // namespace platform
