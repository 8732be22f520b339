/*
 * Loads the marked items of one kind into itemTable and draws them on two groups: groupScreen1
 * holds the list, groupScreen2 the page of the entry at displayPOI. onCreateData fills the table
 * before buildUI draws both groups; a row touch sets displayPOI and redraws the second. Upright,
 * displayPage says which group is in front, so a rebuild can put both back in place; in landscape
 * they stand side by side. While the list is edited a timer watches its rows and rebuilds the
 * screen as the empty state once none is left.
 */
#include "app/screens/userChoice.h"

#include <algorithm>
#include <cmath>

#include "app/Guide.h"
#include "app/libs/UiButton.h"

namespace valdoria {

using nlohmann::json;

namespace {

constexpr const char* kPool = "POI";

ScreenTraits userChoiceTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Stamp;
    traits.back = BackStepStyle{"slideRight", std::nullopt, true};
    traits.imagePool = kPool;
    traits.imagePoolFromDid = true;
    return traits;
}

struct ListLook {
    const char* viewing;
    const char* emptyKey;
    const char* emptyIcon;
};
// Looked up by the `viewing` value of the screen. For a value without an entry lookOf returns
// null, and drawEmptyState leaves out the icon and the words.
constexpr ListLook kLooks[] = {
    {"favorite", "app.noFavorite", "butFavorite"},
    {"toSee", "app.noToSee", "butNotMiss"},
    {"visited", "app.noVisited", "butVisited"},
};

const ListLook* lookOf(const std::string& viewing) {
    for (const ListLook& look : kLooks) {
        if (viewing == look.viewing) return &look;
    }
    return nullptr;
}

}  // namespace

UserChoice::UserChoice(Guide& guide) : Screen(guide, userChoiceTraits()) {}

// ---- data

void UserChoice::onCreateData(const json& createParams) {
    viewing = textParam(createParams, "viewing");
    titleKey = textParam(createParams, "title");
    displayPage = 1;
    displayPOI.reset();
    editCheck_.cancel();
    readList();
}

void UserChoice::readList() {
    itemTable = std::make_shared<ItemTable>(guide().userDB->queryUserchoiceItems(viewing));
    const GpsLib& gps = *guide().gpsLib;
    // Without a fix there is no "nearest": the order of user.db is the better one.
    if (gps.isOn) sortNearestFirst(*itemTable, gps, gps.curLat, gps.curLon);
}

// ---- geometry

double UserChoice::fifth() const { return std::round(guide().sys().display().contentWidth() / 5); }
// An empty list has no page beside it, so it takes the full width even in landscape. Otherwise
// both widths come from one rounded fifth: a content width of 1024 gives 205, so the list is 410
// wide and the page starts at 410.
double UserChoice::listWidth() const {
    if (itemTable->empty() || !landscape) return guide().sys().display().contentWidth();
    return fifth() * 2;
}
double UserChoice::pageWidth() const {
    return landscape ? fifth() * 3 : guide().sys().display().contentWidth();
}

// A null group is skipped, as groupScreen2 is null while the list is empty. The tag lets
// onReleaseUI stop slides still running.
void UserChoice::slide(platform::Group* group, double toX) {
    if (!group) return;
    platform::TweenParams t;
    t.x = toX;
    t.timeMs = kSlideMs;
    t.easing = platform::Easing::OutExpo;
    t.tag = kSceneName;
    guide().sys().transitions().to(group, t);
}

// ---- build

void UserChoice::buildUI(platform::Group&) {
    drawBackground();
    drawTitleBar(std::nullopt);
    onBuildScreen1();
    onBuildScreen2(false);
}

void UserChoice::onReleaseUI() {
    // A rebuild draws the list out of edit mode.
    editCheck_.cancel();
    guide().sys().transitions().cancelTag(kSceneName);
    groupScreen1 = groupScreen2 = nullptr;
    editButton_ = nullptr;
    Screen::onReleaseUI();
}

// Turned to landscape, the pages stand side by side, so page 1 becomes current again. displayPOI
// stays, which keeps the chosen entry in the right pane.
void UserChoice::onResize() {
    if (guide().uiLib->landscapeMode != landscape && guide().uiLib->landscapeMode) displayPage = 1;
    Screen::onResize();
}

void UserChoice::onBuildScreen1() {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double P = listWidth();
    groupScreen1 = display.newGroup(sceneGroup);
    groupScreen1->x = !landscape && displayPage == 2 ? -P : 0;

    UiLib::TitleParams title;
    title.group = groupScreen1;
    title.title = text(titleKey);
    title.upper = true;
    title.x = P / 2;
    title.width = P;
    if (platform::Text* t = ui.displayTitle(title)) t->name = "userChoice.title";

    if (itemTable->empty()) {
        drawEmptyState();
        return;
    }
    ItemListParams lp;
    lp.left = 0;
    lp.top = ui.viewY + 2;
    lp.width = P;
    // The 4 is a gap of 2 above the list and 2 below it: with a height of 480, viewY 60 and a
    // bottom bar of 50 the list runs from 62 to 428.
    lp.height = display.contentHeight() - ui.viewY - ui.bottomBar - 4;
    lp.group = groupScreen1;
    lp.itemTable = itemTable;
    lp.onRowTouch = [this](size_t position) { onRowTouch(position); };
    list_ = platform::WeakRef<ItemListView>(guide().renderLists->managePOIList(std::move(lp)));
    if (list_) list_->name = "userChoice.list";

    ui.displayBottomBar({groupScreen1, P, std::nullopt});
    editButton_ = guide().uiWidget->createBottomBarIcon(groupScreen1, P - kEditButtonWidth, kEditButtonWidth, "editing",
                                                        kEditIcon, ui.bottomBarSelectText,
                                                        [this](UiButton&) { toggleEditMode(); });
    editButton_->name = "userChoice.edit";
}

void UserChoice::drawEmptyState() {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double W = display.contentWidth(), H = display.contentHeight();
    const ListLook* look = lookOf(viewing);
    platform::Group* group = display.newGroup(groupScreen1);
    group->name = "userChoice.empty";
    if (look) {
        if (platform::Image* icon = ui.newSheetIcon(group, ui.AppImageSheet, ui.AppImageSheetRef, look->emptyIcon,
                                                    kEmptyIcon, kEmptyIcon)) {
            icon->x = W / 2;
            icon->y = H / 2;
            icon->tint = ui.infoTextColor;
        }
    }
    platform::TextOptions o;
    o.text = look ? text(look->emptyKey) : "";
    o.font = ui.fontText;
    o.fontSize = ui.fontNormalSize;
    o.align = platform::TextAlign::Center;
    o.x = W / 2;
    o.y = H / 2 + kEmptyIcon / 2 + ui.ySpace;
    platform::Text* t = display.newText(group, o);
    t->anchorY = 0;
    t->setFillColor(ui.infoTextColor);
    t->name = "userChoice.emptyText";
}

// The button's selected state serves as the edit mode of the screen. Rows are reloaded on both
// changes so that they are drawn for the new mode.
void UserChoice::toggleEditMode() {
    ItemListView* list = list_.get();
    if (!editButton_ || !list) return;
    if (!editButton_->isSelected()) {
        editButton_->select(true);
        list->inEditMode = 1;
        list->viewing = viewing;
        // One check at a time, however often the button is touched.
        if (!editCheck_) {
            editCheck_ = guide().sys().loop().setInterval(kEditCheckMs, [this] { checkEmptied(); });
        }
    } else {
        editButton_->select(false);
        list->inEditMode.reset();
        list->viewing.clear();
        editCheck_.cancel();
    }
    if (list->getNumRows() > 0) list->reloadData();
}

// A list view that is gone counts as emptied too. The table is cleared before the rebuild because
// listWidth and onBuildScreen1 choose the empty state by itemTable, not by the rows of the view.
void UserChoice::checkEmptied() {
    ItemListView* list = list_.get();
    if (list && list->getNumRows() > 0) return;
    editCheck_.cancel();
    itemTable->clear();
    displayPOI.reset();
    displayPage = 1;
    onBuildUI();
}

void UserChoice::onRowTouch(size_t position) {
    const ItemListView* list = list_.get();
    // Upright, the page would slide over the list being edited, so a row touch opens nothing then;
    // in landscape the page opens beside it.
    if (!guide().uiLib->landscapeMode && list && list->inEditMode == 1) return;
    displayPOI = position;
    if (!landscape) displayPage = 2;
    onBuildScreen2(true);
}

void UserChoice::onBuildScreen2(bool slideIn) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    if (groupScreen2) groupScreen2->removeSelf();
    groupScreen2 = nullptr;
    if (itemTable->empty()) return;
    const double W = display.contentWidth(), P = pageWidth();
    groupScreen2 = display.newGroup(sceneGroup);
    groupScreen2->name = "userChoice.page";
    const bool slideNow = slideIn && !landscape;
    if (landscape) {
        groupScreen2->x = listWidth();
    } else {
        // With a width of 320, a touched row starts its page at 320 and slides it to 0, though
        // displayPage is already 2. Drawn without a slide, the page stands at 0 at once, or waits
        // at 320 while the list is in front.
        groupScreen2->x = displayPage == 1 || slideNow ? W : 0;
    }
    // Positions count from 1: of three items 1 to 3 are valid, and 0 or 4 counts as no choice.
    const bool chosen = displayPOI && *displayPOI >= 1 && *displayPOI <= itemTable->size();
    if (!chosen) {
        if (landscape) ui.displayLandscapeSeparatorBar(groupScreen2, 0);
        return;
    }
    ItemPageParams p;
    p.left = 0;
    p.top = ui.viewY + 2;
    p.width = P;
    p.height = display.contentHeight() - ui.viewY - 4;
    p.group = groupScreen2;
    p.item = (*itemTable)[*displayPOI - 1];
    p.filterUserChoice = viewing;
    guide().renderItems->POI(p);
    if (!slideNow) return;
    slide(groupScreen2, 0);
    slide(groupScreen1, -P);
}

// ---- back

bool UserChoice::backOnePage() {
    if (landscape || displayPage != 2) return false;
    const double W = guide().sys().display().contentWidth();
    displayPage = 1;
    // Set outright so that the list comes in from the far left even if its slide out was cut
    // short.
    if (groupScreen1) groupScreen1->x = -W;
    slide(groupScreen1, 0);
    slide(groupScreen2, W);
    return true;
}

void UserChoice::redrawPoiAddToTrip() { onBuildScreen2(false); }

void UserChoice::didHide() {
    if (timeToKill) editCheck_.cancel();
}

void UserChoice::destroyed() {
    editCheck_.cancel();
    // Replaced, not set to null: itemTable is used without a null check.
    itemTable = std::make_shared<ItemTable>();
}

}  // namespace valdoria
