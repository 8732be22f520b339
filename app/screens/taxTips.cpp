/*
 * Turns typed keys into a bill with two taxes, a tip and a total, and shows them as they change.
 * The keypad keys and the tip's two buttons go through press(), which changes amountText or
 * tipPercent and calls refresh(); that recomputes the values and writes them into the text
 * objects. The amount stays a string throughout, so a trailing point or zero survives between
 * keys, and compute() parses it afresh. buildUI() resets both inputs, draws the display above the
 * keypad and ends with refresh(), while onReleaseUI() drops the text pointers that refresh()
 * tests.
 */
#include "app/screens/taxTips.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Guide.h"
#include "app/screens/pageFrame.h"
#include "app/libs/RectButton.h"
#include "app/libs/UiButton.h"

namespace valdoria {

namespace {

// Listed row by row, three to a row, so the last row is the point, "0" and the erase key. The
// count has to stay kKeyColumns * kKeyRows, because drawKeypad() derives each cell from the index.
constexpr std::array<const char*, 12> kKeys{"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", TaxTips::kEraseKey};
constexpr int kKeyColumns = 3, kKeyRows = 4;

std::string fixed2(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// A text that ends in its point parses too: "012." gives 12.
double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

ScreenTraits calculatorTraits() {
    ScreenTraits traits = Screen::removedAtEveryHide("zenlioSlideRight", TaxTips::kBackMs);
    return traits;
}

}  // namespace

TaxTips::TaxTips(Guide& guide) : Screen(guide, calculatorTraits()) {}

// The text keeps the "0" it starts with: pressing 5 on "0" gives "05", and erasing that gives "0"
// again. Erasing a lone "0" leaves "0", so the result is never empty. A second point, a digit over
// a limit and an unknown key return the text unchanged.
std::string TaxTips::afterKey(const std::string& amountText, const std::string& key) {
    std::string text = amountText.empty() ? "0" : amountText;
    if (key == kEraseKey) {
        text.pop_back();
        return text.empty() ? "0" : text;
    }
    const size_t point = text.find('.');
    if (key == ".") return point == std::string::npos ? text + "." : text;
    if (key.size() != 1 || key[0] < '0' || key[0] > '9') return text;
    // After a point, only the decimals are counted: "012.34" has 6 - 3 - 1 = 2 of them, so another
    // digit is refused. Without a point, "0123456" counts 7 - 1 = 6 digits and is full as well.
    if (point != std::string::npos) {
        if (text.size() - point - 1 >= kMaxDecimals) return text;
    } else if (text.size() - 1 >= kMaxIntegerDigits) {
        // The initial "0" is not one of the typed digits.
        return text;
    }
    return text + key;
}

TaxTipsValues TaxTips::compute(const std::string& amountText, int tipPercent) {
    const double a = number(amountText);
    TaxTipsValues v;
    v.amount = fixed2(a);
    v.firstTax = fixed2(a * kFirstTaxRate);
    v.secondTax = fixed2(a * kSecondTaxRate);
    v.tip = fixed2(tipPercent / 100.0 * a);
    // The unrounded amount plus the three values as they are shown.
    v.total = fixed2(a + number(v.firstTax) + number(v.secondTax) + number(v.tip));
    return v;
}

// The text built is "0999999.99", shaped like a typed amount; at 20 % its total is "1349749.99".
// layoutFor() measures this string to reserve the value column.
std::string TaxTips::widestValue() {
    return compute(std::string("0") + std::string(kMaxIntegerDigits, '9') + "." + std::string(kMaxDecimals, '9'),
                   kMaxTip)
        .total;
}

// The percentage stops at its limits: "+" at 20 and "-" at 5 change nothing. Any other key goes to
// afterKey(), which ignores those it does not know.
void TaxTips::press(const std::string& key) {
    if (key == "+") {
        tipPercent = std::min(kMaxTip, tipPercent + 1);
    } else if (key == "-") {
        tipPercent = std::max(kMinTip, tipPercent - 1);
    } else {
        amountText = afterKey(amountText, key);
    }
    refresh();
}

// The pointers are cleared before the base class releases the UI, so a later press() still updates
// the values but writes to no text object.
void TaxTips::onReleaseUI() {
    valueTexts_.fill(nullptr);
    tipLabel_ = nullptr;
    Screen::onReleaseUI();
}

void TaxTips::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    amountText = "0";
    tipPercent = kInitialTip;
    drawBackground();
    drawPageTitleBar(guide(), *this, group, text("menu.calculator"));
    const double middle = ui.viewY + (ui.screenH - ui.viewY) / 2;
    drawDisplay(group, ui.viewY, middle);
    drawKeypad(group, middle, ui.screenH);
    refresh();
}

// Label and value are both anchored at their right edge, so a longer value grows to the left and
// the decimals stay aligned. "0.00" is a placeholder until refresh() runs.
platform::Text* TaxTips::drawRow(platform::Group& group, const std::string& label, const RowLayout& layout, double y,
                                 platform::Text** labelOut) {
    const UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    platform::TextOptions o;
    o.text = label;
    o.font = ui.fontText;
    o.fontSize = layout.fontSize;
    platform::Text* l = display.newText(&group, o);
    l->anchorX = 1;
    l->x = layout.labelRight;
    l->y = y;
    l->setFillColor(ui.stdDisplayText);
    if (labelOut) *labelOut = l;
    o.text = "0.00";
    o.font = ui.fontTitleBold;
    platform::Text* v = display.newText(&group, o);
    v->anchorX = 1;
    v->x = layout.valueRight;
    v->y = y;
    v->setFillColor(ui.colorTitle);
    return v;
}

// Measures all five labels and the widest value instead of the current ones, so the columns stay
// put while the user types. The result depends on the block's width only, apart from the offset
// blockX, so two blocks of equal width get the same font size.
TaxTips::RowLayout TaxTips::layoutFor(double blockX, double blockW) const {
    const UiLib& ui = *guide().uiLib;
    const HelperLib& helper = *guide().helperLib;
    const double gap = kLabelGap * ui.sizeRatio;
    const double steps = 2 * (kStepButton + kStepGap) * ui.sizeRatio;
    const std::string labels[] = {text("taxTips.amount"), text("taxTips.tps"), text("taxTips.rsl"),
                                  text("taxTips.tips") + " (" + std::to_string(kMaxTip) + "%)", text("taxTips.total")};
    RowLayout layout;
    // The list size, smaller when the longest label, the widest value and the tip's
    // buttons would not fit the block: no text ever runs off the screen.
    for (layout.fontSize = ui.fontListSize;; layout.fontSize -= 1) {
        double labelW = 0;
        for (const std::string& label : labels) {
            labelW = std::max(labelW, helper.getStrSize(label, ui.fontText, layout.fontSize).width);
        }
        const double valueW = helper.getStrSize(widestValue(), ui.fontTitleBold, layout.fontSize).width;
        const double needed = labelW + gap + valueW + steps;
        // kMinFontSize ends the loop even when the row is still too wide; the left edge then stays
        // at the margin.
        if (needed <= blockW - 2 * ui.xMargin || layout.fontSize <= kMinFontSize) {
            const double left = blockX + std::max(ui.xMargin, (blockW - needed) / 2);
            layout.labelRight = left + labelW;
            layout.valueRight = layout.labelRight + gap + valueW;
            return layout;
        }
    }
}

// In landscape the amount and taxes take the left half and the tip and total the right half, both
// starting at firstY. In portrait the five rows are stacked, with a gap before the tip.
void TaxTips::drawDisplay(platform::Group& group, double top, double bottom) {
    UiLib& ui = *guide().uiLib;
    const double stepW = kStepButton * ui.sizeRatio, stepGap = kStepGap * ui.sizeRatio;
    const double rowH = ui.rowHeightSmall;
    const bool sideBySide = ui.screenW > ui.screenH;
    const double blockW = sideBySide ? ui.screenW / 2 : ui.screenW;
    const RowLayout tax = layoutFor(0, blockW), tip = layoutFor(sideBySide ? blockW : 0, blockW);
    const double rowsHeight = sideBySide ? 3 * rowH : 5 * rowH + kBlockGap * ui.sizeRatio;
    const double firstY = top + std::max(ui.ySpace, (bottom - top - rowsHeight) / 2) + rowH / 2;
    double y = firstY;
    const char* taxKeys[] = {"taxTips.amount", "taxTips.tps", "taxTips.rsl"};
    for (int i = 0; i < 3; ++i) {
        valueTexts_[i] = drawRow(group, text(taxKeys[i]), tax, y);
        y += rowH;
    }
    y = sideBySide ? firstY : y + kBlockGap * ui.sizeRatio;
    // The label is drawn empty and kept in tipLabel_, because refresh() writes it with the current
    // percentage.
    valueTexts_[3] = drawRow(group, "", tip, y, &tipLabel_);
    for (int i = 0; i < 2; ++i) {
        const bool plus = i == 1;
        UiButtonParams b;
        b.group = &group;
        // With a size ratio of 1, minus starts 6 after the values and plus 46 after them, ending
        // at 80: exactly the 2 * (34 + 6) that layoutFor() reserves as steps.
        b.x = tip.valueRight + stepGap + i * (stepW + stepGap);
        b.y = y - stepW / 2;
        b.w = b.h = stepW;
        b.text = plus ? "+" : "-";
        b.fontSize = ui.fontTitleSize;
        b.vAlign = "center";
        guide().uiWidget->useButtonColours(b);
        b.callBack = [this, plus](UiButton&) { press(plus ? "+" : "-"); };
        guide().uiWidget->createButton(std::move(b))->name = plus ? "taxTips.plus" : "taxTips.minus";
    }
    y += rowH;
    valueTexts_[4] = drawRow(group, text("taxTips.total"), tip, y);
}

void TaxTips::drawKeypad(platform::Group& group, double top, double bottom) {
    UiLib& ui = *guide().uiLib;
    const double keyW = ui.screenW / kKeyColumns, keyH = (bottom - top) / kKeyRows;
    for (size_t i = 0; i < kKeys.size(); ++i) {
        const std::string key = kKeys[i];
        RectButtonParams k;
        k.group = &group;
        // Index 10, the "0" key, lands in column 10 % 3 = 1 and row 10 / 3 = 3.
        k.x = static_cast<double>(i % kKeyColumns) * keyW;
        k.y = top + static_cast<double>(i / kKeyColumns) * keyH;
        k.w = keyW;
        k.h = keyH;
        k.text = key;
        k.textPos = "center";
        k.fontSize = key == kEraseKey ? ui.fontListSize : ui.fontTitleSize + 4;
        k.rcBkColor = ui.backTileColor;
        k.textColor = ui.colorTitle;
        k.strokeColor = ui.separatorListViewColor;
        k.id = key;
        k.callBack = [this, key](RectButton&) { press(key); };
        auto [button, icon] = guide().uiWidget->createRectButton(std::move(k));
        (void)icon;
        button->name = "taxTips.key." + key;
    }
}

void TaxTips::refresh() {
    values_ = compute(amountText, tipPercent);
    // The order must match valueTexts_, which drawDisplay() fills with the amount, the two taxes,
    // the tip and the total.
    const std::string* shownValues[] = {&values_.amount, &values_.firstTax, &values_.secondTax, &values_.tip,
                                        &values_.total};
    for (size_t i = 0; i < valueTexts_.size(); ++i) {
        if (valueTexts_[i]) valueTexts_[i]->setText(*shownValues[i]);
    }
    if (tipLabel_) tipLabel_->setText(text("taxTips.tips") + " (" + std::to_string(tipPercent) + "%)");
}

}  // namespace valdoria
