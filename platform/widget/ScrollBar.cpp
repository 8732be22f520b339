/*
 * Draws a scroll bar from three sheet frames or one plain rectangle, and derives its length and
 * position from the content's. update() must run before reveal() or fadeOut() has any effect,
 * because both depend on the scrollable_ flag it sets. The fade is a tween held in fade_, which
 * update() and reveal() can cancel.
 */
#include "platform/widget/ScrollBar.h"

#include <algorithm>

#include "platform/anim/Transitions.h"
#include "platform/display/Display.h"

namespace platform {

namespace {
const Color kPlainBarColor{0.5, 0.5, 0.5, 0.8};
}

ScrollBar::ScrollBar(WidgetContext ctx, const ScrollBarOptions& opts, double viewWidth, double viewHeight)
    : ctx_(ctx), viewWidth_(viewWidth), viewHeight_(viewHeight) {
    name = "scrollBar";
    alpha = 0;
    const auto& sheet = opts.sheet;
    // Frame numbers start at 1, hence the - 1 when indexing below. One bad frame number makes the
    // whole bar plain.
    auto frameOk = [&](size_t f) { return sheet && f >= 1 && f <= sheet->frameCount(); };
    if (frameOk(opts.topFrame) && frameOk(opts.middleFrame) && frameOk(opts.bottomFrame)) {
        const SheetFrame& topFrame = sheet->frames[opts.topFrame - 1];
        barWidth_ = topFrame.width;
        capHeight_ = topFrame.height;
        top_ = ctx_.display.newImageFromSheet(this, sheet, opts.topFrame, barWidth_, capHeight_);
        middle_ = ctx_.display.newImageFromSheet(this, sheet, opts.middleFrame, barWidth_, capHeight_);
        bottom_ = ctx_.display.newImageFromSheet(this, sheet, opts.bottomFrame, barWidth_, capHeight_);
        for (Image* piece : {top_, middle_, bottom_}) piece->anchorX = piece->anchorY = 0;
    } else {
        plain_ = insert(std::make_unique<RoundedRect>(kPlainWidth, kPlainWidth, kPlainWidth / 2));
        plain_->anchorX = plain_->anchorY = 0;
        plain_->setFillColor(kPlainBarColor);
    }
    x = viewWidth_ - barWidth_ - kInset;
}

void ScrollBar::update(double contentY, double contentHeight) {
    scrollable_ = contentHeight > viewHeight_;
    if (!scrollable_) {
        fade_.cancel();
        alpha = 0;
        return;
    }
    const double track = viewHeight_ - 2 * kInset;
    // Leaves room for both end caps and a sliver of middle: caps 10 high give 21, and the plain
    // bar gives 6.
    const double shortest = std::max(2 * capHeight_, barWidth_) + 1;
    // With a view 104 high and content of 400, the track is 100 and the bar 26. The inner min
    // keeps the lower bound from exceeding the upper one, which std::clamp does not allow.
    length_ = std::clamp(track * viewHeight_ / contentHeight, std::min(shortest, track), track);
    // Content pulled past either end is held to 0 or 1, so the bar stays on its track. The divisor
    // is positive because scrollable_ is true here.
    const double scrolled = std::clamp(-contentY / (contentHeight - viewHeight_), 0.0, 1.0);
    y = kInset + scrolled * (track - length_);
    layout();
}

void ScrollBar::layout() {
    if (plain_) {
        plain_->setHeight(length_);
        return;
    }
    const double middle = std::max(0.0, length_ - 2 * capHeight_);
    top_->y = 0;
    middle_->y = capHeight_;
    middle_->setHeight(middle);
    middle_->isVisible = middle > 0;
    bottom_->y = capHeight_ + middle;
}

void ScrollBar::reveal() {
    // A fade still running would go on lowering the alpha set below.
    fade_.cancel();
    alpha = scrollable_ ? kShownAlpha : 0;
}

void ScrollBar::fadeOut() {
    if (!scrollable_ || alpha <= 0) return;
    TweenParams p;
    p.alpha = 0;
    p.timeMs = kFadeMs;
    p.delayMs = kFadeDelayMs;
    fade_ = ctx_.transitions.scoped(ctx_.transitions.to(this, std::move(p)));
}

}  // namespace platform
