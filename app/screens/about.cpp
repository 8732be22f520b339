/*
 * Lays out a scrolling page of logo, mission, information and licence notices, with a fixed bottom
 * bar beneath it. buildUI stacks the page by carrying a running y from one block to the next, then
 * calls drawBottomBar, which places its items from the two side margins. Sizes and positions come
 * from the guide's UiLib at each build, so a rebuild after a resize picks up the new measures.
 */
#include "app/screens/about.h"

#include "app/Guide.h"
#include "app/screens/pageFrame.h"

namespace valdoria {

// The screen is removed at every hide, so nothing kept in its fields would survive until the next
// visit.
About::About(Guide& guide) : Screen(guide, removedAtEveryHide("crossFade", kBackMs)) {}

void About::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    drawBackground();
    drawPageTitleBar(guide(), *this, group, text("menu.about"), true, "closeScreen");

    platform::ScrollView* page = newPageScrollView(guide(), group, ui.viewY, ui.screenH - ui.bottomBar);
    page->name = "about.page";
    platform::Group* content = page->content();
    const double x = ui.xMargin, width = ui.screenW - 2 * ui.xMargin;
    // Measured inside the scrolling content, so it starts at a small gap and not at viewY.
    double y = ui.ySpace;
    const double logoSize = kLogoSize * ui.sizeRatio;
    if (platform::Image* logo =
            display.newImageRect(content, kLogo, platform::BaseDir::Resource, logoSize, logoSize)) {
        logo->anchorY = 0;
        logo->x = ui.screenW / 2;
        logo->y = y;
    }
    // Advances even when the logo could not be made, so the text below keeps its place.
    y += logoSize + 2 * ui.ySpace;
    platform::Text* mission = ui.newTextBlock(content, text("app.mission"), x, y, width, ui.fontTitleBold,
                                              ui.fontTitleSize, ui.colorTitle);
    mission->name = "about.mission";
    y += mission->height() + 2 * ui.ySpace;
    // This helper returns the next y itself, whereas newTextBlock returns the text object, whose
    // height has to be added by hand.
    y = ui.displayStdTextAsParagraph(content, text("about.info"), x, y, width, ui.fontText, ui.fontNormalSize);
    y += ui.ySpace;
    const std::string licences = text("app.dataLicense") + "\n\n" + text("app.mapLicense");
    platform::Text* notices =
        ui.newTextBlock(content, licences, x, y, width, ui.fontText, ui.fontSmallSize, ui.stdDisplayText);
    notices->name = "about.licences";
    ui.addSpacer(content, y + notices->height(), 2 * ui.ySpace);
    drawBottomBar(group);
}

// Draws into the screen's group and not the scrolling content, so the bar stays put while the page
// moves.
void About::drawBottomBar(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    UiLib::BottomBarParams bottom;
    bottom.group = &group;
    ui.displayBottomBar(bottom);
    const double centreY = ui.screenH - ui.bottomBar / 2;
    platform::TextOptions version;
    version.text = kVersionLabel;
    version.font = ui.fontText;
    version.fontSize = ui.fontSmallSize;
    platform::Text* label = display.newText(&group, version);
    label->name = "about.version";
    label->anchorX = 0;
    label->x = ui.xMargin;
    label->y = centreY;
    label->setFillColor(ui.textBottomBar);

    const double logoSize = kSmallLogoSize * ui.sizeRatio;
    double right = ui.screenW - ui.xMargin;
    if (platform::Image* logo =
            display.newImageRect(&group, kLogo, platform::BaseDir::Resource, logoSize, logoSize)) {
        logo->anchorX = 1;
        logo->x = right;
        logo->y = centreY;
    }
    // Moves the caption's right edge past the logo, whether or not the logo was made. With a width
    // of 320, a margin of 10, a logo of 20 and a gap of 5, the caption ends at 285.
    right -= logoSize + kBarGap * ui.sizeRatio;
    platform::TextOptions powered;
    powered.text = text("about.powerBy");
    powered.font = ui.fontText;
    powered.fontSize = ui.fontSmallSize;
    platform::Text* by = display.newText(&group, powered);
    by->anchorX = 1;
    by->x = right;
    by->y = centreY;
    by->setFillColor(ui.textBottomBar);
}

}  // namespace valdoria
