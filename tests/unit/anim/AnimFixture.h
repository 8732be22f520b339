#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/Transitions.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"

namespace platform::test {

// A virtual clock whose frames run one at a time, so each step is a real frame event.
class AnimFixture : public ::testing::Test {
protected:
    AnimFixture() { loop.startFrames(); }

    Rect* newRect(double w = 10, double h = 10) { return root.insert(std::make_unique<Rect>(w, h)); }

    void frame() {
        clock.advance(EventLoop::kFrameIntervalMs);
        loop.runDue();
    }
    // Runs frames until the clock has reached at least untilMs.
    void runUntil(double untilMs) {
        while (clock.nowMs() < untilMs) frame();
    }

    VirtualClock clock;
    EventLoop loop{clock};
    Transitions transitions{loop};
    Group root;
};

}  // namespace platform::test
