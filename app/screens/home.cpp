// The home screen's life, its frame (background, header, tabs) and what the
// overlays above it call. The panes and their tile grids are in homePanes.cpp.
#include "app/screens/home.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/libs/UiButton.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

using nlohmann::json;

namespace {

constexpr const char* kTravelOffer = "screens.travelOffer";
constexpr const char* kQueryFilters = "screens.queryFilters";
constexpr const char* kBackgroundPicture = "app/whatToDo.jpg";
constexpr const char* kHeaderPicture = "app/home.jpg";
constexpr const char* kWideHeaderPicture = "app/home_l.jpg";
// The app's name lies on the header picture, whatever the scheme.
constexpr platform::Color kAppNameColor{1, 1, 1, 1};
constexpr double kTabIconGap = 2;

// The label is a localisation key and the icon a frame of the App icon sheet.
struct TabEntry {
    int pane;
    const char* label;
    const char* icon;
};
// The order is that of the tabs from left to right. selectPane pairs this table with tabs_ by
// index, so both must keep the same order and length.
constexpr TabEntry kTabs[] = {
    {Home::kGuidePane, "home.guide", "guideBar"},
    {Home::kMyBookPane, "home.myBook", "BookBar"},
    {Home::kUsefulInfoPane, "home.usefulInfo", "InfoBar"},
};

ScreenTraits homeTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::EveryShow;
    traits.removal = Removal::Others;
    traits.pushesBackStep = false;
    return traits;
}

}  // namespace

Home::Home(Guide& guide) : Screen(guide, homeTraits()) {}

// ---- life

void Home::onCreateData(const json&) {
    guide().updateApp->initDB();
    // Set only at creation, so a later show comes back to the pane the user last chose.
    currentPane = kGuidePane;
    makeGuideTiles();
    makeMyBookTiles();
    budgetOpener = [this] { goTo("screens.budget", "slideLeft", kForwardMs); };
}

// The check starts a transfer, and the first one loads the network library: it waits
// until the screen's first frame is up.
void Home::didShow() {
    keepWhileShown(guide().sys().loop().setTimeout(platform::EventLoop::kFrameIntervalMs, [this] { detectUpdate(); }));
}

void Home::willHide() {
    // Read before the release, which drops the scroll view; the next build puts the position back.
    if (scrollView_) lastScrollViewYpos = scrollView_->getContentPosition().y;
}

// Drops the pointers into the display that is going. Methods that may be called between two
// builds, such as onBuildScrollView and refreshStartingPoi, test them and return early. The tiles,
// the chosen pane and the saved scroll position stay for the next build.
void Home::onReleaseUI() {
    clearAroundMeButton();
    scrollView_ = nullptr;
    paneArea_ = nullptr;
    barRow_ = nullptr;
    startingPointBar_ = searchIcon_ = infoIcon_ = nullptr;
    tabs_.clear();
    Screen::onReleaseUI();
}

// Two independent steps: ask for the content version when the date has changed since the last
// check, then offer an update if a version fetch has finished. Three shows on one day ask once,
// but each of them looks for a finished fetch.
void Home::detectUpdate() {
    UpdateApp& update = *guide().updateApp;
    const std::string today = guide().dateLib->getCurrentDate();
    if (lastCheckDate != today) {
        lastCheckDate = today;
        update.getDBVersion();
    }
    // The fetch ends after the show that started it: a later show offers the update.
    if (update.dbVersionDownloadState == UpdateApp::kDone) {
        // Cleared before the offer, so one finished fetch leads to one offer and not to another at
        // every show.
        update.dbVersionDownloadState.reset();
        UpdateOptions options;
        options.askUserToUpdateNow = true;
        options.doNotReinit = true;
        update.downloadUpdates(options);
    }
}

// ---- build

void Home::buildUI(platform::Group& group) {
    // The order of the calls is the stacking order, from the background up to the tabs. The header
    // must also come before the pane, because it sets topDisplayY, from which the pane takes its
    // top.
    UiLib& ui = *guide().uiLib;
    drawBackgroundPicture(group);
    drawHeader(group);
    paneArea_ = guide().sys().display().newGroup(&group);
    onBuildScrollView();
    // The first ad of this screen's life waits 2000 ms; later shows pass no delay, as
    // isAdsDisplayed outlives the display.
    guide().adsLib->display(&group, 0, ui.screenW, ui.landscapePhotoMode, "home", isAdsDisplayed ? 0 : kFirstAdDelayMs);
    isAdsDisplayed = true;
    UiLib::TitleBarParams bar;
    bar.group = &group;
    bar.showMenu = true;
    bar.showBarColor = false;
    ui.displayTitleBar(bar);
    drawTabs(group);
    // Set only by a hide, and the pane is still the same one, so the position fits the content
    // just built. It is used once and then cleared.
    if (lastScrollViewYpos && scrollView_) scrollView_->setContentPosition({0, *lastScrollViewYpos});
    lastScrollViewYpos.reset();
}

void Home::drawBackgroundPicture(platform::Group& group) {
    auto& display = guide().sys().display();
    const UiLib& ui = *guide().uiLib;
    const double w = ui.screenW, h = ui.screenH;
    // A colour set here replaces the picture altogether.
    if (ui.overideDefaultBackground) {
        platform::Rect* plain = display.newRect(&group, 0, 0, w, h);
        plain->anchorX = plain->anchorY = 0;
        plain->setFillColor(*ui.overideDefaultBackground);
        return;
    }
    // A missing picture is skipped.
    platform::Image* picture =
        display.newImageRect(&group, kBackgroundPicture, platform::BaseDir::Documents, kBackgroundWidth, kBackgroundHeight);
    if (!picture) return;
    picture->x = w / 2;
    picture->y = h / 2;
    // The larger ratio makes the picture cover the screen without distortion, cutting off what
    // sticks out. On a screen of 400 by 800 the ratios are 1.11 and 1.48; with 1.48 the picture is
    // about 533 by 800 and loses some of both sides.
    picture->xScale = picture->yScale = std::max(w / kBackgroundWidth, h / kBackgroundHeight);
}

void Home::drawHeader(platform::Group& group) {
    auto& display = guide().sys().display();
    const UiLib& ui = *guide().uiLib;
    const bool wide = ui.landscapePhotoMode;
    // The picture is fitted to the screen width and its height follows. On an upright screen 360
    // wide the scale is 360 / 720 = 0.5, which gives a nominal height of 225.
    const double scale = ui.screenW / (wide ? kWideHeaderWidth : kHeaderWidth);
    // Without the picture the layout keeps the place the picture would take at its nominal size.
    topDisplayY = (wide ? kWideHeaderNominalHeight : kHeaderNominalHeight) * scale;
    if (platform::Image* header =
            display.newImage(&group, wide ? kWideHeaderPicture : kHeaderPicture, platform::BaseDir::Documents)) {
        header->anchorY = 0;
        header->x = ui.screenW / 2;
        header->y = 0;
        header->xScale = header->yScale = scale;
        // The real height replaces the nominal one: at a scale of 0.5, a picture 500 high puts the
        // pane's start at 250 instead of 225.
        topDisplayY = header->height() * scale;
    }
    platform::TextOptions name;
    name.text = text("app.Name");
    name.font = ui.fontTitleBold;
    name.fontSize = kAppNameFontSize;
    platform::Text* title = display.newText(&group, name);
    title->anchorX = 0;
    title->x = ui.xMargin;
    title->y = ui.topBarHH;
    title->setFillColor(kAppNameColor);
}

void Home::drawTabs(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    // The tabs share the width equally: 120 each on a screen 360 wide.
    const double tabW = ui.screenW / std::size(kTabs);
    tabs_.clear();
    for (size_t i = 0; i < std::size(kTabs); ++i) {
        const TabEntry& tab = kTabs[i];
        UiButtonParams b;
        b.group = &group;
        b.x = i * tabW;
        b.y = ui.screenH - ui.bottomBar;
        b.w = tabW;
        b.h = ui.bottomBar;
        b.text = text(tab.label);
        b.fontSize = ui.fontSmallSize;
        b.vAlign = "center";
        b.vAlignDeltaSpace = kTabIconGap;
        // Both states have the same background, so a selected tab shows by its text colour, icon
        // colour and underline.
        b.rcBkColor = ui.colorBottomBar;
        b.rcSelBkColor = ui.colorBottomBar;
        b.textColor = ui.textBottomBar;
        b.textSelColor = ui.bottomBarSelectText;
        b.iconNormal = tab.icon;
        b.iconW = b.iconH = ui.mainTabBarIconSize;
        b.iconColor = ui.textBottomBar;
        b.iconSelColor = ui.bottomBarSelectText;
        b.iconSheet = ui.AppImageSheet;
        b.iconSheetRef = ui.AppImageSheetRef;
        b.selectionType = "underline";
        b.underlineColor = ui.bottomBarSelectText;
        const int pane = tab.pane;
        b.callBack = [this, pane](UiButton&) { selectPane(pane); };
        UiButton* button = guide().uiWidget->createButton(std::move(b));
        button->name = std::string("home.tab.") + tab.label;
        // The buttons are new at every build, so the selection is set again from currentPane.
        button->select(pane == currentPane);
        tabs_.push_back(button);
    }
}

// A touch on the current tab changes nothing, so its scroll position is kept. currentPane must be
// set before the rebuild, which chooses the builder by it.
void Home::selectPane(int pane) {
    if (pane == currentPane) return;
    currentPane = pane;
    for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->select(kTabs[i].pane == pane);
    onBuildScrollView();
}

// Rebuilds the pane alone, both during a full build and after a change of tab; the header, ad,
// title bar and tabs are left as they are. Without a pane area the screen is not built and there
// is nothing to do.
void Home::onBuildScrollView() {
    if (!paneArea_) return;
    clearAroundMeButton();
    // This removes the scroll view and the bar row with their contents, so the pointers to them
    // are cleared before a builder can use them.
    paneArea_->removeAll();
    scrollView_ = nullptr;
    barRow_ = nullptr;
    startingPointBar_ = searchIcon_ = infoIcon_ = nullptr;

    const UiLib& ui = *guide().uiLib;
    platform::ScrollViewOptions options;
    options.top = topDisplayY + ui.whiteBar + kPaneGapTop;
    options.width = ui.screenW;
    // What remains between the top and the tabs, never below zero. With a screen height of 800, a
    // top of 271, a bottom bar of 50 and the gap of 8, the pane is 471 high.
    options.height = std::max(0.0, ui.screenH - ui.bottomBar - kPaneGapBottom - options.top);
    options.horizontalScrollDisabled = true;
    options.scrollBar = guide().uiLib->getScrollBarInfo().options();
    scrollView_ = guide().sys().widgets().newScrollView(paneArea_, options);
    scrollView_->name = "home.pane";
    // Created after the scroll view, so the bar's buttons lie above the scrolling content.
    barRow_ = guide().sys().display().newGroup(paneArea_);
    switch (currentPane) {
        case kMyBookPane:
            onBuildMyBook();
            break;
        case kUsefulInfoPane:
            onBuildUSefullInfo();
            break;
        default:
            onBuildGuide();
            break;
    }
}

// ---- called by the overlays

void Home::refreshStartingPoi() {
    // Without a starting-point bar on display there is nothing to redraw. The region rows are
    // dropped and read again by force, since those held belong to the earlier scope.
    if (!startingPointBar_) return;
    regionInfo.reset();
    drawStartingPointBar();
    updateRegionInfo(true);
    showPoiInfo();
}

void Home::selectStartingPoi(const std::string& displayMode) {
    // The overlay's own effect, whatever the quick-transition setting.
    showOverlay(kQueryFilters, "crossFade", guide().helperLib->defaultTransitionTime, {{"displayMode", displayMode}});
}

void Home::onSetWhereAreYouFrom(const std::string& countryCode, const std::string& countryAdminCode, bool offer) {
    GpsLib& gps = *guide().gpsLib;
    const auto& content = guide().updateApp->info;
    // Both codes must match those of the installed content. With content for CA and QC, a choice
    // of CA and ON counts as another country, and so does any choice while no content info is
    // present.
    const bool ownCountry =
        content && content->countryCode == countryCode && content->countryAdminCode == countryAdminCode;
    gps.countryDetectionCompleted = ownCountry ? std::nullopt : std::optional<int>(1);
    // The ads pick their country from these.
    gps.countryCode = countryCode;
    gps.countryAdminCode = countryAdminCode;
    // Comes after the codes are stored, because goToOffer reads the country from there.
    if (offer) goToOffer(true);
}

void Home::goToOffer(bool immediate) {
    const GpsLib& gps = *guide().gpsLib;
    // An unknown country is passed as null, so the key is present in either case.
    json offerParams{{"countryCode", gps.countryCode ? json(*gps.countryCode) : json()}};
    if (immediate) {
        goTo(kTravelOffer, "", 0, std::move(offerParams));
    } else {
        goTo(kTravelOffer, "slideLeft", kForwardMs, std::move(offerParams));
    }
}

bool Home::locationCheck() {
    const json where = guide().appProps->get("queryWhere", "aroundMe");
    // A setting never stored counts as around me, so the alert also appears for a user who has
    // chosen no scope. Any other scope passes without a location.
    if (guide().gpsLib->isOn || where != json("aroundMe")) return true;
    guide().sys().native().showAlert(text("app.Name"), text("app.noGpsSignalThematic"), {text("app.ok")});
    return false;
}

}  // namespace valdoria
