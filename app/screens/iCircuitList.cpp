#include "app/screens/iCircuitList.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/libs/strLib.h"
#include "app/screens/iCircuitInfo.h"
#include "app/screens/rowParams.h"
#include "platform/widget/TableView.h"

namespace valdoria {

namespace {

// The subtitle of a closed circuit.
const platform::Color kClosedColor{1, 211.0 / 255, 80.0 / 255, 1};
constexpr double kMarkerW = 13, kMarkerH = 15.5;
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

bool ICircuitList::isOpen(const std::optional<std::string>& bDate, const std::optional<std::string>& eDate,
                          const std::string& today) {
    if (!bDate || !eDate || bDate->empty() || eDate->empty()) return true;
    const std::string begin = monthDay(*bDate), end = monthDay(*eDate);
    if (begin <= end) return begin <= today && today <= end;
    return today >= begin || today <= end;
}

void ICircuitList::onCreateData(const nlohmann::json&) {
    if (!itemTable) itemTable = guide().query->getICircuit();
}

void ICircuitList::goToTrip(const CircuitRow& circuit) {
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
    list->onRowRender = [this](const platform::RowRenderEvent& e) { renderRow(*e.row, e.index, e.width, e.height); };
    list->onRowTouch = [this](const platform::RowTouchEvent& e) {
        if ((e.phase == "tap" || e.phase == "release") && itemTable && e.index <= itemTable->size()) {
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
    if (!itemTable || index < 1 || index > itemTable->size()) return;
    const CircuitRow& c = (*itemTable)[index - 1];
    guide().statistics->logCircuit("view", c.uId);
    UiLib& ui = *guide().uiLib;
    GpsLib& gps = *guide().gpsLib;
    auto& display = guide().sys().display();
    const double r = ui.sizeRatio, margin = ui.xMargin;
    const double picW = width - 2 * margin, picH = height - 60 * r;
    platform::Container* frame = display.newContainer(&row, picW, picH);
    frame->anchorX = frame->anchorY = 0;
    frame->x = margin;
    frame->y = 5 * r;
    platform::Rect* plate = display.newRect(frame, 0, 0, picW, picH);
    plate->anchorX = plate->anchorY = 0;
    plate->setFillColor(ui.bkImageBorder);
    if (c.img) {
        auto path = platform::safeJoin("circuitIcons", *c.img);
        if (platform::Image* pic = path ? display.newImage(frame, path->string(), platform::BaseDir::Documents) : nullptr) {
            const double scale = std::max(picW / pic->width(), picH / pic->height());
            pic->xScale = pic->yScale = scale;
            pic->x = picW / 2;
            pic->y = picH / 2;
        }
    }
    if (gps.isOn && c.lat) {
        const std::string d = gps.distanceToString(gps.getDistFrom2GpsPoints(gps.curLat, gps.curLon, c.lat, c.lon.value_or(0)));
        platform::TextOptions o{d, ui.fontText, ui.fontSmallSize};
        platform::Text* t = display.newText(&row, o);
        const double plateW = t->width() + kMarkerW * r + 16 * r, plateH = 24 * r;
        platform::RoundedRect* bg = display.newRoundedRect(&row, margin + picW - 8 * r - plateW,
                                                           5 * r + picH - 8 * r - plateH, plateW, plateH, 4 * r);
        bg->anchorX = bg->anchorY = 0;
        bg->setFillColor(platform::Color{0, 0, 0, 0.5});
        if (platform::Image* marker = ui.newSheetIcon(&row, ui.AppImageSheet, ui.AppImageSheetRef, "distanceMarker",
                                                      kMarkerW * r, kMarkerH * r)) {
            marker->x = bg->x + 5 * r + kMarkerW * r / 2;
            marker->y = bg->y + plateH / 2;
            marker->setFillColor(platform::Color{1, 1, 1, 1});
        }
        t->anchorX = 0;
        t->x = bg->x + kMarkerW * r + 10 * r;
        t->y = bg->y + plateH / 2;
        t->setFillColor(platform::Color{1, 1, 1, 1});
        row.toFront(t);
    }
    platform::TextOptions name{StrLib::utf8Upper(c.name.value_or("")), ui.fontTitleBold, ui.fontListSize, 0, 0,
                               platform::TextAlign::Center, width / 2, 5 * r + picH + 6 * r};
    platform::Text* n = display.newText(&row, name);
    n->anchorY = 0;
    n->setFillColor(ui.stdDisplayText);
    StrLib::formatTextEllipsis(*n, width - 2 * margin);
    const std::string today = monthDay(guide().dateLib->getCurrentDate());
    const bool open = isOpen(c.bDate, c.eDate, today);
    platform::TextOptions sub{open ? guide().helperLib->formatItemDuration(c.lenghtInTime) : text("iCiruit.close"),
                              ui.fontText, ui.fontSmallSize, 0, 0, platform::TextAlign::Center, width / 2,
                              n->y + n->height() + 2 * r};
    platform::Text* s = display.newText(&row, sub);
    s->anchorY = 0;
    s->setFillColor(open ? ui.stdDisplayText : kClosedColor);
}

}  // namespace valdoria
