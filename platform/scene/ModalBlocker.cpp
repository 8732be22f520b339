/*
 * Puts a fully transparent but hit-testable rect into a group the caller chooses, answers true to
 * its touches and taps, refits it on every resize, and takes it out again on destruction.
 */
#include "platform/scene/ModalBlocker.h"

#include <memory>

namespace platform {

ModalBlocker::ModalBlocker(Group& parent, size_t index, Stage& stage, RuntimeEvents& runtime) : stage_(stage) {
    Rect* r = parent.insertAt(index, std::make_unique<Rect>(stage.contentWidth(), stage.contentHeight()));
    r->name = "modalBlocker";
    r->anchorX = r->anchorY = 0;
    r->alpha = 0;
    r->isHitTestable = true;
    // The parent group owns the rect and may drop it first, so only a weak reference is kept.
    rect_ = WeakRef<Rect>(r);
    touchListener_ = r->touch.connect([](TouchEvent&) { return true; });
    tapListener_ = r->tap.connect([](TapEvent&) { return true; });
    // The content size changes when the device turns; the blocker must keep covering it.
    resizeListener_ = runtime.resize.connect([this] { fitContent(); });
}

ModalBlocker::~ModalBlocker() {
    if (Rect* r = rect_.get()) r->removeSelf();
}

void ModalBlocker::fitContent() {
    if (Rect* r = rect_.get()) {
        r->setWidth(stage_.contentWidth());
        r->setHeight(stage_.contentHeight());
    }
}

}  // namespace platform
