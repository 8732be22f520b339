#pragma once
// What the device says about itself: platform, model, language, screen and
// orientation. A plain value the host fills from a preset and the app reads.
#include <optional>
#include <string>

#include "platform/core/RuntimeEvents.h"

namespace platform {

enum class StatusBarMode { Default, Translucent, Hidden };

// "default", "translucent", "hidden".
const char* statusBarModeName(StatusBarMode mode);

// Platform names the app compares with.
inline constexpr const char* kPlatformAndroid = "Android";
inline constexpr const char* kPlatformIOS = "iPhone OS";
inline constexpr const char* kPlatformWindowsSimulator = "Win";
inline constexpr const char* kPlatformMacSimulator = "Mac OS X";

bool isLandscapeOrientation(Orientation orientation);

struct DeviceInfo {
    std::string platformName = kPlatformAndroid;
    std::string model = "Valdoria Phone";
    // Two letters ("fr", "en").
    std::string language = "en";

    // The screen in content units and in pixels, as the device is held now.
    double contentWidth = 320;
    double contentHeight = 568;
    int pixelWidth = 640;
    int pixelHeight = 1136;
    // Pixels per content unit.
    double pixelScale = 2;
    // The display's size in inches, as held now; absent when the device does not report it.
    std::optional<double> inchesWidth;
    std::optional<double> inchesHeight;

    double statusBarHeight = 20;
    StatusBarMode statusBar = StatusBarMode::Default;
    Orientation orientation = Orientation::Portrait;
    bool supportsHighPrecisionShaders = true;

    // The desktop simulators report themselves by their platform name.
    bool isSimulator() const;
    bool isLandscape() const { return isLandscapeOrientation(orientation); }
    // The same device turned a quarter: sizes swapped, portrait <-> landscapeRight.
    DeviceInfo rotated() const;
};

}  // namespace platform
