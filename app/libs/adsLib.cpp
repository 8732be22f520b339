/*
 * Counts the display requests and keeps the latest one's arguments except the group, reporting a
 * height of 0.
 */
#include "app/libs/adsLib.h"

namespace valdoria {

double AdsLib::display(platform::Group*, double y, double width, bool large, const std::string& target,
                       double delayMs, std::optional<int> regionId) {
    ++displayCount;
    lastDisplay = DisplayCall{y, width, large, target, delayMs, regionId};
    return 0;
}

}  // namespace valdoria
