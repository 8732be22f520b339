#pragma once
// STAND-IN until the ads module is built: the one operation the screens call,
// showing no ad (a height of 0, as when no ad matches). It keeps what it was asked
// (the last call and how many there were), so that the screens' calls can be
// checked until the real banner comes.
#include <optional>
#include <string>

#include "platform/display/Group.h"

namespace valdoria {

class AdsLib {
public:
    // What one display call asked for.
    struct DisplayCall {
        double y = 0, width = 0;
        bool large = false;
        std::string target;
        double delayMs = 0;
        std::optional<int> regionId;
    };

    // The height of the shown ad: always 0, no ad is shown.
    double display(platform::Group* group, double y, double width, bool large, const std::string& target,
                   double delayMs, std::optional<int> regionId = std::nullopt);

    int displayCount = 0;
    std::optional<DisplayCall> lastDisplay;
};

}  // namespace valdoria
