/*
 * Turns finger movement and app requests into a position for the content group. A touch lives in
 * drag_ from its start until it lifts or is cancelled, and a glide or fling lives in motion_ and
 * is advanced by onFrame. A new touch first stops the motion. A finished drag goes to settle,
 * which picks a bounce back, a fling or rest. Moves made by either path end in applyPosition,
 * which also updates the bar and calls the contentMoved hook. Listeners and hooks can destroy the
 * view or end the drag, so the code after them checks a life token and drag_ before it touches
 * members again.
 */
#include "platform/widget/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EventLoop.h"
#include "platform/display/Display.h"

namespace platform {

ScrollView::ScrollView(WidgetContext ctx, const ScrollViewOptions& opts)
    : Container(opts.width, opts.height), ctx_(ctx), opts_(opts) {
    anchorX = anchorY = 0;
    x = opts.left;
    y = opts.top;
    name = "scrollView";

    // The background covers the whole box so that a finger anywhere in the view
    // reaches it, even where the content has nothing to hit.
    background_ = Group::insert(std::make_unique<Rect>(opts.width, opts.height));
    background_->anchorX = background_->anchorY = 0;
    if (opts.backgroundColor) {
        background_->setFillColor(*opts.backgroundColor);
    } else {
        background_->fill = Paint::none();
        background_->alpha = 0;
        background_->isHitTestable = true;
    }
    // Group::insert is named outright because the view's own insert forwards to content_, which is
    // null until this assignment.
    content_ = Group::insert(std::make_unique<Group>());
    content_->name = "content";
    if (opts.scrollBar) {
        bar_ = Group::insert(std::make_unique<ScrollBar>(ctx_, *opts.scrollBar, opts.width, opts.height));
    }
    touchListener_ = touch.connect([this](TouchEvent& ev) { return handleTouch(ev); });
}

ScrollView::~ScrollView() = default;

Stage& ScrollView::touchStage() const { return ctx_.display.stage(); }

bool ScrollView::travelledPastHandOver(const TouchEvent& ev) {
    return std::abs(ev.x - ev.xStart) > kHandOverTravel || std::abs(ev.y - ev.yStart) > kHandOverTravel;
}

// The content stays where it is even if the new limits exclude its position, so a caller that
// shrinks the size has to clamp the position itself, as TableView::relayout does.
void ScrollView::setScrollSize(double width, double height) {
    opts_.scrollWidth = width;
    opts_.scrollHeight = height;
    if (bar_) bar_->update(content_->y, scrollHeight());
}

// The view's own width is the floor, so the lower limit computed from this cannot rise above 0.
// The content counts by its far edge, measured from its own origin.
double ScrollView::scrollWidth() const {
    double own = content_->numChildren() ? content_->localBounds().xMax : 0;
    return std::max({opts_.scrollWidth, own, width()});
}

double ScrollView::scrollHeight() const {
    double own = content_->numChildren() ? content_->localBounds().yMax : 0;
    return std::max({opts_.scrollHeight, own, height()});
}

// Positions are those of the content's top-left corner, so scrolling down makes y negative. A view
// 300 high over content 1000 high allows y from -700 to 0; content shorter than the view gives 0
// to 0 and cannot move.
ScrollLimits ScrollView::limits() const {
    return {width() - scrollWidth(), 0, height() - scrollHeight(), 0};
}

void ScrollView::showScrollBar() {
    if (!bar_) return;
    // The content may have grown since the bar last measured it.
    bar_->update(content_->y, scrollHeight());
    bar_->reveal();
}

// Does not clamp, because a drag or a bounce back has to place the content past its ends. Callers
// that need a position in bounds clamp it first.
void ScrollView::applyPosition(Point p) {
    content_->x = p.x;
    content_->y = p.y;
    if (bar_) bar_->update(p.y, scrollHeight());
    contentMoved();
}

void ScrollView::setContentPosition(Point p) {
    stopMotion();
    applyPosition(limits().clamp(p));
}

// The target is clamped before the motion starts, so a request past an end arrives at that end. An
// earlier scroll still running is stopped and its completion dropped.
void ScrollView::scrollToPosition(std::optional<double> x, std::optional<double> y, double timeMs,
                                  std::function<void()> onComplete) {
    Point from = getContentPosition();
    Point to = limits().clamp({x.value_or(from.x), y.value_or(from.y)});
    stopMotion();
    if (timeMs <= 0) {
        applyPosition(to);
        if (onComplete) onComplete();
        return;
    }
    startMotion(ScrollMotion::glide(from, to, ctx_.loop.clock().nowMs(), timeMs, Easing::OutQuad),
                std::move(onComplete));
}

// The content moves against the edge's name: the top is the largest y, which is 0, and the bottom
// the smallest, -700 for content 1000 high in a view 300 high. An unknown name moves nothing and
// never runs onComplete.
bool ScrollView::scrollTo(std::string_view edge, double timeMs, std::function<void()> onComplete) {
    ScrollLimits lim = limits();
    if (edge == "top") {
        scrollToPosition(std::nullopt, lim.maxY, timeMs, std::move(onComplete));
    } else if (edge == "bottom") {
        scrollToPosition(std::nullopt, lim.minY, timeMs, std::move(onComplete));
    } else if (edge == "left") {
        scrollToPosition(lim.maxX, std::nullopt, timeMs, std::move(onComplete));
    } else if (edge == "right") {
        scrollToPosition(lim.minX, std::nullopt, timeMs, std::move(onComplete));
    } else {
        return false;
    }
    return true;
}

bool ScrollView::notify(TouchPhase phase, const TouchEvent& ev) {
    if (!onScroll) return true;
    auto life = lifeToken();
    onScroll(ScrollEvent{phase, ev.x, ev.y, ev.xStart, ev.yStart, ev.timeMs, ev.id, getContentPosition(), this});
    return !life.expired();
}

// Travel along a disabled axis does not count. With horizontal scrolling off, a finger that goes
// 40 units sideways and 5 down stays a press, which lets the table view report it as a swipe.
bool ScrollView::travelsOnFreeAxis(const TouchEvent& ev) const {
    const Point& start = drag_->fingerStart;
    return (!opts_.horizontalScrollDisabled && std::abs(ev.x - start.x) > kHandOverTravel) ||
           (!opts_.verticalScrollDisabled && std::abs(ev.y - start.y) > kHandOverTravel);
}

bool ScrollView::handleTouch(TouchEvent& ev) {
    auto life = lifeToken();
    if (ev.phase == TouchPhase::Began) {
        // One finger drives the view (a second one is swallowed); a finger whose
        // touch was lost no longer counts.
        if (drag_ && touchStage().focusOf(drag_->id) == this) return true;
        // Whether a motion was caught is remembered here because stopMotion erases it, and
        // pressBegan needs to know.
        bool caught = stopMotion();
        drag_ = Drag{ev.id, {ev.xStart, ev.yStart}, getContentPosition(), false, {}};
        touchStage().setFocus(this, ev.id);
        pressBegan(ev, caught);
        if (life.expired()) return true;
        notify(TouchPhase::Began, ev);
        return true;
    }
    if (!drag_ || drag_->id != ev.id) return false;

    if (ev.phase == TouchPhase::Moved) {
        if (!drag_->dragging && travelsOnFreeAxis(ev)) {
            drag_->dragging = true;
            showScrollBar();
            dragStarted();
            // The hook may run app code that destroys the view or ends the drag, and dragTo
            // dereferences drag_.
            if (life.expired() || !drag_) return true;
        }
        if (drag_->dragging) dragTo(ev);
        notify(TouchPhase::Moved, ev);
        return true;
    }
    if (ev.phase == TouchPhase::Ended || ev.phase == TouchPhase::Cancelled) {
        const bool ended = ev.phase == TouchPhase::Ended;
        if (drag_->dragging) {
            if (ended) dragTo(ev);
            // The speed has to be read before drag_ is reset, since the samples live in it. A
            // cancelled drag gets no speed, so it can bounce back but not fling.
            Point velocity = ended ? releaseVelocity() : Point{0, 0};
            drag_.reset();
            settle(velocity);
        } else {
            drag_.reset();
            if (ended) {
                pressEnded(ev);
            } else {
                pressCancelled();
            }
            if (life.expired()) return true;
        }
        notify(TouchPhase::Ended, ev);
        return true;
    }
    return false;
}

void ScrollView::takeFocus(const TouchEvent& ev) {
    auto life = lifeToken();
    WeakRef<DisplayObject> child(ev.target);
    // Focus moves before the child hears of the cancel, so a child that gives up focus only while
    // it still holds it leaves the view's claim in place.
    touchStage().setFocus(this, ev.id);
    stopMotion();
    drag_ = Drag{ev.id, {ev.xStart, ev.yStart}, getContentPosition(), true, {}};
    showScrollBar();

    if (DisplayObject* c = child.get(); c && c != this) {
        TouchEvent cancel = ev;
        cancel.phase = TouchPhase::Cancelled;
        cancel.target = c;
        c->touch.emitUntilHandled(cancel);
        // The child's handler may have destroyed the view, ended this drag or let another finger
        // start one.
        if (life.expired() || !drag_ || drag_->id != ev.id) return;
    }
    if (!notify(TouchPhase::Began, ev) || !drag_) return;
    dragTo(ev);
    notify(TouchPhase::Moved, ev);
}

// With limits -700 to 0 and a resistance of 0.5, a raw 40 becomes 20 and a raw -760 becomes -730.
// With bounce off they become 0 and -700.
double ScrollView::stretch(double raw, double lo, double hi) const {
    if (raw > hi) return opts_.isBounceEnabled ? hi + (raw - hi) * kOverscrollResistance : hi;
    if (raw < lo) return opts_.isBounceEnabled ? lo - (lo - raw) * kOverscrollResistance : lo;
    return raw;
}

// Needs drag_ to be set. The position is worked out from where the drag began, not from the last
// position, so resistance does not build up from move to move and a finger that turns back
// retraces its path.
void ScrollView::dragTo(const TouchEvent& ev) {
    Drag& d = *drag_;
    d.samples.push_back({ev.timeMs, {ev.x, ev.y}});
    while (d.samples.size() > 2 && d.samples.front().timeMs < ev.timeMs - kVelocityWindowMs) d.samples.pop_front();

    ScrollLimits lim = limits();
    Point p = getContentPosition();
    if (!opts_.horizontalScrollDisabled) p.x = stretch(d.contentStart.x + ev.x - d.fingerStart.x, lim.minX, lim.maxX);
    if (!opts_.verticalScrollDisabled) p.y = stretch(d.contentStart.y + ev.y - d.fingerStart.y, lim.minY, lim.maxY);
    applyPosition(p);
}

Point ScrollView::releaseVelocity() const {
    const auto& s = drag_->samples;
    if (s.size() < 2) return {0, 0};
    const Sample& last = s.back();
    // The oldest sample still inside the window before the release.
    auto first = std::find_if(s.begin(), s.end(),
                              [&](const Sample& e) { return e.timeMs >= last.timeMs - kVelocityWindowMs; });
    // A finger that rested before lifting gives no speed. With samples at 16, 32 and 200 ms, the
    // first one inside the 100 ms window is the last sample itself, so dt is 0.
    double dt = last.timeMs - first->timeMs;
    if (dt <= 0) return {0, 0};
    auto clampSpeed = [](double v) { return std::clamp(v, -kMaxFlingSpeed, kMaxFlingSpeed); };
    return {opts_.horizontalScrollDisabled ? 0 : clampSpeed((last.finger.x - first->finger.x) / dt),
            opts_.verticalScrollDisabled ? 0 : clampSpeed((last.finger.y - first->finger.y) / dt)};
}

// Being out of bounds wins over speed, so a fast release past an end still bounces back. The bar
// fades here only when no motion follows; otherwise onFrame fades it when the motion finishes.
void ScrollView::settle(Point velocity) {
    const double now = ctx_.loop.clock().nowMs();
    Point pos = getContentPosition();
    ScrollLimits lim = limits();
    if (!lim.contains(pos)) {
        startMotion(ScrollMotion::glide(pos, lim.clamp(pos), now, kBounceBackMs, Easing::OutQuad), {});
    } else if (std::hypot(velocity.x, velocity.y) >= kMinFlingSpeed) {
        startMotion(ScrollMotion::fling(velocity, now, opts_.friction, lim), {});
    } else if (bar_) {
        bar_->fadeOut();
    }
}

void ScrollView::startMotion(ScrollMotion motion, std::function<void()> onComplete) {
    motion_ = motion;
    motionDone_ = std::move(onComplete);
    showScrollBar();
    // frameListener_ and moving_ are taken and cancelled together, so this one test covers both
    // when a motion replaces another.
    if (!frameListener_) {
        frameListener_ = ctx_.loop.runtime().enterFrame.connect([this](const FrameEvent& f) { onFrame(f.timeMs); });
        moving_ = ctx_.loop.holdActive();
    }
}

bool ScrollView::stopMotion() {
    bool wasMoving = motion_.has_value();
    motion_.reset();
    motionDone_ = nullptr;
    frameListener_.cancel();
    moving_.cancel();
    return wasMoving;
}

void ScrollView::onFrame(double nowMs) {
    if (!motion_) return;
    applyPosition(motion_->step(getContentPosition(), nowMs));
    // Moving the content runs contentMoved, which may stop the motion, so motion_ is tested again.
    if (!motion_ || !motion_->finished()) return;
    // The callback is taken out first because stopMotion clears it. It runs last, when the old
    // motion is gone, so it can start another scroll without that one being stopped or its bar
    // faded here.
    auto done = std::move(motionDone_);
    stopMotion();
    if (bar_) bar_->fadeOut();
    if (done) done();
}

}  // namespace platform
