/*
 * Shows one web address in a native web view and keeps the controls around it in step with that
 * view. The params are stored first; the first build then creates the view, connects its events
 * and requests the address, while later builds only fit the existing view to the new layout. The
 * view's events end the spinner and set the state of the back and forward buttons. The view and
 * the spinner are held by weak references, so their users test them before use. On leaving, the
 * view is silenced and slid out, and it is removed once the screen is hidden or destroyed.
 */
#include "app/screens/embedWebsite.h"

#include "app/Guide.h"
#include "platform/core/Console.h"
#include "platform/native/UrlSchemes.h"

namespace valdoria {

EmbedWebsite::EmbedWebsite(Guide& guide) : Screen(guide, removedAtEveryHide("slideRight", kCloseMs, false)) {}

void EmbedWebsite::onCreateData(const nlohmann::json& createParams) {
    url = textParam(createParams, "url");
    title = textParam(createParams, "title");
}

void EmbedWebsite::buildUI(platform::Group& group) {
    // A rebuild during a load ends the spinner for good; the page keeps loading.
    removeSpinner();
    UiLib& ui = *guide().uiLib;
    drawBackground();
    drawTitleBar(title.empty() ? std::nullopt : std::optional<std::string>(title));
    UiLib::BottomBarParams bottom;
    bottom.group = &group;
    ui.displayBottomBar(bottom);
    const double buttonW = kNavigationButtonWidth * ui.sizeRatio;
    // The two buttons meet at the middle of the screen: with a width of 400 and a size ratio of 1,
    // back covers 140 to 200 and forward 200 to 260.
    backButton = navigationButton(group, ui.screenW / 2 - buttonW, false);
    nextButton = navigationButton(group, ui.screenW / 2, true);
    // The view survived the release of the earlier display, so it is only resized and the new
    // buttons take its state. Requesting the address again would lose the page the user had
    // reached.
    if (webView_) {
        placeWebView();
        updateButtons();
        return;
    }
    if (ui.platformName == platform::kPlatformAndroid) startSpinner();
    platform::WebView* view = guide().sys().native().newWebView(0, 0, ui.screenW, ui.screenH);
    view->name = "embedWebsite.webView";
    webView_ = view;
    placeWebView();
    // Connected before the request, so that no event of the first load is missed.
    view->onUrlEvent = [this](const platform::WebUrlEvent& event) { onUrlEvent(event); };
    // A refused address leaves the view empty. The spinner has to be stopped here, because without
    // a request no load event would come to end it.
    if (!platform::isWebUrl(url)) {
        platform::consoleLog("embedWebsite: not a web address, not shown: " + url);
        removeSpinner();
        updateButtons();
        return;
    }
    view->request(url);
}

UiButton* EmbedWebsite::navigationButton(platform::Group& group, double x, bool forward) {
    UiLib& ui = *guide().uiLib;
    UiButtonParams b;
    b.group = &group;
    b.x = x;
    b.y = ui.screenH - ui.bottomBar;
    b.w = kNavigationButtonWidth * ui.sizeRatio;
    b.h = ui.bottomBar;
    // Invisible, but it takes the touches over its whole cell.
    constexpr platform::Color kClear{0, 0, 0, 0.005};
    b.rcBkColor = kClear;
    b.rcSelBkColor = kClear;
    b.iconNormal = kNavigationIcon;
    b.iconW = b.iconH = kNavigationIconSize * ui.sizeRatio;
    b.iconColor = ui.textBottomBar;
    b.iconSelColor = ui.bottomBarSelectText;
    // The view is asked again at the touch, since its history may have changed after the button
    // was last updated.
    b.callBack = [this, forward](UiButton&) {
        platform::WebView* view = webView_.get();
        if (!view) return;
        if (forward ? view->canGoForward() : view->canGoBack()) {
            if (forward) {
                view->forward();
            } else {
                view->back();
            }
        }
        updateButtons();
    };
    UiButton* button = guide().uiWidget->createButton(std::move(b));
    button->name = forward ? "embedWebsite.forward" : "embedWebsite.back";
    // One icon serves both directions: it is turned by half a circle for forward, in its normal
    // and its selected image.
    if (forward) {
        for (platform::Image* icon : {button->img, button->imgOver}) {
            if (icon) icon->rotation = 180;
        }
    }
    return button;
}

void EmbedWebsite::placeWebView() {
    platform::WebView* view = webView_.get();
    if (!view) return;
    const UiLib& ui = *guide().uiLib;
    // The view fills the space between viewY and the bottom bar, and its position is its centre.
    // With a screen height of 800, viewY 90 and a bottom bar of 50, the height is 660 and y is
    // 420. The minimum of 1 keeps the size positive on a very short screen.
    const double height = std::max(1.0, ui.screenH - ui.viewY - ui.bottomBar);
    view->setSize(ui.screenW, height);
    view->x = ui.screenW / 2;
    view->y = ui.viewY + height / 2;
}

void EmbedWebsite::startSpinner() {
    UiLib& ui = *guide().uiLib;
    const double size = kSpinnerSize * ui.sizeRatio;
    platform::Image* spinner =
        guide().sys().display().newImageRect(sceneGroup, kSpinnerIcon, platform::BaseDir::Resource, size, size);
    if (!spinner) return;
    spinner->name = "embedWebsite.spinner";
    spinner->x = ui.screenW - ui.xMargin - size / 2;
    spinner->y = ui.topBarY + ui.topBarH / 2;
    spinner->setFillColor(ui.infoTextLightColor);
    loadingImg_ = spinner;
    // The turn advances by frames, not by time: at 2 degrees a frame, a full circle takes 180
    // frames.
    spinnerFrames_ = guide().sys().runtime().enterFrame.connect([this](const platform::FrameEvent&) {
        if (platform::Image* turning = loadingImg_.get()) turning->rotation += kSpinnerStepDegrees;
    });
}

void EmbedWebsite::removeSpinner() {
    spinnerFrames_.cancel();
    if (platform::Image* spinner = loadingImg_.get()) spinner->removeSelf();
    loadingImg_ = {};
}

void EmbedWebsite::onUrlEvent(const platform::WebUrlEvent& event) {
    // An event that is neither "loaded" nor without a type counts as a navigation, and its address
    // must pass the same check as the first one.
    const bool navigation = event.type != "loaded" && !event.type.empty();
    if (navigation && !platform::isWebUrl(event.url)) {
        platform::consoleLog("embedWebsite: not a web address, not followed: " + event.url);
        if (platform::WebView* view = webView_.get()) view->stop();
    }
    // A page that failed ends the wait as well as one that came in.
    if (event.type == "loaded" || event.errorCode != 0) removeSpinner();
    updateButtons();
}

void EmbedWebsite::updateButtons() {
    platform::WebView* view = webView_.get();
    if (!view) return;
    if (backButton) backButton->disable(!view->canGoBack());
    if (nextButton) nextButton->disable(!view->canGoForward());
}

void EmbedWebsite::beforeLeaving() {
    platform::WebView* view = webView_.get();
    if (!view) return;
    // The handler goes before the stop, so an event raised by stopping cannot reach a screen that
    // is leaving.
    view->onUrlEvent = nullptr;
    view->stop();
    platform::TweenParams out;
    // x is the centre of the view, so half its width is added to take it wholly past the right
    // edge: a view 400 wide on a screen of 400 ends at 600. The time is the one given to the
    // screen's own close, so both move together.
    out.x = guide().uiLib->screenW + view->width() / 2;
    out.timeMs = kCloseMs;
    guide().sys().transitions().to(view, out);
}

void EmbedWebsite::didHide() { releaseWebView(); }

// Covers a screen destroyed without a hide; after a hide the reference is already empty and
// nothing happens.
void EmbedWebsite::destroyed() { releaseWebView(); }

void EmbedWebsite::releaseWebView() {
    if (platform::WebView* view = webView_.get()) view->removeSelf();
    webView_ = {};
}

void EmbedWebsite::onReleaseUI() {
    // The web view outlives a rebuild; it goes with the screen.
    removeSpinner();
    // The view may still report events between two builds; updateButtons then skips the cleared
    // pointers instead of touching released buttons.
    backButton = nextButton = nullptr;
    Screen::onReleaseUI();
}

}  // namespace valdoria
