#pragma once
#include <string_view>

namespace platform {

class DisplayObject;

// The phases of one finger's touch.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

// "began", "moved", "ended", "cancelled": the names logs and records use.
std::string_view touchPhaseName(TouchPhase phase);

// One finger's event.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;            // content coordinates
    double xStart = 0, yStart = 0;  // where the touch began
    int id = 0;                     // one id per finger, the same for all its phases
    double timeMs = 0;
    DisplayObject* target = nullptr;  // the object receiving the event
};

struct TapEvent {
    double x = 0, y = 0;
    int numTaps = 1;
    double timeMs = 0;
    DisplayObject* target = nullptr;
};

}  // namespace platform
