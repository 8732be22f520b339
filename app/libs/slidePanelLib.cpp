/*
 * Runs the sliding main menu, made of a dimming rectangle that swallows touches and a panel that
 * tweens between a place off the screen edge and its open place. showMainMenu creates both, fills
 * the panel with rows and pushes a back key handler. closeMenu marks the menu as closing and
 * starts the fade and the slide; when the slide ends, endOfSlide drops the menu and clears the
 * flag in UiLib. Display objects are removed through the event loop, not inside the callback that
 * asked for it.
 */
#include "app/libs/slidePanelLib.h"

#include "app/libs/UiButton.h"
#include "app/libs/helperLib.h"
#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "platform/widget/Widgets.h"

namespace valdoria {

namespace {

constexpr const char* kHome = "screens.home";
constexpr const char* kBrowser = "screens.whatToDo";
constexpr const char* kCalculator = "screens.taxTips";
constexpr double kRowLabelX = 10;
constexpr double kHeaderTextX = -5, kHeaderIconX = -5;
constexpr platform::Color kMenuFill{0, 0, 0, 0.01};

// One menu row: the icon's frame in the app's image sheet, the text key passed to ui.text, and the
// scene the row opens.
struct Row {
    const char* frame;
    const char* label;
    const char* scene;
};
constexpr Row kRows[] = {
    {"mainScreen", "menu.home", kHome},
    {"settings", "menu.settings", "screens.settings"},
    {"userAccount", "menu.userAccount", "screens.myAccount"},
    {"loaderBig", "update.title", "screens.update"},
    {"customerSupport", "menu.customerSupport", "screens.customerService"},
    {"about", "menu.about", "screens.about"},
};

}  // namespace

// Covers the area with a black rectangle and fades it in from alpha 0 to p.alpha. It is made hit
// testable because it has to catch touches from the start, while it is still invisible.
BlockingPanel::BlockingPanel(platform::System& sys, const BlockingPanelParams& p)
    : sys_(sys), speed_(p.speed) {
    platform::Display& display = sys.display();
    platform::Group* parent = p.group ? p.group : &sys.stage().sceneLayer();
    platform::Rect* r = display.newRect(parent, 0, p.top, display.contentWidth(),
                                        p.height.value_or(display.contentHeight()));
    r->anchorX = r->anchorY = 0;
    r->setFillColor({0, 0, 0, 1});
    r->alpha = 0;
    r->isHitTestable = true;
    r->name = "blockingPanel";
    rect_ = r;
    // Every phase calls back; the touch goes no further.
    touch_ = r->touch.connect([cb = p.callBack](platform::TouchEvent&) {
        if (cb) cb();
        return true;
    });
    // Taps are separate events from touches, so they are swallowed too; otherwise they could reach
    // what lies under the dim.
    tap_ = r->tap.connect([](platform::TapEvent&) { return true; });
    platform::TweenParams in;
    in.alpha = p.alpha;
    in.timeMs = p.speed;
    in.easing = platform::Easing::OutExpo;
    platform::Transitions& tr = sys.transitions();
    fade_ = tr.scoped(tr.to(r, in));
}

BlockingPanel::~BlockingPanel() { clear(); }

// May be reached from the end of fadeOut, from endOfSlide and from the destructor; cleared_ lets
// the work happen once.
void BlockingPanel::clear() {
    if (cleared_) return;
    cleared_ = true;
    fade_.cancel();
    touch_.cancel();
    tap_.cancel();
    // After the touch being dispatched, which may be the one that asked for this.
    sys_.loop().post([r = rect_] {
        if (platform::Rect* rect = r.get()) rect->removeSelf();
    });
}

void BlockingPanel::fadeOut() {
    platform::Rect* r = rect_.get();
    if (cleared_ || !r) return;
    platform::TweenParams out;
    out.alpha = 0;
    out.timeMs = speed_;
    out.easing = platform::Easing::OutExpo;
    // Capturing this relies on the destructor calling clear, which cancels the fade before the
    // panel goes.
    out.onComplete = [this](platform::DisplayObject*) { clear(); };
    platform::Transitions& tr = sys_.transitions();
    fade_ = tr.scoped(tr.to(r, out));
}

// Places the closed panel just outside its edge. With a content width of 320 and no width given, a
// left panel is 0.33 * 320 = 105.6 wide and starts at x = -105.6; show then moves it to 0. A
// location other than left, right or bottom is treated as top.
SlidePanel::SlidePanel(platform::System& sys, SlidePanelOptions options) : sys_(sys), options_(std::move(options)) {
    name = "slidePanel";
    const double cw = sys.display().contentWidth(), ch = sys.display().contentHeight();
    const bool across = options_.location == "top" || options_.location == "bottom";
    width_ = options_.width.value_or(across ? cw : 0.33 * cw);
    height_ = options_.height.value_or(across ? 0.33 * ch : ch);
    if (options_.location == "left") {
        x = -width_;
        y = ch / 2;
    } else if (options_.location == "right") {
        x = cw;
        y = ch / 2;
    } else if (options_.location == "bottom") {
        x = options_.xPos;
        y = ch;
    } else {
        x = cw / 2;
        y = sys.statusBar().visibleHeight();
    }
}

void SlidePanel::slide(double toX, double toY, platform::Easing easing) {
    platform::TweenParams t;
    t.x = toX;
    t.y = toY;
    t.timeMs = options_.speed;
    t.easing = easing;
    // The owner is told through the same callback after opening and after closing; completeState
    // tells it which.
    t.onComplete = [this](platform::DisplayObject*) {
        if (options_.onComplete) options_.onComplete(*this);
    };
    platform::Transitions& tr = sys_.transitions();
    move_ = tr.scoped(tr.to(this, t));
}

void SlidePanel::show() {
    if (openState) return;
    openState = true;
    // Set before the slide starts, because a slide that takes no time may call back before slide
    // returns. Without an onComplete the state is left alone.
    if (options_.onComplete) completeState = "shown";
    const double cw = sys_.display().contentWidth(), ch = sys_.display().contentHeight();
    const std::string& at = options_.location;
    if (at == "left") slide(0, y, options_.inEasing);
    else if (at == "right") slide(cw - width_, y, options_.inEasing);
    else if (at == "bottom") slide(options_.xPos, ch - height_ - options_.yPos, options_.inEasing);
    else slide(x, sys_.statusBar().visibleHeight() + height_, options_.inEasing);
}

void SlidePanel::hide() {
    if (!openState) return;
    openState = false;
    if (options_.onComplete) completeState = "hidden";
    const double cw = sys_.display().contentWidth(), ch = sys_.display().contentHeight();
    const std::string& at = options_.location;
    if (at == "left") slide(-width_, y, options_.outEasing);
    else if (at == "right") slide(cw, y, options_.outEasing);
    else if (at == "bottom") slide(options_.xPos, ch, options_.outEasing);
    else slide(x, sys_.statusBar().visibleHeight(), options_.outEasing);
}

bool SlidePanel::swap() {
    if (openState) hide();
    else show();
    return openState;
}

SlidePanelLib::SlidePanelLib(platform::System& sys, Links links) : sys_(sys), links_(links) {}

SlidePanelLib::~SlidePanelLib() = default;

// The dim lasts as long as someone holds the returned pointer: dropping the last reference clears
// it.
std::shared_ptr<BlockingPanel> SlidePanelLib::showBlockingPanel(const BlockingPanelParams& params) {
    return std::make_shared<BlockingPanel>(sys_, params);
}

// The scene layer owns the panel; the returned pointer is only for access, and removeSelf ends the
// panel's life.
SlidePanel* SlidePanelLib::newMenuPanel(SlidePanelOptions options) {
    return sys_.stage().sceneLayer().insert(std::make_unique<SlidePanel>(sys_, std::move(options)));
}

void SlidePanelLib::showMainMenu() {
    UiLib& ui = links_.uiLib;
    // The flag is cleared in endOfSlide and not in closeMenu, so a call made while the old menu
    // still slides out returns here.
    if (ui.showMainMenu) return;
    ui.showMainMenu = true;
    // The native map would cover the menu: it goes, and the menu stands still over an opaque dim.
    const bool nativeMap = links_.showNativeMap(false);
    const double alpha = nativeMap ? 1 : kMenuDim, timeMs = nativeMap ? 0 : kMenuTimeMs;
    platform::Display& display = sys_.display();
    const double r = ui.sizeRatio, ch = display.contentHeight(), w = kMenuWidth * r;

    menu_ = std::make_unique<Menu>();
    BlockingPanelParams dim;
    dim.speed = timeMs;
    dim.alpha = alpha;
    dim.callBack = [this] { closeMenu(); };
    menu_->dim = showBlockingPanel(dim);

    SlidePanelOptions o;
    o.location = "right";
    o.width = w;
    o.height = ch;
    o.speed = timeMs;
    o.inEasing = o.outEasing = platform::Easing::OutExpo;
    o.onComplete = [this](SlidePanel& p) { endOfSlide(p); };
    SlidePanel* panel = newMenuPanel(std::move(o));
    panel->name = "mainMenu";
    // The constructor put a right-hand panel at y = ch / 2. The menu lays out its content from the
    // top, so y is set to 0 before show, which slides to the y it finds.
    panel->y = 0;
    menu_->panel = panel;
    platform::Rect* bk = display.newRect(panel, 0, 0, w, ch);
    bk->anchorX = bk->anchorY = 0;
    bk->setFillColor(ui.menuBkColor);
    // The panel takes the touches that fall between its rows.
    bk->isHitTestable = true;
    bk->touch.connect([](platform::TouchEvent&) { return true; }).detach();

    UiButtonParams header;
    header.group = panel;
    header.x = 0;
    header.y = ui.topBarY;
    header.w = w;
    header.h = kHeaderHeight;
    header.text = "Menu";
    header.fontSize = ui.fontTitleSize;
    header.align = "left";
    header.textX = kHeaderTextX;
    header.iconNormal = "menu";
    header.iconW = header.iconH = kHeaderIcon;
    header.iconOffsetX = kHeaderIconX;
    header.iconSheet = ui.AppImageSheet;
    header.iconSheetRef = ui.AppImageSheetRef;
    header.iconColor = ui.menuTextIconColor;
    header.iconSelColor = ui.accentIconColor;
    header.textColor = ui.menuTextIconColor;
    header.textSelColor = ui.accentTextColor;
    header.rcBkColor = header.rcSelBkColor = kMenuFill;
    header.callBack = [this](UiButton&) { closeMenu(); };
    links_.uiWidget.createButton(std::move(header))->name = "mainMenu.header";

    menu_->sceneOptions.effect = "crossFade";
    menu_->sceneOptions.timeMs = kMenuTimeMs;
    // The options are checked once here and kept with the menu for goTo; their time stays
    // kMenuTimeMs even when the menu itself does not move.
    links_.helperLib.validateComposerTransition(menu_->sceneOptions);

    platform::ScrollViewOptions sv;
    sv.left = 0;
    sv.top = ui.viewY + ui.ySpace;
    sv.width = w;
    // The list takes what is left below its top: with ch = 480, viewY = 60 and ySpace = 10 it
    // starts at 70 and is 410 high.
    sv.height = ch - sv.top;
    sv.horizontalScrollDisabled = true;
    sv.scrollBar = ui.getScrollBarInfo().options();
    platform::ScrollView* scroll = sys_.widgets().newScrollView(panel, sv);

    const bool withAccount = links_.offersAccount();
    const bool onHome = sys_.scenes().currentSceneName() == kHome;
    double y = 0;
    for (const Row& row : kRows) {
        const std::string scene = row.scene;
        // Skipped before y advances, so the missing account row leaves no gap.
        if (scene == "screens.myAccount" && !withAccount) continue;
        UiButtonParams b;
        b.group = scroll->content();
        b.scrollParent = scroll;
        b.x = 0;
        b.y = y;
        b.w = w;
        b.h = ui.whiteBar;
        b.text = ui.text(row.label);
        b.fontSize = ui.fontListSize;
        b.align = "left";
        b.textX = kRowLabelX;
        b.iconNormal = row.frame;
        b.iconW = b.iconH = kRowIcon;
        b.iconOffsetX = kRowLabelX;
        b.iconSheet = ui.AppImageSheet;
        b.iconSheetRef = ui.AppImageSheetRef;
        b.iconSelColor = ui.accentIconColor;
        b.textColor = {1, 1, 1, 1};
        b.textSelColor = ui.accentTextColor;
        b.rcBkColor = b.rcSelBkColor = kMenuFill;
        // scene is captured by value, as the loop's string is gone by the time the row is tapped.
        b.callBack = [this, scene](UiButton&) {
            if (scene == kHome) goHome();
            else goTo(scene);
        };
        UiButton* button = links_.uiWidget.createButton(std::move(b));
        button->name = std::string("mainMenu.") + row.label;
        // Home is already showing, so its row is disabled; the other rows stay active whatever the
        // current scene.
        if (scene == kHome && onHome) button->disable(true);
        // With whiteBar = 40 and ySpace = 10 the rows start at 0, 45, 90 and so on.
        y += ui.whiteBar + ui.ySpace / 2;
    }

    // Shown once its content is complete. The callback at the end of this slide finds "shown", and
    // endOfSlide ignores it.
    panel->show();
    menu_->backKey = links_.helperLib.pushBackButtonToKeyHandler([this] { closeMenu(); });
}

void SlidePanelLib::closeMenu() {
    // The other phases of the touch that closed it, or a second tap while it slides out.
    if (!menu_ || menu_->closing) return;
    menu_->closing = true;
    // Takes off the handler this menu pushed, wherever it now lies.
    menu_->backKey.cancel();
    links_.showNativeMap(true);
    // Both are copied out of menu_ first, because hide may run endOfSlide at once and destroy the
    // Menu; the shared pointer keeps the dim alive until this method returns.
    std::shared_ptr<BlockingPanel> dim = menu_->dim;
    SlidePanel* panel = menu_->panel.get();
    if (dim) dim->fadeOut();
    // Without moves (over a native map) this ends the menu at once: nothing of it after this.
    if (panel) panel->hide();
}

void SlidePanelLib::endOfSlide(SlidePanel& panel) {
    if (panel.completeState != "hidden") return;
    // After this transition's step: the panel goes with what it holds.
    sys_.loop().post([weak = platform::WeakRef<SlidePanel>(&panel)] {
        if (SlidePanel* p = weak.get()) p->removeSelf();
    });
    // The fade may still be running when the slide ends, so the dim is cleared here without
    // waiting for it. The Menu goes next, and the flag last allows a new showMainMenu.
    if (menu_ && menu_->dim) menu_->dim->clear();
    menu_.reset();
    links_.uiLib.showMainMenu = false;
}

void SlidePanelLib::goTo(const std::string& scene) {
    if (!menu_ || menu_->closing) return;
    // Copied before closeMenu, which may destroy the Menu that holds the options.
    platform::SceneOptions options = menu_->sceneOptions;
    closeMenu();
    sys_.scenes().gotoScene(scene, options);
}

// Differs from goTo by dropping the state gathered on the way: all back key handlers, the map and
// the browser scene. The scene change uses default options instead of the menu's cross-fade.
void SlidePanelLib::goHome() {
    if (!menu_ || menu_->closing) return;
    closeMenu();
    links_.helperLib.clearAllBackButtonFromKeyHandler();
    links_.removeMap();
    sys_.scenes().gotoScene(kHome);
    sys_.scenes().removeScene(kBrowser);
}

// Works with or without an open menu, so it builds its own transition options instead of reading
// them from menu_, which may be null.
void SlidePanelLib::openCalculator() {
    platform::SceneOptions options;
    options.effect = "crossFade";
    options.timeMs = kMenuTimeMs;
    links_.helperLib.validateComposerTransition(options);
    if (menu_ && !menu_->closing) closeMenu();
    sys_.scenes().gotoScene(kCalculator, options);
}

}  // namespace valdoria
