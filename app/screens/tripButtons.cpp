/*
 * Translates the trip screens' two button descriptions into the parameters of the general button
 * and creates it. Both functions copy the action out of the description, so the caller's spec need
 * not outlive the call.
 */
#include "app/screens/tripButtons.h"

#include "app/Guide.h"
#include "app/libs/UiButton.h"

namespace valdoria {

namespace {

// A slash is what tells a picture path from a frame name.
bool isPicture(const std::string& icon) { return icon.find('/') != std::string::npos; }

}  // namespace

UiButton* makeTripIconButton(Guide& guide, const TripIconButton& spec) {
    UiLib& ui = *guide.uiLib;
    UiButtonParams b;
    b.group = spec.group;
    b.scrollParent = spec.scrollParent;
    b.x = spec.x;
    b.y = spec.y;
    b.w = spec.w;
    b.h = spec.h;
    b.vAlign = "center";
    // Normal and pressed fills are the same, so a press shows only through the icon.
    b.rcBkColor = platform::Color{0, 0, 0, 0.005};
    b.rcSelBkColor = platform::Color{0, 0, 0, 0.005};
    b.iconNormal = spec.icon;
    b.iconOver = spec.selectedIcon;
    b.iconW = b.iconH = spec.iconSize;
    b.iconColor = spec.color;
    b.iconSelColor = spec.selColor;
    // spec.icon alone decides for both icons, so a selected icon has to be of the same kind, frame
    // or picture.
    if (!isPicture(spec.icon)) {
        b.iconSheet = ui.AppImageSheet;
        b.iconSheetRef = ui.AppImageSheetRef;
    }
    auto action = spec.action;
    // Run from a copy: the action may rebuild the screen, and this button with it.
    b.callBack = [action](UiButton&) {
        if (auto run = action) run();
    };
    UiButton* button = guide.uiWidget->createButton(std::move(b));
    button->name = spec.name;
    if (spec.rotation != 0) {
        // Either image can be absent, hence the tests.
        if (button->img) button->img->rotation = spec.rotation;
        if (button->imgOver) button->imgOver->rotation = spec.rotation;
    }
    return button;
}

UiButton* makeTripTextButton(Guide& guide, const TripTextButton& spec) {
    UiLib& ui = *guide.uiLib;
    UiButtonParams b;
    b.group = spec.group;
    b.x = spec.x;
    b.y = spec.y;
    b.w = spec.w;
    b.h = spec.h;
    b.vAlign = "center";
    b.rcBkColor = platform::Color{1, 1, 1, 1};
    b.rcSelBkColor = spec.pressedFill;
    b.text = spec.label;
    b.fontType = ui.fontText;
    b.fontSize = ui.fontNormalSize;
    b.textColor = spec.textColor;
    b.textSelColor = spec.pressedText;
    auto action = spec.action;
    // As above, the local copy keeps the action alive if it destroys this button, and an empty
    // action does nothing.
    b.callBack = [action](UiButton&) {
        if (auto run = action) run();
    };
    UiButton* button = guide.uiWidget->createButton(std::move(b));
    button->name = spec.name;
    return button;
}

}  // namespace valdoria
