#include <gtest/gtest.h>

#include "WidgetFixture.h"

namespace platform::test {
namespace {

class SliderTest : public WidgetFixture {
protected:
    // 200 wide from x = 10; its track runs down the middle of its box from y = 100.
    Slider* makeSlider(SliderOptions opts = {}) {
        opts.left = 10;
        opts.top = 100;
        opts.width = 200;
        Slider* s = widgets.newSlider(nullptr, opts);
        s->onChange = [this](const SliderEvent& e) {
            phases.emplace_back(touchPhaseName(e.phase));
            values.push_back(e.value);
        };
        return s;
    }
    double trackY(const Slider& s) const { return s.y + s.height() / 2; }

    std::vector<std::string> phases;
    std::vector<double> values;
};

TEST_F(SliderTest, FingerSetsTheValueWithinZeroToHundred) {
    Slider* s = makeSlider();
    const double y = trackY(*s);
    touch(TouchPhase::Began, 60, y);
    touch(TouchPhase::Moved, 400, y + 80);  // far right, and off the slider: it still follows
    touch(TouchPhase::Moved, -50, y);
    touch(TouchPhase::Moved, 160, y);
    touch(TouchPhase::Ended, 110, y);
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "moved", "moved", "ended"}));
    EXPECT_EQ(values, (std::vector<double>{25, 100, 0, 75, 50}));
    EXPECT_EQ(s->value(), 50);
    EXPECT_EQ(s->handleX(), 100);
    EXPECT_EQ(stage.focusOf(1), nullptr);
}

TEST_F(SliderTest, CancelledTouchEndsWhereTheLastMoveLeftIt) {
    Slider* s = makeSlider();
    touch(TouchPhase::Began, 60, trackY(*s));
    stage.dispatchTouch(platform::TouchPhase::Cancelled, 200, trackY(*s), 1, clock.nowMs());
    EXPECT_EQ(phases.back(), "ended");
    EXPECT_EQ(s->value(), 25);
}

TEST_F(SliderTest, SetValueClampsAndCallsNothing) {
    Slider* s = makeSlider();
    s->setValue(140);
    EXPECT_EQ(s->value(), 100);
    s->setValue(-3);
    EXPECT_EQ(s->value(), 0);
    EXPECT_TRUE(phases.empty());
}

TEST_F(SliderTest, SheetFramesDrawEndsTrackFillAndHandle) {
    // The app's layout: ends, middle and fill 16 x 5, the handle 35 x 35.
    auto sheet = sheetOf(4, 16, 5);
    sheet->frames.push_back({168, 0, 35, 35});
    Slider* s = makeSlider({.value = 50, .sheet = sheet});
    EXPECT_EQ(s->height(), 35);
    ASSERT_EQ(s->numChildren(), 6u);  // touch box, middle, left end, right end, fill, handle
    auto* middle = static_cast<Image*>(s->child(1));
    auto* fill = static_cast<Image*>(s->child(4));
    auto* handle = static_cast<Image*>(s->child(5));
    EXPECT_EQ(middle->frame(), Slider::kMiddleFrame);
    EXPECT_EQ(middle->width(), 200 - 2 * 16);
    EXPECT_EQ(fill->frame(), Slider::kFillFrame);
    EXPECT_EQ(fill->x, 16);
    EXPECT_EQ(fill->width(), 100 - 16);
    EXPECT_EQ(handle->frame(), Slider::kHandleFrame);
    EXPECT_EQ(handle->x, 100);
    EXPECT_EQ(handle->width(), 35);

    // The whole box takes the finger, not only the thin track.
    touch(TouchPhase::Began, 30, s->y + 2);
    touch(TouchPhase::Ended, 30, s->y + 2);
    EXPECT_EQ(values, (std::vector<double>{10, 10}));
    EXPECT_EQ(fill->width(), 20 - 16) << "the fill shrinks with the value";
    s->setValue(5);  // the handle over the left end: no fill
    EXPECT_FALSE(fill->isVisible);
}

}  // namespace
}  // namespace platform::test
