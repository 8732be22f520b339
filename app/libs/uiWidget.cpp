#include "app/libs/uiWidget.h"

#include "app/libs/uiLib.h"

namespace valdoria {

UiWidget::UiWidget(UiLib& uiLib) : uiLib_(uiLib) {}

UiButton* UiWidget::createButton(UiButtonParams params) {
    platform::Display& display = uiLib_.sys().display();
    platform::Group* parent = params.group ? params.group : &display.stage().sceneLayer();
    const double x = params.x, y = params.y;
    auto button = std::make_unique<UiButton>(display, std::move(params), uiLib_.sizeRatio, uiLib_.fontTitle,
                                             uiLib_.tileTransparency);
    // The place first: a button sized to its content moves itself while it builds.
    button->x = x;
    button->y = y;
    UiButton* raw = parent->insert(std::move(button));
    raw->build();
    return raw;
}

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
    return {key, key->img};
}

}  // namespace valdoria
