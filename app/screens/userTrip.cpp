/*
 * Builds a two-page screen from a few fields: readTrip loads the trip and its days, readItems
 * loads the shown day, and the draw steps read only those copies. itemTable and itemEntries are
 * filled side by side, so one row number, counted from 1, names a list row, a pin, a card and the
 * stored entry behind it. Changes go to storage through a short-lived TripPlan; most then run
 * afterChange, which reads and builds again, while removing a row, renaming and switching the edit
 * mode patch what is drawn. displayPage and autoRecreateMap carry the open page and the map across
 * a rebuild.
 */
#include "app/screens/userTrip.h"

#include <algorithm>
#include <cmath>

#include "app/Guide.h"
#include "app/libs/UiButton.h"
#include "app/libs/strLib.h"
#include "app/screens/tripButtons.h"
#include "platform/widget/Widgets.h"

namespace valdoria {

using nlohmann::json;

namespace {

constexpr const char* kPool = "POI";
constexpr const char* kCityGap = "   ";
// Fully transparent, so that item rows let the screen's background show through.
constexpr platform::Color kClear{0, 0, 0, 0};

ScreenTraits tripTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Stamp;
    traits.back = BackStepStyle{"zenlioSlideRight", std::nullopt, true};
    traits.imagePool = kPool;
    return traits;
}

// Where the thematic browser opens for a slot's "+"; the other slots ask for a theme first.
struct SlotBrowser {
    const char* slotKey;
    const char* catId;
    const char* titleId;
};
constexpr SlotBrowser kSlotBrowsers[] = {
    {"trip.noon", "r", "home.restaurant"},
    {"trip.supper", "r", "home.restaurant"},
    {"trip.sleep", "h", "home.hotel"},
};

// Returns a reference, to the text itself or to one shared empty string, so the argument has to
// outlive the use of the result.
const std::string& textOf(const OptText& t) {
    static const std::string empty;
    return t ? *t : empty;
}

}  // namespace

// The map object is made once and lives as long as the screen; builds and releases only create and
// remove the map inside it.
UserTrip::UserTrip(Guide& guide) : Screen(guide, tripTraits()), map_(guide.map->newScreenMap()) {}

// ---- data

void UserTrip::onCreateData(const json& createParams) {
    itemID = 0;
    // The id may come as a number or as text. Parameters that are no object, a missing id or one
    // of another type leave itemID at 0.
    const json id = createParams.is_object() ? createParams.value("itemID", json()) : json();
    if (id.is_number_integer()) {
        itemID = id.get<std::int64_t>();
    } else if (id.is_string()) {
        try {
            // stoll reads leading digits and ignores what follows, so "12" and "12abc" both give
            // 12; text without a number, or one too large, throws and ends as 0.
            itemID = std::stoll(id.get<std::string>());
        } catch (...) {
            itemID = 0;
        }
    }
    currentDay = 1;
    displayPOI.reset();
    inEditMode.reset();
    moveSource.reset();
    autoRecreateMap = false;
    displayPage = 1;
    // The pool is set before any picture is asked for; it is the same name that the traits give as
    // this screen's image pool.
    guide().imgLib->setCurrentPoolId(kPool);
    readTrip();
}

void UserTrip::readTrip() {
    TripPlan plan(*guide().userDB, itemID);
    item = plan.trip();
    // Days are read only for a trip that exists, so a missing trip leaves the list empty and
    // hasTrip false.
    dayListTable = item ? plan.days() : std::vector<TripDayRow>{};
    const auto days = static_cast<std::int64_t>(dayListTable.size());
    // Keeps currentDay within the stored days: day 5 of a trip now 3 days long becomes 3. The
    // inner max keeps the upper bound at 1 or more, because clamp is undefined when its upper
    // bound lies below the lower one, as it would with no days.
    currentDay = std::clamp<std::int64_t>(currentDay, 1, std::max<std::int64_t>(days, 1));
}

void UserTrip::clearItemTable() {
    // Both lists are emptied together, since row n of one describes row n of the other.
    itemTable.clear();
    itemEntries.clear();
}

void UserTrip::readItems() {
    clearItemTable();
    if (!hasTrip()) return;
    // The index is valid because hasTrip guarantees at least one day and readTrip has clamped
    // currentDay; code that changes currentDay has to keep it from 1 to the number of days.
    const TripDayRow& day = dayListTable[static_cast<std::size_t>(currentDay - 1)];
    for (const TripSlot& slot : tripSlots()) {
        // A slot stores its ids and types as two lists. When they don't agree, an id can't be
        // paired with its type, so the slot is left out and shows only its header.
        if (!slotListsAgree(day.*slot.ids, day.*slot.types)) continue;
        const std::vector<ItemRef> entries = slotItems(day.*slot.ids, day.*slot.types);
        if (entries.empty()) continue;
        std::vector<PoiRow> rows = guide().query->getItemsFromTable(entries);
        // The rows found may be fewer than the entries asked for, so each row is matched to its
        // place in the stored slot. If the second of three entries has no row, the two rows keep
        // places 0 and 2, and a later removal or move reaches the right entry.
        const std::vector<std::size_t> positions = entryPositions(entries, rows);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::size_t at = positions[i];
            // A place past the end means the row matched no entry; it is dropped from both lists
            // so that they stay in step.
            if (at >= entries.size()) continue;
            itemEntries.push_back({currentDay, std::string(slot.key), at, entries[at]});
            itemTable.push_back(std::move(rows[i]));
        }
    }
}

// ---- geometry

double UserTrip::listWidth() const {
    const double W = guide().sys().display().contentWidth();
    // Sideways, the list takes about two fifths in whole units: a width of 1024 gives round(204.8)
    // * 2 = 410, and cardWidth gives the other 614. Upright, each page has the full width.
    return landscape ? std::round(W / 5) * 2 : W;
}

double UserTrip::cardWidth() const {
    const double W = guide().sys().display().contentWidth();
    return landscape ? W - listWidth() : W;
}

void UserTrip::slide(platform::Group* group, double toX, double timeMs) {
    if (!group) return;
    platform::TweenParams t;
    t.x = toX;
    t.timeMs = timeMs;
    t.easing = platform::Easing::OutExpo;
    // The tag lets onReleaseUI cancel these slides together, before the groups they move are given
    // up.
    t.tag = kSceneName;
    guide().sys().transitions().to(group, t);
}

// ---- build

void UserTrip::buildUI(platform::Group&) {
    drawBackground();
    drawTitleBar(std::nullopt);
    if (!hasTrip()) {
        displayEmptyState();
        return;
    }
    // The order matters: the first page fills itemTable, from which the second takes its item.
    onBuildScreen1();
    onBuildScreen2(false);
}

void UserTrip::onReleaseUI() {
    if (map_) {
        // Asked before removeMap, which ends the display. The "or" keeps a request already made by
        // toggleMap, when no map is up yet; the next build reads the flag and draws the map again.
        autoRecreateMap = autoRecreateMap || map_->isMapDisplayed();
        map_->removeMap(true);
    }
    guide().sys().transitions().cancelTag(kSceneName);
    // These are plain pointers to objects in the scene. They are cleared so that the null checks
    // in displayTitleBar, displayRemoveDay, onEditButton and slide hold until the next build.
    groupScreen1 = groupScreen2 = titleGroup_ = nullptr;
    editButton_ = removeDay_ = nullptr;
    list_ = {};
    Screen::onReleaseUI();
}

void UserTrip::onResize() {
    // A resize returns to the list page, because the offset of the sliding pages depends on the
    // old width and orientation.
    displayPage = 1;
    // Has to be set before listWidth is called below, which chooses its formula by it.
    landscape = guide().uiLib->landscapeMode;
    if (map_) {
        const double W = guide().sys().display().contentWidth();
        map_->resize(0, landscape ? listWidth() : W);
    }
    Screen::onResize();
}

// A trip that is gone (deleted elsewhere, or never stored) or has no day shows a line
// under the title bar; its back button leaves as always.
void UserTrip::displayEmptyState() {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    platform::TextOptions o;
    o.text = text("trip.noTrip");
    o.font = ui.fontTitle;
    o.fontSize = ui.fontNormalSize;
    o.x = display.contentWidth() / 2;
    o.y = display.contentHeight() / 2;
    platform::Text* t = display.newText(sceneGroup, o);
    t->setFillColor(ui.infoTextColor);
    t->name = "trip.empty";
}

void UserTrip::displayTitleBar() {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    // The title has its own group so that a rename or a switch of the edit mode can replace it
    // without building the page again.
    if (titleGroup_) titleGroup_->removeSelf();
    titleGroup_ = display.newGroup(groupScreen1);
    const double P = listWidth(), r = ui.sizeRatio;
    const bool editing = inEditMode == 1;
    UiLib::TitleParams t;
    t.group = titleGroup_;
    t.title = item ? item->name : std::string();
    t.upper = true;
    t.rEstate = true;
    t.x = P / 2;
    // Edit mode gives up more width for the rename button at the right edge: with a pane of 320
    // and a ratio of 1, the title gets 270 instead of 310.
    t.width = P - (editing ? kEditTitleRoomLess : kTitleRoomLess) * r;
    t.wToRemove = kTitleSide;  // displayTitle takes it times sizeRatio
    if (platform::Text* title = ui.displayTitle(t)) title->name = "trip.title";
    if (!editing) return;
    TripIconButton rename;
    rename.group = titleGroup_;
    rename.x = P - kLineButton;
    rename.y = ui.topBarY;
    rename.w = kLineButton;
    rename.h = ui.topBarH;
    rename.icon = "rename";
    rename.iconSize = kIcon;
    rename.color = ui.infoTextLightColor;
    rename.selColor = ui.bottomBarSelectText;
    rename.name = "trip.rename";
    rename.action = [this] {
        coverWith(kEditBox,
                    {{"title", "trip.title"}, {"defaultName", item ? item->name : ""}, {"actionName", "app.rename"}});
    };
    makeTripIconButton(guide(), rename);
}

void UserTrip::onBuildScreen1() {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double W = display.contentWidth(), H = display.contentHeight();
    groupScreen1 = display.newGroup(sceneGroup);
    // A rebuild while the card covers the list upright puts the list straight at its offset to the
    // left, matching the card that onBuildScreen2(false) puts at 0.
    groupScreen1->x = !landscape && displayPage == 2 ? -W : 0;
    groupScreen1->name = "trip.page1";
    displayTitleBar();

    // The map is drawn when it was asked for or is still up. The flag is used up here, so a later
    // build doesn't bring back a map that was closed since.
    const bool mapMode = autoRecreateMap || (map_ && map_->isMapDisplayed());
    autoRecreateMap = false;
    // The position is taken once per build, so rows drawn again later, as by reloadData, measure
    // from the same point as the others.
    gpsAtBuild_ = guide().gpsLib->isOn;
    buildLat_ = guide().gpsLib->curLat;
    buildLon_ = guide().gpsLib->curLon;
    const double top = ui.viewY, bottom = H - ui.bottomBar;
    // Runs before either view is drawn, since the list, the pins and the state of the directions
    // button all come from itemTable.
    readItems();
    if (mapMode) {
        // The map takes the height of the day line as well, so paging through days is possible
        // only in the list.
        displayMap(top, bottom - top);
    } else {
        const double line = ui.hButton;
        displayDayLine(top, line);
        displayList(top + line, bottom - top - line);
    }
    displayBottomBar(mapMode);
}

void UserTrip::displayDayLine(double top, double height) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double P = listWidth();
    platform::TextOptions o;
    o.text = StrLib::utf8Upper(text("trip.day")) + " " + std::to_string(currentDay) + " / " +
             std::to_string(dayListTable.size());
    o.font = ui.fontTitle;
    o.fontSize = ui.fontNormalSize;
    o.x = P / 2;
    o.y = top + height / 2;
    platform::Text* label = display.newText(groupScreen1, o);
    label->setFillColor(ui.stdDisplayText);
    label->name = "trip.dayLine";
    // The arrows sit against the measured label. In a pane of 320 with a label 80 wide, half is
    // 40: the left button covers 70 to 120 and the right one starts at 200.
    const double half = label->width() / 2;
    auto arrow = [&](double x, double rotation, const char* name, std::function<void()> action) {
        TripIconButton b;
        b.group = groupScreen1;
        b.x = x;
        b.y = top;
        b.w = kLineButton;
        b.h = height;
        b.icon = "icons/app/tripArrow.png";
        b.iconSize = kArrow;
        b.color = ui.stdDisplayText;
        b.selColor = ui.accentIconColor;
        b.rotation = rotation;
        b.name = name;
        b.action = std::move(action);
        makeTripIconButton(guide(), b);
    };
    arrow(P / 2 - half - kLineButton, 0, "trip.previousDay", [this] { onPreviousDay(); });
    // The same arrow picture serves both ways, turned by 180 degrees for the next day.
    arrow(P / 2 + half, 180, "trip.nextDay", [this] { onNextDay(); });

    TripIconButton remove;
    remove.group = groupScreen1;
    remove.x = P - kLineButton;
    remove.y = top;
    remove.w = kLineButton;
    remove.h = height;
    remove.icon = "remove";
    remove.iconSize = kIcon;
    remove.color = ui.accentIconColor;
    remove.selColor = ui.bottomBarSelectText;
    remove.name = "trip.removeDay";
    remove.action = [this] { onRemoveDay(); };
    removeDay_ = makeTripIconButton(guide(), remove);
    displayRemoveDay();
}

void UserTrip::displayRemoveDay() {
    // The last day can't be removed from here: a trip without days fails hasTrip and would show
    // only the empty line.
    if (removeDay_) removeDay_->isVisible = inEditMode == 1 && dayListTable.size() > 1;
}

void UserTrip::displayList(double top, double height) {
    UiLib& ui = *guide().uiLib;
    platform::TableViewOptions o;
    o.left = 0;
    o.top = top;
    o.width = listWidth();
    o.height = height;
    o.horizontalScrollDisabled = true;
    o.scrollBar = ui.getScrollBarInfo().options();
    platform::TableView* view = guide().sys().widgets().newTableView(groupScreen1, o);
    view->name = "trip.list";
    view->onRowRender = [this](const platform::RowRenderEvent& ev) { renderRow(ev); };
    view->onRowTouch = [this](const platform::RowTouchEvent& ev) { onRowTouch(ev); };
    list_ = platform::WeakRef<platform::TableView>(view);
    // One index runs on through all slots. This works because readItems filled itemEntries in the
    // same order of tripSlots; with another order, the inner loop would stop early and leave items
    // out.
    std::size_t index = 0;
    for (const TripSlot& slot : tripSlots()) {
        platform::RowParams header;
        header.height = std::round(ui.rowHeight * 2 / 3);
        header.rowColor = ui.bkTripPeriod;
        header.isCategory = true;
        // A header carries no "index", which is how renderRow and onRowTouch tell it from an item.
        header.params = {{"name", StrLib::utf8Upper(text(std::string(slot.key)))}, {"periodName", slot.key}};
        view->insertRow(std::move(header));
        for (; index < itemEntries.size() && itemEntries[index].slotKey == slot.key; ++index) {
            platform::RowParams row;
            row.height = ui.rowHeight;
            row.rowColor = kClear;
            row.rowOverColor = ui.accentListViewSelColor;
            row.lineColor = ui.separatorListViewColor;
            // Counted from 1, so that 0, the default when the value is read, can mean "no item".
            row.params = {{"index", index + 1}, {"periodName", slot.key}};
            view->insertRow(std::move(row));
        }
    }
}

void UserTrip::renderRow(const platform::RowRenderEvent& ev) {
    if (ev.params.contains("index")) {
        renderItem(ev);
    } else {
        renderHeader(ev);
    }
}

void UserTrip::renderHeader(const platform::RowRenderEvent& ev) {
    UiLib& ui = *guide().uiLib;
    platform::TextOptions o;
    o.text = ev.params.value("name", "");
    o.font = ui.fontTitleBold;
    o.fontSize = ui.fontSmallSize + 1;
    o.x = kNameX;
    o.y = ev.height / 2;
    platform::Text* t = guide().sys().display().newText(ev.row, o);
    t->anchorX = 0;
    t->setFillColor(ui.stdDisplayText);
    // Adding is offered only outside the edit mode.
    if (inEditMode == 1) return;
    const std::string slotKey = ev.params.value("periodName", "");
    TripIconButton plus;
    plus.group = ev.row;
    plus.scrollParent = ev.view;
    plus.x = ev.width - kLineButton;
    plus.w = kLineButton;
    plus.h = ev.height;
    plus.icon = "add";
    // The icon shrinks with a low header: a height of 30 gives 30, while 40 still gives 32.
    plus.iconSize = std::min(kIcon, ev.height);
    plus.color = ui.stdDisplayText;
    plus.selColor = ui.accentIconColor;
    plus.name = "trip.plus." + slotKey;
    plus.action = [this, slotKey] { onSlotPlus(slotKey); };
    makeTripIconButton(guide(), plus);
}

void UserTrip::renderItem(const platform::RowRenderEvent& ev) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const std::size_t index = ev.params.value("index", std::size_t{0});
    if (index == 0 || index > itemTable.size()) return;
    const PoiRow& row = itemTable[index - 1];
    const double r = ui.sizeRatio, mid = ev.height / 2, x = ui.xKmListTitleStart;
    const bool editing = inEditMode == 1;
    // No distance is drawn when the position was off at build time or the item has no latitude; a
    // missing longitude counts as 0.
    if (gpsAtBuild_ && row.lat) {
        const GpsLib& gps = *guide().gpsLib;
        const double km = gps.getDistFrom2GpsPoints(buildLat_, buildLon_, row.lat, row.lon.value_or(0));
        if (platform::Image* marker = ui.newSheetIcon(ev.row, ui.AppImageSheet, ui.AppImageSheetRef, "distanceMarker",
                                                      ui.kmInconSize, ui.kmInconSize)) {
            marker->x = RenderLists::kDistanceColumnX;
            // The marker stands on the middle line and the distance hangs below it, both at the
            // same x.
            marker->anchorY = 1;
            marker->y = mid;
            marker->setFillColor(ui.infoTextListColor);
        }
        platform::TextOptions d;
        d.text = gps.distanceToString(km);
        d.font = ui.fontTitle;
        d.fontSize = ui.fontSmallSize;
        d.x = RenderLists::kDistanceColumnX;
        d.y = mid;
        platform::Text* dist = display.newText(ev.row, d);
        dist->anchorY = 0;
        dist->setFillColor(ui.infoTextListColor);
    }
    platform::TextOptions n;
    n.text = textOf(row.name);
    n.font = ui.fontTitle;
    n.fontSize = ui.fontListSize;
    n.x = x;
    n.y = mid;
    platform::Text* name = display.newText(ev.row, n);
    name->anchorX = 0;
    name->anchorY = 1;
    name->setFillColor(ui.titleTextListViewColor);
    name->name = "trip.itemName";
    // Leaves room for the buttons at the right, which takes more in edit mode: for a row of 320
    // and a ratio of 1, the name is cut at 160 instead of 240.
    StrLib::formatTextEllipsis(*name, ev.width - (editing ? kEditNameLess : kNameLess) * r);

    std::string info = textOf(row.city);
    // The gap follows the city even when no price comes after it, which also keeps the stars off
    // the city's name.
    if (!info.empty()) info += kCityGap;
    info += RenderLists::priceOf(row.restoPrice);
    platform::TextOptions c;
    c.text = info;
    c.font = ui.fontTitle;
    c.fontSize = ui.fontSmallSize + 1;
    c.x = x;
    c.y = mid;
    platform::Text* line = display.newText(ev.row, c);
    line->anchorX = 0;
    line->anchorY = 0;
    line->setFillColor(ui.infoTextListColor);
    StrLib::formatTextEllipsis(*line, ev.width - (editing ? kEditNameLess : kNameLess) * r);
    // The stars follow the measured text, after it has been shortened, or take its place when
    // there is neither city nor price.
    const double starsX = info.empty() ? x : x + line->width();
    guide().renderLists->drawStars(ev.row, row, starsX, mid + (info.empty() ? RenderLists::kStarsH : line->height()) / 2);

    if (!editing) return;
    auto button = [&](double bx, const char* icon, const char* name, std::function<void()> action) {
        TripIconButton b;
        b.group = ev.row;
        b.scrollParent = ev.view;
        b.x = bx;
        b.w = kLineButton;
        b.h = ev.height;
        b.icon = icon;
        b.iconSize = kIcon;
        b.color = ui.accentIconColor;
        b.selColor = ui.bottomBarSelectText;
        b.name = name;
        b.action = std::move(action);
        makeTripIconButton(guide(), b);
    };
    // The row goes with the removal: the work runs after the touch that asked for it.
    button(ev.width - kLineButton, "remove", "trip.removeItem", [this, index] {
        guide().sys().loop().post(guarded([this, index] { removeEntryOfRow(index); }));
    });
    button(ev.width - 2 * kLineButton, "tripSwap", "trip.moveItem", [this, index] { onMove(index); });
}

void UserTrip::displayMap(double top, double height) {
    // Asked before createMap, which may change the answer. A map that was already up keeps its
    // pins; only a new one is given them.
    const bool hadMap = map_->isMapDisplayed();
    ScreenMap::Params p;
    p.left = 0;
    p.top = top;
    p.leftGoogleMap = 0;
    p.width = listWidth();
    p.height = height;
    p.group = groupScreen1;
    p.pinTouchCallback = [this](int position) {
        // Pins are handed over in itemTable order, so a position from 1 is also the row number
        // openCard expects; lower values open nothing.
        if (position >= 1) openCard(static_cast<std::size_t>(position));
    };
    map_->createMap(p);
    if (hadMap) return;
    std::vector<MapItem> pins;
    pins.reserve(itemTable.size());
    for (const PoiRow& row : itemTable) pins.push_back(mapItemOf(row));
    map_->updateMapPOI(pins, kMapKey, std::nullopt, true);
}

void UserTrip::displayBottomBar(bool mapMode) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double P = listWidth(), H = display.contentHeight();
    ui.displayBottomBar({groupScreen1, P, std::nullopt});
    auto button = [&](double x, const std::string& icon, const char* name, std::function<void()> action,
                      std::optional<std::string> selectedIcon = std::nullopt) {
        TripIconButton b;
        b.group = groupScreen1;
        b.selectedIcon = std::move(selectedIcon);
        b.x = x;
        b.y = H - ui.bottomBar;
        b.w = kBarButton;
        b.h = ui.bottomBar;
        b.icon = icon;
        b.iconSize = kIcon;
        b.color = ui.textBottomBar;
        b.selColor = ui.bottomBarSelectText;
        b.name = name;
        b.action = std::move(action);
        return makeTripIconButton(guide(), b);
    };
    // Selected, it shows the list picture: it then leads back to the list.
    UiButton* mapToggle =
        button(0, "icons/app/showMap.png", "trip.mapToggle", [this] { toggleMap(); }, "icons/app/showList.png");
    // Selection follows the mode of this build, so toggleMap needn't touch the button.
    mapToggle->select(mapMode);
    UiButton* directions =
        button(kBarButton, "icons/app/drivingDirection.png", "trip.directions", [this] { onDirections(); });
    if (!mapMode && itemTable.empty()) directions->disable(true);
    // The map has no edit button, so editButton_ isn't set there and onEditButton checks for null.
    if (mapMode) return;
    editButton_ = button(P - kBarButton, "editing", "trip.edit", [this] { onEditButton(); });
    // A rebuild keeps the edit mode, and the button says so.
    editButton_->select(inEditMode == 1);
}

void UserTrip::onBuildScreen2(bool slideIn) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double W = display.contentWidth(), H = display.contentHeight();
    // The card is replaced alone, so opening an item leaves the list and its scroll position as
    // they are.
    if (groupScreen2) groupScreen2->removeSelf();
    groupScreen2 = display.newGroup(sceneGroup);
    groupScreen2->name = "trip.card";
    if (landscape) {
        groupScreen2->x = listWidth();
    } else {
        // Upright, the card starts off screen at W when it is about to slide in or isn't open;
        // only a rebuild with the card open puts it at 0.
        groupScreen2->x = displayPage == 2 && !slideIn ? 0 : W;
    }
    // displayPOI may outlast the items it was set for, so it is checked against the current list;
    // a number past the end draws no card.
    const bool shown = displayPOI && *displayPOI >= 1 && *displayPOI <= itemTable.size();
    if (shown) {
        ItemPageParams p;
        p.left = 0;
        p.top = ui.viewY + 2;
        p.width = cardWidth();
        p.height = H - ui.viewY - 4;
        p.group = groupScreen2;
        p.item = itemTable[*displayPOI - 1];
        p.filterUserChoice = "fromTrip";
        guide().renderItems->POI(p);
    }
    if (landscape) ui.displayLandscapeSeparatorBar(groupScreen2, 0);
    // Sideways both panes are in view, so nothing slides and displayPage stays 1. Without an item
    // the list also stays where it is.
    if (!slideIn || landscape || !shown) return;
    displayPage = 2;
    slide(groupScreen2, 0, kCardSlideMs);
    slide(groupScreen1, -W, kCardSlideMs);
    // The map gets its own movement alongside the list's group.
    map_->transition(0, -W);
}

// ---- touches

void UserTrip::onRowTouch(const platform::RowTouchEvent& ev) {
    if (ev.phase != platform::RowTouchPhase::Tap && ev.phase != platform::RowTouchPhase::Release) return;
    const std::size_t index = ev.params.value("index", std::size_t{0});
    if (index == 0) return;
    // Upright, the card would cover the list being edited, so a touch opens nothing; sideways the
    // card fits beside it.
    if (!landscape && inEditMode == 1) return;
    openCard(index);
}

void UserTrip::openCard(std::size_t index) {
    displayPOI = index;
    onBuildScreen2(true);
}

bool UserTrip::backOnePage() {
    // False means there was no card to close: either both panes are in view or the list is already
    // the page shown.
    if (landscape || displayPage != 2) return false;
    const double W = guide().sys().display().contentWidth();
    const double t = static_cast<double>(guide().helperLib->defaultTransitionTime);
    slide(groupScreen1, 0, t);
    slide(groupScreen2, W, t);
    map_->transition(-W, 0);
    displayPage = 1;
    return true;
}

void UserTrip::onSlotPlus(const std::string& slotKey) {
    // A slot found in the table goes straight to the browser. The others ask for a theme, and
    // lookForPoiForThisThematic makes the same call to the browser with the chosen one.
    for (const SlotBrowser& b : kSlotBrowsers) {
        if (slotKey == b.slotKey) {
            goTo(kBrowser, "zenlioSlideRight", kBrowserMs,
                 {{"addToTrip", slotKey}, {"catId", b.catId}, {"titleId", b.titleId}});
            return;
        }
    }
    coverWith(kThemeChooser, {{"periodName", slotKey}});
}

void UserTrip::onPreviousDay() {
    currentDay = std::max<std::int64_t>(1, currentDay - 1);
    // The number belongs to the old day's list and would open another item on the new day.
    displayPOI.reset();
    onBuildUI();
}

void UserTrip::onNextDay() {
    // Counted from the file: another screen may have added a day meanwhile.
    readTrip();
    const auto days = static_cast<std::int64_t>(dayListTable.size());
    if (!hasTrip()) {
        onBuildUI();
        return;
    }
    if (currentDay < days) {
        ++currentDay;
        displayPOI.reset();
        onBuildUI();
        return;
    }
    confirm("trip.title", "trip.addDay", "app.cancel", "app.yes", [this] {
        TripPlan plan(*guide().userDB, itemID);
        // Logged before the day is added, hence the plus one: with three stored days it logs 4.
        guide().statistics->logTrip("addDay", nullptr, nullptr, static_cast<std::int64_t>(plan.days().size()) + 1);
        if (auto added = plan.addDay()) {
            currentDay = *added;
            afterChange();
        }
    });
}

void UserTrip::onRemoveDay() {
    confirm("trip.title", "trip.removeDay", "app.cancel", "app.yes", [this] {
        TripPlan plan(*guide().userDB, itemID);
        if (!plan.removeDay(currentDay)) return;
        // Removing day 3 shows day 2; removing day 1 stays at 1, on the first of the days left.
        // afterChange then clamps the number to what is stored.
        currentDay = std::max<std::int64_t>(1, currentDay - 1);
        afterChange();
    });
}

void UserTrip::onEditButton() {
    if (!editButton_) return;
    const bool on = !editButton_->isSelected();
    if (on) {
        inEditMode = 1;
    } else {
        inEditMode.reset();
    }
    editButton_->select(on);
    displayRemoveDay();
    displayTitleBar();
    // Rows are drawn again in place, since their buttons and text widths depend on the edit mode;
    // the data isn't read again.
    if (auto* view = list_.get(); view && view->getNumRows() > 0) view->reloadData();
}

void UserTrip::onMove(std::size_t index) {
    if (index == 0 || index > itemEntries.size()) return;
    // The whole entry is kept, with day, slot and place, because an item's id and type alone can't
    // tell two entries of the same item apart.
    moveSource = itemEntries[index - 1];
    const PoiRow& row = itemTable[index - 1];
    coverWith(kAddToTrip, {{"itemID", row.id}, {"itemType", row.isEvent ? 1 : 0}});
}

void UserTrip::onDirections() {
    guide().statistics->logTrip("carDir", nullptr, nullptr, itemTable.size());
    std::vector<CarStop> stops;
    stops.reserve(itemTable.size());
    for (const PoiRow& row : itemTable) stops.push_back({row.lat, row.lon});
    guide().helperLib->computeCarDirection(stops);
}

void UserTrip::toggleMap() {
    if (map_->isMapDisplayed()) {
        map_->removeMap();
        // Both branches settle the state before onBuildUI, because the build chooses map or list
        // from the flag and isMapDisplayed.
        autoRecreateMap = false;
    } else {
        autoRecreateMap = true;
        guide().statistics->logTrip("viewMap");
    }
    onBuildUI();
}

// ---- editing

void UserTrip::removeEntryOfRow(std::size_t index) {
    if (index == 0 || index > itemEntries.size()) return;
    // A copy, because the entry's own position is overwritten below while the old one is still
    // needed for comparison.
    const SlotEntry entry = itemEntries[index - 1];
    TripPlan plan(*guide().userDB, itemID);
    if (!plan.removeEntry(entry)) return;
    // The later entries of that slot move up one place in it.
    for (SlotEntry& other : itemEntries) {
        if (other.day == entry.day && other.slotKey == entry.slotKey && other.position > entry.position &&
            other.position != std::string::npos)
            --other.position;
    }
    // Marked instead of erased: the drawn rows hold their index, and erasing would shift the
    // entries under them.
    itemEntries[index - 1].position = std::string::npos;
    if (moveSource && moveSource->day == entry.day && moveSource->slotKey == entry.slotKey &&
        moveSource->position == entry.position)
        moveSource.reset();
    // Only that row goes; the others stay as they are drawn until the next build.
    if (platform::TableView* view = list_.get()) {
        // The row is searched by its index because its number in the view differs: headers count
        // as rows, and earlier removals have moved the rest up.
        for (std::size_t i = 1; i <= view->getNumRows(); ++i) {
            const auto* row = view->rowParams(i);
            if (row && row->params.value("index", std::size_t{0}) == index) {
                view->deleteRow(i);
                break;
            }
        }
    }
}

void UserTrip::addItemTo(const std::string& itemId, int itemType, const std::string& slotKey) {
    if (!hasTrip()) return;
    TripPlan(*guide().userDB, itemID).addItem(currentDay, slotKey, {itemId, itemType});
    afterChange();
}

void UserTrip::changePoiInTrip(const std::string& itemId, int itemType, std::int64_t tripId, std::int64_t day,
                               const std::string& slotKey) {
    // The answer has to name the item whose move button was tapped last; anything else is ignored,
    // and so is an answer with no move pending.
    if (!hasTrip() || !moveSource || !(moveSource->item == ItemRef{itemId, itemType})) return;
    TripPlan plan(*guide().userDB, itemID);
    if (!plan.moveEntry(*moveSource, tripId, day, slotKey)) return;
    // Cleared only once the move succeeded, so a failed one can be tried again with the same
    // entry.
    moveSource.reset();
    afterChange();
}

void UserTrip::lookForPoiForThisThematic(const std::string& titleKey, const std::string& catId,
                                         const std::string& slotKey) {
    goTo(kBrowser, "zenlioSlideRight", kBrowserMs, {{"addToTrip", slotKey}, {"catId", catId}, {"titleId", titleKey}});
}

void UserTrip::updateFromOverlayEditBox(const std::string& typed) {
    if (typed.empty() || !item) return;
    TripPlan plan(*guide().userDB, itemID);
    if (!plan.rename(typed)) return;
    // The name is read back from storage, so the title shows what was stored; it is redrawn only
    // while the screen is built.
    item = plan.trip();
    if (sceneGroup) displayTitleBar();
}

// An overlay above a native map view would lie beneath it: the view hides until it closes.
void UserTrip::coverWith(const std::string& overlay, json overlayParams) {
    // Runs before the overlay opens, so that the native view is already out of its way.
    guide().map->showGoogleMap(false);
    showOverlay(overlay, "", 0, std::move(overlayParams));
}

// The trip and its days as stored now, then the screen built again on them.
void UserTrip::afterChange() {
    readTrip();
    onBuildUI();
}

// ---- lifecycle

void UserTrip::willShow() {
    // Back from another screen: what was stored meanwhile shows.
    if (notDisplayedAnymore) afterChange();
}

void UserTrip::didShow() {
    if (notDisplayedAnymore) map_->show();
}

void UserTrip::willHide() { map_->hide(); }

void UserTrip::beforeLeaving() { map_->removeMap(); }

void UserTrip::destroyed() {
    clearItemTable();
    item.reset();
    dayListTable.clear();
}

}  // namespace valdoria
