#pragma once
// The parts of the UI context's hour-glass while it is shown: one blocking layer
// over every screen with a turning spinner, a value and a title. The UI context
// owns it from a show to the next hide (uiLibHourGlass.cpp); the display objects
// belong to the stage, so each is held weakly.
#include "platform/core/Handle.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"
#include "platform/display/Text.h"

namespace valdoria {

struct HourGlass {
    platform::WeakRef<platform::Group> group;
    // The black blocker over the whole screen.
    platform::WeakRef<platform::Rect> rect;
    platform::WeakRef<platform::Image> animIcon;
    platform::WeakRef<platform::Text> updateValue, updateTitle;
    platform::Handle enterFrameSpinnerAnimation;
    platform::Handle resizeListener;
    platform::Handle blockTouches, blockTaps;
};

}  // namespace valdoria
