// The three panes of the home screen, their bar row and their tile grids.
#include <algorithm>
#include <cmath>

#include "app/Guide.h"
#include "app/database/rowParams.h"
#include "app/libs/UiButton.h"
#include "app/libs/fileLib.h"
#include "app/screens/home.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

using nlohmann::json;

namespace {

constexpr const char* kWhatToDo = "screens.whatToDo";
constexpr const char* kUserChoice = "screens.userChoice";
constexpr const char* kGenericItemList = "screens.displayGenericItemList";
constexpr const char* kGenericItem = "screens.displayGenericItem";
constexpr const char* kInfoIconFolder = "infoPratiqueIcons";
// Icons of the bar row take this share of the bar's height.
constexpr double kBarIconShare = 0.6;
constexpr double kBarLabelGap = 8;
// Nearly clear, but it still takes touches (the icons lie on the bar).
constexpr platform::Color kTouchableClear{0, 0, 0, 0.005};

// The members point at string literals, so an entry owns nothing and can live in a constexpr
// table. makeGuideTiles() copies what the tap needs.
struct ThemeEntry {
    const char* name;
    const char* icon;
    const char* catId;  // nullptr: the circuits tile
};
// The order here is the one the guide pane starts from. Each name does double duty: it is the text
// key of the tile and the key under which orderGuideTiles() looks up the visitor's rating, so
// changing a name also loses the stored rating.
constexpr ThemeEntry kThemeTiles[] = {
    {"home.events", "eventFestival", "events"},  {"home.sportNature", "sportNature", "n"},
    {"home.visitePatrimoine", "visitCultural", "v"}, {"home.agrotourism", "agrotourism", "a"},
    {"home.restaurant", "restaurant", "r"},      {"home.hotel", "accomodation", "h"},
    {"home.interactCircuit", "iCircuit", nullptr}, {"home.store", "storex", "m"},
    {"home.others", "autres", "z"},
};

struct MyBookEntry {
    const char* name;
    const char* icon;
    const char* viewing;  // nullptr: the trip list
};
// The viewing value goes to the opened screen as a parameter, together with the entry's name as
// title. An entry with nullptr takes no parameters at all.
constexpr MyBookEntry kMyBookTiles[] = {
    {"home.myTrip", "trip", nullptr},
    {"home.myStuff", "butNotMiss", "toSee"},
    {"home.myFavorite", "butFavorite", "favorite"},
    {"home.visited", "butVisited", "visited"},
};
// The budget page has no other way in: its opener is the last tile of my book.
constexpr const char* kBudgetTileName = "budget.title";
constexpr const char* kBudgetTileIcon = "budget";
constexpr const char* kOffersTileName = "query.showOffer";
constexpr const char* kCalculatorTileName = "menu.calculator";
constexpr const char* kOriginChooser = "screens.whereAreYou";

}  // namespace

// ---- tile tables

void Home::makeGuideTiles() {
    // Emptied first, so that a second call replaces the tiles instead of doubling them.
    guideButtonTable.clear();
    for (const ThemeEntry& entry : kThemeTiles) {
        HomeTile tile;
        tile.name = entry.name;
        tile.icon = entry.icon;
        if (entry.catId) {
            tile.catId = entry.catId;
            // The strings are copied into the tap handler, which outlives this loop. Tapping the
            // hotel tile, for instance, passes catId "h" and titleId "home.hotel".
            const std::string catId = entry.catId, titleId = entry.name;
            tile.onTap = [this, catId, titleId] {
                // When locationCheck() says no, the tap ends here and no screen is opened.
                if (!locationCheck()) return;
                goTo(kWhatToDo, "slideLeft", kForwardMs, {{"catId", catId}, {"titleId", titleId}});
            };
        } else {
            tile.onTap = [this] { goTo("screens.iCircuitList", "slideLeft", kForwardMs); };
        }
        guideButtonTable.push_back(std::move(tile));
    }
}

void Home::makeMyBookTiles() {
    myBookButtonTable.clear();
    for (const MyBookEntry& entry : kMyBookTiles) {
        HomeTile tile;
        tile.name = entry.name;
        tile.icon = entry.icon;
        if (entry.viewing) {
            // Built once while the table is made, then copied into the handler, so each tap passes
            // the same parameters.
            const json openParams{{"viewing", entry.viewing}, {"title", entry.name}};
            tile.onTap = [this, openParams] { goTo(kUserChoice, "slideLeft", kForwardMs, openParams); };
        } else {
            tile.onTap = [this] { goTo("screens.userTripList", "slideLeft", kForwardMs); };
        }
        myBookButtonTable.push_back(std::move(tile));
    }
    HomeTile budget;
    budget.name = kBudgetTileName;
    budget.icon = kBudgetTileIcon;
    // The opener is looked up at the tap, not when the table is made, so it can be set later.
    // While it is empty the tile does nothing.
    budget.onTap = [this] {
        if (budgetOpener) budgetOpener();
    };
    myBookButtonTable.push_back(std::move(budget));
}

// Runs on each build of the useful-information pane, so the categories are read afresh from the
// database. The fixed tiles for services, offers and the calculator follow the categories in that
// order.
void Home::makeCatListTiles() {
    catListButtonTable.clear();
    auto categories = guide().query->getUsefullInfo();
    // No result and an empty result are treated alike: the table stays empty, the fixed tiles
    // included, and the pane shows no grid.
    if (!categories || categories->empty()) return;
    for (const InfoCategoryRow& category : *categories) {
        HomeTile tile;
        tile.name = category.name.value_or("");
        tile.catId = category.catId;
        // Category pictures are files named by the database, not icons of the app's sheet, so they
        // go into iconFromDB and leave icon for the fixed tiles. onBuildButtonMatrix() tells the
        // two apart by this.
        tile.iconFromDB = category.icon;
        // The row is captured by value because the query result is gone once this method returns,
        // long before a tap.
        tile.onTap = [this, category] { openCategory(category); };
        catListButtonTable.push_back(std::move(tile));
    }
    HomeTile services;
    services.name = "home.services";
    services.icon = "sportNature";
    services.catId = "s";
    services.onTap = [this] {
        goTo(kWhatToDo, "zenlioSlideRight", kForwardMs, {{"catId", "s"}, {"titleId", "home.services"}});
    };
    catListButtonTable.push_back(std::move(services));
    // The travel offers start from the visitor's origin; the calculator has no other way in.
    HomeTile offers;
    offers.name = kOffersTileName;
    offers.icon = "bargain";
    offers.onTap = [this] {
        showOverlay(kOriginChooser, "zenlioSlideRight", guide().helperLib->defaultTransitionTime);
    };
    catListButtonTable.push_back(std::move(offers));
    HomeTile calculator;
    calculator.name = kCalculatorTileName;
    calculator.icon = "taxCalculator";
    calculator.onTap = [this] { guide().slidePanelLib->openCalculator(); };
    catListButtonTable.push_back(std::move(calculator));
}

// Chooses the screen by the number of items: a single one opens its own page directly, with the
// row under "item", while two or more open the list, with all rows under "itemTable".
void Home::openCategory(const InfoCategoryRow& category) {
    auto items = guide().query->getListFromUsefullInfoCatId(category.catId.value_or(""));
    // A category without items ignores the tap rather than opening an empty list.
    if (!items || items->empty()) return;
    const std::string title = category.name.value_or("");
    if (items->size() == 1) {
        goTo(kGenericItem, "slideLeft", kForwardMs, {{"item", rowParams(items->front())}, {"title", title}});
    } else {
        goTo(kGenericItemList, "slideLeft", kForwardMs, {{"itemTable", rowParams(*items)}, {"title", title}});
    }
}

// ---- guide pane

void Home::onBuildGuide() {
    // The order of these steps matters. The region is read before showPoiInfo() decides on its
    // icon, the tiles are sorted before buttons are tied to their positions, and the grid's bottom
    // must be known before the around-me button is placed under it.
    drawStartingPointBar();
    updateRegionInfo(false);
    showPoiInfo();
    orderGuideTiles();
    guideGridBottom_ = onBuildButtonMatrix(guideButtonTable, 0);
    displayAroundMeButton();
}

// Sorts the table itself, so the result is also the starting order of the next call. It must run
// before the grid is built, because the buttons find their tile by index.
void Home::orderGuideTiles() {
    const PropertyMgr* prefs = guide().gMainParams.userPrefProps.get();
    for (size_t i = 0; i < guideButtonTable.size(); ++i) {
        HomeTile& tile = guideButtonTable[i];
        // Without preferences, or with a stored value that is not a number, the tile counts as
        // unrated.
        const json stored = prefs ? prefs->get(tile.name) : json();
        const double rating = stored.is_number() ? stored.get<double>() : 0;
        // Unrated tiles (nothing or 0 stored) keep the order they were shown in last.
        tile.rating = rating != 0 ? rating : -static_cast<double>(i + 1);
    }
    // Highest rating first. With three tiles of which the third alone is rated 4, the values are
    // -1, -2 and 4, so the third moves to the front and the other two keep their order. The stable
    // sort does the same for equal ratings.
    std::stable_sort(guideButtonTable.begin(), guideButtonTable.end(),
                     [](const HomeTile& a, const HomeTile& b) { return a.rating > b.rating; });
}

void Home::drawStartingPointBar() {
    if (!barRow_) return;
    // The old bar goes first, so the method can be called again when the starting point has
    // changed its name.
    if (startingPointBar_) startingPointBar_->removeSelf();
    const UiLib& ui = *guide().uiLib;
    startingPointBar_ = barButton(kBarRowGap, ui.screenW - 2 * kBarRowGap, guide().helperLib->getStartingPoiName(),
                                  "ExpanderDown", false, [this] {
                                      // The handler reads topDisplayY and whiteBar at the tap, so
                                      // the overlay is placed by the values of that moment, not
                                      // those of the build.
                                      showOverlay("screens.overlaySelectStartingPoi", "", 0,
                                                  {{"yDisplay", topDisplayY + guide().uiLib->whiteBar}});
                                  });
    startingPointBar_->name = "home.startingPoint";
}

// Queries the region once and skips later calls unless force is set. The flag is set before the
// setting is looked at, so a search that is not by region also counts as read.
void Home::updateRegionInfo(bool force) {
    if (regionInfoRead_ && !force) return;
    regionInfoRead_ = true;
    const PropertyMgr& props = *guide().appProps;
    if (props.get("queryWhere", "aroundMe") != json("region")) return;
    regionInfo = guide().query->queryRegionsInfo(props.get("queryRegId"));
}

// Redraws the search icon and, where the region has a text, the info icon to its left. The result
// tells whether the info icon was drawn.
bool Home::showPoiInfo() {
    if (searchIcon_) searchIcon_->removeSelf();
    if (infoIcon_) infoIcon_->removeSelf();
    // Cleared even when there is no bar row to draw in, so that neither pointer is left on a
    // removed button.
    searchIcon_ = infoIcon_ = nullptr;
    if (!barRow_) return false;
    const UiLib& ui = *guide().uiLib;
    // Both icons are squares of whiteBar, set from the right edge. With a screen of 320, a gap of
    // 8 and a whiteBar of 40, search stands at 272 and info at 232.
    const double searchX = ui.screenW - kBarRowGap - ui.whiteBar;
    searchIcon_ = iconButton(searchX, "SearchFindInfo", [this] {
        if (!locationCheck()) return;
        goTo("screens.mainSearch", "slideLeft", kForwardMs, {{"searchMode", "restricted"}});
    });
    searchIcon_->name = "home.search";
    // Exactly one region with a text that is not empty is needed; with several there would be no
    // single one to open.
    const bool info = regionInfo && regionInfo->size() == 1 && regionInfo->front().info &&
                      !regionInfo->front().info->empty();
    if (info) {
        // The handler keeps its own copy of the row, so it does not depend on regionInfo staying
        // as it is.
        const json region = rowParams(regionInfo->front());
        infoIcon_ = iconButton(searchX - ui.whiteBar, "circleInfo", [this, region] {
            goTo("screens.infoRegions", "slideLeft", kForwardMs, {{"regionItem", region}});
        });
        infoIcon_->name = "home.regionInfo";
    }
    return info;
}

// Replaces the button under the guide grid by one that suits the state of the country detection: 0
// asks where the visitor is, 1 leads to the offers, and any other state, or none yet, opens the
// around-me screen.
void Home::displayAroundMeButton() {
    clearAroundMeButton();
    // The old button is already removed here, so on another pane the call just clears it.
    if (currentPane != kGuidePane || !scrollView_) return;
    const UiLib& ui = *guide().uiLib;
    const std::optional<int> state = guide().gpsLib->countryDetectionCompleted;
    // As wide as one of two columns: a screen of 320 with gaps of 8 gives (320 - 24) / 2 = 148.
    UiButtonParams b = topButton(scrollView_->content(), kTileGap, guideGridBottom_, (ui.screenW - 3 * kTileGap) / 2);
    b.scrollParent = scrollView_;
    b.hAlign = "center";
    if (state == 0) {
        b.text = text("query.whereAreYou");
        b.iconNormal = "homeAroundMe";
        b.callBack = [this](UiButton&) {
            // The overlay's own effect, whatever the quick-transition setting.
            showOverlay(kOriginChooser, "zenlioSlideRight", guide().helperLib->defaultTransitionTime);
        };
    } else if (state == 1) {
        b.text = text("query.showOffer");
        b.iconNormal = "bargain";
        b.rcBkColor = ui.homeOfferButtonBkColor;
        b.callBack = [this](UiButton&) { goToOffer(false); };
    } else {
        b.text = text("query.aroundMe");
        b.iconNormal = "homeAroundMe";
        b.callBack = [this](UiButton&) { goTo("screens.aroundMe", "zenlioSlideRight", kForwardMs); };
    }
    aroundMeButton_ = guide().uiWidget->createButton(std::move(b));
    aroundMeButton_->name = "home.aroundMe";
}

// The pointer is cleared with the button, so a repeated call does nothing.
void Home::clearAroundMeButton() {
    if (aroundMeButton_) aroundMeButton_->removeSelf();
    aroundMeButton_ = nullptr;
}

// ---- my-book and useful-information panes

void Home::onBuildMyBook() {
    const UiLib& ui = *guide().uiLib;
    // Three gaps are taken off: left, between the two buttons, and right. The second button
    // therefore starts at two gaps plus one half.
    const double half = (ui.screenW - 3 * kBarRowGap) / 2;
    barButton(kBarRowGap, half, text("userPref.introButton"), "editing", true, [this] {
        guide().statistics->logAccountOperation("Pref");
        goTo("screens.userPref", "crossFade", kForwardMs);
    })->name = "home.userPref";
    barButton(2 * kBarRowGap + half, half, text("menu.userAccount"), "userAccount", true, [this] {
        goTo("screens.myAccount", "crossFade", kForwardMs);
    })->name = "home.account";
    onBuildButtonMatrix(myBookButtonTable, 0);
}

void Home::onBuildUSefullInfo() {
    const UiLib& ui = *guide().uiLib;
    barButton(kBarRowGap, ui.screenW - 2 * kBarRowGap, text("menu.help"), "userAccount", false, [this] {
        // The help rows are queried at the tap, not when the pane is built.
        goTo(kGenericItemList, "slideLeft", kForwardMs,
             {{"itemTable", rowParams(guide().query->getListFromHelpApp())}, {"title", text("menu.help")}});
    })->name = "home.help";
    // The table has to be filled before the grid is built from it.
    makeCatListTiles();
    onBuildButtonMatrix(catListButtonTable, 0);
}

UiButton* Home::barButton(double x, double w, const std::string& label, const std::string& icon, bool centred,
                          std::function<void()> onTap) {
    // topButton() supplies the common look; what follows sets or replaces just what differs for
    // this kind of button.
    UiButtonParams b = topButton(barRow_, x, topDisplayY + kBarRowGap, w);
    b.text = label;
    b.iconNormal = icon;
    if (centred) {
        b.hAlign = "center";
    } else {
        b.align = "left";
        b.iconOffsetX = guide().uiLib->xMargin;
    }
    // The widget hands over the pressed button, which these handlers do not need, so a small
    // wrapper drops it.
    b.callBack = [onTap = std::move(onTap)](UiButton&) { onTap(); };
    return guide().uiWidget->createButton(std::move(b));
}

UiButton* Home::iconButton(double x, const std::string& icon, std::function<void()> onTap) {
    UiButtonParams b = topButton(barRow_, x, topDisplayY + kBarRowGap, guide().uiLib->whiteBar);
    b.vAlign = "center";
    // The background is replaced in both states, so pressing the icon does not show a coloured
    // square on the bar underneath.
    b.rcBkColor = kTouchableClear;
    b.rcSelBkColor = kTouchableClear;
    b.iconNormal = icon;
    b.callBack = [onTap = std::move(onTap)](UiButton&) { onTap(); };
    return guide().uiWidget->createButton(std::move(b));
}

// Fills in the size, colours and icon sheet shared by the bar buttons and the around-me button. It
// creates nothing: the caller adds text, icon and callback and passes the result to
// createButton().
UiButtonParams Home::topButton(platform::Group* group, double x, double y, double w) const {
    const UiLib& ui = *guide().uiLib;
    UiButtonParams b;
    b.group = group;
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = ui.whiteBar;
    b.fontSize = ui.fontButtonSize;
    b.textX = kBarLabelGap;
    b.rcBkColor = ui.homeTopButtonBkColor;
    b.rcSelBkColor = ui.homeTopButtonBkSelColor;
    b.textColor = ui.homeTopButtonLabelColor;
    b.textSelColor = ui.homeTopButtonLabelSelColor;
    b.iconW = b.iconH = ui.whiteBar * kBarIconShare;
    b.iconColor = ui.homeTopButtonLabelColor;
    b.iconSelColor = ui.homeTopButtonLabelSelColor;
    b.iconSheet = ui.AppImageSheet;
    b.iconSheetRef = ui.AppImageSheetRef;
    return b;
}

// ---- tile grid

int Home::tileColumns() const {
    const UiLib& ui = *guide().uiLib;
    // Three columns need both landscape and a tablet; a phone keeps two in either orientation.
    return ui.landscapeMode && (ui.isTablet || ui.isTabletHighRes) ? 3 : 2;
}

double Home::tileFontSize(double tileWidth) const {
    // The size grows by one for each kTileFontStep of width beyond the tile's height, rounded to
    // the nearest whole number, and stops at kTileFontMax.
    return std::min(kTileFontMax, std::floor((tileWidth - kTileHeight) / kTileFontStep + 0.5) + kTileFontBase);
}

std::string Home::tileText(const HomeTile& tile) const {
    // A name without a translation is shown as it is, which is how category names from the
    // database can reach the screen.
    return guide().localization->get(tile.name).value_or(tile.name);
}

// Lays the tiles out row by row from top and returns the y just below the last row, where the
// caller can go on. Without a scroll view nothing is drawn and top comes back unchanged.
double Home::onBuildButtonMatrix(std::vector<HomeTile>& tiles, double top) {
    if (!scrollView_) return top;
    const UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    platform::Group* content = scrollView_->content();
    const int columns = tileColumns();
    const double contentW = ui.screenW;
    // Rounded down so that the columns and their gaps fit the screen: 320 wide with gaps of 8 and
    // two columns gives 148.
    const double w = std::floor((contentW - kTileGap * (columns + 1)) / columns);
    const double fontSize = tileFontSize(w);
    // The callbacks keep a pointer to the table and not to a tile, since sorting or refilling
    // moves the tiles. The table must therefore outlive the buttons, so pass a member and not a
    // local.
    std::vector<HomeTile>* table = &tiles;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const HomeTile& tile = tiles[i];
        UiButtonParams b;
        b.group = content;
        b.scrollParent = scrollView_;
        // The remainder gives the column and the quotient the row. With two columns, tile 3 lands
        // in column 1 of row 1, at x = 8 + 156 = 164 for a width of 148 and a gap of 8.
        b.x = kTileGap + (i % columns) * (w + kTileGap);
        b.y = top + (i / columns) * kRowPitch;
        b.w = w;
        b.h = kTileHeight;
        b.text = tileText(tile);
        b.fontSize = fontSize;
        b.vAlign = "middle";
        b.rcBkColor = ui.homeTileBkColor;
        b.rcSelBkColor = ui.homeTileBkSelColor;
        b.textColor = ui.tileTextIconColor;
        b.textSelColor = ui.homeTileTextSelColor;
        b.iconW = b.iconH = kTileIconSize;
        if (tile.icon) {
            b.iconNormal = tile.icon;
            b.iconSheet = ui.AppImageSheet;
            b.iconSheetRef = ui.AppImageSheetRef;
            b.iconColor = ui.tileTextIconColor;
            b.iconSelColor = ui.homeTileIconSelColor;
        } else if (auto icon = tile.iconFromDB ? contentFile(kInfoIconFolder, *tile.iconFromDB) : std::nullopt) {
            // A picture of the content, in the tiles' icon colours like the sheet's icons, so that
            // it shows on the light tiles of the white scheme too; a name that is not a plain file
            // name has none.
            b.iconNormal = *icon;
            b.baseDir = platform::BaseDir::Documents;
            b.iconColor = ui.tileTextIconColor;
            b.iconSelColor = ui.homeTileIconSelColor;
        }
        b.callBack = [table](UiButton& pressed) {
            const size_t id = pressed.tag.value("buttonId", size_t{0});
            // The table may have become shorter since the button was made, so the index is checked
            // at the tap.
            if (id >= table->size()) return;
            // A copy: the tap may rebuild the table it came from.
            auto onTap = (*table)[id].onTap;
            if (onTap) onTap();
        };
        UiButton* button = guide().uiWidget->createButton(std::move(b));
        // The index is what ties the button to its tile; the callback reads it back from the tag.
        button->tag["buttonId"] = i;
        button->name = "home.tile." + tile.name;
    }
    // Rounded up to whole rows: 9 tiles in two columns make 5 rows with 1 tile in the last. An
    // empty table makes 0 rows, so top is returned.
    const size_t rows = (tiles.size() + columns - 1) / columns;
    const size_t inLastRow = tiles.size() % columns;
    if (inLastRow != 0) {
        // Plain cells fill the last row, so the grid keeps its edge.
        const double rowY = top + (rows - 1) * kRowPitch;
        const double x = kTileGap + inLastRow * (w + kTileGap);
        // Dividing the free width by the tile width and rounding gives the number of empty cells.
        // For a screen of 320 with one tile in the last row, (320 - 164) / 148 is about 1.05, so
        // one cell is added.
        const long fillers = std::lround((contentW - x) / w);
        for (long k = 0; k < fillers; ++k) {
            platform::Rect* cell = display.newRect(content, x + k * (w + kTileGap), rowY + kTileGap, w, kTileHeight);
            // Anchored at the top left, so that x and y mean the cell's corner.
            cell->anchorX = cell->anchorY = 0;
            cell->setFillColor(ui.homeTileBkColor);
        }
    }
    return top + rows * kRowPitch;
}

}  // namespace valdoria
