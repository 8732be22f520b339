/*
 * Keeps the status bar mode on the shared DeviceInfo, so other readers of that device see each
 * change.
 */
#include "platform/device/StatusBar.h"

namespace platform {

void StatusBar::setMode(StatusBarMode mode) {
    device_.statusBar = mode;
    recorder_.record("statusBar", {{"mode", statusBarModeName(mode)}});
}

double StatusBar::visibleHeight() const {
    return device_.statusBar == StatusBarMode::Hidden ? 0 : device_.statusBarHeight;
}

}  // namespace platform
