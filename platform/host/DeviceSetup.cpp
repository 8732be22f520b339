/*
 * Turns a preset name into a DeviceInfo, falling back to the phone and then to defaults, and lets
 * a non-empty platform or language override the preset's own.
 */
#include "platform/host/DeviceSetup.h"

#include "platform/device/DevicePresets.h"

namespace platform {

DeviceInfo makeDevice(const std::string& preset, bool landscape, const std::string& platformName,
                      const std::string& language) {
    auto device = presetByName(preset, landscape);
    if (!device) device = presetByName("phone", landscape);
    DeviceInfo d = device.value_or(DeviceInfo{});
    if (!platformName.empty()) d.platformName = platformName;
    if (!language.empty()) d.language = language;
    return d;
}

}  // namespace platform
