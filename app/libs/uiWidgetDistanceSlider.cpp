/*
 * Turns a slider running from 0 to 100 into a choice among fixed distances and back again. One
 * ladder array holds both metre and kilometre steps, told apart by size alone, and the two static
 * conversions hide this, so callers deal only in kilometres. The slider is created first, then set
 * to the current radius, and gets its listener last. From then on each event is converted once and
 * passed to the optional text and callbacks.
 */
#include <algorithm>
#include <cmath>

#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "platform/widget/Widgets.h"

namespace valdoria {

namespace {

constexpr double kMetresPerKm = 1000;
// Ladder values above this are metres.
constexpr double kLargestKm = 225;
// The last frame, the handle, starts at 168 and is 35 wide, which gives the sheet width of 203.
constexpr double kSheetW = 203, kSheetH = 35;
constexpr double kFrameW = 16, kFrameH = 5, kHandle = 35;
constexpr double kDefaultInset = 30;
constexpr double kDistanceTextGap = 25, kDistanceTextSize = 24;

}  // namespace

const std::array<double, UiWidget::kDistanceSteps> UiWidget::kDistanceLadder = {
    250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800, 850, 900, 950,  // metres
    1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,
    18,  19,  20,  // 17 km is not on the ladder
    25,  50,  75,  100, 125, 150, 175, 200, 225};

// Rounds to the nearest of 42 equal intervals. Value 50 gives 21, so step 22, which is 7 km; 0
// gives 0.25 km and 100 gives 225 km. The clamp keeps values outside the range on the end steps.
double UiWidget::distanceAtSliderValue(double value) {
    int step = static_cast<int>(std::floor(value * (kDistanceSteps - 1) / 100 + 0.5)) + 1;
    step = std::clamp(step, 1, kDistanceSteps);
    const double v = kDistanceLadder[step - 1];
    // This works because the smallest metre step, 250, is above the largest kilometre step, 225;
    // new steps must keep the two ranges apart.
    return v > kLargestKm ? v / kMetresPerKm : v;
}

// For 0.5 km the search finds 500 at i = 6 and returns 5 * 100 / 42, about 11.9, which
// distanceAtSliderValue turns back into 0.5. A radius of 17 gives nothing.
std::optional<double> UiWidget::sliderValueForRadius(double km) {
    const double wanted = km < 1 ? km * kMetresPerKm : km;
    for (int i = 1; i <= kDistanceSteps; ++i) {
        const double v = kDistanceLadder[i - 1];
        // Below 1 km only the metre steps can match, from 1 km on only the kilometre ones.
        if ((km < 1) != (v > kLargestKm)) continue;
        // The tolerance absorbs rounding from the multiplication by 1000.
        if (std::abs(v - wanted) < 1e-9) return (i - 1) * 100.0 / (kDistanceSteps - 1);
    }
    return std::nullopt;
}

void UiWidget::createDistanceSlider(const DistanceSliderParams& params) {
    UiLib& ui = uiLib_;
    platform::System& sys = ui.sys();
    platform::Display& display = sys.display();
    const double contentW = display.contentWidth();

    platform::SheetOptions sheet;
    sheet.frames = {{0, 0, kFrameW, kFrameH},
                    {40, 0, kFrameW, kFrameH},
                    {80, 0, kFrameW, kFrameH},
                    {124, 0, kFrameW, kFrameH},
                    {168, 0, kHandle, kHandle}};
    sheet.sheetContentWidth = kSheetW;
    sheet.sheetContentHeight = kSheetH;
    platform::SliderOptions o;
    o.sheet = display.newImageSheet("icons/app/" + ui.radiusSliderSheet, platform::BaseDir::Resource, sheet);
    o.frameWidth = kFrameW;
    o.frameHeight = kFrameH;
    o.handleWidth = o.handleHeight = kHandle;
    o.width = params.width.value_or(contentW - kDefaultInset);
    o.value = 0;  // where the slider starts a radius that is on no step
    // Giving either left or top selects corner placement: the other one defaults to 0, and x and y
    // are ignored.
    if (params.left || params.top) {
        o.left = params.left.value_or(0);
        o.top = params.top.value_or(0);
    } else {
        o.left = params.x.value_or(0) - o.width / 2;
        o.top = params.y.value_or(0) - kHandle / 2;
    }
    platform::Slider* slider = sys.widgets().newSlider(params.group, o);
    // Set before onChange is attached, so the starting value does not reach the caller's
    // callbacks.
    if (auto v = sliderValueForRadius(params.radius)) slider->setValue(*v);

    platform::Text* shown = nullptr;
    if (params.showDistance && params.top && params.distanceText) {
        platform::TextOptions t;
        t.text = params.distanceText(params.radius);
        t.font = ui.fontTitle;
        t.fontSize = kDistanceTextSize;
        t.x = contentW / 2;
        t.y = *params.top + kDistanceTextGap;
        shown = display.newText(params.group, t);
        shown->setFillColor({1, 1, 1, 1});
    }
    // Held weakly, as the text may be removed while the slider still sends events; without a text
    // the reference is simply empty.
    platform::WeakRef<platform::Text> shownRef(shown);
    slider->onChange = [shownRef, params](const platform::SliderEvent& ev) {
        const double km = distanceAtSliderValue(ev.value);
        if (platform::Text* t = shownRef.get()) t->setText(params.distanceText(km));
        // Runs before the phase callbacks, so the first and last events of a drag reach it too.
        if (params.realTimeCallback) params.realTimeCallback(km);
        if (ev.phase == platform::TouchPhase::Began && params.initCallback) params.initCallback(km);
        if (ev.phase == platform::TouchPhase::Ended && params.callback) params.callback(km);
    };
}

}  // namespace valdoria
