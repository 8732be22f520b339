// Push notifications on the running guide: the 150 ms delay, which alert a
// payload gives, what Yes opens (and logs first), and the fixed slide effect.
#include "app/screens/displayPOI.h"
#include "platform/native/AlertStack.h"
#include "tests/unit/app/main/StartupFixture.h"

namespace startup_test {
namespace {

// Push tests share these steps: deliver a payload, let virtual time pass, then read the alert or
// the recorded analytics events. Nothing waits for real time.
class PushTest : public StartupTest {
protected:
    // Delivers the payload and lets the 150 ms pass.
    void push(const json& data) {
        // Delivery alone shows no alert; the alert appears once the delay has passed on the
        // virtual clock. Tests that look at the delay itself call deliver directly.
        sys().push().deliver(data);
        driver->advance(valdoria::Main::kPushDelayMs);
    }
    std::optional<platform::AlertInfo> alert() { return sys().native().currentAlert(); }
    std::vector<json> itemActions() { return analyticsEvents("ActionOnItem"); }
    // Presses Yes and lets the slide finish.
    void pressYesAndSettle() {
        // Buttons are numbered from 1, so 2 is Yes in an alert with No and Yes. A failed check
        // here leaves this helper but not the test that called it.
        ASSERT_TRUE(driver->pressAlert(2));
        // The extra 20 ms carry the clock past the end of the slide, so the new scene has settled
        // when the test looks at it.
        driver->advance(valdoria::Main::kPushEffectMs + 20);
    }
};

TEST_F(PushTest, TheAlertWaits150MsAndShowsTitleAndMessageAsTheyCame) {
    boot({}, EarlierRun{std::nullopt, true});
    sys().push().deliver({{"boxTitle", "app.ok"}, {"boxMsg", "Festival tonight"}, {"extra", 1}});
    // One millisecond before the delay ends there must be no alert, and the single millisecond
    // after it must bring one. Together the two steps pin the delay exactly.
    driver->advance(valdoria::Main::kPushDelayMs - 1);
    EXPECT_FALSE(alert()) << "never shown from inside the push service's call";
    driver->advance(1);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title, "app.ok") << "not a localisation key";
    EXPECT_EQ(alert()->message, "Festival tonight");
    // The payload names no target, and the unknown "extra" entry is ignored, so there is nothing
    // to confirm and Ok is the sole button.
    EXPECT_EQ(alert()->buttons, std::vector<std::string>{"Ok"});

    ASSERT_TRUE(driver->pressAlert(1));
    driver->advance(1000);
    EXPECT_EQ(sys().scenes().currentSceneName(), "screens.home");
    EXPECT_TRUE(itemActions().empty());
}

TEST_F(PushTest, APayloadWithoutTitleOrMessageIsDroppedAndAnEmptyTextIsPresent) {
    boot({}, EarlierRun{std::nullopt, true});
    // Both texts must be present and not null. A valid target does not make up for a missing one,
    // as the cases with goPoi and goURL show.
    const std::vector<json> dropped = {
        nullptr,
        json::object(),
        {{"boxTitle", "Only a title"}, {"goPoi", "p1"}},
        {{"boxMsg", "Only a message"}, {"goURL", "https://valdoria.example"}},
        {{"boxTitle", nullptr}, {"boxMsg", "A null title"}},
    };
    for (const auto& data : dropped) {
        push(data);
        EXPECT_FALSE(alert()) << data.dump();
    }
    // An empty string counts as present, unlike null, so this payload does give an alert.
    push({{"boxTitle", ""}, {"boxMsg", ""}});
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->buttons, std::vector<std::string>{"Ok"});
}

TEST_F(PushTest, YesOpensTheFirstPresentTargetAndLogsItFirst) {
    struct Case {
        json targets;
        std::string ref, itemId, scene;
        std::vector<std::string> shownParams;
        // The item screen's id and kind.
        std::optional<std::pair<std::string, int>> item;
    };
    // The order of preference is goPoi, then goEvent, then goURL. With p3 and e9 together, p3
    // opens and is logged as pushPoi. The number beside the id is the kind handed to the item
    // screen: 0 for a place and 1 for an event.
    const std::vector<Case> cases = {
        {{{"goPoi", "p17"}, {"goURL", "https://valdoria.example/fest"}},
         "pushPoi", "p17", "screens.displayPOI", {}, std::make_pair(std::string("p17"), 0)},
        {{{"goEvent", "e42"}}, "pushEvent", "e42", "screens.displayPOI", {}, std::make_pair(std::string("e42"), 1)},
        {{{"goPoi", "p3"}, {"goEvent", "e9"}}, "pushPoi", "p3", "screens.displayPOI", {}, std::make_pair(std::string("p3"), 0)},
        {{{"goEvent", "e9"}, {"goURL", "https://valdoria.example/fest"}},
         "pushEvent", "e9", "screens.displayPOI", {}, std::make_pair(std::string("e9"), 1)},
        {{{"goURL", "https://valdoria.example/fest"}},
         "pushUrl", "https://valdoria.example/fest", "screens.embedWebsite", {"https://valdoria.example/fest"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.targets.dump());
        boot({}, EarlierRun{std::nullopt, true});
        std::vector<std::string> sceneAtLog;
        // The hook notes which scene is current at the moment of logging. It refers to a variable
        // that lives for one pass of the loop, so it is removed again at the end of the pass.
        sys().recorder().onRecord = [&](const json& entry) {
            if (entry.value("name", "") == "ActionOnItem") sceneAtLog.push_back(sys().scenes().currentSceneName());
        };
        json data = c.targets;
        data["boxTitle"] = "News";
        data["boxMsg"] = "Have a look";
        push(data);
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->buttons, (std::vector<std::string>{"No", "Yes"}));
        pressYesAndSettle();

        // The home screen is still current when the event is recorded. Had the scene changed
        // first, the target screen would be listed here.
        EXPECT_EQ(sceneAtLog, std::vector<std::string>{"screens.home"}) << "the analytics call comes first";
        auto actions = itemActions();
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0]["params"]["ref"], c.ref);
        EXPECT_EQ(actions[0]["params"]["itemId"], c.itemId);
        EXPECT_EQ(sys().scenes().currentSceneName(), c.scene);
        for (const auto& param : c.shownParams) EXPECT_TRUE(driver->shows(param)) << param;
        if (c.item) {
            // The cast gives null if the scene has another type or does not exist, so the next
            // check covers both before the id and the kind are read.
            auto* shown = dynamic_cast<valdoria::DisplayPOI*>(sys().scenes().getScene(c.scene));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->poiId, c.item->first);
            EXPECT_EQ(shown->poiType, c.item->second);
        }
        sys().recorder().onRecord = nullptr;
    }
}

TEST_F(PushTest, NoLeavesTheScreenAsItIs) {
    boot({}, EarlierRun{std::nullopt, true});
    push({{"boxTitle", "News"}, {"boxMsg", "Have a look"}, {"goPoi", "p17"}});
    // Button 1 is No here, while in an alert without a target the same number is Ok.
    ASSERT_TRUE(driver->pressAlert(1));
    driver->advance(1000);
    EXPECT_EQ(sys().scenes().currentSceneName(), "screens.home");
    EXPECT_FALSE(alert());
    EXPECT_TRUE(itemActions().empty());
}

TEST_F(PushTest, TheSlideLeftOf500MsIsKeptWithQuickTransitions) {
    bootWithSettings({{"uiQuickTransition", true}});
    // The quick setting shortens the general transition to 150 ms. This is checked first, because
    // the test proves nothing unless that time is shorter than the push slide.
    ASSERT_EQ(guide().helperLib->defaultTransitionTime, 150);
    push({{"boxTitle", "News"}, {"boxMsg", "Have a look"}, {"goEvent", "e42"}});
    ASSERT_TRUE(driver->pressAlert(2));

    // At 250 ms a quick transition of 150 ms would be over, but the 500 ms slide is still under
    // way, with the entering view somewhere between the right edge and its final place at 0.
    driver->advance(250);
    EXPECT_TRUE(sys().scenes().busy()) << "still sliding after the quick time";
    auto* entering = sys().scenes().getScene("screens.displayPOI");
    ASSERT_NE(entering, nullptr);
    double w = sys().display().contentWidth();
    EXPECT_GT(entering->view().x, 0) << "comes in from the right";
    EXPECT_LT(entering->view().x, w);

    // The two steps add up to 520 ms, just past the end of the slide.
    driver->advance(270);
    EXPECT_FALSE(sys().scenes().busy());
    EXPECT_EQ(entering->view().x, 0);
}

// An address with another scheme, with a missing colon or with no text at all is ignored with a
// console line. The payload is then treated as one without a target: the message appears with Ok
// alone.
TEST_F(PushTest, OnlyHttpAndHttpsAddressesAreOpened) {
    for (std::string url : {"javascript:alert(1)", "file:///etc/passwd", "tel:5551234", "ftp://valdoria.example/x",
                            "https//valdoria.example", ""}) {
        SCOPED_TRACE(url);
        boot({}, EarlierRun{std::nullopt, true});
        push({{"boxTitle", "News"}, {"boxMsg", "Have a look"}, {"goURL", url}});
        ASSERT_TRUE(alert()) << "the message still reaches the user";
        EXPECT_EQ(alert()->buttons, std::vector<std::string>{"Ok"});
        EXPECT_TRUE(consoleHas("ignored goURL"));
        ASSERT_TRUE(driver->pressAlert(1));
        driver->advance(1000);
        EXPECT_EQ(sys().scenes().currentSceneName(), "screens.home");
        // The console is emptied after each pass, so a line from one address cannot satisfy the
        // check for the next. The last clearing also gives meaning to the final check that no such
        // line appears.
        console.clear();
    }

    // The address is not looked at when a place comes first.
    push({{"boxTitle", "News"}, {"boxMsg", "Have a look"}, {"goPoi", "p5"}, {"goURL", "javascript:alert(1)"}});
    ASSERT_TRUE(alert());
    // Two buttons mean that the place was accepted as the target, even though the address beside
    // it would have been refused on its own.
    EXPECT_EQ(alert()->buttons.size(), 2u);
    EXPECT_FALSE(consoleHas("ignored goURL"));
}

TEST_F(PushTest, ButtonsSpeakTheCurrentLanguageAndYesWorksFromAnyScreen) {
    platform::DriverOptions french;
    french.language = "fr";
    boot(french, EarlierRun{std::nullopt, true});
    push({{"boxTitle", "Nouvelles"}, {"boxMsg", "Un concert"}, {"goPoi", "p2"}});
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->buttons, (std::vector<std::string>{"Non", "Oui"}));
    pressYesAndSettle();
    EXPECT_EQ(sys().scenes().currentSceneName(), "screens.displayPOI");

    // This push arrives while the item screen from the first one is showing. It also covers a
    // plain http address.
    push({{"boxTitle", "Nouvelles"}, {"boxMsg", "Le site"}, {"goURL", "http://valdoria.example"}});
    pressYesAndSettle();
    EXPECT_EQ(sys().scenes().currentSceneName(), "screens.embedWebsite");

    push({{"boxTitle", "Info"}, {"boxMsg", "Sans suite"}});
    EXPECT_EQ(alert()->buttons, std::vector<std::string>{"Ok"});
}

// On the "Win" platform the navigation is the same as on a device, but no analytics call is
// recorded at all, not even for events other than the item action.
TEST_F(PushTest, TheSimulatorsOpenTheTargetButLogNothing) {
    platform::DriverOptions windows;
    windows.platformName = "Win";
    boot(windows, EarlierRun{std::nullopt, true});
    push({{"boxTitle", "News"}, {"boxMsg", "Have a look"}, {"goEvent", "e1"}});
    pressYesAndSettle();
    EXPECT_EQ(sys().scenes().currentSceneName(), "screens.displayPOI");
    EXPECT_TRUE(sys().recorder().callsOf("analytics.logEvent").empty());
}

}  // namespace
}  // namespace startup_test
