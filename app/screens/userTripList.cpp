/*
 * Lists the stored trips in a table and lets the user open, create or delete them. The trips are
 * read from the user database into `trips`; a build draws the title bar and the "+" first, then
 * either the empty state or the table with its edit toggle. Deleting a trip takes its row out of
 * the live table and out of `trips` in step, while creating one, or deleting the last, rebuilds
 * the UI. The edit mode is kept in inEditMode, apart from the widgets, so it outlives a rebuild.
 */
#include "app/screens/userTripList.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/libs/UiButton.h"
#include "app/libs/strLib.h"
#include "app/screens/tripButtons.h"
#include "platform/widget/Widgets.h"

namespace valdoria {

using nlohmann::json;

namespace {

ScreenTraits tripListTraits() {
    ScreenTraits traits;
    // A name changed on the trip screen, or a trip made elsewhere, shows on the way back.
    traits.rebuild = RebuildAtShow::Hidden;
    traits.back = BackStepStyle{"slideRight", std::nullopt, true};
    return traits;
}

}  // namespace

UserTripList::UserTripList(Guide& guide) : Screen(guide, tripListTraits()) {}

void UserTripList::onCreateData(const json&) { trips = guide().userDB->getAllMyTrip(); }

// Leaves the edit mode when no trip is left: the toggle is drawn only along with the table, so the
// mode could not be switched off on the empty screen and the next new trip would appear with a
// remove button.
void UserTripList::reloadAll() {
    trips = guide().userDB->getAllMyTrip();
    if (trips.empty()) inEditMode.reset();
}

void UserTripList::onResize() {
    reloadAll();
    Screen::onResize();
}

void UserTripList::clearItemTable() { trips.clear(); }

void UserTripList::destroyed() { clearItemTable(); }

// Both handles are cleared before the base class releases the UI. editToggle_ is a raw pointer
// that cannot notice its button going, and onEditToggle relies on it being null then.
void UserTripList::onReleaseUI() {
    list_ = {};
    editToggle_ = nullptr;
    Screen::onReleaseUI();
}

void UserTripList::buildUI(platform::Group& group) {
    drawBackground();
    UiLib::TitleBarParams bar;
    bar.group = &group;
    bar.title = text("trip.title");
    bar.upperTitle = true;
    // The list spans the whole screen, turned too: so does its title.
    bar.x = guide().sys().display().contentWidth() / 2;
    bar.onBackButton = [this](UiButton&) { backStep(); };
    guide().uiLib->displayTitleBar(bar);
    if (onAddTrip()) displayList();
}

// Draws the "+" and, without trips, the empty state before it. The result tells buildUI whether
// there are rows to make a table of.
bool UserTripList::onAddTrip() {
    UiLib& ui = *guide().uiLib;
    if (trips.empty()) displayEmptyState();
    TripIconButton add;
    add.group = sceneGroup;
    add.x = guide().sys().display().contentWidth() - kAddButtonWidth;
    add.y = ui.topBarY;
    add.w = kAddButtonWidth;
    add.h = ui.topBarH;
    add.icon = "add";
    add.iconSize = kIcon;
    add.color = ui.infoTextLightColor;
    add.selColor = ui.bottomBarSelectText;
    add.name = "tripList.add";
    // The name typed in the overlay comes back through updateFromOverlayEditBox.
    add.action = [this] {
        showOverlay(kEditBox, "", 0,
                    {{"title", "trip.title"}, {"editHint", "trip.addTripHint"}, {"actionName", "app.created"}});
    };
    makeTripIconButton(guide(), add);
    return !trips.empty();
}

void UserTripList::displayEmptyState() {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double W = display.contentWidth(), H = display.contentHeight();
    platform::Group* empty = display.newGroup(sceneGroup);
    empty->name = "tripList.empty";
    if (platform::Image* icon = ui.newSheetIcon(empty, ui.AppImageSheet, ui.AppImageSheetRef, "trip", kEmptyIcon, kEmptyIcon)) {
        icon->x = W / 2;
        icon->y = H / 2;
        icon->setFillColor(ui.infoTextColor);
    }
    platform::TextOptions o;
    o.text = text("trip.noTrip");
    o.font = ui.fontTitle;
    o.fontSize = ui.fontNormalSize;
    o.x = W / 2;
    o.y = H / 2 + kEmptyIcon;
    display.newText(empty, o)->setFillColor(ui.infoTextColor);

    // A group of its own, so that the arrow and its text slide in together while the empty-state
    // message stays put.
    platform::Group* hint = display.newGroup(sceneGroup);
    hint->name = "tripList.hint";
    const double arrowY = ui.viewY + kIcon / 2;
    if (platform::Image* arrow =
            display.newImageRect(hint, "icons/app/arrow.png", platform::BaseDir::Resource, kIcon, kIcon)) {
        arrow->x = W - kArrowRight;
        arrow->y = arrowY;
        arrow->rotation = 180;
        arrow->setFillColor(ui.accentTextColor);
    }
    platform::TextOptions h;
    h.text = text("trip.addTripHelp");
    h.font = ui.fontTitle;
    h.fontSize = ui.fontNormalSize;
    h.width = W - kHelpRight;
    h.align = platform::TextAlign::Right;
    // Text is placed by its centre: with W at 320 the box is 300 wide around x 150, so its right
    // edge ends kHelpRight before the screen's.
    h.x = (W - kHelpRight) / 2;
    h.y = arrowY + kIcon;
    platform::Text* help = display.newText(hint, h);
    // Hung from its top edge, so that a text wrapped over several lines grows downward and not up
    // into the arrow.
    help->anchorY = 0;
    help->setFillColor(ui.accentTextColor);
    platform::TweenParams t;
    // The tween runs from this x to where the group stands now, so the layout built above is the
    // final one.
    t.x = -W;
    t.delayMs = kHintDelayMs;
    t.timeMs = kHintSlideMs;
    t.easing = platform::Easing::OutExpo;
    t.tag = kSceneName;
    guide().sys().transitions().from(hint, t);
}

void UserTripList::displayList() {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double W = display.contentWidth(), H = display.contentHeight();
    platform::TableViewOptions o;
    o.left = 0;
    o.top = ui.viewY;
    o.width = W;
    o.height = H - ui.viewY - ui.bottomBar;
    o.horizontalScrollDisabled = true;
    o.scrollBar = ui.getScrollBarInfo().options();
    platform::TableView* view = guide().sys().widgets().newTableView(sceneGroup, o);
    view->name = "tripList.list";
    view->onRowRender = [this](const platform::RowRenderEvent& ev) { renderRow(ev); };
    view->onRowTouch = [this](const platform::RowTouchEvent& ev) { onRowTouch(ev); };
    for (const TripRow& trip : trips) {
        platform::RowParams row;
        row.height = ui.rowHeight;
        row.rowColor = platform::Color{0, 0, 0, 0};
        row.rowOverColor = ui.accentListViewSelColor;
        row.lineColor = ui.separatorListViewColor;
        // The row carries its trip's id and name, so the handlers need no index into `trips`,
        // which would shift after a deletion.
        row.params = {{"tripId", trip.id}, {"name", trip.name}};
        view->insertRow(std::move(row));
    }
    list_ = platform::WeakRef<platform::TableView>(view);

    ui.displayBottomBar({sceneGroup, W, std::nullopt});
    TripIconButton toggle;
    toggle.group = sceneGroup;
    toggle.x = W - kToggleWidth;
    toggle.y = H - ui.bottomBar;
    toggle.w = kToggleWidth;
    toggle.h = ui.bottomBar;
    toggle.icon = "editing";
    toggle.iconSize = kIcon;
    toggle.color = ui.textBottomBar;
    toggle.selColor = ui.bottomBarSelectText;
    toggle.name = "tripList.edit";
    toggle.action = [this] { onEditToggle(); };
    editToggle_ = makeTripIconButton(guide(), toggle);
    // A rebuild keeps the mode, and the toggle says so.
    editToggle_->select(inEditMode == 1);
}

// Called again for the rows when the mode changes, which is why the mode is read here at drawing
// time and not stored in the row.
void UserTripList::renderRow(const platform::RowRenderEvent& ev) {
    UiLib& ui = *guide().uiLib;
    platform::TextOptions o;
    o.text = ev.params.value("name", "");
    o.font = ui.fontTitle;
    o.fontSize = ui.fontListSize;
    o.x = kNameX;
    o.y = ev.height / 2;
    platform::Text* name = guide().sys().display().newText(ev.row, o);
    name->anchorX = 0;
    name->setFillColor(ui.titleTextListViewColor);
    // The name gives way to the remove button. In a row 320 wide it gets 240 normally and 210 in
    // edit mode, where it ends at 220, clear of the button that starts at 270.
    StrLib::formatTextEllipsis(*name, ev.width - (inEditMode == 1 ? kEditNameLess : kNameLess));
    if (inEditMode != 1) return;
    // Copied out of the event, since the button's action runs long after this call has returned.
    const std::int64_t tripId = ev.params.value("tripId", std::int64_t{0});
    TripIconButton remove;
    remove.group = ev.row;
    remove.scrollParent = ev.view;
    remove.x = ev.width - kRemoveWidth;
    remove.w = kRemoveWidth;
    remove.h = ev.height;
    remove.icon = "remove";
    remove.iconSize = kIcon;
    remove.color = ui.accentIconColor;
    remove.selColor = ui.bottomBarSelectText;
    remove.name = "tripList.remove";
    remove.action = [this, tripId] { askRemoval(tripId); };
    makeTripIconButton(guide(), remove);
}

void UserTripList::onRowTouch(const platform::RowTouchEvent& ev) {
    if (ev.phase != platform::RowTouchPhase::Tap && ev.phase != platform::RowTouchPhase::Release) return;
    // In edit mode a tap that misses the remove button must not leave the screen.
    if (inEditMode == 1) return;
    goToTrip(ev.params.value("tripId", std::int64_t{0}));
}

void UserTripList::onEditToggle() {
    if (!editToggle_) return;
    const bool on = !editToggle_->isSelected();
    if (on) {
        inEditMode = 1;
    } else {
        inEditMode.reset();
    }
    editToggle_->select(on);
    // Redraws the rows so that the remove buttons come or go; the table itself stays.
    if (auto* view = list_.get(); view && view->getNumRows() > 0) view->reloadData();
}

// Looks the row up by trip id once the user has agreed, because row numbers move: with trips 7, 9
// and 12, removing 7 turns row 3 into row 2.
void UserTripList::askRemoval(std::int64_t tripId) {
    confirm("trip.title", "trip.remove", "app.no", "app.yes", [this, tripId] {
        platform::TableView* view = list_.get();
        if (!view) return;
        // Counted before the deletion, as removeTrip has to know whether the table is now empty.
        const bool last = view->getNumRows() <= 1;
        if (last) {
            view->deleteAllRows();
        } else {
            for (size_t i = 1; i <= view->getNumRows(); ++i) {
                const auto* row = view->rowParams(i);
                if (row && row->params.value("tripId", std::int64_t{0}) == tripId) {
                    view->deleteRow(i);
                    // Deleting renumbers the rows that follow, so the loop must not go on.
                    break;
                }
            }
        }
        removeTrip(tripId, last);
    });
}

// Expects the table row to be gone already. Only after the last one is the UI rebuilt, to put the
// empty state in the table's place.
void UserTripList::removeTrip(std::int64_t tripId, bool lastRow) {
    guide().userDB->deleteTrip(tripId);
    trips.erase(std::remove_if(trips.begin(), trips.end(), [tripId](const TripRow& t) { return t.id == tripId; }),
                trips.end());
    if (lastRow) {
        trips.clear();
        inEditMode.reset();
        onBuildUI();
    }
}

void UserTripList::updateFromOverlayEditBox(const std::string& typed) {
    if (typed.empty()) return;
    guide().statistics->logTrip("create");
    const auto created = guide().userDB->addTrip(typed);
    // Reloaded and redrawn before the new trip opens, so the list is up to date behind it.
    reloadAll();
    onBuildUI();
    // A trip that could not be stored opens nothing, whatever the list holds.
    if (created) goToTrip(*created);
}

void UserTripList::goToTrip(std::int64_t tripId) {
    goTo(kTripScene, "zenlioSlideLeft", kOpenMs, {{"itemID", tripId}});
}

}  // namespace valdoria
