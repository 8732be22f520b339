/*
 * Shows an overlay that blocks touches and carries two lines of text, driven by show, hide and
 * set-text requests. Each request is kept in calls_ and sent to the recorder before its mode is
 * looked at, so ignored ones leave a trace too. Texts are accepted only while the overlay is
 * shown, and hiding clears them.
 */
#include "app/database/HourGlassStandIn.h"

#include "app/Console.h"

namespace valdoria {

namespace {
constexpr platform::Color kBlocker{0, 0, 0, 1};
constexpr platform::Color kTextColor{1, 1, 1, 1};
constexpr double kValueFontSize = 24;
constexpr double kTitleFontSize = 20;
// The value sits where the spinner will turn, the title below it.
constexpr double kValueOffsetY = -50;
constexpr double kTitleOffsetY = 50;
}  // namespace

// hide() copes with nothing being shown, so no check is needed.
HourGlassStandIn::~HourGlassStandIn() { hide(); }

void HourGlassStandIn::displayHourGlass(const HourGlassParams& params) {
    calls_.push_back(params);
    sys_.recorder().record("hourGlass", {{"mode", params.mode}, {"value", params.value}, {"title", params.title}});
    switch (params.mode) {
        case HourGlassParams::kShow:
            // A second show changes nothing, not even the alpha. Without this return, a new group
            // would take over group_ and the first would stay on the stage out of hide()'s reach.
            if (isShown()) {
                consoleLog("Warning : uiLib:displayHourGlass was called when its already displayed");
                return;
            }
            show(params.bkAlpha);
            return;
        case HourGlassParams::kHide:
            hide();
            return;
        case HourGlassParams::kSetTexts:
            // Texts sent while nothing is shown are dropped, not kept for the next show.
            if (!isShown()) return;
            value_ = params.value;
            title_ = params.title;
            if (auto* t = valueText_.get()) t->setText(value_);
            if (auto* t = titleText_.get()) t->setText(title_);
            return;
        default:
            return;
    }
}

// Both texts start empty and wait for a kSetTexts request. They are placed from the centre: with a
// content height of 480, the value is at 190 and the title at 290.
void HourGlassStandIn::show(double alpha) {
    auto& d = sys_.display();
    double w = d.contentWidth(), h = d.contentHeight();
    platform::Group* group = d.newGroup(&sys_.stage().sceneLayer());
    group_ = group;
    platform::Rect* blocker = d.newRect(group, w / 2, h / 2, w, h);
    blocker->setFillColor(kBlocker);
    // The fill is opaque black, so this alpha alone sets how much of the screen shows through.
    blocker->alpha = alpha;
    blocker->isHitTestable = true;
    // The blocker takes every touch, so that no screen under it starts another run.
    blockTouches_ = blocker->touch.connect([](platform::TouchEvent&) { return true; });
    valueText_ = d.newText(group, {"", "Roboto Medium", kValueFontSize, 0, 0, platform::TextAlign::Center, w / 2,
                                   h / 2 + kValueOffsetY});
    titleText_ = d.newText(group, {"", "Roboto Medium", kTitleFontSize, 0, 0, platform::TextAlign::Center, w / 2,
                                   h / 2 + kTitleOffsetY});
    valueText_->setFillColor(kTextColor);
    titleText_->setFillColor(kTextColor);
}

void HourGlassStandIn::hide() {
    blockTouches_.cancel();
    // The blocker and both texts are children of the group and leave the stage with it. With no
    // group there is nothing to remove, so hide() may be called again.
    if (auto* group = group_.get()) group->removeSelf();
    group_ = {};
    value_.clear();
    title_.clear();
}

}  // namespace valdoria
