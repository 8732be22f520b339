// The demo app driven through the test driver: navigation, the back key,
// alerts, typing, scrolling, rotation, and a snapshot against its reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/host/System.h"
#include "platform/render/Frame.h"
#include "platform/testing/Driver.h"
#include "tests/demo/DemoApp.h"

using namespace platform;

namespace {

// Ends with a slash because the picture's name is appended as it stands.
const std::string kReferences = std::string(VALDORIA_SOURCE_DIR) + "/tests/e2e/reference/";

// Compares a frame with a committed reference; VALDORIA_UPDATE_REFERENCES=1 rewrites it instead.
void expectMatchesReference(const Frame& frame, const std::string& name) {
    std::string path = kReferences + name;
    // Only the exact value "1" rewrites; the picture is then saved without being compared.
    if (const char* update = std::getenv("VALDORIA_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        ASSERT_TRUE(frame.savePng(path));
        return;
    }
    auto ref = Frame::loadPng(path);
    // A failed ASSERT leaves this helper only, not the test that called it.
    ASSERT_TRUE(ref) << "missing reference " << path;
    FrameDiff diff = compareFrames(frame, *ref);
    EXPECT_TRUE(diff.sameSize);
    // For a frame of 1136 by 640, 727040 pixels, the limit lets 1454 of them differ.
    EXPECT_LE(diff.differingShare, 0.002) << name << " differs; max channel difference " << diff.maxChannelDiff;
}

// GoogleTest makes a new fixture for each test, so every one starts with its own driver and a
// fresh app, settled on the home screen.
class DemoTest : public ::testing::Test {
protected:
    Driver driver{demo::makeDemoApp};
    void SetUp() override { ASSERT_TRUE(driver.idle()); }
    std::string scene() { return driver.system().scenes().currentSceneName(); }
};

}  // namespace

TEST_F(DemoTest, GoesForwardAndComesBackWithTheBackKey) {
    EXPECT_EQ(scene(), "demo.home");
    ASSERT_TRUE(driver.tapText("Next screen"));
    // Stops 100 ms into a slide of 400: the current scene's name has already changed while the
    // move still runs.
    driver.advance(100);
    EXPECT_EQ(scene(), "demo.second");
    EXPECT_TRUE(driver.system().scenes().busy());  // still sliding in
    ASSERT_TRUE(driver.idle());
    EXPECT_TRUE(driver.shows("Opened from home"));
    EXPECT_FALSE(driver.shows("Device layer demo"));

    EXPECT_TRUE(driver.back());
    ASSERT_TRUE(driver.idle());
    EXPECT_EQ(scene(), "demo.home");
    // On the first screen the app leaves the back key to the system.
    EXPECT_FALSE(driver.back());
}

TEST_F(DemoTest, AlertAnswersThroughItsListenerAndIsRecorded) {
    ASSERT_TRUE(driver.tapText("Show alert"));
    ASSERT_TRUE(driver.idle());
    EXPECT_TRUE(driver.shows("Demo alert"));
    // The alert blocks what lies beneath it.
    ASSERT_TRUE(driver.tapText("Next screen"));
    ASSERT_TRUE(driver.idle());
    // tapText reports success even though the alert took the touch, so the unchanged scene is the
    // real check.
    EXPECT_EQ(scene(), "demo.home");

    ASSERT_TRUE(driver.tapText("Cancel"));
    ASSERT_TRUE(driver.idle());
    EXPECT_TRUE(driver.shows("Answer: Cancel"));
    EXPECT_FALSE(driver.shows("Demo alert"));

    auto alerts = driver.system().recorder().callsOf("alert");
    // Exactly one call: neither the blocked tap nor the answer opened another alert.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]["title"], "Demo alert");
    EXPECT_EQ(alerts[0]["buttons"], nlohmann::json::array({"Cancel", "OK"}));
}

TEST_F(DemoTest, TypesIntoTheFocusedField) {
    // With no field focused there is nothing to type into, and type() says so by returning false.
    EXPECT_FALSE(driver.type("nobody listens"));
    ASSERT_TRUE(driver.tapText("Your name"));
    ASSERT_TRUE(driver.idle());
    // The newline submits the field, and the greeting appears only on the "submitted" phase. The
    // accented letter checks that text beyond ASCII comes through whole.
    ASSERT_TRUE(driver.type("Zoé\n"));
    ASSERT_TRUE(driver.idle());
    EXPECT_TRUE(driver.shows("Hello, Zoé"));
}

TEST_F(DemoTest, DragScrollsTheListWithoutTappingARow) {
    // Row 16 starts 660 down a list that shows 338 at a content height of 568, so it is out of
    // view at first.
    EXPECT_FALSE(driver.shows("Row 16"));
    // The finger lands on row 8: 520 is 310 below the list's top at 210, and that row spans 308 to
    // 350.
    driver.drag(160, 520, 160, 260, 300);
    ASSERT_TRUE(driver.idle());
    EXPECT_TRUE(driver.shows("Ready"));  // the row under the finger did not take the touch
    ASSERT_TRUE(driver.tapText("Row 16"));
    ASSERT_TRUE(driver.idle());
    EXPECT_TRUE(driver.shows("Tapped row 16"));
}

TEST_F(DemoTest, RotationRebuildsForTheNewSize) {
    driver.system().rotate();
    ASSERT_TRUE(driver.idle());
    EXPECT_EQ(driver.system().stage().contentWidth(), 568);
    // Two pixels for each content unit: 568 units across give a frame 1136 wide.
    Frame frame = driver.snapshot();
    EXPECT_EQ(frame.width, 1136);
    EXPECT_EQ(frame.height, 640);
    EXPECT_TRUE(driver.shows("Device layer demo"));
}

TEST_F(DemoTest, HomeScreenMatchesItsReference) { expectMatchesReference(driver.snapshot(), "demo-home.png"); }
