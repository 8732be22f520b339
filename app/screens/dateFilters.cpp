/*
 * Offers the date windows as a list and stores the tapped one in the "queryWhen" property. A touch
 * posts the choice to the loop; the choice writes the property, marks the screen dirty if the
 * value really changed, and steps back. As the screen hides, a dirty one tells the browser that is
 * its parent to apply the new filter. The dirty and closing flags are set along this path and
 * start afresh in onCreateData.
 */
#include "app/screens/dateFilters.h"

#include "app/Guide.h"
#include "app/libs/strLib.h"
#include "app/screens/whatToDo.h"
#include "platform/widget/TableView.h"

namespace valdoria {

using nlohmann::json;

namespace {

ScreenTraits dateTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Never;
    traits.removal = Removal::Overlay;
    // Its effects always cross-fade, whatever the quick-transition setting.
    traits.back = BackStepStyle{"crossFade", std::nullopt, false};
    // A native map the location bar hid before opening it comes back as the list closes.
    traits.restoresCoveredMaps = true;
    return traits;
}

constexpr platform::Color kClear{0, 0, 0, 0};

// A stored window as the rows store it: a month kept as a numeric text reads as its number.
json normalised(const json& when) {
    // One or two digits become a number, so "7" and "07" both read as 7, while "today" and "123"
    // stay text. Without this, a stored "7" would differ from the 7 that a row yields and cause a
    // needless query.
    if (when.is_string()) {
        const std::string& s = when.get_ref<const std::string&>();
        if (!s.empty() && s.size() <= 2 && s.find_first_not_of("0123456789") == std::string::npos) return std::stoi(s);
    }
    if (when.is_number()) return when.get<int>();
    return when;
}

}  // namespace

DateFilters::DateFilters(Guide& guide) : Screen(guide, dateTraits()) {}

// Rows 4 to 15 are the months 1 to 12, so row 4 gives 1 and row 15 gives 12. The row is not
// checked here; chooseRow does that before calling.
json DateFilters::valueOfRow(int row) {
    if (row == 1) return "today";
    if (row == 2) return "thisWeek";
    if (row == 3) return "thisMonth";
    return row - 3;
}

std::string DateFilters::labelOfRow(int row) const {
    if (row == 1) return text("events.today");
    if (row == 2) return text("events.thisWeek");
    if (row == 3) return text("events.thisMonth");
    const LanguageTable* lang = guide().localization->langTable();
    // Row 4 reads entry 0 of the month table. A row out of range, or no language table, gives an
    // empty label.
    return lang && row >= 4 && row <= kRows ? lang->fullMonthTable[static_cast<size_t>(row - 4)] : std::string();
}

void DateFilters::onCreateData(const json&) {
    isDirty = false;
    // Left set from an earlier closing, this flag would make chooseRow ignore every touch.
    closing_ = false;
}

void DateFilters::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    drawBackground();
    UiLib::TitleBarParams bar;
    bar.group = &group;
    bar.backButtonImg = "closeScreen";
    bar.title = StrLib::utf8Upper(text("events.dateTitle"));
    bar.onBackButton = [this](UiButton&) { backStep(); };
    ui.displayTitleBar(bar);

    platform::TableViewOptions o;
    o.left = kSideInset;
    o.top = ui.viewY;
    o.width = display.contentWidth() - 2 * kSideInset;
    o.height = display.contentHeight() - ui.viewY;
    o.scrollBar = ui.getScrollBarInfo().options();
    platform::TableView* view = guide().sys().widgets().newTableView(&group, o);
    view->name = "dateFilters.list";
    view->onRowRender = [this, &display](const platform::RowRenderEvent& ev) {
        UiLib& u = *guide().uiLib;
        platform::TextOptions t;
        t.text = labelOfRow(static_cast<int>(ev.index));
        t.font = u.fontTitle;
        t.fontSize = u.fontListSize;
        t.x = kLabelX;
        t.y = ev.height / 2;
        platform::Text* label = display.newText(ev.row, t);
        label->anchorX = 0;
        label->setFillColor(u.stdDisplayText);
        platform::Line* line = display.newLine(ev.row, {{0, ev.height - 1}, {ev.width, ev.height - 1}});
        line->setStrokeColor(u.separatorListViewColor);
        line->strokeWidth = 1;
    };
    view->onRowTouch = [this](const platform::RowTouchEvent& ev) {
        // Tap and Release both count as a choice. Should one touch report both, the closing flag
        // stops the second.
        if (ev.phase != platform::RowTouchPhase::Tap && ev.phase != platform::RowTouchPhase::Release) return;
        const int row = static_cast<int>(ev.index);
        // The list goes with the overlay: the choice runs after this touch.
        guide().sys().loop().post(guarded([this, row] { chooseRow(row); }));
    };
    for (int i = 0; i < kRows; ++i) {
        platform::RowParams row;
        row.height = ui.rowHeightSmall;
        row.rowColor = kClear;
        row.rowOverColor = ui.accentListViewSelColor;
        view->insertRow(row);
    }
}

void DateFilters::chooseRow(int row) {
    if (closing_ || row < 1 || row > kRows) return;
    PropertyMgr& props = *guide().appProps;
    // The old value is read before the new one overwrites it. With nothing stored the window
    // counts as "today", so choosing today then is no change.
    const json old = normalised(props.get("queryWhen", "today"));
    const json chosen = valueOfRow(row);
    // Written even when equal, which turns a month stored as text into its number: with "7"
    // stored, row 10 stores 7 and the screen stays clean.
    props.set("queryWhen", chosen);
    if (chosen != old) isDirty = true;
    closing_ = true;
    backStep();
}

void DateFilters::willHide() {
    // A choice still waiting in the loop when the hide begins is dropped by this flag.
    closing_ = true;
    if (!isDirty) return;
    // With a parent of another kind the cast gives null; the property is stored all the same, but
    // nobody is notified.
    if (auto* browser = dynamic_cast<WhatToDo*>(myParent)) browser->setNewDateFilter();
}

}  // namespace valdoria
