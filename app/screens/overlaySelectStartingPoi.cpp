/*
 * Offers three search scopes in a drop-down and routes the choice to the home screen. A build
 * draws the rows over a veil whose touch callback is the same close as the back key's. The first
 * choice is written to the app properties straight away, while the other two wait until this
 * overlay has been hidden and then ask the home screen to open its list. A closing flag is set by
 * the first choice or close and makes later touches do nothing.
 */
#include "app/screens/overlaySelectStartingPoi.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/libs/UiButton.h"
#include "app/screens/home.h"

namespace valdoria {

using nlohmann::json;

namespace {

ScreenTraits dropDownTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Never;
    traits.removal = Removal::Overlay;
    traits.back = BackStepStyle{"", 0, false};
    // Its back-key entry is its own close, not the screen back step.
    traits.pushesBackStep = false;
    return traits;
}

constexpr platform::Color kRowFill{1, 1, 1, 1}, kRowText{0.25, 0.25, 0.25, 1}, kDivider{0, 0, 0, 0.1};

}  // namespace

OverlaySelectStartingPoi::OverlaySelectStartingPoi(Guide& guide) : Screen(guide, dropDownTraits()) {}

void OverlaySelectStartingPoi::onCreateData(const json& createParams) {
    // A missing, non-numeric or non-object param gives 0, which the build then raises to the
    // status bar's bottom.
    yDisplay = createParams.is_object() && createParams.value("yDisplay", json()).is_number()
                   ? createParams["yDisplay"].get<double>()
                   : 0;
    // Cleared for each new creation: if it stayed set from an earlier close, rows, veil and back
    // key would all be dead.
    closing_ = false;
    keepForLife(guide().helperLib->pushBackButtonToKeyHandler([this] { onBackButton(); }));
}

void OverlaySelectStartingPoi::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    BlockingPanelParams veil;
    veil.group = &group;
    veil.alpha = kVeilAlpha;
    veil.speed = kVeilFadeMs;
    veil.callBack = [this] { onBackButton(); };
    veil_ = guide().slidePanelLib->showBlockingPanel(veil);

    // With yDisplay 0 and topBarY 20 the rows start at 20; with yDisplay 90 they start at 90.
    double y = std::max(yDisplay, ui.topBarY);
    const struct {
        const char* queryName;
        const char* label;
    } rows[] = {{"aroundMe", "query.aroundMe"}, {"region", "query.region"}, {"city", "query.city"}};
    auto& display = guide().sys().display();
    for (const auto& row : rows) {
        UiButtonParams b;
        b.group = &group;
        b.x = kRowSideGap / 2;
        b.y = y;
        b.w = ui.screenW - kRowSideGap;
        b.h = ui.hButton;
        b.align = "left";
        b.vAlign = "center";
        b.textX = ui.xMargin + kLabelInset * ui.sizeRatio;
        b.text = text(row.label);
        b.fontSize = ui.fontButtonSize;
        b.rcBkColor = kRowFill;
        b.rcSelBkColor = ui.accentTextColor;
        b.textColor = kRowText;
        b.textSelColor = kRowFill;
        const std::string queryName = row.queryName;
        b.callBack = [this, queryName](UiButton&) { choose(queryName); };
        UiButton* button = guide().uiWidget->createButton(std::move(b));
        button->name = std::string("startingPoi.") + row.queryName;
        // Drawn on the row's last unit and after its button, so it lies above the button's fill;
        // the next row begins one unit lower.
        platform::Line* divider =
            display.newLine(&group, {{kRowSideGap / 2, y + ui.hButton - 1}, {ui.screenW - kRowSideGap / 2, y + ui.hButton - 1}});
        divider->setStrokeColor(kDivider);
        divider->strokeWidth = 1;
        y += ui.hButton;
    }
}

// Handles one choice per opening. The home screen is refreshed after the property is set, since it
// has to show the new scope.
void OverlaySelectStartingPoi::choose(const std::string& queryName) {
    if (closing_) return;
    Home* parent = dynamic_cast<Home*>(myParent);
    if (queryName == "aroundMe") {
        guide().appProps->set("queryWhere", "aroundMe");
        if (parent) parent->refreshStartingPoi();
        close();
        return;
    }
    close();
    // The list overlay opens once this one is gone: the parent is reached by name then.
    platform::System& sys = guide().sys();
    // This task is posted after the one in close(), so the hide comes first. It captures the
    // system and copies of the two names, not the overlay, which may be gone by then. If the name
    // no longer leads to a Home, nothing happens.
    sys.loop().post([&sys, queryName, parentName = parent ? parent->name() : std::string()] {
        if (auto* home = dynamic_cast<Home*>(sys.scenes().getScene(parentName))) home->selectStartingPoi(queryName);
    });
}

void OverlaySelectStartingPoi::onBackButton() {
    if (closing_) return;
    close();
}

void OverlaySelectStartingPoi::close() {
    closing_ = true;
    // The back-key entry and the veil go with the overlay; the hide runs after this touch.
    platform::System& sys = guide().sys();
    // The name is checked again when the task runs, so that another overlay that has become
    // current in the meantime is not hidden by mistake.
    sys.loop().post([&sys, overlay = std::string(kSceneName)] {
        if (sys.scenes().overlayName() == overlay) sys.scenes().hideOverlay("", 0);
    });
}

void OverlaySelectStartingPoi::didHide() {
    // The veil goes as soon as the overlay is hidden, without waiting for the release, which drops
    // the handle.
    if (veil_) veil_->clear();
}

void OverlaySelectStartingPoi::onReleaseUI() {
    if (veil_) veil_->clear();
    veil_.reset();
    Screen::onReleaseUI();
}

}  // namespace valdoria
