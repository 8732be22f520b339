/*
 * Browses one theme in three panes: category tiles, the list or map of a category, and the page of
 * one item. A tile touch sets currentCatKey and builds the second pane, which reads rows into
 * itemTable; a row or pin touch sets displayItemRef, a position in that table counted from 1, and
 * builds the third. displayPage says what is in view: one pane of three in portrait, two
 * neighbouring panes in landscape. doQuery must run before a build, as it prepares the categories
 * and the query_ that later reads reuse. A list may start with its first page, in which case
 * positions are translated once the rest is read.
 */
#include "app/screens/whatToDo.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/Guide.h"
#include "app/libs/UiButton.h"
#include "app/localization/icons.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

using nlohmann::json;

namespace {

constexpr const char* kPool = "POI";

// Codes from..to of one letter ("k10".."k24").
void addRange(std::vector<std::string>& out, char letter, int from, int to) {
    for (int n = from; n <= to; ++n) out.push_back(std::string(1, letter) + std::to_string(n));
}

// What one theme needs: the target given to the ads banner above the tiles, and the category codes
// the tiles are made from.
struct ThemeEntry {
    std::string adsTarget;
    std::vector<std::string> codes;
};

// Built at the first call and kept for the life of the program, so iterators and references into
// it stay valid.
const std::map<std::string, ThemeEntry>& themes() {
    static const std::map<std::string, ThemeEntry> table = [] {
        std::map<std::string, ThemeEntry> t;
        auto& events = t["events"];
        events.adsTarget = "event";
        addRange(events.codes, 'k', 10, 24);
        auto& n = t["n"];
        n.adsTarget = "sportsNature";
        addRange(n.codes, 'n', 10, 23);
        n.codes.insert(n.codes.end(), {"n25", "n26", "n28"});
        auto& v = t["v"];
        v.adsTarget = "visitCultural";
        addRange(v.codes, 'v', 10, 20);
        v.codes.push_back("v99");
        auto& a = t["a"];
        a.adsTarget = "agrotourism";
        addRange(a.codes, 'a', 10, 22);
        a.codes.push_back("a98");
        auto& r = t["r"];
        r.adsTarget = "restaurant";
        // The codes' letter differs from the theme's key here, and q15 is left out on purpose of
        // the two ranges: one range from 10 to 26 would add a tile for it.
        addRange(r.codes, 'q', 10, 14);
        addRange(r.codes, 'q', 16, 26);
        r.codes.insert(r.codes.end(), {"q30", "q37", "q38", "q39", "q98"});
        auto& h = t["h"];
        h.adsTarget = "hotel";
        addRange(h.codes, 'h', 10, 18);
        h.codes.push_back("h98");
        auto& m = t["m"];
        m.adsTarget = "store";
        m.codes = {"m17", "m18"};
        auto& z = t["z"];
        z.adsTarget = "spa";
        z.codes = {"z10", "z11", "z12", "z14"};
        auto& s = t["s"];
        s.adsTarget = "services";
        addRange(s.codes, 's', 10, 14);
        return t;
    }();
    return table;
}

// The codes whose tile shows an enlarged icon and no label; drawTiles asks for it.
bool isMemberCode(const std::string& code) {
    static const char* kMembers[] = {"v99", "a98", "h98", "m98", "q98"};
    return std::find(std::begin(kMembers), std::end(kMembers), code) != std::end(kMembers);
}

ScreenTraits browserTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Stamp;
    traits.back = BackStepStyle{"slideRight", WhatToDo::kBackMs, true};
    traits.imagePool = kPool;
    return traits;
}

std::optional<std::string> textSetting(const PropertyMgr& props, const std::string& key) {
    json v = props.get(key);
    if (v.is_string()) return v.get<std::string>();
    return std::nullopt;
}

// Takes a number or a text that starts with one: "48.85" gives 48.85. Other text makes stod throw,
// which is caught here and counts as no value, like a missing setting.
std::optional<double> numberSetting(const PropertyMgr& props, const std::string& key) {
    json v = props.get(key);
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        try {
            return std::stod(v.get<std::string>());
        } catch (...) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

WhatToDo::WhatToDo(Guide& guide) : Screen(guide, browserTraits()), map_(guide.map->newScreenMap()) {}

// An unknown theme gives an empty list, which leaves orderedTiles with nothing but the "all" tile.
std::vector<std::string> WhatToDo::themeCodes(const std::string& theme) {
    auto it = themes().find(theme);
    return it == themes().end() ? std::vector<std::string>{} : it->second.codes;
}

// ---- data

void WhatToDo::onCreateData(const json& createParams) {
    eType = createParams.value("catId", "");
    titleId = createParams.value("titleId", "");
    addToTrip.reset();
    if (createParams.contains("addToTrip") && createParams["addToTrip"].is_string())
        addToTrip = createParams["addToTrip"].get<std::string>();
    currentCatKey.reset();
    displayItemRef.reset();
    // Runs after eType is set, since the query and the category codes both depend on it.
    doQuery();
    displayPage = 1;
    guide().imgLib->setCurrentPoolId(kPool);
}

// Makes a new table where emptying the old one would pull the rows from under a list that still
// shares it. With rowsKey_ unset, the next readCategoryRows is bound to read again, and the
// cancelled timer cannot bring back rows of the former query.
void WhatToDo::clearItemTable() {
    restTimer_.cancel();
    restPending_ = false;
    retired_.reset();
    rowsKey_.reset();
    itemTable = std::make_shared<ItemTable>();
    catIdTable.clear();
    groupScreen2 = nullptr;
}

// Turns the stored scope (around the user, a city or a region) into query_, finds the categories
// that have content, and notes the centre for sorting. No rows are read here; readCategoryRows
// does that per category.
void WhatToDo::doQuery() {
    clearItemTable();
    const GpsLib& gps = *guide().gpsLib;
    const PropertyMgr& props = *guide().appProps;
    std::optional<double> lat, lon;
    if (gps.isOn) {
        lat = gps.curLat;
        lon = gps.curLon;
    }
    const std::string where = textSetting(props, "queryWhere").value_or("aroundMe");
    ThematicQuery q;
    q.eType = eType;
    q.queryWhere = where;
    json scopeData;
    if (where == "aroundMe") {
        q.rayon = kAroundMeRadiusKm;
        // Without a fix the query gets 0 as its centre, but lat and lon themselves stay empty, and
        // so readCategoryRows neither takes the quick first page nor sorts by distance.
        q.latCenter = lat.value_or(0);
        q.lonCenter = lon.value_or(0);
        scopeData = kAroundMeRadiusKm;
        regId = gps.getGPSRegionId();
    } else if (where == "city") {
        // The city's position replaces the user's even with GPS on, so the rows are sorted from
        // the city.
        lat = numberSetting(props, "queryCityLat");
        lon = numberSetting(props, "queryCityLon");
        q.city = textSetting(props, "queryCityName").value_or("");
        scopeData = q.city;
        regId = lat && lon ? gps.getGPSRegionId(lat, lon) : std::nullopt;
    } else {
        // A region has no centre of its own: the rows are sorted from the user's position when
        // there is one, and otherwise keep the query's order.
        const auto reg = numberSetting(props, "queryRegId");
        if (reg) q.regId = static_cast<std::int64_t>(*reg);
        regId = reg ? std::optional<int>(static_cast<int>(*reg)) : std::nullopt;
        scopeData = reg ? json(static_cast<std::int64_t>(*reg)) : json();
        if (!gps.isOn) lat = lon = std::nullopt;
    }
    guide().statistics->exploreThematic(eType, where, scopeData);
    if (eType == "events") {
        q.when = props.get("queryWhen", "today");
        guide().statistics->exploreThematic(eType, where, scopeData, q.when);
    }
    // The codes present in the result decide which tiles orderedTiles enables. This has to come
    // before q is moved into query_.
    catIdTable = guide().query->queryThematicCategories(q, themeCodes(eType));
    query_ = std::move(q);
    curLat = lat;
    curLon = lon;
}

// Makes itemTable hold the rows of the current category, or of "all" when none is chosen. With
// firstPage it may stop after one page and set restPending_; without it the rows are complete on
// return, because a pending rest is read at once.
void WhatToDo::readCategoryRows(bool firstPage) {
    const std::string key = currentCatKey.value_or(kAllCategories);
    // Rows already read for this key are reused. An unset rowsKey_ equals no key, so a fresh query
    // gets past this test.
    if (rowsKey_ == key) {
        if (!firstPage) readRest();
        return;
    }
    restTimer_.cancel();
    restPending_ = false;
    // The old rows are parked and not freed here. When a first page follows, their release is put
    // off until readRest and does not hold up that page.
    retired_ = std::move(itemTable);
    itemTable = std::make_shared<ItemTable>();
    rowsKey_ = key;
    ThematicQuery q = query_;
    q.category = key;
    // The list of all is the whole theme: its first page is read first, the head of the
    // list sorted from the scope's own centre. A category's rows come at once through the
    // index's codes, which is quicker than growing boxes for a page of them.
    if (firstPage && curLat && q.queryWhere == "aroundMe" && key == kAllCategories) {
        AroundMePage page = guide().query->queryThematicFirstPage(q, ItemListView::kPageSize);
        *itemTable = std::move(page.rows);
        // A page that already is the whole result leaves nothing pending, and then no timer is set
        // and no position needs translating.
        restPending_ = !page.whole;
        if (!restPending_) retired_.reset();
        return;
    }
    *itemTable = eType == "events" ? guide().query->queryEvents(q).rows : guide().query->queryThematic(q).rows;
    // Must be the same sort as in readRest, since both orders are shown to the user as one list.
    if (curLat) sortNearestFirst(*itemTable, *guide().gpsLib, *curLat, curLon.value_or(0));
    retired_.reset();
}

void WhatToDo::readRestAfterFrame() {
    // A timer set by a touch runs in the turn of that touch, before its frame; one set by a
    // timer runs at the next turn, after the frame. Two steps put the rest after the frame
    // that shows the page either way.
    restTimer_ = guide().sys().loop().setTimeout(0, [this] {
        // The inner timer takes the outer one's place in restTimer_, so a single cancel stops
        // whichever step is waiting.
        restTimer_ = guide().sys().loop().setTimeout(0, [this] { readRest(); });
    });
}

// Replaces the first page by the whole category and tells where the shown rows went: entry i is
// the new position, from 1, of old row i + 1. With {1, 3, 2}, a touch on row 2 means item 3. The
// result is empty when nothing was pending or when no shown list was carried over.
std::vector<size_t> WhatToDo::readRest() {
    restTimer_.cancel();
    retired_.reset();
    if (!restPending_ || !rowsKey_) return {};
    // Cleared before anything below can rebuild the pane: onBuildScreen2 calls readCategoryRows,
    // which would otherwise start the same read again.
    restPending_ = false;
    ThematicQuery q = query_;
    q.category = *rowsKey_;
    ItemTable whole = eType == "events" ? guide().query->queryEvents(q).rows : guide().query->queryThematic(q).rows;
    if (curLat) sortNearestFirst(whole, *guide().gpsLib, *curLat, curLon.value_or(0));
    ItemListView* list = list_.get();
    // The list is continued only if it shows this very table. One built for an earlier category
    // shares another table and must not receive these rows.
    if (list && list->listParams().itemTable == itemTable) {
        if (auto moved = list->continueWith(std::move(whole))) return *moved;
        // The content changed between the two reads: the list is drawn again from the whole.
        *itemTable = std::move(whole);
        onBuildScreen2(false);
        return {};
    }
    *itemTable = std::move(whole);
    return {};
}

// Puts "all" first, then the categories with content by falling rating, then the empty ones by
// label. Unrated categories follow the rated ones in label order.
std::vector<CategoryTile> WhatToDo::orderedTiles() const {
    struct Ranked {
        CategoryTile tile;
        double rank;
    };
    std::vector<Ranked> codes;
    for (const std::string& code : themeCodes(eType)) {
        const std::string label = guide().localization->get(code).value_or(code);
        codes.push_back({{code, label, catIdTable.count(code) > 0}, 0});
    }
    // This first sort gives the index i its meaning below: the place in label order.
    std::stable_sort(codes.begin(), codes.end(),
                     [](const Ranked& a, const Ranked& b) { return a.tile.label < b.tile.label; });
    const PropertyMgr* prefs = guide().gMainParams.userPrefProps.get();
    for (size_t i = 0; i < codes.size(); ++i) {
        const json stored = prefs ? prefs->get(codes[i].tile.code) : json();
        // An unrated category gets minus its place as rank. Labels A, B and C with only B rated,
        // at 4, get -1, 4 and -3, and sorting downward gives B, A, C.
        const double rating = stored.is_number() ? stored.get<double>() : 0;
        // A stored 0 is what the preferences screen writes for "not rated": like no rating.
        codes[i].rank = rating != 0 ? rating : -static_cast<double>(i + 1);
    }
    std::stable_sort(codes.begin(), codes.end(), [](const Ranked& a, const Ranked& b) {
        if (a.tile.enabled != b.tile.enabled) return a.tile.enabled;
        if (a.tile.enabled) return a.rank > b.rank;
        return a.tile.label < b.tile.label;
    });
    std::vector<CategoryTile> out;
    // Added after the sorting so that no rating can move it; it is enabled as soon as one category
    // has content.
    out.push_back({kAllCategories, guide().localization->get(kAllCategories).value_or(kAllCategories),
                   !catIdTable.empty()});
    for (auto& c : codes) out.push_back(std::move(c.tile));
    return out;
}

// ---- geometry

double WhatToDo::fifth() const { return std::round(guide().sys().display().contentWidth() / 5); }
// Landscape gives three fifths to the tiles and two to the list. The fifth is rounded so that
// panes start on whole units: a width of 1024 gives 205, hence 615 and 410.
double WhatToDo::tilesWidth() const {
    return landscape ? fifth() * 3 : guide().sys().display().contentWidth();
}
double WhatToDo::listWidth() const { return landscape ? fifth() * 2 : guide().sys().display().contentWidth(); }
// The item page takes as much room as the tiles it pushes out, so the list keeps its width when
// they change places.
double WhatToDo::itemWidth() const { return tilesWidth(); }

// The tag lets onReleaseUI and returnToPreviousScene stop a running slide before its group goes. A
// pane that is not built is passed over.
void WhatToDo::slide(platform::Group* group, double toX) {
    if (!group) return;
    platform::TweenParams t;
    t.x = toX;
    t.timeMs = guide().helperLib->defaultTransitionTime;
    t.easing = platform::Easing::OutExpo;
    t.tag = kSceneName;
    guide().sys().transitions().to(group, t);
}

// ---- build

void WhatToDo::buildUI(platform::Group&) {
    drawBackground();
    drawTitleBar(std::nullopt);
    // The panes are built without sliding; each puts itself where displayPage wants it, so a
    // rebuild returns to the same view.
    onBuildScreen1();
    onBuildScreen2(false);
    onBuildPOIUI(false);
}

void WhatToDo::onReleaseUI() {
    // Read before the removal, which may change the answer. onBuildScreen2 uses it to open the map
    // again in the new UI.
    autoRecreateMap = map_->isMapDisplayed();
    // A native view outlives the rebuild; an offline map goes with the groups.
    map_->removeMap(true);
    guide().sys().transitions().cancelTag(kSceneName);
    groupScreen1 = groupScreen2 = groupScreen2List = groupScreen3 = nullptr;
    mapToggle_ = nullptr;
    Screen::onReleaseUI();
}

void WhatToDo::onResize() {
    // Taken over first, since tilesWidth and listWidth below depend on it.
    landscape = guide().uiLib->landscapeMode;
    // The page numbers mean different things in the two layouts. Landscape has no page 3: its page
    // 2 already shows list and item together. Turning to portrait, page 2 is the list alone, and
    // without a chosen category it would be blank, so the tiles come back.
    if (displayPage > 2) displayPage = 2;
    if (!landscape && displayPage == 2 && !currentCatKey) displayPage = 1;
    const double W = guide().sys().display().contentWidth();
    if (landscape) {
        // On page 1 the map lies beside the tiles, on page 2 at the left edge, just like the list
        // pane.
        map_->resize(displayPage == 1 ? tilesWidth() : 0, listWidth());
    } else {
        map_->resize(displayPage == 1 ? W : 0, W);
    }
    Screen::onResize();
}

void WhatToDo::onBuildScreen1() {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double P = tilesWidth();
    groupScreen1 = display.newGroup(sceneGroup);
    // On a later page the tiles wait one pane width to the left, from where backOnePage slides
    // them in.
    groupScreen1->x = displayPage == 1 ? 0 : -P;

    UiLib::TitleParams title;
    title.group = groupScreen1;
    title.title = text(titleId);
    title.upper = true;
    title.rEstate = true;
    title.x = P / 2;
    title.width = P;
    if (platform::Text* t = ui.displayTitle(title)) t->name = "whatToDo.title";

    auto it = themes().find(eType);
    const std::string target = it != themes().end() ? it->second.adsTarget : "";
    // The height taken by the banner moves the tiles down and shortens their view by as much.
    const double h = guide().adsLib->display(groupScreen1, ui.viewY, P, landscape, target, 250, regId);
    guide().uiWidget->queryLocationBar(groupScreen1, P, eType == "events");

    platform::ScrollViewOptions o;
    o.left = 0;
    o.top = ui.viewY + h + 2;
    o.width = P;
    // Ends 2 above the bottom bar. With a content height of 800, viewY 60, a bar of 50 and a
    // banner of 90, the view starts at 152, is 596 high and ends at 748; the bar begins at 750.
    o.height = display.contentHeight() - ui.viewY - ui.bottomBar - 4 - h;
    o.horizontalScrollDisabled = true;
    o.scrollBar = ui.getScrollBarInfo().options();
    platform::ScrollView* view = guide().sys().widgets().newScrollView(groupScreen1, o);
    view->name = "whatToDo.tiles";

    const bool aroundMe =
        textSetting(*guide().appProps, "queryWhere").value_or("aroundMe") == "aroundMe";
    // A city or region needs no fix, so the GPS test is not even called for them. Around the user,
    // a missing fix puts a notice where the tiles would be.
    if (!aroundMe || onDisplayNoGps()) drawTiles(view, P);
    if (eType == "h" && guide().updateApp->info &&
        ContentSettings::isOn(guide().updateApp->info->showHotelReservation))
        drawHotelBooking(P);
}

void WhatToDo::drawTiles(platform::ScrollView* view, double P) {
    UiLib& ui = *guide().uiLib;
    const IconSheet* sheetRef = IconSheet::forTheme(eType);
    std::shared_ptr<platform::ImageSheet> sheet;
    if (sheetRef)
        sheet = guide().sys().display().newImageSheet(sheetRef->imageFile(), platform::BaseDir::Resource,
                                                      sheetRef->getSheet());
    // Three columns: a P of 320 gives tiles 104 wide and the 14 font. The tile with index 4 comes
    // second in the second row.
    const double w = std::floor((P - 8) / 3);
    const double fontSize = w <= 104 ? 14 : (w <= 120 ? 16 : 18);
    const auto tiles = orderedTiles();
    for (size_t i = 0; i < tiles.size(); ++i) {
        const CategoryTile& tile = tiles[i];
        UiButtonParams b;
        b.group = view->content();
        b.scrollParent = view;
        b.x = kTileGap + static_cast<double>(i % 3) * (w + kTileGap);
        // The division is done on whole numbers before the cast, so three neighbouring tiles share
        // one row.
        b.y = static_cast<double>(i / 3) * kRowPitch;
        b.w = w;
        b.h = kTileHeight;
        b.vAlign = "middle";
        b.rcBorder = true;
        b.rcBkColor = ui.backTileColor;
        b.rcSelBkColor = ui.backSelTileColor;
        b.textColor = ui.tileTextIconColor;
        b.textSelColor = ui.tileTextSelColor;
        b.fontSize = fontSize;
        const bool member = isMemberCode(tile.code);
        if (!member) b.text = tile.label;
        if (auto frame = Icons::getThematic(tile.code); frame && sheet) {
            b.iconNormal = *frame;
            b.iconSheet = sheet;
            b.iconSheetRef = sheetRef;
            // Without a label the icon may fill more of the tile; it grows with the tile's width
            // up to a limit.
            b.iconW = b.iconH = member ? std::min(w, kMemberIconMax) * kMemberIconShare : kTileIcon;
            b.iconColor = ui.tileTextIconColor;
            b.iconSelColor = ui.tileIconSelColor;
        }
        // A copy for the callback, because `tile` refers into a local vector that is gone when the
        // touch comes.
        const std::string code = tile.code;
        b.callBack = [this, code](UiButton&) { onTileTouch(code); };
        UiButton* button = guide().uiWidget->createButton(std::move(b));
        button->name = "whatToDo.tile." + tile.code;
        // A category without content is still drawn, so the user sees that it exists, but it
        // cannot be opened.
        if (!tile.enabled) button->disable(true);
    }
}

void WhatToDo::drawHotelBooking(double width) {
    UiLib& ui = *guide().uiLib;
    UiButtonParams b;
    b.group = groupScreen1;
    b.x = ui.xMargin;
    b.y = guide().sys().display().contentHeight() - ui.bottomBar;
    b.w = width - ui.xMargin;
    b.h = ui.bottomBar;
    // The picture and the label side by side on the bar's middle line ("center" would stack
    // them, which a bar this high cannot hold).
    b.align = "left";
    b.text = text("app.hotelReservation");
    b.fontSize = ui.fontButtonSize;
    b.textColor = ui.textBottomBar;
    b.textSelColor = ui.bottomBarSelectText;
    b.rcBkColor = ui.colorBottomBar;
    b.rcSelBkColor = ui.colorBottomBar;
    b.iconNormal = "icons/app/hotelReservation.png";
    b.iconW = b.iconH = kHotelIcon;
    b.callBack = [this](UiButton&) {
        guide().statistics->reserveHotel("engine");
        // Looked up at the touch, since it may have changed after the bar was drawn; without it
        // the page gets an empty address.
        const auto& info = guide().updateApp->info;
        goTo("screens.embedWebsite", "slideLeft", kWebPageMs,
             {{"url", info ? info->hotelReservationDefaultUrl.value_or("") : ""}});
    };
    guide().uiWidget->createButton(std::move(b))->name = "whatToDo.hotelBooking";
}

// Returns true, drawing nothing, when there is a position; otherwise it draws the notice and
// returns false, which keeps onBuildScreen1 from drawing tiles.
bool WhatToDo::onDisplayNoGps() {
    const GpsLib& gps = *guide().gpsLib;
    if (gps.isOn) return true;
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double P = tilesWidth();
    platform::Group* group = display.newGroup(groupScreen1);
    group->name = "whatToDo.noGps";
    const double width = landscape ? display.contentWidth() / 2 - 40 * ui.sizeRatio : ui.bestInfoTextDisplay;
    platform::TextOptions o;
    o.text = text("app.noGpsSignalThematic");
    o.font = ui.fontTitle;
    o.fontSize = ui.fontNormalSize;
    o.width = width;
    o.align = platform::TextAlign::Center;
    o.x = P / 2;
    o.y = display.contentHeight() / 2;
    platform::Text* t = display.newText(group, o);
    t->setFillColor(ui.accentTextColor);
    if (platform::Image* icon =
            display.newImageRect(group, "icons/app/noGps.png", platform::BaseDir::Resource, kNoFixIcon, kNoFixIcon)) {
        icon->x = P / 2;
        // Hung by its bottom edge on the top of the text: with the text centred at 400 and 60
        // high, the icon ends at 370, however many lines the text takes.
        icon->anchorY = 1;
        icon->y = t->y - t->height() / 2;
        icon->tint = ui.accentTextColor;
    }
    platform::TweenParams tw;
    tw.x = -P;
    tw.timeMs = kNoFixSlideMs;
    tw.easing = platform::Easing::OutExpo;
    tw.tag = kSceneName;
    guide().sys().transitions().from(group, tw);
    return false;
}

void WhatToDo::onTileTouch(const std::string& code) {
    // The choice between list and map carries over to the next category, so it is noted before the
    // map is taken away.
    autoRecreateMap = map_->isMapDisplayed();
    map_->removeMap(true);
    currentCatKey = code;
    onBuildScreen2(true);
}

void WhatToDo::displayTitleScreen2() {
    UiLib& ui = *guide().uiLib;
    const double Q = listWidth();
    const std::string key = currentCatKey.value_or(kAllCategories);
    std::string label = guide().localization->get(key).value_or("");
    if (label.empty()) label = text(kAllCategories);
    UiLib::TitleParams t;
    t.group = groupScreen2;
    t.title = label;
    t.upper = true;
    t.x = Q / 2;
    // The title is centred, so this leaves 40 free on either side.
    t.width = Q - 80;
    if (platform::Text* title = ui.displayTitle(t)) title->name = "whatToDo.listTitle";
}

// Draws the second pane anew for currentCatKey. slideIn moves it into view only in portrait from
// page 1; in landscape the pane is already visible beside the tiles and just changes its content.
void WhatToDo::onBuildScreen2(bool slideIn) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double W = display.contentWidth(), Q = listWidth();
    if (groupScreen2) groupScreen2->removeSelf();
    groupScreen2 = display.newGroup(sceneGroup);
    groupScreen2List = nullptr;
    bool doSlide = false;
    if (!landscape) {
        if (displayPage == 1 && slideIn) {
            displayPage = 2;
            groupScreen2->x = W;
            doSlide = true;
        } else {
            // Q is the full width in portrait, so on page 1 the pane waits just beyond the right
            // edge.
            groupScreen2->x = displayPage == 1 ? Q : 0;
        }
    } else {
        groupScreen2->x = displayPage == 1 ? tilesWidth() : 0;
        // The list is in view at once in landscape and must show something before a tile is
        // touched.
        if (!currentCatKey) currentCatKey = kAllCategories;
    }
    // Where the pane comes to rest, not where its slide starts: showMap places the map by it.
    listPaneX_ = doSlide ? 0 : groupScreen2->x;
    // Above the item pane while it lies out of view, below it once it slides in.
    if (groupScreen3) sceneGroup->toFront(groupScreen3);
    // In portrait with no tile touched yet, the empty group is enough for later slides.
    if (!currentCatKey) return;

    ui.displayBottomBar({groupScreen2, Q, std::nullopt});
    // The App sheet's pin stands for the map; selected (accent) while the map is shown.
    mapToggle_ = guide().uiWidget->createBottomBarIcon(groupScreen2, 0, kMapToggleWidth, "poiLocateMe", kMapToggleIcon,
                                                       ui.accentIconColor, [this](UiButton&) { toggleMap(); });
    mapToggle_->name = "whatToDo.mapToggle";

    displayTitleScreen2();
    // There are three cases. A map still displayed, such as a native view kept by removeMap(true),
    // takes new pins; a map that went with its groups is asked for again by autoRecreateMap;
    // otherwise the list is drawn.
    const bool mapShown = map_->isMapDisplayed();
    const bool listShown = !mapShown && !autoRecreateMap;
    // The list can begin with a first page, but the map needs all rows for its pins.
    readCategoryRows(listShown);
    if (listShown) {
        guide().statistics->visitThematic(*currentCatKey, "list");
        groupScreen2List = display.newGroup(groupScreen2);
        ItemListParams lp;
        lp.left = 0;
        lp.top = ui.viewY + 2;
        lp.width = Q;
        lp.height = display.contentHeight() - (ui.viewY + 2) - ui.bottomBar - 2;
        lp.group = groupScreen2List;
        lp.itemTable = itemTable;
        lp.curLat = curLat;
        lp.curLon = curLon;
        lp.onRowTouch = [this](size_t position) { onRowTouch(position); };
        if (eType == "events") {
            lp.catKey = currentCatKey;
            list_ = platform::WeakRef<ItemListView>(guide().renderLists->manageEventList(std::move(lp)));
        } else {
            if (*currentCatKey != kAllCategories) lp.catKey = currentCatKey;
            lp.eType = eType;
            list_ = platform::WeakRef<ItemListView>(guide().renderLists->managePOIList(std::move(lp)));
        }
        if (list_) list_->name = "whatToDo.list";
        // Started once list_ is set, since readRest hands the remaining rows to it.
        if (restPending_) readRestAfterFrame();
    } else if (!mapShown) {
        guide().statistics->visitThematic(*currentCatKey, "map");
        showMap();
    } else {
        // The native view kept across the rebuild takes the pins of the new category.
        refreshPins();
    }
    // The request is used up; left set, it would turn the next list into a map.
    autoRecreateMap = false;
    mapToggle_->select(map_->isMapDisplayed());

    if (doSlide) {
        slide(groupScreen2, 0);
        slide(groupScreen1, -W);
        map_->transition(W, 0);
    }
}

void WhatToDo::refreshPins() {
    // The pins are the rows the list shows, in its order, so pin N is the list's row N
    // (items without a position get no pin, and their numbers are skipped).
    ItemListParams filter;
    const std::string key = currentCatKey.value_or(kAllCategories);
    // Follows the list's own rule in onBuildScreen2: events carry the key in every case, places
    // only for a single category. A different filter here would give pins that do not match the
    // rows.
    if (key != kAllCategories || eType == "events") filter.catKey = key;
    filter.eType = eType;
    const auto kind = eType == "events" ? ItemListView::Kind::Events : ItemListView::Kind::Places;
    std::vector<MapItem> items;
    // Leads from a pin's number back to its row. If the filter drops the second of three rows,
    // this holds {1, 3} and pin 2 opens row 3.
    pinPositions_.clear();
    for (size_t i = 0; i < itemTable->size(); ++i) {
        const PoiRow& row = (*itemTable)[i];
        if (!RenderLists::passesFilter(kind, filter, row)) continue;
        items.push_back(mapItemOf(row));
        pinPositions_.push_back(i + 1);
    }
    map_->updateMapPOI(items, kAllCategories, eType, true);
}

void WhatToDo::showMap() {
    // The pins are the whole list's.
    readCategoryRows(false);
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double top = ui.viewY + 2;
    ScreenMap::Params p;
    p.left = 0;
    p.top = top;
    // p.left counts within the pane's group, whereas this is the pane's own place in the scene.
    p.leftGoogleMap = listPaneX_;
    p.width = listWidth();
    p.height = display.contentHeight() - top - ui.bottomBar - 2;
    p.group = groupScreen2;
    p.pinTouchCallback = [this](int index) {
        // Pin numbers start at 1; one outside the current pins is ignored.
        if (index >= 1 && static_cast<size_t>(index) <= pinPositions_.size()) onRowTouch(pinPositions_[index - 1]);
    };
    map_->createMap(p);
    refreshPins();
    // Hidden, not removed: leaving the map through toggleMap rebuilds the whole pane anyway.
    if (groupScreen2List) groupScreen2List->isVisible = false;
    // The bottom bar and its toggle stay above the offline map.
    if (mapToggle_) groupScreen2->toFront(mapToggle_);
}

void WhatToDo::toggleMap() {
    if (map_->isMapDisplayed()) {
        // Called without the argument that keeps a native view. Were the map still displayed,
        // onBuildScreen2 would refresh its pins and not draw the list.
        map_->removeMap();
        onBuildScreen2(false);
        return;
    }
    guide().statistics->visitThematic(currentCatKey.value_or(kAllCategories), "map");
    showMap();
    if (mapToggle_) mapToggle_->select(map_->isMapDisplayed());
}

void WhatToDo::onRowTouch(size_t position) {
    // A row of the first page: where it stands in the whole list.
    if (restPending_) {
        // The item page reads from itemTable, so the rest is read now and the position follows its
        // row. Otherwise the timer could later put another item at the same position.
        const std::vector<size_t> moved = readRest();
        if (position >= 1 && position <= moved.size()) position = moved[position - 1];
    }
    displayItemRef = position;
    onBuildPOIUI(true);
}

// Draws the item page anew. With slideIn it moves forward one page, from 2 to 3 in portrait or
// from 1 to 2 in landscape; otherwise it stays where displayPage puts it.
void WhatToDo::onBuildPOIUI(bool slideIn) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double W = display.contentWidth(), B = listWidth(), A = tilesWidth();
    if (groupScreen3) groupScreen3->removeSelf();
    groupScreen3 = display.newGroup(sceneGroup);
    bool doSlide = false;
    double target = 0;
    if (!landscape) {
        if (displayPage == 2 && slideIn) {
            displayPage = 3;
            groupScreen3->x = W;
            doSlide = true;
        } else {
            groupScreen3->x = displayPage == 3 ? 0 : W;
        }
    } else if (displayPage == 1 && slideIn) {
        displayPage = 2;
        groupScreen3->x = W;
        target = B;
        doSlide = true;
    } else {
        groupScreen3->x = displayPage == 2 ? B : W;
    }
    // With no item chosen, or a position beyond the present rows, the pane stays empty.
    if (displayItemRef && *displayItemRef >= 1 && *displayItemRef <= itemTable->size()) {
        ItemPageParams p;
        p.left = 0;
        p.top = ui.viewY + 2;
        p.width = itemWidth();
        p.height = display.contentHeight() - ui.viewY - 4;
        p.group = groupScreen3;
        p.item = (*itemTable)[*displayItemRef - 1];
        p.addToTrip = addToTrip;
        guide().renderItems->POI(p);
    }
    if (!doSlide) return;
    if (!landscape) {
        slide(groupScreen3, 0);
        slide(groupScreen2, -W);
        map_->transition(-W);
    } else {
        // All panes move together: at a width of 1000 the tiles go to -600, the list from 600 to 0
        // and the item from 1000 to 400.
        slide(groupScreen3, target);
        slide(groupScreen1, -A);
        slide(groupScreen2, 0);
        // From where the view stands beside the tiles.
        map_->transition(0);
    }
}

// ---- back

bool WhatToDo::backOnePage() {
    // Undoes one forward step by sliding the existing panes back, without rebuilding them. On page
    // 1 the result is false, as there is nothing left to step back to.
    const double W = guide().sys().display().contentWidth(), A = tilesWidth();
    if (!landscape) {
        if (displayPage == 3) {
            displayPage = 2;
            slide(groupScreen2, 0);
            slide(groupScreen3, W);
            map_->transition(0);
            return true;
        }
        if (displayPage == 2) {
            displayPage = 1;
            slide(groupScreen1, 0);
            slide(groupScreen2, W);
            map_->transition(W);
            return true;
        }
        return false;
    }
    if (displayPage == 2) {
        displayPage = 1;
        slide(groupScreen3, W);
        slide(groupScreen2, A);
        slide(groupScreen1, 0);
        map_->transition(A);
        return true;
    }
    return false;
}

void WhatToDo::returnToPreviousScene() {
    // Slides are stopped and the map is taken down before the screen starts to leave.
    guide().sys().transitions().cancelTag(kSceneName);
    map_->removeMap();
    displayPage = 1;
    backStep();
}

void WhatToDo::setNewDateFilter() {
    // The position belongs to the old rows and would point at another item after the new query.
    // The category is kept.
    displayItemRef.reset();
    doQuery();
    displayPage = 1;
    onBuildUI();
}

// Draws the page again in place, with the same item and no slide.
void WhatToDo::redrawPoiAddToTrip() { onBuildPOIUI(false); }

// The native view floats above every scene: it is hidden while the screen is not shown.
void WhatToDo::didShow() {
    // Needed only on a return to the screen; the map was hidden by willHide.
    if (notDisplayedAnymore) map_->show();
}

void WhatToDo::willHide() { map_->hide(); }

void WhatToDo::didHide() {
    // A screen that stays alive keeps its hidden map for didShow to bring back.
    if (timeToKill) map_->removeMap();
}

void WhatToDo::destroyed() {
    // Also cancels the timer for the remaining rows, whose callback holds a pointer to this
    // screen.
    clearItemTable();
    guide().statistics->logSessionTime();
}

}  // namespace valdoria
