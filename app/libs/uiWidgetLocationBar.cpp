// The location bar: the bottom bar of the thematic browser. For events it shows the
// chosen date window with an offer to modify it under, and opens the date-window
// overlay when touched.
#include <string>

#include <nlohmann/json.hpp>

#include "app/libs/propertyMgr.h"
#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "app/localization/localization.h"

namespace valdoria {

namespace {

using nlohmann::json;

constexpr const char* kQueryWhenKey = "queryWhen";
constexpr const char* kToday = "today";
constexpr double kResult = 10;
constexpr double kLabelRightInset = 10, kAreaRightInset = 5, kAreaExtraWidth = 10, kMidBelowCentre = 2;
constexpr platform::Color kAreaFill{1, 1, 1, 0.005}, kAreaPressed{0, 0, 0, 0.2};

// The month number a stored window stands for (3 or "3"), or 0 for anything else.
int monthOf(const json& when) {
    // Integers are returned unchecked, even 0 or 40; the caller does the 1 to 12 test.
    if (when.is_number_integer()) return when.get<int>();
    if (when.is_string()) {
        const std::string& s = when.get_ref<const std::string&>();
        // At most two digits are let through, so stoi can neither fail nor overflow. "07" gives 7,
        // while "-1" and "2024" give 0.
        if (!s.empty() && s.size() <= 2 && s.find_first_not_of("0123456789") == std::string::npos) return std::stoi(s);
    }
    return 0;
}

}  // namespace

double UiWidget::queryLocationBar(platform::Group* group, double width, bool showWhen) {
    UiLib& ui = uiLib_;
    ui.displayBottomBar({group, width, std::nullopt});
    if (!showWhen) return kResult;

    platform::System& sys = ui.sys();
    platform::Display& display = sys.display();
    // The line where the two texts meet: the label stands on it and the modify offer hangs below
    // it.
    const double mid = display.contentHeight() - ui.bottomBar / 2 + kMidBelowCentre;
    const json when = appProps_.get(kQueryWhenKey, kToday);

    // A month outside 1 to 12 (a damaged or foreign settings file) reads as today.
    std::string label = ui.text("events.today");
    // The stored value may be a number or a string. Comparing a JSON number with text is simply
    // false, so months fall through to monthOf.
    if (when == "thisWeek") {
        label = ui.text("events.thisWeek");
    } else if (when == "thisMonth") {
        label = ui.text("events.thisMonth");
    } else if (int month = monthOf(when); month >= 1 && month <= 12) {
        // Month 1 is at index 0. Without a language table the label stays at today's text.
        if (const LanguageTable* table = localization_.langTable()) label = table->fullMonthTable[month - 1];
    }

    platform::Text* text = display.newText(
        group, {label, ui.fontText, ui.fontNormalSize, 0, 0, platform::TextAlign::Left, width - kLabelRightInset, mid});
    // Anchored at its bottom right corner, so a longer label grows to the left and keeps its right
    // edge 10 from the bar's end.
    text->anchorX = text->anchorY = 1;
    text->setFillColor(ui.textBottomBar);
    // Measured here because both the modify text and the touch area are laid out from the label's
    // width.
    const double labelW = text->width();

    platform::Text* modify =
        display.newText(group, {"(" + ui.text("app.modify") + ")", ui.fontTitle, ui.fontSmallSize, 0, 0,
                                platform::TextAlign::Center, width - kLabelRightInset - labelW / 2, mid});
    modify->anchorY = 0;
    modify->setFillColor(ui.textBottomBar);

    platform::ButtonOptions o;
    // The area reaches 5 beyond the label on both sides. With width 300 and a label of 80, the
    // label spans 210 to 290 and the area 205 to 295.
    o.width = labelW + kAreaExtraWidth;
    o.height = ui.bottomBar;
    o.left = width - kAreaRightInset - o.width;
    o.top = mid - o.height / 2;
    o.fillColor = kAreaFill;
    o.fillOverColor = kAreaPressed;
    o.cornerRadius = 0;
    platform::Button* area = sys.widgets().newButton(group, o);
    area->name = "locationBarWhen";
    // Captures a copy of the window as it was when the bar was drawn, so the overlay opens with
    // what the label shows. It also captures this, so the widget must outlive the button.
    area->onRelease = [this, when](platform::Button&) {
        platform::System& s = uiLib_.sys();
        if (locationBarLinks.hideMap) locationBarLinks.hideMap();
        platform::OverlayOptions overlay;
        overlay.isModal = true;
        overlay.effect = "crossFade";
        // The link is optional; without it the platform's default effect time applies.
        overlay.timeMs = locationBarLinks.transitionTime ? locationBarLinks.transitionTime() : platform::kDefaultSceneEffectMs;
        overlay.params = json{{"searchDate", when}};
        s.scenes().showOverlay(kDateFiltersScene, overlay);
    };
    return kResult;
}

}  // namespace valdoria
