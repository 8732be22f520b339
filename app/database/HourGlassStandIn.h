#pragma once
// STAND-IN for the UI context's hour-glass (uiLib.displayHourGlass), until the UI
// toolkit has it: the same call with the same modes, a plain blocker with the value
// and the title drawn over the screen, and a record of every call so that tests and
// people can read what the content update showed. Replace its use by uiLib's once
// the toolkit provides it; nothing else depends on this class.
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Group.h"
#include "platform/display/Text.h"
#include "platform/host/System.h"

namespace valdoria {

struct HourGlassParams {
    static constexpr int kShow = 0, kHide = 1, kSetTexts = 2;

    int mode = kShow;
    double bkAlpha = 1;  // the blocker's alpha when showing
    std::string value, title;
};

class HourGlassStandIn {
public:
    explicit HourGlassStandIn(platform::System& sys) : sys_(sys) {}
    ~HourGlassStandIn();
    HourGlassStandIn(const HourGlassStandIn&) = delete;
    HourGlassStandIn& operator=(const HourGlassStandIn&) = delete;

    // Mode 0 shows (a second show only warns), 1 hides, 2 sets the value and title while shown.
    void displayHourGlass(const HourGlassParams& params);

    bool isShown() const { return static_cast<bool>(group_); }
    // The texts shown now; empty while hidden.
    const std::string& value() const { return value_; }
    const std::string& title() const { return title_; }
    // Every call, in order.
    const std::vector<HourGlassParams>& calls() const { return calls_; }

private:
    void show(double alpha);
    void hide();

    platform::System& sys_;
    platform::WeakRef<platform::Group> group_;
    platform::WeakRef<platform::Text> valueText_, titleText_;
    platform::Handle blockTouches_;
    std::string value_, title_;
    std::vector<HourGlassParams> calls_;
};

}  // namespace valdoria
