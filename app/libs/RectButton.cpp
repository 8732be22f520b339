/*
 * Draws a key from its parameters and runs its touch handling. The constructor only stores the
 * parameters; build makes the display objects and connects the listener, so it has to run before
 * the key shows or reacts. From then on onTouch moves the key between plain and pressed through
 * select and calls callBack on a release inside.
 */
#include "app/libs/RectButton.h"

#include <cmath>

namespace valdoria {

RectButton::RectButton(platform::Display& display, RectButtonParams params, const std::string& defaultFont)
    : display_(display), params_(std::move(params)), defaultFont_(defaultFont), scrollParent_(params_.scrollParent) {}

RectButton::~RectButton() = default;

void RectButton::build() {
    const RectButtonParams& p = params_;
    if (!p.id.is_null()) id = p.id;
    // The key's area, drawn unselected.
    rect = display_.newRect(this, p.x, p.y, p.w, p.h);
    rect->anchorX = rect->anchorY = 0;
    select(false);
    // A side line for keys in a row, an outline for a key alone.
    if (p.rcBorder == "right" || p.rcBorder == "left") {
        const double lx = p.rcBorder == "right" ? p.x + p.w - 1 : p.x;
        platform::Line* line = display_.newLine(this, {{lx, p.y + kSideLineInset}, {lx, p.y + p.h - kSideLineInset}});
        line->strokeWidth = 1;
        line->setStrokeColor(p.strokeColor.value_or(kSideLineColor));
    } else if (p.rcBorder != "none") {
        rect->strokeWidth = 1;
        rect->setStrokeColor(p.strokeColor.value_or(kOutlineColor));
    }
    // The label, left-aligned unless asked otherwise.
    const double textW = p.textW.value_or(p.w);
    if (p.text) {
        platform::TextOptions o;
        o.text = *p.text;
        o.font = p.fontType.value_or(defaultFont_);
        o.fontSize = p.fontSize.value_or(kDefaultFontSize);
        o.width = textW;
        o.align = p.textPos == "center"  ? platform::TextAlign::Center
                  : p.textPos == "right" ? platform::TextAlign::Right
                                         : platform::TextAlign::Left;
        text = display_.newText(this, o);
        text->setFillColor(p.textColor);
        text->y = p.y + p.h / 2 + p.textY;
        // A centred label narrower or wider than the key is placed by its middle. Otherwise the
        // text box starts at the key's left edge and the alignment works inside it.
        if (p.textPos == "center" && textW != p.w) {
            text->x = p.x + p.textX + p.w / 2;
        } else {
            text->anchorX = 0;
            text->x = p.x + p.textX;
        }
    }
    // The icon where the caller places it.
    if (p.iconName) {
        img = display_.newImageRect(this, *p.iconName, platform::BaseDir::Resource, p.iconW, p.iconH);
        if (img) {
            img->x = p.iconX;
            img->y = p.iconY;
        }
    }
    // Right alignment, measured from the key group's origin.
    if (p.textPos == "right" && text) {
        // This replaces the place set above. With w 200 and textX 10 the label ends at 190; with
        // an icon the icon goes to 175 and the label ends at 145.
        text->anchorX = 1;
        text->x = p.w - p.textX;
        if (img) {
            img->x = p.w - p.textX - kRightIconGap;
            text->x = img->x - kRightLabelGap;
        }
    }
    // A key follows every phase of a touch, so it shows its pressed state while held.
    listener_ = touch.connect([this](platform::TouchEvent& ev) { return onTouch(ev); });
}

void RectButton::select(bool flag) {
    // Without a rect, before build or after cleanUp, there is nothing to colour.
    if (!rect) return;
    platform::Color plain = params_.rcBkColor;
    plain.a = kPlainAlpha;
    rect->setFillColor(flag ? kPressedFill : plain);
}

void RectButton::disable(bool flag) {
    isDisable = flag;
    const double a = flag ? kDisabledAlpha : 1;
    if (text) text->alpha = a;
    if (img) img->alpha = a;
}

void RectButton::cleanUp() {
    listener_.cancel();
    rect = nullptr;
    text = nullptr;
    img = imgOver = nullptr;
    removeSelf();
}

bool RectButton::inside(const platform::TouchEvent& ev) const { return contentBounds().contains({ev.x, ev.y}); }

void RectButton::releaseFocus(int touchId) {
    platform::Stage* s = stage();
    // Focus is given back only if this key still holds it, so another object's focus is left
    // alone.
    if (s && s->focusOf(touchId) == this) s->setFocus(nullptr, touchId);
}

bool RectButton::onTouch(platform::TouchEvent& ev) {
    // A disabled key still takes the focus and can hand a drag over; only the pressed look and
    // callBack are withheld.
    const bool enabled = !isDisable;
    if (ev.phase == platform::TouchPhase::Began) {
        if (platform::Stage* s = stage()) s->setFocus(this, ev.id);
        isFocus = true;
        if (enabled) select(true);
    } else if (ev.phase == platform::TouchPhase::Moved && isFocus) {
        platform::ScrollView* scroll = scrollParent_.get();
        // Travel counts from where the touch began, up or down: 10 keeps the key, 11 hands over.
        // The key lets go of the focus and its pressed look first, and with isFocus cleared a
        // later Ended can't fire callBack.
        if (scroll && std::abs(ev.y - ev.yStart) > kHandOverTravel) {
            releaseFocus(ev.id);
            isFocus = false;
            select(false);
            scroll->takeFocus(ev);
        } else if (enabled) {
            select(inside(ev));
        }
    } else if (ev.phase == platform::TouchPhase::Ended && isFocus) {
        releaseFocus(ev.id);
        isFocus = false;
        // The key is back to its plain state before callBack runs, and a finger lifted outside the
        // key calls nothing.
        select(false);
        if (inside(ev) && enabled && params_.callBack) params_.callBack(*this);
    } else if (ev.phase == platform::TouchPhase::Cancelled) {
        releaseFocus(ev.id);
        if (isFocus) {
            isFocus = false;
            select(false);
        }
    }
    return true;
}

}  // namespace valdoria
