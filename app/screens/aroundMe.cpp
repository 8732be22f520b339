/*
 * Queries places and today's events around the position, keeps them in two shared tables sorted by
 * distance, and draws the selected tab's rows as a list or as map pins. A slider release starts a
 * delayed query that may read just one page; the remainder follows from a timer, or sooner through
 * readRest when a step needs whole tables. Both tables, the selected key and the 1-based item
 * position outlive the panes, so a rebuild draws from them without a new query. The pane pointers
 * double as state: null means that the panes are not built, and many steps then return early.
 */
#include "app/screens/aroundMe.h"

#include <algorithm>
#include <cmath>

#include "app/Guide.h"
#include "app/libs/UiButton.h"
#include "app/maps/map.h"
#include "app/screens/itemPane.h"
#include "platform/device/DeviceInfo.h"

namespace valdoria {

using nlohmann::json;

namespace {

constexpr const char* kPool = "POI";
// One tag for the pane slides and the notice's entrance, so that a single cancelTag stops them
// before their groups go.
constexpr const char* kAnimTag = "screens.aroundMe";

ScreenTraits aroundMeTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Stamp;
    traits.back = BackStepStyle{"zenlioSlideLeft", 500, true};
    traits.imagePool = kPool;
    traits.imagePoolFromDid = true;
    return traits;
}

// The order here is the order on screen, and kDefaultTab is an index into it: moving an entry
// changes which tab opens first.
std::vector<AroundMeTab> tabTable() {
    return {{"home.events", "eventFestival", ""},      {"home.sportNature", "sportNature", "n"},
            {"home.visitePatrimoine", "visitCultural", "v"}, {"home.agrotourism", "agrotourism", "a"},
            {"home.restaurant", "restaurant", "r"},     {"home.hotel", "accomodation", "h"},
            {"home.store", "storex", "m"},              {"home.others", "autres", "z"}};
}

// Keeps the rows' order, because a touched pin comes back as a position that onRowTouch looks up
// in the same rows.
std::vector<MapItem> mapItems(const ItemTable& rows) {
    std::vector<MapItem> items;
    items.reserve(rows.size());
    for (const PoiRow& row : rows) items.push_back(mapItemOf(row));
    return items;
}

}  // namespace

AroundMe::AroundMe(Guide& guide) : Screen(guide, aroundMeTraits()), map_(guide.map->newScreenMap()) {}
// Defined here, where map.h is included: the header only declares ScreenMap, and unique_ptr needs
// the complete type to delete it.
AroundMe::~AroundMe() = default;

// ---- data

void AroundMe::onCreateData(const json&) {
    const json stored = guide().appProps->get("queryRadius");
    // A missing value, a value that is not a number, zero or a negative number all give the
    // default of 25 km.
    radius = stored.is_number() && stored.get<double>() > 0 ? stored.get<double>() : kDefaultRadiusKm;
    filterButtonTable = tabTable();
    displayPage = 1;
    clearItemTable();
    guide().imgLib->setCurrentPoolId(kPool);
    // A fix that comes while the notice is shown builds the panes and runs the first query.
    keepForLife(guide().sys().runtime().location.connect([this](const platform::LocationEvent&) {
        guide().sys().loop().post(guarded([this] { onFix(); }));
    }));
}

// Makes new tables instead of emptying the old ones, since a list view may still share the old
// pointer. The detail position goes too, as it counted rows of the old table.
void AroundMe::clearItemTable() {
    itemTable = std::make_shared<ItemTable>();
    eventTable = std::make_shared<ItemTable>();
    displayPOI.reset();
}

std::pair<double, double> AroundMe::queryPosition() const {
    const GpsLib& gps = *guide().gpsLib;
    if (guide().sys().device().platformName == platform::kPlatformWindowsSimulator)
        return {gps.desktopTestLat, gps.desktopTestLon};
    return {gps.curLat, gps.curLon};
}

// Fills the new tables through their pointers. It leaves the rest timer and its flag alone, so
// doFirstPageQuery settles those before calling it.
void AroundMe::doQuery() {
    clearItemTable();
    const auto [lat, lon] = queryPosition();
    AroundMeResult result = guide().query->queryAllAroundMe(lat, lon, radius, "today");
    *itemTable = std::move(result.places);
    *eventTable = std::move(result.events);
    sortNearestFirst(*itemTable, *guide().gpsLib, lat, lon);
    sortNearestFirst(*eventTable, *guide().gpsLib, lat, lon);
}

void AroundMe::doFirstPageQuery() {
    // A remainder still due belongs to the previous query; left pending, it would be read on top
    // of this one.
    restTimer_.cancel();
    restPending_ = false;
    // A map takes pins from the whole table, and without a selected tab there is no category to
    // read a page of, so both cases read everything. Past this test catId holds a value and can be
    // dereferenced.
    if (isMapDisplayed() || autoRecreateMap || !catId) {
        doQuery();
        return;
    }
    // The lists read before go with the rest: freeing thousands of rows would delay the page.
    retired_ = {itemTable, eventTable};
    clearItemTable();
    const auto [lat, lon] = queryPosition();
    const bool events = isEventsTab();
    AroundMePage page = guide().query->queryAroundMeFirstPage(lat, lon, radius, "today", events, events ? "" : *catId,
                                                              ItemListView::kPageSize);
    *(events ? eventTable : itemTable) = std::move(page.rows);
    // Even a whole page leaves the other tabs to read.
    restPending_ = true;
}

void AroundMe::readRest() { readRestPositions(); }

// Completes both tables and returns, for each row of the first page, its new position. The result
// is empty when nothing was pending or when the list could not simply be continued.
std::vector<size_t> AroundMe::readRestPositions() {
    restTimer_.cancel();
    // The tables set aside by doFirstPageQuery are released here, after the page was drawn, even
    // if no remainder is due.
    retired_.clear();
    if (!restPending_) return {};
    // Lowered before the read, so that the next readRest, such as the one in onBuildScreen2 after
    // a row touch, returns at once.
    restPending_ = false;
    const bool events = isEventsTab();
    // A copy of the pointer: it is compared below with the table the list view holds, to tell
    // whether that view shows this very page.
    const std::shared_ptr<ItemTable> shown = events ? eventTable : itemTable;
    // The position is taken afresh. If it moved since the first page, the order by distance can
    // differ, which is why old positions have to be translated.
    const auto [lat, lon] = queryPosition();
    AroundMeResult result = guide().query->queryAllAroundMe(lat, lon, radius, "today");
    sortNearestFirst(result.places, *guide().gpsLib, lat, lon);
    sortNearestFirst(result.events, *guide().gpsLib, lat, lon);
    *(events ? itemTable : eventTable) = std::move(events ? result.places : result.events);
    // The half for the selected tab. The other half has already been moved into its table above
    // and must not be read from the result again.
    ItemTable& whole = events ? result.events : result.places;
    ItemListView* list = list_.get();
    if (list && list->listParams().itemTable == shown) {
        if (auto moved = list->continueWith(std::move(whole))) return *moved;
        // The content changed between the two reads: the list is drawn again from the whole.
        *shown = std::move(whole);
        // A full redraw needs the table filled first, as the new list takes its rows from there.
        onBuildResultList();
        return {};
    }
    *shown = std::move(whole);
    return {};
}

const ItemTable& AroundMe::tabRows() const { return isEventsTab() ? *eventTable : *itemTable; }

bool AroundMe::isMapDisplayed() const { return map_ && map_->isMapDisplayed(); }

// ---- geometry

double AroundMe::fifth() const { return std::round(guide().sys().display().contentWidth() / 5); }
// In landscape the pane takes two fifths of the width, rounded per fifth: a width of 1024 gives
// 205 and so 410. Upright it takes the whole width.
double AroundMe::listWidth() const { return landscape ? 2 * fifth() : guide().sys().display().contentWidth(); }
// The list starts two units below the tab row and ends two units above the bottom bar; the map
// uses the same bounds.
double AroundMe::listTop() const { return guide().uiLib->viewY + guide().uiLib->hButton + 2; }
double AroundMe::listBottom() const {
    return guide().sys().display().contentHeight() - guide().uiLib->bottomBar - 2;
}

// A null group is accepted, because a pane may not have been built.
void AroundMe::slide(platform::Group* group, double toX) {
    if (!group) return;
    platform::TweenParams t;
    t.x = toX;
    t.timeMs = guide().helperLib->defaultTransitionTime;
    t.easing = platform::Easing::OutExpo;
    t.tag = kAnimTag;
    guide().sys().transitions().to(group, t);
}

// ---- build

void AroundMe::buildUI(platform::Group&) {
    const bool fix = guide().gpsLib->isOn;
    drawBackground();
    if (fix) {
        drawTitleBar(std::nullopt);
    } else {
        // Without a fix the screen has one pane: its title is centred on the whole width.
        UiLib& ui = *guide().uiLib;
        UiLib::TitleBarParams bar;
        bar.group = sceneGroup;
        bar.title = ui.text("query.aroundMe");
        bar.upperTitle = true;
        bar.x = ui.screenWh;
        bar.onBackButton = [this](UiButton&) { backStep(); };
        ui.displayTitleBar(bar);
    }
    if (!fix) {
        onDisplayNoGps();
        return;
    }
    // The list pane comes first: the detail pane is given its group, and a rebuild already draws
    // the rows while the tabs are made.
    onBuildScreen1();
    onBuildScreen2(false);
    // Covers a fix that arrives while the screen is already shown. Before that moment didShow
    // starts the first query, and after it a rebuild uses the tables as they are.
    if (shown_ && !firstTimeQuery) doInitialQuery();
}

void AroundMe::onReleaseUI() {
    // Must run while the list still exists, so that the next build finds whole tables and no timer
    // left to act on released panes.
    readRest();
    // Read before removeMap, which would make the answer false. The flag tells the next
    // onBuildResultList to put the map back instead of a list.
    autoRecreateMap = isMapDisplayed();
    if (map_) map_->removeMap(true);
    guide().sys().transitions().cancelTag(kAnimTag);
    // Nulling these is what makes timers, slider callbacks and onFix see that there are no panes;
    // a pointer left behind would dangle.
    groupScreen1_ = groupScreen2_ = listArea_ = veil_ = nullptr;
    title_ = bigDistance_ = waiting_ = nullptr;
    mapButton_ = nullptr;
    list_ = {};
    for (auto& tab : filterButtonTable) tab.rcButton = nullptr;
    Screen::onReleaseUI();
}

void AroundMe::onResize() {
    UiLib& ui = *guide().uiLib;
    if (ui.landscapeMode) displayPage = 1;
    // The map is placed by its own coordinates, apart from the pane's group. It follows the list:
    // two fifths wide when turned, a full width upright, and one width to the left while the
    // detail page is in front.
    if (map_ && map_->googleMapInstance()) {
        const double W = guide().sys().display().contentWidth();
        if (ui.landscapeMode) map_->resize(0, 2 * fifth());
        else if (displayPage == 2) map_->resize(-W, W);
        else map_->resize(0, W);
    }
    Screen::onResize();
}

// Returns true if the notice was drawn, false if there is a fix and so nothing to tell.
bool AroundMe::onDisplayNoGps() {
    if (guide().gpsLib->isOn) return false;
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double W = display.contentWidth();
    platform::Group* group = display.newGroup(sceneGroup);
    group->name = "aroundMe.noGps";
    platform::TextOptions o;
    o.text = text("app.noGpsSignal");
    o.font = ui.fontTitle;
    o.fontSize = ui.fontNormalSize;
    // The narrower of the margin-bound width and the preferred text width; a preferred width of
    // zero or less counts as unset.
    o.width = std::min(W - 2 * ui.xMargin, ui.bestInfoTextDisplay > 0 ? ui.bestInfoTextDisplay : W);
    o.align = platform::TextAlign::Center;
    o.x = W / 2;
    o.y = ui.viewY + (display.contentHeight() - ui.viewY) / 2;
    platform::Text* t = display.newText(group, o);
    t->setFillColor(ui.accentTextColor);
    if (platform::Image* icon =
            display.newImageRect(group, "icons/app/noGps.png", platform::BaseDir::Resource, kNoFixIcon, kNoFixIcon)) {
        icon->x = W / 2;
        // Anchored at its lower edge and set on the text's upper edge, so the text must be laid
        // out first for its height to be known.
        icon->anchorY = 1;
        icon->y = t->y - t->height() / 2;
        icon->tint = ui.accentTextColor;
    }
    // The group already stands in its final place; the tween brings it in from one screen width to
    // the left after the delay.
    platform::TweenParams tw;
    tw.x = -W;
    tw.delayMs = kNoFixDelayMs;
    tw.timeMs = kNoFixSlideMs;
    tw.easing = platform::Easing::OutExpo;
    tw.tag = kAnimTag;
    guide().sys().transitions().from(group, tw);
    return true;
}

void AroundMe::onBuildScreen1() {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double W = display.contentWidth(), P = listWidth();
    groupScreen1_ = display.newGroup(sceneGroup);
    groupScreen1_->name = "aroundMe.listPane";
    // A rebuild on the upright second page starts the list off screen to the left, so the detail
    // page stays in front.
    groupScreen1_->x = !landscape && displayPage == 2 ? -P : 0;
    (void)W;
    ui.displayBottomBar({groupScreen1_, P, std::nullopt});
    // A group of its own, so onBuildResultList can empty it without touching tabs, button or
    // slider. It must exist before drawTabs, which selects a tab and may draw the rows into it.
    listArea_ = display.newGroup(groupScreen1_);
    drawTabs();
    drawMapButton();

    veil_ = display.newGroup(groupScreen1_);
    veil_->name = "aroundMe.veil";
    // Reaches from the tab row down to the bar: listBottom lies two units above the bar, and the 2
    // adds them back. The slider in the bar stays uncovered while it is dragged.
    platform::Rect* dim = display.newRect(veil_, 0, ui.viewY, P, listBottom() + 2 - ui.viewY);
    dim->anchorX = dim->anchorY = 0;
    dim->setFillColor({0, 0, 0, kVeilAlpha});
    platform::TextOptions big;
    big.text = guide().gpsLib->distanceToString(radius);
    big.font = ui.fontTitleBold;
    big.fontSize = kBigDistanceSize;
    big.align = platform::TextAlign::Center;
    big.x = P / 2;
    big.y = ui.viewY + (listBottom() - ui.viewY) / 2;
    bigDistance_ = display.newText(veil_, big);
    bigDistance_->setFillColor({1, 1, 1, 1});
    bigDistance_->name = "aroundMe.bigDistance";
    veil_->isVisible = false;
    drawSlider();
}

void AroundMe::drawTabs() {
    UiLib& ui = *guide().uiLib;
    const double P = listWidth();
    const double w = P / static_cast<double>(filterButtonTable.size());
    for (size_t i = 0; i < filterButtonTable.size(); ++i) {
        AroundMeTab& tab = filterButtonTable[i];
        UiButtonParams b;
        b.group = groupScreen1_;
        b.x = static_cast<double>(i) * w;
        b.y = ui.viewY;
        b.w = w;
        b.h = ui.hButton;
        b.vAlign = "center";
        b.rcBkColor = platform::Color{0, 0, 0, ui.itemTransparency};
        b.rcSelBkColor = platform::Color{0, 0, 0, 0.6};
        b.selectionType = "underline";
        b.underlineColor = ui.accentIconColor;
        b.iconNormal = tab.icon;
        b.iconSheet = ui.AppImageSheet;
        b.iconSheetRef = ui.AppImageSheetRef;
        // Leaves four units free in a narrow tab: a pane of 280 has tabs of 35, so icons of 31;
        // from a tab width of 36 on, the full 32 applies.
        b.iconW = b.iconH = std::min(kTabIcon, w - 4);
        b.iconColor = ui.tileTextIconColor;
        b.iconSelColor = ui.accentIconColor;
        b.callBack = [this, i](UiButton&) { selectTab(i); };
        tab.rcButton = guide().uiWidget->createButton(std::move(b));
        tab.rcButton->name = "aroundMe.tab." + std::to_string(i + 1);
    }
    // A rebuild finds the earlier choice again by its key; the first build, or a key without a
    // tab, falls back to the default.
    size_t selected = kDefaultTab;
    for (size_t i = 0; i < filterButtonTable.size(); ++i)
        if (catId && filterButtonTable[i].catKey == *catId) selected = i;
    selectTab(selected);
}

// Changes tab without a new query, since the tables hold all categories once the remainder is
// read. An index out of range changes nothing.
void AroundMe::selectTab(size_t index) {
    if (index >= filterButtonTable.size()) return;
    for (auto& tab : filterButtonTable) {
        tab.active = false;
        if (tab.rcButton) tab.rcButton->select(false);
    }
    // The rest of the lists before another tab shows one of them.
    if (firstTimeListInit) readRest();
    AroundMeTab& tab = filterButtonTable[index];
    currentCatName = text(tab.nameKey);
    catId = tab.catKey;
    tab.active = true;
    if (tab.rcButton) tab.rcButton->select(true);
    // The first call comes while the panes are being built and has no rows yet, so it just raises
    // the flag; the query draws them later. From then on each selection draws at once.
    if (firstTimeListInit) onBuildResultList();
    firstTimeListInit = true;
    updateSceneTitle();
}

// Runs at every slider step too, so the previous title is removed before the new one is made;
// otherwise they would pile up in the pane.
void AroundMe::updateSceneTitle() {
    if (!groupScreen1_) return;
    if (title_) title_->removeSelf();
    UiLib::TitleParams t;
    t.group = groupScreen1_;
    t.title = currentCatName + " - " + guide().gpsLib->distanceToString(radius);
    t.upper = true;
    t.rEstate = true;
    t.x = listWidth() / 2;
    t.width = listWidth();
    title_ = guide().uiLib->displayTitle(t);
    if (title_) title_->name = "aroundMe.title";
}

void AroundMe::drawMapButton() {
    UiLib& ui = *guide().uiLib;
    UiButtonParams b;
    b.group = groupScreen1_;
    b.x = 0;
    b.y = guide().sys().display().contentHeight() - ui.bottomBar;
    b.w = kMapButtonWidth;
    b.h = ui.bottomBar;
    b.vAlign = "center";
    b.rcBkColor = platform::Color{0, 0, 0, 0.005};
    b.rcSelBkColor = platform::Color{0, 0, 0, 0.2};
    // The App sheet's pin stands for the map, in the accent colour while the map is shown.
    b.iconNormal = "poiLocateMe";
    b.iconSheet = ui.AppImageSheet;
    b.iconSheetRef = ui.AppImageSheetRef;
    b.iconW = b.iconH = kMapButtonIcon;
    b.iconColor = ui.textBottomBar;
    b.iconSelColor = ui.accentIconColor;
    b.callBack = [this](UiButton&) { pressMapButton(); };
    mapButton_ = guide().uiWidget->createButton(std::move(b));
    mapButton_->name = "aroundMe.mapButton";
    // Set after drawTabs, which may have put the map back during a rebuild, so the button starts
    // in the matching state.
    mapButton_->select(isMapDisplayed());
}

void AroundMe::drawSlider() {
    UiLib& ui = *guide().uiLib;
    const double P = listWidth();
    UiWidget::DistanceSliderParams s;
    s.group = groupScreen1_;
    s.radius = radius;
    // Makes room for the map button on the left. Taking x as the centre, a pane of 400 gives a
    // slider 320 wide around 225, from 65 to 385, clear of the button's 60.
    s.width = P - kSliderInset;
    s.x = P / 2 + kSliderShift;
    s.y = guide().sys().display().contentHeight() - ui.bottomBar / 2;
    s.initCallback = [this](double km) { onSliderBegan(km); };
    s.realTimeCallback = [this](double km) { onSliderMoved(km); };
    s.callback = [this](double km) { onSliderEnded(km); };
    guide().uiWidget->createDistanceSlider(s);
}

// Updates just the number and the texts; the query waits for the release, so dragging stays cheap.
void AroundMe::onSliderMoved(double km) {
    radius = km;
    updateSceneTitle();
    if (bigDistance_) bigDistance_->setText(guide().gpsLib->distanceToString(radius));
}

void AroundMe::onSliderBegan(double km) {
    onSliderMoved(km);
    if (veil_) {
        veil_->isVisible = true;
        // The title and the waiting text can have been added to the pane after the veil, and would
        // otherwise lie over it.
        groupScreen1_->toFront(veil_);
    }
}

void AroundMe::onSliderEnded(double km) {
    onSliderMoved(km);
    if (veil_) veil_->isVisible = false;
    // Stored at the release, not at every step; onCreateData reads it back for the next screen.
    guide().appProps->set("queryRadius", radius);
    startDelayedQuery();
}

// ---- queries and results

void AroundMe::displayLoadingQuery() {
    if (waiting_ || !guide().gpsLib->isOn || !groupScreen1_) return;
    UiLib& ui = *guide().uiLib;
    platform::TextOptions o;
    o.text = text("query.waiting");
    o.font = ui.fontTitle;
    o.fontSize = ui.fontNormalSize;
    o.align = platform::TextAlign::Center;
    o.x = listWidth() / 2;
    o.y = listTop() + (listBottom() - listTop()) / 2;
    waiting_ = guide().sys().display().newText(groupScreen1_, o);
    waiting_->setFillColor(ui.stdDisplayText);
    waiting_->name = "aroundMe.waiting";
}

void AroundMe::startDelayedQuery() {
    // The outdated list goes at once, while a map stays up with its old pins until the query
    // replaces them.
    if (!isMapDisplayed() && list_) list_->removeSelf();
    list_ = {};
    restTimer_.cancel();
    restPending_ = false;
    displayLoadingQuery();
    // Without panes no query is started, and firstTimeQuery stays down so that doInitialQuery can
    // still start it later.
    if (!groupScreen1_) return;
    firstTimeQuery = true;
    // The query runs on the loop and holds it until done, so the short delay gives the waiting
    // text a chance to be drawn first.
    queryTimer_ = guide().sys().loop().setTimeout(kQueryDelayMs, [this] {
        doFirstPageQuery();
        onBuildResultList();
        // A timer set now runs at the loop's next turn, after the host has drawn this one.
        if (restPending_) restTimer_ = guide().sys().loop().setTimeout(0, [this] { readRest(); });
    });
}

// Called from buildUI and from didShow, whichever comes when the panes exist. Once a query has
// been started, showing the screen again keeps the present rows.
void AroundMe::doInitialQuery() {
    // The first query is due once the panes exist: without a fix it waits for one.
    if (firstTimeQuery || !groupScreen1_) return;
    startDelayedQuery();
}

void AroundMe::onBuildResultList() {
    if (!groupScreen1_ || !listArea_) return;
    if (waiting_) waiting_->removeSelf();
    waiting_ = nullptr;
    const ItemTable& rows = tabRows();
    // Events: every one, with or without a category list; places: those of the tab's letter.
    const std::string pinKey = isEventsTab() ? std::string(kAllCategories) : catId.value_or("");
    // A map already up just gets new pins; returning here keeps listArea_, which it was created
    // in, from being emptied.
    if (isMapDisplayed() && !autoRecreateMap) {
        map_->updateMapPOI(mapItems(rows), pinKey, std::nullopt, false);
        return;
    }
    while (!listArea_->children().empty()) listArea_->children().back()->removeSelf();
    list_ = {};
    // Logged for a list or map drawn anew, not for new pins on a map that is already up.
    guide().statistics->logAroundMe(isEventsTab() ? json("events") : json(catId.value_or("")), radius);
    auto& display = guide().sys().display();
    const double P = listWidth(), top = listTop(), h = listBottom() - top;
    if (!isMapDisplayed() && !autoRecreateMap) {
        ItemListParams lp;
        lp.left = 0;
        lp.top = top;
        lp.width = P;
        lp.height = h;
        lp.group = listArea_;
        // The table is shared, not copied, and this pointer is how readRestPositions recognises
        // the list it may continue.
        lp.itemTable = isEventsTab() ? eventTable : itemTable;
        lp.onRowTouch = [this](size_t position) { onRowTouch(position); };
        ItemListView* view = nullptr;
        if (isEventsTab()) {
            lp.catKey = kAllCategories;
            view = guide().renderLists->manageEventList(std::move(lp));
        } else {
            lp.catKey = catId;
            lp.eType = "1";
            view = guide().renderLists->managePOIList(std::move(lp));
        }
        if (view) view->name = "aroundMe.list";
        // A weak reference, as the view lives in listArea_ and goes when that group is emptied.
        list_ = platform::WeakRef<ItemListView>(view);
        if (!view || view->getNumRows() == 0) showEmptyNotice();
    }
    if (autoRecreateMap && !isMapDisplayed()) {
        ScreenMap::Params mp;
        mp.left = 0;
        mp.top = top;
        // The pane may stand one width to the left during a rebuild on the second page; the map
        // has to start there with it.
        mp.leftGoogleMap = groupScreen1_->x;
        mp.width = P;
        mp.height = h;
        mp.group = listArea_;
        // Positions below 1 are dropped before the cast, which would turn a negative one into a
        // huge unsigned number.
        mp.pinTouchCallback = [this](int position) {
            if (position >= 1) onRowTouch(static_cast<size_t>(position));
        };
        map_->createMap(mp);
        map_->updateMapPOI(mapItems(rows), pinKey, std::nullopt, false);
    }
    // Serves one drawing; left raised, it would keep pin updates from taking the short way above.
    autoRecreateMap = false;
    (void)display;
}

void AroundMe::showEmptyNotice() {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double P = listWidth(), mid = listTop() + (listBottom() - listTop()) / 2;
    platform::Group* notice = display.newGroup(listArea_);
    notice->name = "aroundMe.empty";
    for (const auto& tab : filterButtonTable) {
        if (!tab.active) continue;
        if (platform::Image* icon =
                ui.newSheetIcon(notice, ui.AppImageSheet, ui.AppImageSheetRef, tab.icon, kEmptyIcon, kEmptyIcon)) {
            icon->x = P / 2;
            // Icon and text meet around the middle: with a middle of 300 the icon is centred at
            // 275, and the text at 325 plus the spacing.
            icon->y = mid - kEmptyIcon / 2;
            icon->tint = ui.stdDisplayText;
        }
    }
    platform::TextOptions o;
    o.text = text("search.nothingAroundMe");
    o.font = ui.fontTitle;
    o.fontSize = ui.fontNormalSize;
    o.width = P - 2 * ui.xMargin;
    o.align = platform::TextAlign::Center;
    o.x = P / 2;
    o.y = mid + ui.ySpace + kEmptyIcon / 2;
    display.newText(notice, o)->setFillColor(ui.stdDisplayText);
}

void AroundMe::pressMapButton() {
    // The map needs every row of the tab, not just the first page.
    readRest();
    // Both branches only prepare the state: with the map gone onBuildResultList draws a list, with
    // the flag raised it creates a map.
    if (isMapDisplayed()) map_->removeMap();
    else autoRecreateMap = true;
    onBuildResultList();
    if (mapButton_) mapButton_->select(isMapDisplayed());
}

// ---- detail

void AroundMe::onRowTouch(size_t position) {
    // A row of the first page: where it stands in the whole list.
    if (restPending_) {
        const std::vector<size_t> moved = readRestPositions();
        // Translates a first-page position: if row 3 now stands fifth, moved[2] is 5. An empty
        // result leaves the position as it was.
        if (position >= 1 && position <= moved.size()) position = moved[position - 1];
    }
    displayPOI = position;
    // Remembered apart from the tab, so the detail pane keeps reading the right table after
    // another tab is selected.
    displayPOIIsEvent = isEventsTab();
    if (!landscape) displayPage = 2;
    onBuildScreen2(true);
}

void AroundMe::onBuildScreen2(bool slideIn) {
    readRest();
    const ItemTable& rows = displayPOIIsEvent ? *eventTable : *itemTable;
    // Positions count from 1: with 12 rows, 0 and 13 are dropped and the pane is built without an
    // item.
    if (displayPOI && (*displayPOI < 1 || *displayPOI > rows.size())) displayPOI.reset();
    ItemPaneParams p;
    p.sceneGroup = sceneGroup;
    p.listPane = groupScreen1_;
    p.name = "aroundMe.detailPane";
    p.landscape = landscape;
    p.pageShown = displayPage == 2;
    p.slideIn = slideIn;
    p.item = displayPOI ? &rows[*displayPOI - 1] : nullptr;
    p.bottomBarWhenEmpty = true;
    p.slideMs = guide().helperLib->defaultTransitionTime;
    p.animTag = kAnimTag;
    // The map does not move with the pane's group, so it gets its own move to the left.
    if (buildItemPane(guide(), groupScreen2_, p) && map_) map_->transition(0, -guide().sys().display().contentWidth());
}

void AroundMe::redrawPoiAddToTrip() { onBuildScreen2(false); }

// ---- lifecycle

void AroundMe::onFix() {
    // Just the first usable fix acts: once the panes exist, later ones leave the lists alone, and
    // the slider is what queries again.
    if (!guide().gpsLib->isOn || groupScreen1_ || !sceneGroup) return;
    // The notice goes; the panes and the first query come with the fix.
    onBuildUI();
}

void AroundMe::willShow() {
    // A fix that came while the screen was covered.
    if (guide().gpsLib->isOn && !groupScreen1_ && sceneGroup) onBuildUI();
}

// From here on shown_ lets buildUI start the first query itself, for a fix that comes later.
void AroundMe::didShow() {
    shown_ = true;
    if (map_) map_->show();
    doInitialQuery();
}

// The map is hidden, not removed, so that didShow can show the same one again.
void AroundMe::willHide() {
    shown_ = false;
    if (map_) map_->hide();
}

// Returns true when the step was used up by going from the detail page to the list. In landscape
// both panes are visible, so there is no page to go back to.
bool AroundMe::backOnePage() {
    if (landscape || displayPage != 2) return false;
    const double W = guide().sys().display().contentWidth();
    slide(groupScreen1_, 0);
    slide(groupScreen2_, W);
    if (map_) map_->transition(-W, 0);
    displayPage = 1;
    return true;
}

// Stops both timers before the screen goes, so that no query starts for a screen being left.
void AroundMe::beforeLeaving() {
    guide().sys().transitions().cancelTag(kAnimTag);
    queryTimer_.cancel();
    restTimer_.cancel();
    if (map_) map_->removeMap();
}

void AroundMe::destroyed() {
    queryTimer_.cancel();
    restTimer_.cancel();
    // With the flag down, a later readRest does not query again to fill tables that are being
    // dropped.
    restPending_ = false;
    retired_.clear();
    clearItemTable();
}

}  // namespace valdoria
