/*
 * Supplies three shared parts of a page: title bar, scroll view and submit button. They take sizes
 * and colours from the toolkit, and the caller supplies the vertical positions of the latter two.
 */
#include "app/screens/pageFrame.h"

#include <algorithm>
#include <cmath>

#include "app/Guide.h"
#include "app/screens/Screen.h"

namespace valdoria {

void drawPageTitleBar(Guide& guide, Screen& screen, platform::Group& group, const std::string& title,
                      bool centredOnScreen, const std::string& backButtonImg) {
    UiLib& ui = *guide.uiLib;
    UiLib::TitleBarParams bar;
    bar.group = &group;
    bar.title = title;
    bar.upperTitle = true;
    bar.backButtonImg = backButtonImg;
    // Left unset otherwise, so the bar falls back to its default place.
    if (centredOnScreen) bar.x = ui.screenWh;
    // The screen is captured by reference and must outlive the bar's button.
    bar.onBackButton = [&screen](UiButton&) { screen.backStep(); };
    ui.displayTitleBar(bar);
}

platform::ScrollView* newPageScrollView(Guide& guide, platform::Group& group, double top, double bottom) {
    platform::ScrollViewOptions options;
    options.top = top;
    options.width = guide.uiLib->screenW;
    // Kept at 1 or more, so a bottom at or above top does not give a zero or negative height.
    options.height = std::max(1.0, bottom - top);
    options.horizontalScrollDisabled = true;
    options.scrollBar = guide.uiLib->getScrollBarInfo().options();
    return guide.sys().widgets().newScrollView(&group, options);
}

UiButtonParams pageSubmitButtonParams(Guide& guide, platform::Group& group, double y, const std::string& label) {
    constexpr double kSubmitWidth = 100;
    const UiLib& ui = *guide.uiLib;
    UiButtonParams b;
    b.group = &group;
    b.x = ui.xMargin;
    b.y = y + 2 * ui.ySpace;
    // Rounded to a whole width: a ratio of 1.333 gives 133.
    b.w = std::round(kSubmitWidth * ui.sizeRatio);
    b.h = ui.hButton;
    b.text = label;
    b.fontSize = ui.fontButtonSize;
    b.vAlign = "center";
    guide.uiWidget->useButtonColours(b);
    return b;
}

}  // namespace valdoria
