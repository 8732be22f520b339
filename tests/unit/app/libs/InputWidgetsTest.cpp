// The two input widgets: the star rating (preset, picks that select a prefix of the
// row, the level text, the callback with its label) and the distance slider (the
// 43-step ladder read from the slider's value, the handle's start for a radius,
// and which callback runs at which phase of a drag).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/libs/UiButton.h"
#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "platform/widget/Slider.h"
#include "tests/support/UiTestApp.h"

namespace valdoria {
namespace {

// Widgets are drawn straight into the stage's scene layer of a full test app, so taps and drags
// travel the same way as on a real screen.
class InputWidgetsTest : public ::testing::Test {
protected:
    UiWidget& widget() { return *d.app->uiWidget; }
    platform::Group& layer() { return d.sys().stage().sceneLayer(); }
    std::vector<bool> selection(const StarRating& r) {
        std::vector<bool> out;
        // Left to right, so a rating of n must read as n times true and then false.
        for (UiButton* s : r.stars) out.push_back(s->isSelected());
        return out;
    }
    // The slider made last.
    platform::Slider* slider() {
        platform::Slider* last = nullptr;
        for (const auto& child : layer().children()) {
            // Children are kept in the order they were added, so the last match is the newest;
            // sliders from earlier rounds of a loop stay in the layer. Null when there is none.
            if (auto* s = dynamic_cast<platform::Slider*>(child.get())) last = s;
        }
        return last;
    }

    testing::UiDriver d;
};

TEST_F(InputWidgetsTest, APresetRatingPicksBeforeCreationReturns) {
    std::vector<std::pair<int, std::string>> calls;
    StarRatingParams p;
    p.group = &layer();
    p.x = 10;
    p.y = 100;
    p.label = "h15";
    p.rating = 3;
    // The label is handed back as JSON, and get throws if it is not a string.
    p.callback = [&](int level, const nlohmann::json& label) { calls.emplace_back(level, label.get<std::string>()); };
    auto [rating, below] = widget().createStarRating(p);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(3, std::string("h15")));
    EXPECT_EQ(selection(*rating), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(rating->ratingText->text(), "Good");  // rateComments.3
    EXPECT_EQ(rating->getStarValue(), 3);
    const double r = d.ui().sizeRatio;
    // With no title the row starts at y itself, and the second returned value is where the next
    // element may go. At a ratio of 1 that is 133, and the fifth star stands at 10 + 4 * 33 = 142.
    EXPECT_DOUBLE_EQ(below, 100 + 33 * r);
    EXPECT_DOUBLE_EQ(rating->stars[4]->x, 10 + 4 * 33 * r);
    // Ids count from 1 while the vector counts from 0.
    EXPECT_EQ(rating->stars[1]->tag["id"], 2);
}

TEST_F(InputWidgetsTest, TappedStarsSetTheRowAndATitleMovesItDown) {
    int picks = 0;
    StarRatingParams p;
    p.group = &layer();
    p.x = 10;
    p.y = 100;
    p.title = "Your rating";
    // Prefix of the text key; the level is appended, so level 2 looks up userPref.2. Without it
    // the prefix is rateComments.
    p.ratingStr = "userPref.";
    p.callback = [&](int, const nlohmann::json&) { ++picks; };
    auto [rating, below] = widget().createStarRating(p);
    // No preset means no value at all, and the callback stays silent.
    EXPECT_FALSE(rating->getStarValue());
    EXPECT_EQ(picks, 0);
    EXPECT_GT(rating->stars[0]->y, 100);
    EXPECT_DOUBLE_EQ(below, rating->stars[0]->y + 33 * d.ui().sizeRatio);
    // The lower pick comes second, so it has to clear stars 3 and 4 again as well as set the first
    // two.
    for (int star : {4, 2}) d.driver->tap(*rating->stars[star - 1]->rect);
    EXPECT_EQ(picks, 2);
    EXPECT_EQ(selection(*rating), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(rating->getStarValue(), 2);
    EXPECT_EQ(rating->ratingText->text(), "A little");  // userPref.2
}

TEST_F(InputWidgetsTest, RatingsOffTheScalePickNothing) {
    // The values just outside the scale of 1 to 5 on either side.
    for (int preset : {0, 6}) {
        int picks = 0;
        StarRatingParams p;
        p.group = &layer();
        p.rating = preset;
        p.callback = [&](int, const nlohmann::json&) { ++picks; };
        auto made = widget().createStarRating(p);
        EXPECT_EQ(picks, 0) << preset;
        EXPECT_EQ(selection(*made.first), std::vector<bool>(5, false)) << preset;
    }
}

TEST_F(InputWidgetsTest, TheLadderReadsTheNearestStep) {
    struct Case {
        double value, km;
    };
    // 43 steps span 42 gaps of about 2.381 each, so the first border lies near 1.19. A value of
    // 1.1 gives 1.1 * 42 / 100 = 0.462, which rounds to the first step, 0.25 km; 1.2 gives 0.504,
    // the second, 0.3 km.
    for (const Case& c : {Case{0, 0.25}, Case{100, 225}, Case{50, 7}, Case{1.1, 0.25}, Case{1.2, 0.3},
                          Case{(32 - 1) * 100.0 / 42, 18}, Case{(35 - 1) * 100.0 / 42, 25},
                          Case{(16 - 1) * 100.0 / 42, 1}}) {
        EXPECT_DOUBLE_EQ(UiWidget::distanceAtSliderValue(c.value), c.km) << c.value;
    }
    // Every step comes back from the value its radius starts the handle at.
    for (int step = 1; step <= UiWidget::kDistanceSteps; ++step) {
        const double km = UiWidget::distanceAtSliderValue((step - 1) * 100.0 / 42);
        auto value = UiWidget::sliderValueForRadius(km);
        ASSERT_TRUE(value) << step;
        EXPECT_DOUBLE_EQ(*value, (step - 1) * 100.0 / 42) << step;
    }
    // A radius has to match a step exactly; unlike the slider's value it is not rounded to the
    // nearest one. 0.2 lies below the first step.
    EXPECT_FALSE(UiWidget::sliderValueForRadius(17));
    EXPECT_FALSE(UiWidget::sliderValueForRadius(30));
    EXPECT_FALSE(UiWidget::sliderValueForRadius(0.2));
}

TEST_F(InputWidgetsTest, ADragCallsInitOnceRealTimeOnEveryEventAndCallbackOnceAtLift) {
    std::vector<std::string> calls;
    UiWidget::DistanceSliderParams p;
    p.group = &layer();
    p.radius = 25;
    p.left = 20;
    p.top = 200;
    p.width = 280;
    p.showDistance = true;
    p.distanceText = [](double km) { return std::to_string(km); };
    p.initCallback = [&](double km) { calls.push_back("init " + std::to_string(km)); };
    p.realTimeCallback = [&](double km) { calls.push_back("live " + std::to_string(km)); };
    p.callback = [&](double km) { calls.push_back("end " + std::to_string(km)); };
    widget().createDistanceSlider(p);
    platform::Slider* s = slider();
    ASSERT_NE(s, nullptr);
    // 25 km is step 35, which is 34 gaps from the start, about 80.95.
    EXPECT_DOUBLE_EQ(s->value(), 34 * 100.0 / 42);
    EXPECT_TRUE(calls.empty());  // setting the start calls nothing

    const double y = 200 + s->height() / 2;
    // Runs from just inside the left end to just inside the right end, so the handle leaves its
    // preset for the first step and ends on the last.
    d.driver->drag(20 + 2, y, 20 + 280 - 2, y, 200);
    ASSERT_GE(calls.size(), 4u);
    // Within the first event the live callback runs before the init callback; at the lift the live
    // one again comes first and the end one closes the drag.
    EXPECT_EQ(calls[0], "live " + std::to_string(0.25));
    EXPECT_EQ(calls[1], "init " + std::to_string(0.25));
    EXPECT_EQ(calls[calls.size() - 2], "live " + std::to_string(225.0));
    EXPECT_EQ(calls.back(), "end " + std::to_string(225.0));
    int inits = 0, ends = 0;
    for (const auto& c : calls) {
        // rfind from position 0 tests for a prefix, and the resulting bool adds 0 or 1.
        inits += c.rfind("init", 0) == 0;
        ends += c.rfind("end", 0) == 0;
    }
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(InputWidgetsTest, ARadiusOnNoStepLeavesTheHandleAtTheStart) {
    for (double km : {17.0, 30.0}) {
        UiWidget::DistanceSliderParams p;
        p.group = &layer();
        p.radius = km;
        // One empty function serves both callbacks, as only the handle's position matters here.
        p.callback = p.initCallback = [](double) {};
        widget().createDistanceSlider(p);
        ASSERT_NE(slider(), nullptr);
        // The handle rests at 0, the place of the first step, and is not moved to the step nearest
        // to the radius.
        EXPECT_DOUBLE_EQ(slider()->value(), 0) << km;
    }
}

}  // namespace
}  // namespace valdoria
