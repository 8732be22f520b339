#pragma once
// The status bar at the top of the screen. The app only chooses how it looks;
// the stand-in keeps the choice on the device and records it.
#include "platform/core/Recorder.h"
#include "platform/device/DeviceInfo.h"

namespace platform {

class StatusBar {
public:
    StatusBar(DeviceInfo& device, Recorder& recorder) : device_(device), recorder_(recorder) {}

    // Records {"call": "statusBar", "mode": "translucent"}.
    void setMode(StatusBarMode mode);
    StatusBarMode mode() const { return device_.statusBar; }
    // What the bar covers at the top of the content: nothing while hidden.
    double visibleHeight() const;

private:
    DeviceInfo& device_;
    Recorder& recorder_;
};

}  // namespace platform
