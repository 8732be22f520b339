/*
 * Lists the circuits as rows of a table and opens the detail screen of the one touched.
 * onCreateData fills itemTable, which displayList turns into empty rows; the table then calls
 * renderRow to draw a row's content from the entry at its index. Row indexes count from 1 and the
 * vector from 0, so both callbacks subtract one. isOpen decides whether a row shows the circuit's
 * duration or a closed notice.
 */
#include "app/screens/iCircuitList.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/database/rowParams.h"
#include "app/screens/circuitPictureRow.h"
#include "app/screens/iCircuitInfo.h"
#include "platform/widget/TableView.h"

namespace valdoria {

namespace {

// The subtitle of a closed circuit.
const platform::Color kClosedColor{1, 211.0 / 255, 80.0 / 255, 1};
constexpr double kEmptyIconSide = 48;

// The month-day part (MM-DD) of a date text, from its sixth character on.
std::string monthDay(const std::string& date) { return date.size() > 5 ? date.substr(5) : ""; }

ScreenTraits listTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Hidden;
    traits.removal = Removal::Back;
    traits.back = BackStepStyle{"slideRight", std::nullopt, true};
    traits.imagePool = "CIRCUIT";
    return traits;
}

}  // namespace

ICircuitList::ICircuitList(Guide& guide) : Screen(guide, listTraits()) {}

// Compares MM-DD texts, whose alphabetical order is also calendar order, with both bounds
// included. From 04-01 to 10-31, 07-14 is open. From 11-15 to 02-28 the begin is the later text,
// so one satisfied bound is enough: 01-10 is open by the end bound, and 06-01 meets neither.
bool ICircuitList::isOpen(const std::optional<std::string>& bDate, const std::optional<std::string>& eDate,
                          const std::string& today) {
    // A circuit lacking either bound has no season and counts as open all year.
    if (!bDate || !eDate || bDate->empty() || eDate->empty()) return true;
    const std::string begin = monthDay(*bDate), end = monthDay(*eDate);
    if (begin <= end) return begin <= today && today <= end;
    return today >= begin || today <= end;
}

void ICircuitList::onCreateData(const nlohmann::json&) {
    // Rows already read are kept. destroyed() empties the table, after which the next call queries
    // again.
    if (!itemTable) itemTable = guide().query->getICircuit();
}

void ICircuitList::goToTrip(const CircuitRow& circuit) {
    // The key "item" is the one ICircuitInfo::onCreateData looks for; under another name the
    // detail screen would come up empty.
    goTo(ICircuitInfo::kSceneName, "slideLeft", kForwardMs, {{"item", rowParams(circuit)}});
}

void ICircuitList::buildUI(platform::Group& group) {
    drawBackground();
    UiLib::TitleBarParams bar;
    bar.group = &group;
    bar.title = text("home.interactCircuit");
    bar.upperTitle = true;
    bar.x = guide().uiLib->screenWh;
    bar.onBackButton = [this](UiButton&) { backStep(); };
    guide().uiLib->displayTitleBar(bar);
    displayList(group);
}

void ICircuitList::displayList(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    // A table that was not read is treated like an empty one: an icon just above the centre and a
    // message replace the list.
    if (!itemTable || itemTable->empty()) {
        if (platform::Image* icon = ui.newSheetIcon(&group, ui.AppImageSheet, ui.AppImageSheetRef, "iCircuit",
                                                    kEmptyIconSide, kEmptyIconSide)) {
            icon->x = ui.screenWh;
            icon->y = ui.screenHh - kEmptyIconSide;
            icon->setFillColor(ui.stdDisplayText);
        }
        platform::TextOptions o{text("iCircuit.none"), ui.fontText, ui.fontNormalSize, ui.wWidthMargin, 0,
                                platform::TextAlign::Center, ui.screenWh, ui.screenHh};
        display.newText(&group, o)->setFillColor(ui.stdDisplayText);
        return;
    }
    platform::TableViewOptions o;
    o.top = ui.viewY;
    o.width = ui.screenW;
    o.height = ui.screenH - ui.viewY;
    o.scrollBar = ui.getScrollBarInfo().options();
    platform::TableView* list = guide().sys().widgets().newTableView(&group, o);
    list->name = "iCircuitList.list";
    // Both handlers are set before the rows go in, so a row drawn during insertion already finds
    // its renderer.
    list->onRowRender = [this](const platform::RowRenderEvent& e) { renderRow(*e.row, e.index, e.width, e.height); };
    list->onRowTouch = [this](const platform::RowTouchEvent& e) {
        if ((e.phase == platform::RowTouchPhase::Tap || e.phase == platform::RowTouchPhase::Release) && itemTable && e.index <= itemTable->size()) {
            goToTrip((*itemTable)[e.index - 1]);
        }
    };
    for (size_t i = 0; i < itemTable->size(); ++i) {
        platform::RowParams row;
        row.height = kRowHeight * ui.sizeRatio;
        row.rowOverColor = ui.accentListViewSelColor;
        row.params = {{"itemId", i + 1}};
        list->insertRow(row);
    }
}

void ICircuitList::renderRow(platform::Group& row, size_t index, double width, double height) {
    // Guards the index - 1 below: 0 would wrap around, and an index past the size would read
    // beyond the vector.
    if (!itemTable || index < 1 || index > itemTable->size()) return;
    const CircuitRow& c = (*itemTable)[index - 1];
    // Logged at each drawing of a row, so a row that is drawn again is counted again.
    guide().statistics->logCircuit("view", c.uId);
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double r = ui.sizeRatio;
    PictureRowSpec spec;
    spec.width = width;
    spec.height = height;
    spec.textRoom = 60;
    if (c.img) {
        // A picture name that safeJoin refuses leaves the row without a picture, as a missing one
        // does.
        if (auto path = platform::safeJoin("circuitIcons", *c.img)) spec.pictures.push_back(path->string());
    }
    spec.lat = c.lat;
    spec.lon = c.lon;
    spec.name = c.name.value_or("");
    // The name is drawn first because the subtitle takes its position from it.
    platform::Text* n = buildPictureRow(guide(), row, spec).name;
    // isOpen shortens the season bounds itself but expects today already cut to MM-DD.
    const std::string today = monthDay(guide().dateLib->getCurrentDate());
    const bool open = isOpen(c.bDate, c.eDate, today);
    // The subtitle's top follows the name's height: with the name at 100, 40 high and a ratio of
    // 1, it lies at 142. A closed circuit shows the notice in place of its duration.
    platform::TextOptions sub{open ? guide().helperLib->formatItemDuration(c.lenghtInTime) : text("iCiruit.close"),
                              ui.fontText, ui.fontSmallSize, 0, 0, platform::TextAlign::Center, width / 2,
                              n->y + n->height() + 2 * r};
    platform::Text* s = display.newText(&row, sub);
    s->anchorY = 0;
    s->setFillColor(open ? ui.stdDisplayText : kClosedColor);
}

}  // namespace valdoria
