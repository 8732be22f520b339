#pragma once
// What every widget needs from the device: the display (to make its parts and to
// reach the stage's touch focus), the loop (frames and timers) and the transitions.
namespace platform {

class Display;
class EventLoop;
class Transitions;

struct WidgetContext {
    Display& display;
    EventLoop& loop;
    Transitions& transitions;
};

}  // namespace platform
