/*
 * Lets the user pick a trip, a day and a time slot for one item, then stores the item or passes
 * the choice to the parent. onCreateData reads the item and the trips, and buildUI loads the days
 * of the current trip and draws the panel. The arrows change currentTripId or currentTripDay, save
 * the new position and redraw the whole panel from that state. A slot press ends the overlay
 * through onSlot. Both positions count from 1, so table lookups subtract 1.
 */
#include "app/screens/overlayAddToTrip.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/database/tripPlan.h"
#include "app/libs/UiButton.h"
#include "app/libs/strLib.h"
#include "app/screens/tripButtons.h"
#include "app/screens/tripParents.h"

namespace valdoria {

using nlohmann::json;

namespace {

// A stored position: a whole number from 1, else nothing.
std::optional<std::int64_t> storedPosition(const PropertyMgr& props, const char* key) {
    const json v = props.get(key);
    if (!v.is_number()) return std::nullopt;
    // The fraction is cut off before the range test: 2.7 gives 2, while 0.5 gives 0 and so counts
    // as nothing stored.
    const auto n = static_cast<std::int64_t>(v.get<double>());
    return n >= 1 ? std::optional<std::int64_t>(n) : std::nullopt;
}

}  // namespace

OverlayAddToTrip::OverlayAddToTrip(Guide& guide) : Screen(guide, Screen::overlayTraits("", true)) {}

void OverlayAddToTrip::onCreateData(const json& createParams) {
    itemID = textParam(createParams, "itemID");
    // An item id may also arrive as a whole number, which is turned into text here. contains() and
    // value() are used on objects alone, since value() throws on other JSON types.
    if (createParams.is_object() && createParams.contains("itemID") && createParams["itemID"].is_number_integer())
        itemID = std::to_string(createParams["itemID"].get<std::int64_t>());
    const json type = createParams.is_object() ? createParams.value("itemType", json()) : json();
    itemType = type.is_number() ? type.get<int>() : 0;
    autoMode = textParam(createParams, "setMode") == "auto";
    itemTable = guide().userDB->getAllMyTrip();
    const PropertyMgr& props = *guide().appProps;
    const auto trip = storedPosition(props, kTripKey);
    // The stored position may point past the trips that exist now: with three trips, a stored 5
    // falls back to 1. The result is 1 for an empty table too, so later code checks the range
    // before indexing.
    currentTripId = trip && static_cast<std::size_t>(*trip) <= itemTable.size() ? static_cast<std::size_t>(*trip) : 1;
    // Has no upper limit yet, because the trip's days are not loaded until onFillDayTable, which
    // applies it.
    currentTripDay = storedPosition(props, kDayKey).value_or(1);
}

// Must run after a change of trip and before drawing. The fall-back to day 1 isn't saved: with day
// 5 stored and a trip of three days, day 1 shows and the setting keeps 5 until a day is chosen.
void OverlayAddToTrip::onFillDayTable() {
    dayListTable.clear();
    if (currentTripId >= 1 && currentTripId <= itemTable.size())
        dayListTable = guide().userDB->getTripDayListTable(itemTable[currentTripId - 1].id);
    // The remembered day is one number for every trip; beyond this trip's days, day 1 shows.
    if (currentTripDay > static_cast<std::int64_t>(dayListTable.size())) currentTripDay = 1;
}

void OverlayAddToTrip::store(const char* key, std::int64_t value) {
    guide().appProps->set(key, value);
}

void OverlayAddToTrip::buildUI(platform::Group& group) {
    BlockingPanelParams veil;
    veil.group = &group;
    veil.alpha = kVeilAlpha;
    veil.speed = kVeilMs;
    veil.callBack = [this] { backStep(); };
    veil_ = guide().slidePanelLib->showBlockingPanel(veil);
    onFillDayTable();
    drawPanel();
}

// Draws the panel afresh from the tables and the two positions. Nothing is updated in place, so
// callers change the state first and then call this.
void OverlayAddToTrip::drawPanel() {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    if (panel_) panel_->removeSelf();
    // Drops the touch connection of the previous background, which went with the old panel.
    keepWhileBuilt_.clear();
    panel_ = display.newGroup(sceneGroup);
    panel_->name = "addToTrip.panel";
    const double W = display.contentWidth(), H = display.contentHeight();
    const double w = std::min(W - kSideMargin, kMaxWidth);
    // A trip without days counts as no trip here, since there would be no day to put the item in.
    const bool hasTrip = currentTripId >= 1 && currentTripId <= itemTable.size() && !dayListTable.empty();
    // Two lines of 44 for trip and day plus 36 per slot: with six slots 88 + 216 = 304. Without a
    // trip the panel is 88 high.
    const double h = hasTrip ? 2 * kLineHeight + kSlotHeight * tripSlots().size() : 2 * kLineHeight;
    const double left = (W - w) / 2, top = std::max(ui.topBarY, (H - h) / 2);
    platform::Rect* back = display.newRect(panel_, left, top, w, h);
    back->anchorX = back->anchorY = 0;
    back->setFillColor({1, 1, 1, 1});
    // Touches on the panel stay on it: only the veil around it closes the overlay.
    back->isHitTestable = true;
    keepWhileBuilt_.add(back->touch.connect([](platform::TouchEvent&) { return true; }));

    const platform::Color dark{0.2, 0.2, 0.2, 1};
    // Draws one centred line, y being the top of its row. Text wider than the given width is
    // shortened with an ellipsis, which keeps names clear of the arrows.
    auto line = [&](const std::string& s, double y, double width, const char* name) {
        platform::TextOptions o;
        o.text = s;
        o.font = ui.fontTitle;
        o.fontSize = ui.fontNormalSize;
        o.x = left + w / 2;
        o.y = y + kLineHeight / 2;
        platform::Text* t = display.newText(panel_, o);
        t->setFillColor(dark);
        t->name = name;
        StrLib::formatTextEllipsis(*t, width);
    };
    if (!hasTrip) {
        // The half line added here and the one added inside line() put the text 44 below the top,
        // the middle of the 88 high panel.
        line(text("trip.noTrip"), top + kLineHeight / 2, w - kNameLess, "addToTrip.empty");
        return;
    }
    auto arrow = [&](double x, double y, double rotation, const char* name, std::function<void()> action) {
        TripIconButton b;
        b.group = panel_;
        b.x = x;
        b.y = y;
        b.w = kArrowArea;
        b.h = kLineHeight;
        b.icon = "icons/app/tripArrow.png";
        b.iconSize = kArrow;
        b.color = dark;
        b.selColor = ui.accentTextColor;
        b.rotation = rotation;
        b.name = name;
        b.action = std::move(action);
        return makeTripIconButton(guide(), b);
    };
    line(StrLib::utf8Upper(itemTable[currentTripId - 1].name), top, w - kNameLess, "addToTrip.trip");
    // With fewer than two trips there is nothing to move to, so both trip arrows are disabled.
    const bool oneTrip = itemTable.size() < 2;
    arrow(left, top, 0, "addToTrip.previousTrip", [this] { onTripArrow(-1); })->disable(oneTrip);
    arrow(left + w - kArrowArea, top, 180, "addToTrip.nextTrip", [this] { onTripArrow(1); })->disable(oneTrip);

    const double dayTop = top + kLineHeight;
    line(StrLib::utf8Upper(text("trip.day")) + " " + std::to_string(currentTripDay) + " / " +
             std::to_string(dayListTable.size()),
         dayTop, w - kNameLess, "addToTrip.day");
    // The day arrows stay enabled at both ends: going back from day 1 stays there, and going on
    // from the last day offers to add one.
    arrow(left, dayTop, 0, "addToTrip.previousDay", [this] { onPreviousDay(); });
    arrow(left + w - kArrowArea, dayTop, 180, "addToTrip.nextDay", [this] { onNextDay(); });

    double y = dayTop + kLineHeight;
    for (const TripSlot& slot : tripSlots()) {
        // The action captures this string by value, so it doesn't depend on the loop variable.
        const std::string key(slot.key);
        TripTextButton b;
        b.group = panel_;
        b.x = left;
        b.y = y;
        b.w = w;
        b.h = kSlotHeight;
        b.label = text(key);
        b.name = "addToTrip.slot." + key;
        b.textColor = dark;
        b.pressedFill = ui.accentTextColor;
        b.pressedText = platform::Color{1, 1, 1, 1};
        b.action = [this, key] { onSlot(key); };
        makeTripTextButton(guide(), b);
        y += kSlotHeight;
    }
}

void OverlayAddToTrip::onTripArrow(int step) {
    const std::size_t n = itemTable.size();
    if (n < 2) return;
    // Wraps round at both ends: with three trips, forward from 3 gives 1 and back from 1 gives 3.
    currentTripId = step > 0 ? (currentTripId >= n ? 1 : currentTripId + 1) : (currentTripId <= 1 ? n : currentTripId - 1);
    onFillDayTable();
    store(kTripKey, static_cast<std::int64_t>(currentTripId));
    drawPanel();
}

void OverlayAddToTrip::onPreviousDay() {
    currentTripDay = std::max<std::int64_t>(1, currentTripDay - 1);
    store(kDayKey, currentTripDay);
    drawPanel();
}

void OverlayAddToTrip::onNextDay() {
    if (currentTripDay < static_cast<std::int64_t>(dayListTable.size())) {
        ++currentTripDay;
        store(kDayKey, currentTripDay);
        drawPanel();
        return;
    }
    // Reached on the last day. The day is added only after the user confirms.
    confirm("trip.title", "trip.addDay", "app.cancel", "app.yes", [this] { onAddNewDay(); });
}

// Adds a day to the current trip and moves to it. If addDay gives no number, the shown day and the
// setting stay as they were.
void OverlayAddToTrip::onAddNewDay() {
    if (currentTripId < 1 || currentTripId > itemTable.size()) return;
    auto added = TripPlan(*guide().userDB, itemTable[currentTripId - 1].id).addDay();
    if (!added) return;
    currentTripDay = *added;
    // Trips are read again after the change, and the position is checked against the new size
    // before it is used as an index.
    itemTable = guide().userDB->getAllMyTrip();
    if (currentTripId > itemTable.size()) currentTripId = 1;
    onBuildUI();
    store(kDayKey, currentTripDay);
}

// In auto mode the overlay stores the item itself, and logging and the redraw of the item page
// follow only a successful add. Otherwise a TripMoveParent gets the choice. The overlay closes in
// both modes, even if the item wasn't added.
void OverlayAddToTrip::onSlot(const std::string& slotKey) {
    if (currentTripId < 1 || currentTripId > itemTable.size()) return;
    // The key lives in the pressed button, which goes with the overlay.
    const std::string key = slotKey;
    const std::int64_t tripId = itemTable[currentTripId - 1].id;
    if (autoMode) {
        if (TripPlan(*guide().userDB, tripId).addItem(currentTripDay, key, {itemID, itemType})) {
            guide().statistics->logTrip("add", itemID, itemType, key);
            if (auto* host = dynamic_cast<ItemPageHost*>(myParent)) host->redrawPoiAddToTrip();
        }
    } else if (auto* mover = dynamic_cast<TripMoveParent*>(myParent)) {
        mover->changePoiInTrip(itemID, itemType, tripId, currentTripDay, key);
    }
    // Last: the hide may remove the overlay at once.
    backStep();
}

void OverlayAddToTrip::onReleaseUI() {
    keepWhileBuilt_.clear();
    // The group goes with the UI. A null pointer keeps the next drawPanel from removing it a
    // second time.
    panel_ = nullptr;
    if (veil_) veil_->clear();
    veil_.reset();
    Screen::onReleaseUI();
}

// The tables are cleared here and not in onReleaseUI, because itemTable is filled in onCreateData
// and a rebuilt UI still needs it.
void OverlayAddToTrip::destroyed() {
    itemTable.clear();
    dayListTable.clear();
}

}  // namespace valdoria
