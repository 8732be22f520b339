#pragma once
// A pocket calculator for a restaurant bill: a pre-tax amount typed on a keypad,
// the territory's two sales taxes, a tip at a percentage from 5 to 20 and the total.
// It reads and stores nothing; every build starts again from "0" and 15 %, and the
// screen is removed at every hide.
#include <array>
#include <string>

#include "app/screens/Screen.h"

namespace platform {
class Text;
}

namespace valdoria {

// The values shown for an amount text and a tip percentage, each with two decimals.
struct TaxTipsValues {
    std::string amount, firstTax, secondTax, tip, total;
};

class TaxTips : public Screen {
public:
    static constexpr const char* kSceneName = "screens.taxTips";
    static constexpr double kFirstTaxRate = 0.05;
    static constexpr double kSecondTaxRate = 0.09975;
    static constexpr int kInitialTip = 15, kMinTip = 5, kMaxTip = 20;
    // A bill of at most 999999.99: more digits or decimals are not taken, so every
    // value keeps to its column and to a number the display can hold exactly.
    static constexpr size_t kMaxIntegerDigits = 6, kMaxDecimals = 2;
    static constexpr const char* kEraseKey = "effacer";
    static constexpr double kBackMs = 500;
    static constexpr double kLabelGap = 12, kStepButton = 34, kStepGap = 6, kBlockGap = 10, kMinFontSize = 9;

    explicit TaxTips(Guide& guide);

    // The amount text after a key of the keypad ("0" to "9", "." or the erase key).
    static std::string afterKey(const std::string& amountText, const std::string& key);
    static TaxTipsValues compute(const std::string& amountText, int tipPercent);
    // The widest value the bound allows (the total of the largest amount at the largest tip).
    static std::string widestValue();

    std::string amountText = "0";
    int tipPercent = kInitialTip;
    // Presses a key as a finger does: the amount (or the percentage, for "+" and "-") and every value change.
    void press(const std::string& key);
    const TaxTipsValues& shown() const { return values_; }

    void onReleaseUI() override;

protected:
    void buildUI(platform::Group& group) override;

private:
    void drawDisplay(platform::Group& group, double top, double bottom);
    void drawKeypad(platform::Group& group, double top, double bottom);
    // Where a block's labels end and its values end, and their size.
    struct RowLayout {
        double fontSize = 0, labelRight = 0, valueRight = 0;
    };
    RowLayout layoutFor(double blockX, double blockW) const;
    // A label and its value on one row; returns the value's text object.
    platform::Text* drawRow(platform::Group& group, const std::string& label, const RowLayout& layout, double y,
                            platform::Text** labelOut = nullptr);
    void refresh();

    TaxTipsValues values_;
    // Amount, first tax, second tax, tip, total.
    std::array<platform::Text*, 5> valueTexts_{};
    platform::Text* tipLabel_ = nullptr;
};

}  // namespace valdoria
