#include "app/libs/UiButton.h"

#include <algorithm>
#include <cmath>

namespace valdoria {

using platform::Color;

UiButton::UiButton(platform::Display& display, UiButtonParams params, double sizeRatio, const std::string& defaultFont,
                   double tileTransparency)
    : display_(display),
      params_(std::move(params)),
      sizeRatio_(sizeRatio),
      defaultFont_(defaultFont),
      rcBkColor_(params_.rcBkColor.value_or(Color{0, 0, 0, tileTransparency})),
      rcSelBkColor_(params_.rcSelBkColor),
      scrollParent_(params_.scrollParent) {}

UiButton::~UiButton() = default;

platform::Image* UiButton::makeIcon(const std::string& name, std::optional<Color> tint) {
    platform::Image* icon = nullptr;
    if (params_.iconSheet && params_.iconSheetRef) {
        // A name the sheet lacks gives no icon.
        if (auto frame = params_.iconSheetRef->getFrameIndex(name)) {
            icon = display_.newImageFromSheet(this, params_.iconSheet, *frame, params_.iconW, params_.iconH);
        }
    } else {
        icon = display_.newImageRect(this, name, params_.baseDir, params_.iconW, params_.iconH);
    }
    if (icon && tint) icon->setFillColor(*tint);
    return icon;
}

// A label placed by its left edge: a box label's lines are centred in it, so the
// box goes where its lines start there.
void UiButton::placeLabelLeft(double left) {
    if (!text) return;
    if (text->align() == platform::TextAlign::Left && text->wrapWidth() == 0) {
        text->anchorX = 0;
        text->x = left;
    } else {
        text->anchorX = 0.5;
        text->x = left + labelWidth() / 2;
    }
}

double UiButton::labelWidth() const { return text ? text->measured().width : 0; }
double UiButton::labelHeight() const { return text ? text->height() : 0; }

void UiButton::setIconsLeft(double left) {
    for (platform::Image* icon : {img, imgOver}) {
        if (!icon) continue;
        icon->anchorX = 0;
        icon->x = left;
    }
}

void UiButton::setIconsTop(double top) {
    for (platform::Image* icon : {img, imgOver}) {
        if (!icon) continue;
        icon->anchorY = 0;
        icon->y = top;
    }
}

void UiButton::setIconsCentre(double cx, double cy) {
    for (platform::Image* icon : {img, imgOver}) {
        if (!icon) continue;
        icon->anchorX = icon->anchorY = 0.5;
        icon->x = cx;
        icon->y = cy;
    }
}

void UiButton::build() {
    const UiButtonParams& p = params_;
    const double w = p.w, h = p.h;
    // The background, from the group's origin.
    rect = display_.newRect(this, 0, 0, w, h);
    rect->anchorX = rect->anchorY = 0;
    rect->setFillColor(rcBkColor_);
    if (p.rcBorder) {
        rect->strokeWidth = 1;
        rect->setStrokeColor(p.rcStrokeColor);
    }
    // The label.
    const bool left = p.align == "left";
    if (p.text) {
        platform::TextOptions o;
        o.text = *p.text;
        o.font = p.fontType.value_or(defaultFont_);
        o.fontSize = p.fontSize.value_or(kDefaultFontSize);
        // A button sized to its label (w 0) gets a one-line label of its natural width.
        o.width = left ? 0 : std::max(0.0, p.textW.value_or(w - 10));
        o.align = left ? platform::TextAlign::Left : platform::TextAlign::Center;
        text = display_.newText(this, o);
        text->setFillColor(p.textColor);
        text->y = h / 2 + p.textY;
        if (left) {
            text->anchorX = 0;
            text->x = p.textX;
        } else {
            text->x = w / 2 + p.textX;
        }
    }
    // The icons: img shown, imgOver hidden until selected.
    if (p.iconNormal) {
        img = makeIcon(*p.iconNormal, p.iconColor);
        imgOver = makeIcon(p.iconOver.value_or(*p.iconNormal), p.iconSelColor ? p.iconSelColor : p.iconColor);
        if (imgOver) imgOver->isVisible = false;
        setIconsCentre(w / 2 + p.iconOffsetX, h / 2 + p.iconOffsetY);
        if (left) setIconsLeft(p.iconOffsetX);
    }
    const bool iconAndLabel = img && text;
    // Sized to its content, ending 10 left of x: [offset][icon][textX][label].
    if (p.buttonAlign == "right") {
        const double width = labelWidth() + iconWidth() + p.textX + p.iconOffsetX;
        rect->setWidth(width);
        x = p.x - width - kRightAlignGap;
        setIconsLeft(p.iconOffsetX);
        placeLabelLeft(p.iconOffsetX + iconWidth() + p.textX);
    }
    // Left alignment with too little room drops the icons.
    if (left && iconAndLabel) {
        if (w - p.iconW - labelWidth() - p.textX < kMinLeftAlignRoom) {
            if (img) img->removeSelf();
            if (imgOver) imgOver->removeSelf();
            img = imgOver = nullptr;
            text->anchorX = 0.5;
            text->x = w / 2;
        } else {
            placeLabelLeft(img->x + p.iconW + p.textX);
        }
    }
    // Icon above label, the pair centred vertically with vAlignDeltaSpace between.
    if (p.vAlign == "center") {
        if (img && text) {
            const double gap = p.vAlignDeltaSpace;
            const double free = h - (p.iconH + labelHeight() + gap);
            setIconsTop(free / 2 - gap / 2);
            text->anchorY = 0;
            text->y = free / 2 + p.iconH + gap / 2;
        } else if (img) {
            setIconsCentre(w / 2, h / 2);
        }
    }
    // Icon and label as one line, centred across the width.
    if (p.hAlign == "center") updateHAlign();
    // The icon just above the middle line, the label just below.
    if (p.vAlign == "middle" && img && text) {
        setIconsCentre(img->x + (0.5 - img->anchorX) * p.iconW, h / 2 - p.iconH / 2);
        text->anchorY = 0;
        text->y = h / 2 + 2 * sizeRatio_;
    }
    // Icon and label both centred on the middle line, the label drawn over the icon.
    if (p.vAlign == "centerAll" && img && text) {
        setIconsCentre(img->x + (0.5 - img->anchorX) * p.iconW, h / 2);
        text->anchorY = 0.5;
        text->y = h / 2;
        toFront(text);
    }
    // The selection underline, hidden until the button is selected.
    if (!p.selectionType.empty()) {
        underlineRc = display_.newRect(this, kUnderlineInset, h - kUnderlineInset, w - 2 * kUnderlineInset,
                                       kUnderlineHeight);
        underlineRc->anchorX = underlineRc->anchorY = 0;
        underlineRc->setFillColor(p.underlineColor);
        underlineRc->isVisible = false;
    }
    // Touch buttons follow every phase of a touch; the others answer taps only.
    if (p.eventType == "touch") {
        listener_ = touch.connect([this](platform::TouchEvent& ev) { return onTouch(ev); });
    } else {
        listener_ = tap.connect([this](platform::TapEvent& ev) { return onTap(ev); });
    }
}

void UiButton::updateHAlign() {
    if (!img || !text) return;
    const double start = (params_.w - (params_.iconW + labelWidth() + params_.textX)) / 2;
    setIconsLeft(start);
    placeLabelLeft(start + params_.iconW + params_.textX);
}

void UiButton::select(bool flag) {
    selected = flag;
    redraw();
    if (underlineRc) underlineRc->isVisible = flag;
}

void UiButton::redraw() {
    if (img) img->isVisible = !selected;
    if (imgOver) imgOver->isVisible = selected;
    if (text) text->setFillColor(selected ? params_.textSelColor : params_.textColor);
    if (rect) rect->setFillColor(selected ? rcSelBkColor_ : rcBkColor_);
}

void UiButton::disable(bool flag) {
    isDisable = flag;
    const double a = flag ? kDisabledAlpha : 1;
    for (platform::DisplayObject* part : {static_cast<platform::DisplayObject*>(text),
                                          static_cast<platform::DisplayObject*>(img),
                                          static_cast<platform::DisplayObject*>(imgOver)}) {
        if (part) part->alpha = a;
    }
}

void UiButton::changeColor(std::optional<Color> bk, std::optional<Color> selBk) {
    if (bk) rcBkColor_ = *bk;
    if (selBk) rcSelBkColor_ = *selBk;
    redraw();
}

void UiButton::cleanUp() {
    listener_.cancel();
    rect = nullptr;
    text = nullptr;
    img = nullptr;
    removeSelf();
}

bool UiButton::inside(const platform::TouchEvent& ev) const {
    return contentBounds().contains({ev.x, ev.y});
}

void UiButton::releaseFocus(int id) {
    platform::Stage* s = stage();
    // Only the focus this button holds: a scroll view that took the touch over keeps it.
    if (s && s->focusOf(id) == this) s->setFocus(nullptr, id);
}

bool UiButton::onTouch(platform::TouchEvent& ev) {
    const bool enabled = !isDisable;
    if (ev.phase == platform::TouchPhase::Began) {
        if (platform::Stage* s = stage()) s->setFocus(this, ev.id);
        isFocus = true;
        bHandlerStateTrue = !selected;
        bHandlerStateFalse = selected;
        if (enabled) select(bHandlerStateTrue);
    } else if (ev.phase == platform::TouchPhase::Moved && isFocus) {
        platform::ScrollView* scroll = scrollParent_.get();
        const bool travelled =
            std::abs(ev.x - ev.xStart) > kHandOverTravel || std::abs(ev.y - ev.yStart) > kHandOverTravel;
        if (scroll && travelled) {
            releaseFocus(ev.id);
            isFocus = false;
            select(bHandlerStateFalse);
            scroll->takeFocus(ev);
        } else if (enabled) {
            select(inside(ev) ? bHandlerStateTrue : bHandlerStateFalse);
        }
    } else if (ev.phase == platform::TouchPhase::Ended && isFocus) {
        releaseFocus(ev.id);
        isFocus = false;
        select(bHandlerStateFalse);
        // The callback may remove the button: nothing of it is touched afterwards.
        if (inside(ev) && enabled && params_.callBack) params_.callBack(*this);
    } else if (ev.phase == platform::TouchPhase::Cancelled) {
        releaseFocus(ev.id);
        if (isFocus) {
            isFocus = false;
            select(bHandlerStateFalse);
        }
    }
    return true;
}

bool UiButton::onTap(platform::TapEvent&) {
    if (isDisable) return false;
    if (params_.callBack) params_.callBack(*this);
    return true;
}

}  // namespace valdoria
