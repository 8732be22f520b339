#pragma once
// The icon buttons of the trip screens: an App sheet frame or a picture of the
// resources, centred in a see-through touch area.
#include <functional>
#include <optional>
#include <string>

#include "platform/display/Group.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

class Guide;
class UiButton;

struct TripIconButton {
    platform::Group* group = nullptr;
    platform::ScrollView* scrollParent = nullptr;
    double x = 0, y = 0, w = 0, h = 0;  // the touch area, from its top-left corner
    std::string icon;                    // a frame of the App sheet, or a picture path ("icons/...png")
    std::optional<std::string> selectedIcon;
    double iconSize = 32;
    platform::Color color{1, 1, 1, 1}, selColor{1, 1, 1, 1};
    double rotation = 0;
    std::string name;
    std::function<void()> action;
};

UiButton* makeTripIconButton(Guide& guide, const TripIconButton& spec);

// The white label buttons of the trip overlays (themes, slots, cancel and action).
struct TripTextButton {
    platform::Group* group = nullptr;
    double x = 0, y = 0, w = 0, h = 0;
    std::string label, name;
    platform::Color textColor{0, 0, 0, 1}, pressedFill{0, 0, 0, 0.1}, pressedText{0, 0, 0, 1};
    std::function<void()> action;
};

UiButton* makeTripTextButton(Guide& guide, const TripTextButton& spec);

}  // namespace valdoria
