#pragma once
#include <string>

namespace platform {

class DisplayObject;

// One finger's event. phase: "began", "moved", "ended" or "cancelled".
struct TouchEvent {
    std::string phase;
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
