/*
 * Checks alerts drawn above the rest of the display. A press, by touch or through
 * pressAlertButton(), closes the alert at once and queues its answer. The callback runs at the
 * next runDue(), provided the handle from showAlert() still exists. The tests that expect an
 * answer therefore hold the handle, press, and then pump the loop.
 */
#include <vector>

#include "NativeFixture.h"

using namespace platform;
using platform::testing_support::NativeFixture;

namespace {

struct Alerts : NativeFixture {
    // Looks the buttons up afresh at each call. Pointers from an earlier call should not be kept
    // once the alert has closed or been laid out again.
    std::vector<DisplayObject*> buttons() { return named(ui.alertLayer(), "nativeAlertButton"); }
};

}  // namespace

TEST_F(Alerts, TappingAButtonClosesTheAlertAndAnswersWithItsIndexOnTheLoop) {
    std::vector<int> answers;
    auto listening = ui.showAlert("Festival", "Open the event?", {"No", "Yes"}, [&](int i) { answers.push_back(i); });
    auto rec = recorder.callsOf("alert");
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0]["title"], "Festival");
    EXPECT_EQ(rec[0]["buttons"], (nlohmann::json{"No", "Yes"}));

    auto drawn = buttons();
    ASSERT_EQ(drawn.size(), 2u);
    // A real touch on the second button. Answers count from 1, so drawn[1] reports 2.
    tapAt(centreOf(*drawn[1]));
    EXPECT_FALSE(ui.currentAlert());  // closed at once
    EXPECT_TRUE(answers.empty());     // answered at the next turn of the loop
    loop.runDue();
    EXPECT_EQ(answers, (std::vector<int>{2}));
    EXPECT_EQ(recorder.callsOf("alert.press").at(0)["index"], 2);
    EXPECT_EQ(recorder.callsOf("alert.press").at(0)["button"], "Yes");
    EXPECT_TRUE(buttons().empty());
    EXPECT_EQ(ui.alertLayer().numChildren(), 0u);  // the drawing is gone too
}

TEST_F(Alerts, PressAlertButtonIsOneBasedAndAnswersTheNewestFirst) {
    std::vector<std::pair<char, int>> answers;
    auto first = ui.showAlert("First", "", {"OK"}, [&](int i) { answers.push_back({'a', i}); });
    auto second = ui.showAlert("Second", "Choose", {"One", "Two", "Three"}, [&](int i) { answers.push_back({'b', i}); });
    ASSERT_TRUE(ui.currentAlert());
    EXPECT_EQ(ui.currentAlert()->title, "Second");
    EXPECT_EQ(ui.currentAlert()->buttons.size(), 3u);
    EXPECT_EQ(ui.alerts().size(), 2u);

    // With three buttons the valid range is 1 to 3. A refused press leaves the alert open, as the
    // next good press shows.
    EXPECT_FALSE(ui.pressAlertButton(0));
    EXPECT_FALSE(ui.pressAlertButton(4));
    EXPECT_TRUE(ui.pressAlertButton(3));
    EXPECT_EQ(ui.currentAlert()->title, "First");
    EXPECT_TRUE(ui.pressAlertButton(1));
    EXPECT_FALSE(ui.pressAlertButton(1));
    loop.runDue();
    // Both answers were queued before the loop ran, and they arrive in the order of the presses,
    // not in the order the alerts were shown.
    EXPECT_EQ(answers, (std::vector<std::pair<char, int>>{{'b', 3}, {'a', 1}}));
}

TEST_F(Alerts, AnAnswerAfterTheListenersHandleIsGoneReachesNoOne) {
    int answers = 0;
    {
        auto listening = ui.showAlert("T", "M", {"OK"}, [&](int) { ++answers; });
        EXPECT_TRUE(ui.pressAlertButton(1));  // the answer is queued; its owner goes before the loop turns
    }
    // The control case: the same steps with a living handle do deliver, and this is the one answer
    // counted.
    auto kept = ui.showAlert("T", "M", {"OK"}, [&](int) { ++answers; });
    ui.pressAlertButton(1);
    loop.runDue();
    EXPECT_EQ(answers, 1);
}

TEST_F(Alerts, CancelClosesWithoutAnAnswer) {
    int answers = 0;
    auto listening = ui.showAlert("T", "M", {"OK"}, [&](int) { ++answers; });
    // The id is copied first, because there is no current alert to ask once it is cancelled.
    int id = ui.currentAlert()->id;
    EXPECT_TRUE(ui.cancelAlert(id));
    EXPECT_FALSE(ui.cancelAlert(id));
    loop.runDue();
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(ui.currentAlert());
    EXPECT_EQ(recorder.callsOf("alert.cancel").size(), 1u);
}

TEST_F(Alerts, AnAlertTakesEveryTouchMeantForWhatLiesBeneath) {
    int touches = 0, taps = 0;
    // Centred at (160, 284), it covers the whole 320 x 568 screen, so every tap below would reach
    // it if the alert let one through.
    Rect* below = display.newRect(nullptr, 160, 284, 320, 568);
    // The comma counts the call and then returns true, meaning handled. Detaching leaves the
    // listener in place without a handle to hold.
    below->touch.connect([&](TouchEvent&) { return ++touches, true; }).detach();
    below->tap.connect([&](TapEvent&) { return ++taps, true; }).detach();
    // The returned handle is dropped here, which gives up the answer but does not close the alert.
    ui.showAlert("Blocking", "Nothing beneath can be touched", {"OK"});
    // A field made after the alert still lies beneath it.
    TextField* field = ui.newTextField(160, 40, 200, 30);

    tapAt({10, 10});       // on the dim
    tapAt({160, 284});     // on the box, off its button
    tapAt({160, 40});      // on the field
    loop.runDue();
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(ui.focusedField(), nullptr);

    ASSERT_TRUE(ui.pressAlertButton(1));
    loop.runDue();
    // With the alert gone the same kind of tap gets through, so the zeros above were not caused by
    // a dead listener.
    tapAt({10, 500});
    EXPECT_EQ(taps, 1);
    tapAt({160, 40});
    EXPECT_EQ(ui.focusedField(), field);
}

TEST_F(Alerts, TheLayoutFollowsTheScreenAndTheTextsCanBeRead) {
    ui.showAlert("Update", "New content is available", {"Later", "Now"});
    auto texts = ui.visibleTexts();
    EXPECT_EQ(texts, (std::vector<std::string>{"Update", "New content is available", "Later", "Now"}));

    // Every part of the box stays inside a phone screen.
    for (auto* b : buttons()) {
        Bounds bb = b->contentBounds();
        EXPECT_GE(bb.xMin, 0);
        EXPECT_LE(bb.xMax, 320);
    }

    stage.setContentSize(568, 320);
    // The new stage size alone is not announced; this signal is what tells listeners to lay out
    // again.
    loop.runtime().resize.emit();
    ASSERT_GT(ui.alertLayer().numChildren(), 0u);
    // The newest alert is the last child of the layer, and its first child is the dim that covers
    // the screen. Both the cast and child(0) rely on that structure.
    auto* alert = static_cast<Group*>(ui.alertLayer().child(ui.alertLayer().numChildren() - 1));
    Bounds dim = alert->child(0)->contentBounds();
    EXPECT_EQ(dim.width(), 568);
    EXPECT_EQ(dim.height(), 320);
    // Fetched again after the resize, since the buttons drawn before it may be gone.
    auto drawn = buttons();
    ASSERT_EQ(drawn.size(), 2u);
    // Two buttons placed evenly about the middle, 284, have centres that add up to 568.
    EXPECT_NEAR(centreOf(*drawn[0]).x + centreOf(*drawn[1]).x, 568, 1e-9);  // centred on the wider screen
    tapAt(centreOf(*drawn[0]));
    EXPECT_EQ(recorder.callsOf("alert.press").at(0)["index"], 1);
}
