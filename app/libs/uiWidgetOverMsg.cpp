// The over-message: the app's confirmation. A framed text slides in over a dimmed
// screen, stays a few seconds and slides out; a touch on the dim closes it at once.
// Its timing rests on transitions with delays only, and closing cancels exactly its
// own four transitions, so another message standing at the same time keeps its own.
#include <memory>
#include <optional>

#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"

namespace valdoria {

namespace {

constexpr double kDimAlpha = 0.5;
constexpr double kFadeMs = 500;
constexpr double kSlideMs = 1000;
constexpr double kTextInset = 30, kFrameInset = 20, kDefaultStroke = 5;

// One message on screen: what closing takes away.
struct OverMsg {
    platform::System* sys = nullptr;
    platform::WeakRef<platform::Rect> dim;
    platform::WeakRef<platform::Group> group;
    platform::TransitionId dimIn = 0, slideIn = 0, slideOut = 0, dimOut = 0;
    platform::Handle dimTouch, dimTap;
    bool closed = false;
    std::optional<int> closingTouch;

    // Stops the message's own moves and fades and takes the text away.
    void closeMessage() {
        if (closed) return;
        closed = true;
        for (platform::TransitionId id : {dimIn, slideIn, slideOut, dimOut}) sys->transitions().cancel(id);
        if (platform::Group* g = group.get()) g->removeSelf();
    }
    // The end of the slide-out.
    void close() {
        closeMessage();
        dimTouch.cancel();
        dimTap.cancel();
        if (platform::Rect* d = dim.get()) d->removeSelf();
    }
    // A touch on the dim closes the message at once. The dim itself stays, unseen, until
    // the end of that touch, so that neither the rest of the touch nor the tap that
    // follows reaches the screen beneath; any other touch on it takes it away.
    bool onDimTouch(const platform::TouchEvent& ev) {
        platform::Rect* d = dim.get();
        if (!d) return true;
        if (!closed) {
            closeMessage();
            d->alpha = 0;
            if (ev.phase == platform::TouchPhase::Began) {
                closingTouch = ev.id;
                sys->stage().setFocus(d, ev.id);
                return true;
            }
        }
        const bool restOfTheClosingTouch = closingTouch == ev.id && ev.phase != platform::TouchPhase::Ended && ev.phase != platform::TouchPhase::Cancelled;
        if (!restOfTheClosingTouch) {
            // After this dispatch, and so after its tap.
            sys->loop().post([weak = dim] {
                if (platform::Rect* r = weak.get()) r->removeSelf();
            });
        }
        return true;
    }
};

}  // namespace

void UiWidget::displayOverMsg(const OverMsgParams& params) {
    UiLib& ui = uiLib_;
    platform::System& sys = ui.sys();
    platform::Display& display = sys.display();
    platform::Group& layer = sys.stage().sceneLayer();
    const double r = ui.sizeRatio, w = ui.screenW, h = ui.screenH;
    auto msg = std::make_shared<OverMsg>();
    msg->sys = &sys;

    // Above every screen, in no screen's group.
    platform::Rect* dim = display.newRect(&layer, 0, 0, w, h);
    dim->anchorX = dim->anchorY = 0;
    dim->setFillColor({0, 0, 0, 1});
    dim->alpha = 0;
    dim->isHitTestable = true;
    dim->name = "overMsgDim";
    msg->dim = dim;
    // The state lives in these listeners and in the transitions' callbacks, so it goes
    // once the message has closed.
    msg->dimTouch = dim->touch.connect([msg](platform::TouchEvent& ev) { return msg->onDimTouch(ev); });
    msg->dimTap = dim->tap.connect([](platform::TapEvent&) { return true; });

    platform::Group* group = display.newGroup(&layer);
    group->name = "overMsg";
    msg->group = group;
    platform::Text* text = display.newText(
        group, {params.msg, ui.fontText, ui.fontNormalSize, w - 2 * kTextInset * r, 0, platform::TextAlign::Left,
                kTextInset * r, h / 2});
    text->anchorX = params.textAlign;
    text->setFillColor(ui.textBottomBar);
    const double textH = text->height();
    platform::Rect* frame = display.newRect(group, kFrameInset * r, h / 2 - textH / 2 - kFrameInset * r,
                                            w - 2 * kFrameInset * r, textH + 2 * kFrameInset * r);
    frame->anchorX = frame->anchorY = 0;
    frame->setFillColor(params.bkColor.value_or(ui.colorBottomBar));
    frame->setStrokeColor(params.bkStrokeColor.value_or(ui.accentTextColor));
    frame->strokeWidth = params.bkStrokeSize.value_or(kDefaultStroke * r);
    group->toBack(frame);
    group->x = -w;

    platform::Transitions& tr = sys.transitions();
    const double hideAt = params.delayShow + params.delayHide;
    platform::TweenParams fadeIn;
    fadeIn.alpha = kDimAlpha;
    fadeIn.timeMs = kFadeMs;
    fadeIn.delayMs = params.delayShow;
    msg->dimIn = tr.to(dim, fadeIn);

    platform::TweenParams slideIn;
    slideIn.x = 0;
    slideIn.timeMs = kSlideMs;
    slideIn.delayMs = params.delayShow;
    slideIn.easing = platform::Easing::OutExpo;
    msg->slideIn = tr.to(group, slideIn);

    platform::TweenParams slideOut;
    slideOut.x = w;
    slideOut.timeMs = kSlideMs;
    slideOut.delayMs = hideAt;
    slideOut.easing = platform::Easing::OutExpo;
    slideOut.onComplete = [msg](platform::DisplayObject*) { msg->close(); };
    msg->slideOut = tr.to(group, slideOut);

    platform::TweenParams fadeOut;
    fadeOut.alpha = 0;
    fadeOut.timeMs = kFadeMs;
    fadeOut.delayMs = hideAt;
    msg->dimOut = tr.to(dim, fadeOut);
}

}  // namespace valdoria
