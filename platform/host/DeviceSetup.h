#pragma once
#include <string>

#include "platform/device/DeviceInfo.h"

namespace platform {

// The device a host plays: a preset ("phone", "tablet", "tabletLow"; unknown
// names give the phone), held upright or turned, on the given platform and language.
DeviceInfo makeDevice(const std::string& preset, bool landscape, const std::string& platformName,
                      const std::string& language);

}  // namespace platform
