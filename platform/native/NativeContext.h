#pragma once
// What every native stand-in shares: the display it draws with, the loop its
// events go through, the recorder and the keyboard. Views hold it weakly, so a
// view that outlives its NativeUI stays quiet instead of touching freed memory.
#include <functional>
#include <memory>

#include "platform/core/EventLoop.h"
#include "platform/core/Recorder.h"
#include "platform/display/Display.h"
#include "platform/native/Keyboard.h"

namespace platform {

class NativeContext : public std::enable_shared_from_this<NativeContext> {
public:
    NativeContext(Display& display, EventLoop& loop, Recorder& recorder)
        : display(display), loop(loop), recorder(recorder) {}
    NativeContext(const NativeContext&) = delete;
    NativeContext& operator=(const NativeContext&) = delete;

    Display& display;
    EventLoop& loop;
    Recorder& recorder;
    Keyboard keyboard;

    // Runs fn at the next turn of the event loop, as a phone delivers the
    // events of its native views; dropped when the context is gone by then.
    void post(std::function<void()> fn);
};

}  // namespace platform
