/*
 * Builds the toolkit's buttons from parameter structs, filling in sizes, fonts and colours from
 * the shared UiLib. Each button is inserted into the caller's group, or into the scene layer if
 * none is given, and only then built. The group owns it, and callers receive a plain pointer. The
 * bottom bar icon is an ordinary UiButton with preset parameters, so it takes the same path
 * through createButton.
 */
#include "app/libs/uiWidget.h"

#include "app/libs/uiLib.h"

namespace valdoria {

UiWidget::UiWidget(UiLib& uiLib, const PropertyMgr& appProps, const Localization& localization)
    : uiLib_(uiLib), appProps_(appProps), localization_(localization) {}

UiButton* UiWidget::createButton(UiButtonParams params) { return createUiButton(uiLib_, std::move(params)); }

UiButton* createUiButton(UiLib& uiLib, UiButtonParams params) {
    platform::Display& display = uiLib.sys().display();
    platform::Group* parent = params.group ? params.group : &display.stage().sceneLayer();
    // Copied out first, because params is moved into the button in the next statement.
    const double x = params.x, y = params.y;
    auto button = std::make_unique<UiButton>(display, std::move(params), uiLib.sizeRatio, uiLib.fontTitle,
                                             uiLib.tileTransparency);
    // The place first: a button sized to its content moves itself while it builds.
    button->x = x;
    button->y = y;
    UiButton* raw = parent->insert(std::move(button));
    raw->build();
    return raw;
}

UiButton* UiWidget::createBottomBarIcon(platform::Group* group, double x, double w, const std::string& icon,
                                        double iconSize, platform::Color selColor,
                                        std::function<void(UiButton&)> callBack) {
    UiButtonParams b;
    b.group = group;
    b.x = x;
    b.y = uiLib_.sys().display().contentHeight() - uiLib_.bottomBar;
    b.w = w;
    b.h = uiLib_.bottomBar;
    b.vAlign = "center";
    b.rcBkColor = platform::Color{0, 0, 0, 0.005};
    b.rcSelBkColor = platform::Color{0, 0, 0, 0.2};
    b.iconNormal = icon;
    b.iconSheet = uiLib_.AppImageSheet;
    b.iconSheetRef = uiLib_.AppImageSheetRef;
    b.iconW = b.iconH = iconSize;
    b.iconColor = uiLib_.textBottomBar;
    b.iconSelColor = selColor;
    b.callBack = std::move(callBack);
    return createButton(std::move(b));
}

// Overwrites these four colours and leaves the other fields alone. Call it before createButton,
// which takes the parameters over.
void UiWidget::useButtonColours(UiButtonParams& params) const {
    params.rcBkColor = uiLib_.buttonBkColor;
    params.rcSelBkColor = uiLib_.buttonBkSelColor;
    params.textColor = uiLib_.buttonLabelColor;
    params.textSelColor = uiLib_.buttonLabelSelColor;
}

std::pair<RectButton*, platform::Image*> UiWidget::createRectButton(RectButtonParams params) {
    platform::Display& display = uiLib_.sys().display();
    platform::Group* parent = params.group ? params.group : &display.stage().sceneLayer();
    auto* key = parent->insert(std::make_unique<RectButton>(display, std::move(params), uiLib_.fontTitle));
    key->build();
    // The icon pointer is read after build() and belongs to the key, so it must not be used once
    // the key is gone.
    return {key, key->img};
}

}  // namespace valdoria
