#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Transitions.h"
#include "platform/display/Display.h"
#include "platform/widget/Widgets.h"

namespace platform::test {

// Every glyph is half as wide as the font is high; a line is 1.2 font sizes high.
class FixedWidthTextEngine : public TextEngine {
public:
    Size measure(const std::string& text, const std::string&, double fontSize, double, TextAlign) override {
        return {static_cast<double>(text.size()) * fontSize * 0.5, fontSize * 1.2};
    }
};

class StubBitmap : public Bitmap {
public:
    StubBitmap(int w, int h) : w_(w), h_(h) {}
    int pixelWidth() const override { return w_; }
    int pixelHeight() const override { return h_; }

private:
    int w_, h_;
};

// Any path loads, as a picture of a fixed size.
class StubImageLoader : public ImageLoader {
public:
    std::shared_ptr<Bitmap> load(const std::string& path) override {
        loaded.push_back(path);
        return std::make_shared<StubBitmap>(kWidth, kHeight);
    }
    static constexpr int kWidth = 40, kHeight = 30;
    std::vector<std::string> loaded;
};

// A stage with widgets on a virtual clock whose frames run one at a time.
class WidgetFixture : public ::testing::Test {
protected:
    WidgetFixture() { loop.startFrames(); }

    void touch(TouchPhase phase, double x, double y, int id = 1) {
        stage.dispatchTouch(phase, x, y, id, clock.nowMs());
    }
    void frame() {
        clock.advance(EventLoop::kFrameIntervalMs);
        loop.runDue();
    }
    void runFor(double ms) {
        const double until = clock.nowMs() + ms;
        while (clock.nowMs() < until) frame();
    }
    // A sheet cut into equal frames laid side by side.
    std::shared_ptr<ImageSheet> sheetOf(size_t frames, double frameWidth, double frameHeight) {
        auto sheet = std::make_shared<ImageSheet>();
        sheet->bitmap = images.load("sheet.png");
        for (size_t i = 0; i < frames; ++i) {
            sheet->frames.push_back({static_cast<double>(i) * frameWidth, 0, frameWidth, frameHeight});
        }
        return sheet;
    }

    VirtualClock clock;
    EventLoop loop{clock};
    Transitions transitions{loop};
    Stage stage{320, 480};
    Folders folders{"/resource", "/documents", "/tmp", "/caches"};
    FixedWidthTextEngine text;
    StubImageLoader images;
    Display display{stage, folders, text, images};
    Widgets widgets{display, loop, transitions};
};

}  // namespace platform::test
