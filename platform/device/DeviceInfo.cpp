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

bool isLandscapeOrientation(const std::string& orientation) {
    return orientation == kOrientationLandscapeLeft || orientation == kOrientationLandscapeRight;
}

bool DeviceInfo::isSimulator() const {
    return platformName == kPlatformWindowsSimulator || platformName == kPlatformMacSimulator;
}

DeviceInfo DeviceInfo::rotated() const {
    DeviceInfo turned = *this;
    std::swap(turned.contentWidth, turned.contentHeight);
    std::swap(turned.pixelWidth, turned.pixelHeight);
    std::swap(turned.inchesWidth, turned.inchesHeight);
    turned.orientation = isLandscape() ? kOrientationPortrait : kOrientationLandscapeRight;
    return turned;
}

}  // namespace platform
