/*
 * Tests derive from the fixture and play the parts of user and time: taps go into the stage, and
 * the test itself moves the clock and runs the loop. The native layer is built on the same
 * display, loop and recorder, so a test can read its results from callbacks, from the display tree
 * or from the recorded calls.
 */
#pragma once
// A display, loop and recorder for the native stand-ins, with text measured by
// a fixed-advance stub so that layout does not depend on fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/core/Recorder.h"
#include "platform/display/Display.h"
#include "platform/native/NativeUI.h"

namespace platform::testing_support {

class StubTextEngine : public TextEngine {
public:
    static constexpr double kAdvance = 0.5;  // of the font size, per byte
    static constexpr double kLineHeight = 1.2;

    // Ten bytes at size 20 give 10 * 20 * 0.5 = 100 wide. Wrapped at 60 that is ceil(100 / 60) = 2
    // lines, so the result is 60 wide and 2 * 20 * 1.2 = 48 high. A wrapWidth of 0 or less means
    // no wrapping, and empty text still has the height of one line.
    Size measure(const std::string& text, const std::string&, double fontSize, double wrapWidth, TextAlign) override {
        double w = static_cast<double>(text.size()) * fontSize * kAdvance;
        double lines = 1;
        if (wrapWidth > 0 && w > wrapWidth) {
            lines = std::ceil(w / wrapWidth);
            w = wrapWidth;
        }
        return {w, lines * fontSize * kLineHeight};
    }
};

class NoImages : public ImageLoader {
public:
    std::shared_ptr<Bitmap> load(const std::string&) override { return nullptr; }
};

struct NativeFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so ui goes before the display,
    // recorder, loop and clock it was built on.
    VirtualClock clock;
    EventLoop loop{clock};
    Recorder recorder;
    Stage stage{320, 568};
    Folders folders;
    StubTextEngine text;
    NoImages images;
    Display display{stage, folders, text, images};
    NativeUI ui{display, loop, recorder};

    // Both phases carry the same point and time. The loop is not run here, so a test that expects
    // a queued callback must run it afterwards.
    void tapAt(Point p, int finger = 1) {
        stage.dispatchTouch(platform::TouchPhase::Began, p.x, p.y, finger, clock.nowMs());
        stage.dispatchTouch(platform::TouchPhase::Ended, p.x, p.y, finger, clock.nowMs());
    }
    static Point centreOf(const DisplayObject& obj) {
        Bounds b = obj.contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    // The drawn objects named name under g, bottom to top.
    static std::vector<DisplayObject*> named(const Group& g, const std::string& name) {
        // A matching group comes before the matches inside it. The pointers are not owned and hold
        // only while the tree keeps those children.
        std::vector<DisplayObject*> out;
        for (auto& child : g.children()) {
            if (child->name == name && child->isShown()) out.push_back(child.get());
            if (auto* sub = dynamic_cast<Group*>(child.get())) {
                auto more = named(*sub, name);
                out.insert(out.end(), more.begin(), more.end());
            }
        }
        return out;
    }
};

}  // namespace platform::testing_support
