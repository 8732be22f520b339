// The tax and tip calculator: the values of a table of typed amounts and tips, the
// keys' rules and bound, and the screen driven by its keys in both schemes.
#include "app/libs/strLib.h"
#include "app/screens/taxTips.h"
#include "tests/unit/app/screens/PagesFixture.h"

namespace home_test {
namespace {

using valdoria::TaxTips;

// The text starts at "0" and digits are appended to it, so the leading zero stays: the keys 4 and
// 2 give "042". The amounts in the value table are written in that same form.
std::string typed(const std::vector<std::string>& keys) {
    std::string text = "0";
    for (const std::string& key : keys) text = TaxTips::afterKey(text, key);
    return text;
}

TEST(CalculatorValues, ATableOfAmountsAndTips) {
    struct Case {
        std::string amount;
        int tip;
        valdoria::TaxTipsValues expected;
    };
    // Each tax and the tip is rounded to cents before it is added. For 0.5 at 5%, the taxes show
    // 0.03 and 0.05 and the tip 0.03, so the total is 0.61, where a sum rounded only at its end
    // would give 0.60.
    const std::vector<Case> cases = {
        {"0", 15, {"0.00", "0.00", "0.00", "0.00", "0.00"}},
        {"0100", 15, {"100.00", "5.00", "9.98", "15.00", "129.98"}},
        {"042", 15, {"42.00", "2.10", "4.19", "6.30", "54.59"}},
        {"0.5", 5, {"0.50", "0.03", "0.05", "0.03", "0.61"}},
        {"019.99", 20, {"19.99", "1.00", "1.99", "4.00", "26.98"}},
        {"0999999.99", 20, {"999999.99", "50000.00", "99750.00", "200000.00", "1349749.99"}},
        // The unrounded amount goes into the total beside the shown taxes and tip.
        {"00.55", 10, {"0.55", "0.03", "0.05", "0.06", "0.69"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount + " at " + std::to_string(c.tip) + "%");
        const valdoria::TaxTipsValues v = TaxTips::compute(c.amount, c.tip);
        EXPECT_EQ(v.amount, c.expected.amount);
        EXPECT_EQ(v.firstTax, c.expected.firstTax);
        EXPECT_EQ(v.secondTax, c.expected.secondTax);
        EXPECT_EQ(v.tip, c.expected.tip);
        EXPECT_EQ(v.total, c.expected.total);
    }
    // This is the total of the largest amount the keys can build, 999999.99, at a tip of 20%, the
    // highest the buttons reach. No shown value is longer.
    EXPECT_EQ(TaxTips::widestValue(), "1349749.99");
}

TEST(CalculatorValues, KeysBuildABoundedAmountText) {
    struct Case {
        std::vector<std::string> keys;
        std::string text;
    };
    // The erase key takes one character at a time: "00.5" becomes "00.", then "00", then "0", and
    // the last zero is never removed. That leading zero is not one of the six digits. A second
    // point and an unknown key leave the text as it was.
    const std::vector<Case> cases = {
        {{"4", "2"}, "042"},
        {{".", "."}, "0."},
        {{"1", ".", "5", "."}, "01.5"},
        {{"0", ".", "5", "effacer"}, "00."},
        {{"0", ".", "5", "effacer", "effacer", "effacer"}, "0"},
        {{"effacer", "effacer"}, "0"},
        // At most six digits before the point and two after it; the keys beyond do nothing.
        {{"1", "2", "3", "4", "5", "6", "7", "8"}, "0123456"},
        {{"1", "2", "3", "4", "5", "6", "7", ".", "9", "9", "9"}, "0123456.99"},
        {{"x"}, "0"},
    };
    for (const Case& c : cases) {
        std::string keys;
        for (const auto& k : c.keys) keys += k + " ";
        SCOPED_TRACE(keys);
        EXPECT_EQ(typed(c.keys), c.text);
    }
}

class CalculatorTest : public PagesTest {
protected:
    TaxTips* calculator() { return dynamic_cast<TaxTips*>(scenes().getScene(TaxTips::kSceneName)); }
    // The two tip buttons have names of their own, while the other keys are named after what they
    // type. The loop is run after the tap so that the values are redrawn before they are read.
    void press(const std::string& key) {
        const std::string name = key == "+" ? "taxTips.plus" : key == "-" ? "taxTips.minus" : "taxTips.key." + key;
        const platform::DisplayObject* button = onScreen(name);
        ASSERT_NE(button, nullptr) << key;
        driver->tap(*button);
        driver->idle();
    }
    // Values are searched for over the whole screen, so a match does not tell which label it
    // belongs to.
    void expectShown(const std::vector<std::string>& values) {
        for (const std::string& v : values) EXPECT_NE(textObject(v), nullptr) << v;
    }
};

TEST_F(CalculatorTest, TheKeysAndTheTipButtonsDriveEveryValueAndATurnStartsAgain) {
    boot(Boot().in("en").withScheme("white"));
    openUsefulInfoTile("menu.calculator");
    ASSERT_EQ(current(), TaxTips::kSceneName);
    expectShown({"0.00", "Tip (15%)"});
    for (const char* key : {"1", "0", "0"}) press(key);
    expectShown({"100.00", "5.00", "9.98", "15.00", "129.98"});
    // More presses than needed, to show that the tip stops at its bounds. Eight go up from 15% and
    // stay at 20%, for 100 + 5 + 9.98 + 20 = 134.98; twenty go down and stay at 5%.
    for (int i = 0; i < 8; ++i) press("+");
    expectShown({"Tip (20%)", "20.00", "134.98"});
    for (int i = 0; i < 20; ++i) press("-");
    expectShown({"Tip (5%)", "5.00", "119.98"});

    // Every label and value, and the keys, stand out from the white page.
    const platform::Color page = *guide().uiLib->overideDefaultBackground;
    // Each text is held to a contrast of 4.5 against the page colour, which is why the title,
    // drawn on another background, is left out.
    for (const platform::Text* t : screenTexts()) {
        if (t->text() == valdoria::StrLib::utf8Upper(text("menu.calculator"))) continue;  // on the title bar
        EXPECT_GE(contrast(t->fill.color, page), 4.5) << t->text();
    }
    takeSnapshot("calculator.png");
    expectLikeReference("calculator.png", "taxTips", runName(Boot().in("en").withScheme("white")));

    // A turn does not keep what was typed: the amount is back to "0" and the tip to 15%. The scene
    // is looked up again after the turn instead of being held across it.
    sys().rotate();
    driver->idle();
    EXPECT_EQ(calculator()->amountText, "0");
    expectShown({"Tip (15%)"});
    back();
    settle();
    EXPECT_EQ(current(), kHome);
    EXPECT_EQ(scenes().getScene(TaxTips::kSceneName), nullptr) << "removed at its hide";
}

TEST_F(CalculatorTest, OnATurnedTabletTheTwoBlocksStandSideBySide) {
    const Boot b = Boot().in("fr").on("tablet", true).withScheme("dark");
    boot(b);
    openUsefulInfoTile("menu.calculator");
    ASSERT_EQ(current(), TaxTips::kSceneName);
    // The typed text is "042.5" but the screen shows two decimals, hence the search for "42.50".
    // The total is computed from the typed text at the starting tip of 15%, as no tip button was
    // pressed.
    for (const char* key : {"4", "2", ".", "5"}) press(key);
    const platform::Text* amount = textObject("42.50");
    const platform::Text* total = textObject(TaxTips::compute("042.5", 15).total);
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(total, nullptr);
    // A gap of more than a third of the width between the two values' x positions tells the
    // side-by-side layout from a small indent.
    EXPECT_GT(total->x, amount->x + guide().uiLib->screenW / 3) << "the tip block to the right";
    takeSnapshot("calculator.png");
    expectLikeReference("calculator.png", "taxTips", runName(b));
}

}  // namespace
}  // namespace home_test
