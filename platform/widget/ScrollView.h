#pragma once
// A window onto content larger than itself. The finger drags the content (after it
// has travelled past the tap slop), the content resists and springs back past its
// ends, keeps the finger's speed for a while on release, and can be moved by the app.
// A pressable child inside (a button) keeps the touch until its finger travels more
// than kHandOverTravel, then hands the touch over with takeFocus(), so a list of
// buttons still scrolls.
//
// Draw into content() (or move objects there with insert()); the view's own
// children are its background, the content and the scroll bar. Content motion runs
// on the loop's frames, so the host must have started them.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Handle.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include "platform/widget/ScrollBar.h"
#include "platform/widget/ScrollLimits.h"
#include "platform/widget/ScrollMotion.h"
#include "platform/widget/WidgetContext.h"

namespace platform {

class ScrollView;

// What the scroll listener hears of the finger that drives the view.
struct ScrollEvent {
    TouchPhase phase = TouchPhase::Began;  // never Cancelled: a cancelled touch ends too
    double x = 0, y = 0;            // the finger, in content (stage) coordinates
    double xStart = 0, yStart = 0;  // where the finger went down
    double timeMs = 0;
    int touchId = 0;
    Point contentPosition;  // the content's top-left corner in the view
    ScrollView* target = nullptr;
};

struct ScrollViewOptions {
    double left = 0, top = 0;  // the view's top-left corner in its parent
    double width = 0, height = 0;
    // Least size of the scrollable content; the content's own extent counts too.
    double scrollWidth = 0, scrollHeight = 0;
    bool horizontalScrollDisabled = false;
    bool verticalScrollDisabled = false;
    // No colour: the view is see-through but still takes touches everywhere in its box.
    std::optional<Color> backgroundColor{};
    // Off: the content stops hard at its ends instead of stretching past them.
    bool isBounceEnabled = true;
    double friction = kDefaultScrollFriction;
    std::optional<ScrollBarOptions> scrollBar{};
};

class ScrollView : public Container {
public:
    // A child hands its touch over once the finger has travelled more than this
    // (in content units, along x or y); the view itself starts dragging after as much.
    static constexpr double kHandOverTravel = 10;
    static constexpr double kDefaultScrollTimeMs = 400;
    static constexpr double kBounceBackMs = 300;
    // Past an end the content follows the finger by this share of its travel.
    static constexpr double kOverscrollResistance = 0.5;
    // Release speeds, in content units per millisecond, measured over the last moves.
    static constexpr double kMinFlingSpeed = 0.05;
    static constexpr double kMaxFlingSpeed = 6;
    static constexpr double kVelocityWindowMs = 100;

    ScrollView(WidgetContext ctx, const ScrollViewOptions& opts);
    ~ScrollView() override;

    // The group the app draws into; it moves as the view scrolls.
    Group* content() const { return content_; }
    // Inserting into the view puts the object into its content.
    template <class T>
    T* insert(std::unique_ptr<T> obj) {
        return content_->insert(std::move(obj));
    }
    template <class T>
    T* insert(T* existing) {
        content_->insertExisting(existing);
        return existing;
    }
    template <class T>
    T* insertAt(size_t index, std::unique_ptr<T> obj) {
        return content_->insertAt(index, std::move(obj));
    }
    void insertExisting(size_t index, DisplayObject* obj) { content_->insertExisting(index, obj); }
    void insertExisting(DisplayObject* obj) { content_->insertExisting(obj); }

    Point getContentPosition() const { return {content_->x, content_->y}; }
    // Moves the content at once (kept within its limits) and stops any motion.
    void setContentPosition(Point p);
    // Glides to the given position (an absent coordinate stays); timeMs 0 moves at
    // once. onComplete runs when the content arrives, not when the motion is
    // interrupted by a finger or another scroll.
    void scrollToPosition(std::optional<double> x, std::optional<double> y, double timeMs = kDefaultScrollTimeMs,
                          std::function<void()> onComplete = {});
    // "top", "bottom", "left" or "right"; false for another name.
    bool scrollTo(std::string_view edge, double timeMs = kDefaultScrollTimeMs, std::function<void()> onComplete = {});

    // Called by a child that holds a touch whose finger travelled too far to be a
    // press: the view takes the touch focus, sends the child a "cancelled" phase, and
    // drags from the touch's start point, so the content catches up with the finger.
    void takeFocus(const TouchEvent& ev);
    // Whether a touch has travelled far enough from its start to become a scroll.
    static bool travelledPastHandOver(const TouchEvent& ev);

    // Least content size (the content's own extent counts too).
    void setScrollSize(double width, double height);
    double scrollWidth() const;
    double scrollHeight() const;
    ScrollLimits limits() const;

    bool isDragging() const { return drag_ && drag_->dragging; }
    bool isMoving() const { return motion_.has_value(); }
    bool horizontalScrollDisabled() const { return opts_.horizontalScrollDisabled; }
    bool verticalScrollDisabled() const { return opts_.verticalScrollDisabled; }
    ScrollBar* scrollBar() const { return bar_; }

    std::function<void(const ScrollEvent&)> onScroll;

protected:
    // Hooks for views built on this one (the table view presses its rows with them).
    // A finger went down on the view itself; caughtMotion when it stopped moving content.
    virtual void pressBegan(const TouchEvent&, bool /*caughtMotion*/) {}
    // The finger's travel turned the touch into a drag.
    virtual void dragStarted() {}
    // The finger lifted without having dragged.
    virtual void pressEnded(const TouchEvent&) {}
    virtual void pressCancelled() {}
    // The content has moved (by the finger, a motion or the app).
    virtual void contentMoved() {}

    Stage& touchStage() const;
    const WidgetContext& context() const { return ctx_; }

private:
    struct Sample {
        double timeMs;
        Point finger;
    };
    struct Drag {
        int id = 0;
        Point fingerStart;
        Point contentStart;
        bool dragging = false;
        std::deque<Sample> samples;
    };

    bool handleTouch(TouchEvent& ev);
    bool travelsOnFreeAxis(const TouchEvent& ev) const;
    void dragTo(const TouchEvent& ev);
    // After the finger lifts: back into bounds, or on with the release speed.
    void settle(Point velocity);
    Point releaseVelocity() const;
    double stretch(double raw, double lo, double hi) const;
    void applyPosition(Point p);
    void showScrollBar();
    void startMotion(ScrollMotion motion, std::function<void()> onComplete);
    bool stopMotion();
    void onFrame(double nowMs);
    // Tells the listener; false when the listener destroyed the view.
    bool notify(TouchPhase phase, const TouchEvent& ev);

    WidgetContext ctx_;
    ScrollViewOptions opts_;
    Rect* background_ = nullptr;
    Group* content_ = nullptr;
    ScrollBar* bar_ = nullptr;
    std::optional<Drag> drag_;
    std::optional<ScrollMotion> motion_;
    std::function<void()> motionDone_;
    Handle frameListener_;
    Handle moving_;  // keeps the host from counting the app idle while the content glides
    Handle touchListener_;
};

}  // namespace platform
