#pragma once
// An invisible rect over the whole content that takes every touch and tap, laid
// under a modal overlay so that nothing beneath it can be touched.
#include "platform/core/Handle.h"
#include "platform/core/RuntimeEvents.h"
#include "platform/display/Shapes.h"
#include "platform/display/Stage.h"

namespace platform {

class ModalBlocker {
public:
    // Inserts the rect at index of parent.
    ModalBlocker(Group& parent, size_t index, Stage& stage, RuntimeEvents& runtime);
    ~ModalBlocker();
    ModalBlocker(const ModalBlocker&) = delete;
    ModalBlocker& operator=(const ModalBlocker&) = delete;

    Rect* rect() const { return rect_.get(); }

private:
    void fitContent();

    Stage& stage_;
    WeakRef<Rect> rect_;
    Handle touchListener_, tapListener_, resizeListener_;
};

}  // namespace platform
