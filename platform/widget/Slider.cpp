/*
 * Draws a horizontal track with a handle and keeps a value from 0 to 100 in step with a finger.
 * The constructor builds one of two looks, and both leave fill_, handle_ and height_ set, which
 * the rest relies on without asking which look is in use. A touch is turned into a value by
 * valueAt, stored by setValue and shown by layout, and then reported through onChange. heldTouch_
 * names the finger in charge, and events of other fingers do not move the handle.
 */
#include "platform/widget/Slider.h"

#include <algorithm>

#include "platform/display/Display.h"

namespace platform {

namespace {
// buildFromSheet reads frames up to kHandleFrame, so a missing sheet or one with fewer than five
// frames gets the plain look.
bool sheetHasFrames(const std::shared_ptr<ImageSheet>& sheet) {
    return sheet && sheet->frameCount() >= Slider::kHandleFrame;
}
}  // namespace

// The width is at least 1 because valueAt divides by it.
Slider::Slider(WidgetContext ctx, const SliderOptions& opts)
    : ctx_(ctx), width_(std::max(1.0, opts.width)), value_(std::clamp(opts.value, kMinValue, kMaxValue)) {
    x = opts.left;
    y = opts.top;
    name = "slider";
    // Below the track, a see-through box over the slider's whole height takes the
    // finger, since the track itself is only a few units high.
    Rect* hitBox = insert(std::make_unique<Rect>(width_, 1));
    hitBox->anchorX = hitBox->anchorY = 0;
    hitBox->fill = Paint::none();
    hitBox->alpha = 0;
    hitBox->isHitTestable = true;
    if (sheetHasFrames(opts.sheet)) {
        buildFromSheet(opts);
    } else {
        buildPlain(opts);
    }
    // The box was made 1 high because height_ is known only once a look has been built.
    hitBox->setHeight(height_);
    layout();
    touchListener_ = touch.connect([this](TouchEvent& ev) { return handleTouch(ev); });
}

Slider::~Slider() = default;

void Slider::buildFromSheet(const SliderOptions& opts) {
    Display& display = ctx_.display;
    const auto& sheet = opts.sheet;
    const SheetFrame& end = sheet->frames[kLeftEndFrame - 1];
    const SheetFrame& knob = sheet->frames[kHandleFrame - 1];
    const double fw = opts.frameWidth > 0 ? opts.frameWidth : end.width;
    const double fh = opts.frameHeight > 0 ? opts.frameHeight : end.height;
    const double hw = opts.handleWidth > 0 ? opts.handleWidth : knob.width;
    const double hh = opts.handleHeight > 0 ? opts.handleHeight : knob.height;
    // Each end takes at most half the width, so they do not overlap. A slider 30 wide with ends of
    // 20 gets two of 15 and nothing between, and piece then widens the middle to 1.
    capWidth_ = std::min(fw, width_ / 2);
    height_ = std::max(fh, hh);
    const double trackY = height_ / 2;

    auto piece = [&](size_t frame, double left, double w) {
        Image* img = display.newImageFromSheet(this, sheet, frame, std::max(w, 1.0), fh);
        img->anchorX = 0;
        img->x = left;
        img->y = trackY;
        return img;
    };
    piece(kMiddleFrame, capWidth_, width_ - 2 * capWidth_);
    piece(kLeftEndFrame, 0, capWidth_);
    piece(kRightEndFrame, width_ - capWidth_, capWidth_);
    fill_ = piece(kFillFrame, capWidth_, 0);
    Image* knobImg = display.newImageFromSheet(this, sheet, kHandleFrame, hw, hh);
    knobImg->y = trackY;
    handle_ = knobImg;
}

void Slider::buildPlain(const SliderOptions& opts) {
    height_ = 2 * kPlainHandleRadius;
    const double trackY = height_ / 2;
    Rect* track = insert(std::make_unique<Rect>(width_, kPlainTrackHeight));
    track->anchorX = 0;
    track->y = trackY;
    track->setFillColor(opts.trackColor);
    Rect* fill = insert(std::make_unique<Rect>(1, kPlainTrackHeight));
    fill->anchorX = 0;
    fill->y = trackY;
    fill->setFillColor(opts.fillColor);
    fill_ = fill;
    Circle* knob = insert(std::make_unique<Circle>(kPlainHandleRadius));
    knob->y = trackY;
    knob->setFillColor(opts.handleColor);
    handle_ = knob;
}

double Slider::handleX() const { return value_ / kMaxValue * width_; }

// The fill starts after the left end in the sheet look. At width 200 with an end of 20, value 50
// puts the handle at 100 and the fill is 80 wide; value 5 puts it at 10, short of the fill's
// start, so the fill is hidden.
void Slider::layout() {
    const double hx = handleX();
    handle_->x = hx;
    const double fillWidth = hx - fill_->x;
    fill_->isVisible = fillWidth > 0;
    if (fillWidth > 0) fill_->setWidth(fillWidth);
}

void Slider::setValue(double value) {
    value_ = std::clamp(value, kMinValue, kMaxValue);
    layout();
}

// The inverse of handleX. A finger beyond either end gives that end's value: 250 on a slider 200
// wide works out as 125 and is kept to 100.
double Slider::valueAt(const TouchEvent& ev) const {
    const double localX = contentToLocal({ev.x, ev.y}).x;
    return std::clamp(localX / width_ * kMaxValue, kMinValue, kMaxValue);
}

bool Slider::handleTouch(TouchEvent& ev) {
    Stage& stage = ctx_.display.stage();
    TouchPhase phase = ev.phase;
    if (ev.phase == TouchPhase::Began) {
        if (heldTouch_ && stage.focusOf(*heldTouch_) == this) return true;  // one finger at a time
        heldTouch_ = ev.id;
        stage.setFocus(this, ev.id);
    } else if (!heldTouch_ || *heldTouch_ != ev.id) {
        return false;
    } else if (ev.phase == TouchPhase::Ended || ev.phase == TouchPhase::Cancelled) {
        heldTouch_.reset();
        // The focus may have passed to another object meanwhile, and that claim must not be
        // cleared.
        if (stage.focusOf(ev.id) == this) stage.setFocus(nullptr, ev.id);
        phase = TouchPhase::Ended;
    }
    // A cancelled touch leaves the handle where the last move put it.
    if (ev.phase != TouchPhase::Cancelled) setValue(valueAt(ev));
    // Runs after the value is stored, and also when the value did not change, so a listener hears
    // the touch begin and end.
    if (onChange) onChange(SliderEvent{phase, value_, this});
    return true;
}

}  // namespace platform
