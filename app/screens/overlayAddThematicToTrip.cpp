/*
 * Draws a column of theme buttons over a veil and reports the chosen one to the parent screen.
 * onCreateData keeps the slot name, buildUI makes the veil and one button per entry of kThemes,
 * and a press runs onTheme. That method closes the overlay and then calls the parent, so what the
 * call needs is taken out first.
 */
#include "app/screens/overlayAddThematicToTrip.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/screens/tripButtons.h"
#include "app/screens/tripParents.h"

namespace valdoria {

using nlohmann::json;

// The order here is the order on screen, and the column's height follows from the size. The
// category also forms the button's name, as in "theme.events".
const std::array<TripTheme, 6> OverlayAddThematicToTrip::kThemes = {{
    {"home.events", "events"},
    {"home.sportNature", "n"},
    {"home.visitePatrimoine", "v"},
    {"home.agrotourism", "a"},
    {"home.store", "m"},
    {"home.others", "z"},
}};

OverlayAddThematicToTrip::OverlayAddThematicToTrip(Guide& guide) : Screen(guide, Screen::overlayTraits("", true)) {}

void OverlayAddThematicToTrip::onCreateData(const json& createParams) {
    periodName = textParam(createParams, "periodName");
}

void OverlayAddThematicToTrip::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    BlockingPanelParams veil;
    veil.group = &group;
    veil.alpha = kVeilAlpha;
    veil.speed = kVeilMs;
    veil.callBack = [this] { backStep(); };
    veil_ = guide().slidePanelLib->showBlockingPanel(veil);

    const double w = ui.bestWidthButton, h = ui.hButton;
    const double left = (display.contentWidth() - w) / 2;
    // The column is centred but kept below the top bar. With a height of 480 and buttons of 44,
    // six take 264, so the top is at 108 unless topBarY is larger.
    const double top = std::max(ui.topBarY, (display.contentHeight() - h * kThemes.size()) / 2);
    for (std::size_t i = 0; i < kThemes.size(); ++i) {
        const TripTheme& theme = kThemes[i];
        const double y = top + h * static_cast<double>(i);
        TripTextButton b;
        b.group = &group;
        b.x = left;
        b.y = y;
        b.w = w;
        b.h = h;
        b.label = text(theme.labelKey);
        b.name = std::string("theme.") + theme.catId;
        b.textColor = platform::Color{0.3, 0.3, 0.3, 1};
        b.pressedFill = ui.accentTextColor;
        b.pressedText = platform::Color{0.2, 0.2, 0.2, 1};
        // The theme is captured by reference, which holds because kThemes is static and outlives
        // the buttons.
        b.action = [this, &theme] { onTheme(theme); };
        makeTripTextButton(guide(), b);
        platform::Line* line =
            display.newLine(&group, {{left + ui.xMargin, y + h - kLineGap}, {left + w - 2 * ui.xMargin, y + h - kLineGap}});
        line->setStrokeColor({0, 0, 0, 0.1});
    }
}

void OverlayAddThematicToTrip::onTheme(const TripTheme& theme) {
    // Parent and slot are read into locals before the back step. A parent that isn't a
    // ThematicParent gives null, and the overlay then just closes.
    auto* parent = dynamic_cast<ThematicParent*>(myParent);
    const std::string slot = periodName;
    // Closed first: the parent goes to the browser, which must find no overlay above it.
    // The hide may remove this overlay at once: nothing of it is used afterwards.
    backStep();
    if (parent) parent->lookForPoiForThisThematic(theme.labelKey, theme.catId, slot);
}

void OverlayAddThematicToTrip::onReleaseUI() {
    // The veil is made in buildUI, so it is null if the UI was not built or has already been
    // released.
    if (veil_) veil_->clear();
    veil_.reset();
    Screen::onReleaseUI();
}

}  // namespace valdoria
