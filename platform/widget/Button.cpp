/*
 * Builds a button from a rectangle or pictures plus a label, and runs its touches as a small state
 * machine. The constructor settles the size first, because the shapes, the label's position and
 * the hit test depend on it. A touch that begins is stored in heldTouch_ and takes the stage
 * focus; moves then update the pressed look or hand the touch to the scroll view, and the end or a
 * cancel goes through releaseHold. Callbacks may destroy the button, so handleTouch checks a life
 * token before it uses members again.
 */
#include "platform/widget/Button.h"

#include <cmath>

#include "platform/display/Display.h"
#include "platform/widget/ScrollView.h"

namespace platform {

namespace {
const Color kUntinted{1, 1, 1, 1};

Image* loadPicture(Display& display, Group* into, const ButtonOptions& opts, size_t frame, const std::string& file,
                   double w, double h) {
    Image* img = nullptr;
    // Frame 0 means no frame, so the file is tried instead; with neither, the result is null.
    if (opts.sheet && frame > 0) {
        img = display.newImageFromSheet(into, opts.sheet, frame, w, h);
    } else if (!file.empty()) {
        img = (w > 0 && h > 0) ? display.newImageRect(into, file, opts.baseDir, w, h)
                               : display.newImage(into, file, opts.baseDir);
    }
    // A top-left anchor lines the picture up with the 0 to w_ and 0 to h_ area that contains()
    // tests.
    if (img) img->anchorX = img->anchorY = 0;
    return img;
}
}  // namespace

Button::Button(WidgetContext ctx, const ButtonOptions& opts)
    : ctx_(ctx), opts_(opts), w_(opts.width), h_(opts.height), scrollParent_(opts.scrollParent), enabled_(opts.isEnabled) {
    x = opts.left;
    y = opts.top;
    name = "button";
    Display& display = ctx_.display;

    picture_ = loadPicture(display, this, opts, opts.defaultFrame, opts.defaultFile, w_, h_);
    if (picture_) {
        // A missing size is taken from the default picture before the over picture loads, so that
        // both are drawn equally large.
        if (w_ <= 0) w_ = picture_->width();
        if (h_ <= 0) h_ = picture_->height();
        overPicture_ = loadPicture(display, this, opts, opts.overFrame, opts.overFile, w_, h_);
        if (overPicture_) overPicture_->isVisible = false;
    }
    if (w_ <= 0 || h_ <= 0) {
        auto size = display.textEngine().measure(opts.label, opts.font, opts.fontSize, 0, TextAlign::Center);
        // A label measured at 40 by 16 gives a button of 64 by 40, with 12 of padding on each
        // side. A side that was given is kept.
        if (w_ <= 0) w_ = size.width + 2 * kLabelPadding;
        if (h_ <= 0) h_ = size.height + 2 * kLabelPadding;
    }
    if (!picture_) {
        rect_ = insert(std::make_unique<RoundedRect>(w_, h_, opts.cornerRadius));
        rect_->anchorX = rect_->anchorY = 0;
        rect_->setFillColor(opts.fillColor);
        if (opts.strokeColor) {
            rect_->setStrokeColor(*opts.strokeColor);
            rect_->strokeWidth = opts.strokeWidth;
        }
    }
    TextOptions text;
    text.text = opts.label;
    text.font = opts.font;
    text.fontSize = opts.fontSize;
    text.align = TextAlign::Center;
    text.x = w_ / 2 + opts.labelXOffset;
    text.y = h_ / 2 + opts.labelYOffset;
    label_ = display.newText(this, std::move(text));
    label_->setFillColor(opts.labelColor);

    applyEnabledLook();
    touchListener_ = touch.connect([this](TouchEvent& ev) { return handleTouch(ev); });
}

Button::~Button() = default;

void Button::setLabel(std::string text) { label_->setText(std::move(text)); }

const std::string& Button::label() const { return label_->text(); }

void Button::setScrollParent(ScrollView* view) { scrollParent_ = WeakRef<ScrollView>(view); }

void Button::setEnabled(bool enabled) {
    // The pressed look is dropped but the touch stays held, so that its end still reaches
    // releaseHold and frees the focus.
    if (!enabled && over_) showOver(false);
    enabled_ = enabled;
    applyEnabledLook();
}

void Button::applyEnabledLook() {
    const double a = enabled_ ? 1.0 : kDisabledAlpha;
    label_->alpha = a;
    if (picture_) picture_->alpha = a;
    if (overPicture_) overPicture_->alpha = a;
}

void Button::showOver(bool over) {
    over_ = over;
    if (rect_) rect_->setFillColor(over ? opts_.fillOverColor : opts_.fillColor);
    if (picture_ && overPicture_) {
        picture_->isVisible = !over;
        overPicture_->isVisible = over;
    } else if (picture_) {
        picture_->tint = over ? kPictureOverShade : kUntinted;
    }
    label_->setFillColor(over ? opts_.labelOverColor : opts_.labelColor);
}

bool Button::contains(const TouchEvent& ev) const {
    // The touch is converted to the button's own coordinates, so the test holds wherever its
    // parents have moved it. The edges count as inside.
    Point p = contentToLocal({ev.x, ev.y});
    return p.x >= 0 && p.x <= w_ && p.y >= 0 && p.y <= h_;
}

bool Button::shouldHandOver(const TouchEvent& ev) const {
    if (!scrollParent_) return false;
    // Only vertical travel counts here, so a finger may slide sideways any distance and stay with
    // the button.
    if (opts_.handOverVerticalOnly) return std::abs(ev.y - ev.yStart) > ScrollView::kHandOverTravel;
    return ScrollView::travelledPastHandOver(ev);
}

void Button::releaseHold() {
    // The caller must hold a touch, as reading an empty optional is undefined. The id is copied
    // because the focus check below needs it after the reset.
    const int id = *heldTouch_;
    heldTouch_.reset();
    if (over_) showOver(false);
    Stage& stage = ctx_.display.stage();
    // After a hand-over the focus belongs to the scroll view: leave it there.
    if (stage.focusOf(id) == this) stage.setFocus(nullptr, id);
}

bool Button::handleTouch(TouchEvent& ev) {
    auto life = lifeToken();
    Stage& stage = ctx_.display.stage();
    if (ev.phase == TouchPhase::Began) {
        // A held touch blocks a new one only while this button still has its focus; a stale hold
        // is replaced by the new finger.
        if (heldTouch_ && stage.focusOf(*heldTouch_) == this) return true;  // one finger at a time
        heldTouch_ = ev.id;
        stage.setFocus(this, ev.id);
        // A disabled button has taken the hold and the focus by now, so it follows the touch
        // without showing or calling anything.
        if (!enabled_) return true;
        showOver(true);
        if (onEvent) {
            onEvent(*this, ev);
            if (life.expired()) return true;
        }
        if (onPress) onPress(*this);
        return true;
    }
    if (!heldTouch_ || *heldTouch_ != ev.id) return true;

    if (ev.phase == TouchPhase::Moved) {
        // Tested before enabled_, so that a drag which starts on a disabled button can still
        // scroll the view.
        if (shouldHandOver(ev)) {
            // A copy is retargeted, which leaves the caller's event unchanged.
            TouchEvent handed = ev;
            handed.target = this;
            // The view sends this button "cancelled" before it starts to scroll.
            scrollParent_->takeFocus(handed);
            return true;
        }
        if (!enabled_) return true;
        showOver(contains(ev));
        if (onEvent) onEvent(*this, ev);
        return true;
    }
    if (ev.phase == TouchPhase::Ended || ev.phase == TouchPhase::Cancelled) {
        // Decided before any callback runs, since a handler could move or resize the button.
        const bool released = ev.phase == TouchPhase::Ended && contains(ev);
        // The hold is cleared first, so handlers see isHeld() and isOver() as false, and nothing
        // is left to clean up if one destroys the button.
        releaseHold();
        if (!enabled_) return true;
        if (onEvent) {
            onEvent(*this, ev);
            if (life.expired()) return true;
        }
        if (released && onRelease) onRelease(*this);
    }
    return true;
}

}  // namespace platform
