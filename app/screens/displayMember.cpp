/*
 * Draws a member's card from the row given at creation: contact actions on the title-bar line,
 * then a vertical scroll view with a white band, the logo in it, the name and the description. The
 * band's height is fixed for a given size ratio, so the name starts at the same y with or without
 * a logo. The description is placed from the measured height of the name. The row is kept until
 * the screen is destroyed, for later builds.
 */
#include "app/screens/displayMember.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/database/rowParams.h"
#include "app/libs/fileLib.h"
#include "app/libs/strLib.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

using nlohmann::json;

namespace {

ScreenTraits displayMemberTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Stamp;
    traits.back = BackStepStyle{"crossFade", std::nullopt, true};
    return traits;
}

}  // namespace

DisplayMember::DisplayMember(Guide& guide) : Screen(guide, displayMemberTraits()) {}

void DisplayMember::onCreateData(const json& createParams) {
    // A missing "item", or parameters that are not an object, reach the row reader as null.
    item = memberRowOf(createParams.is_object() ? createParams.value("item", json()) : json());
}

void DisplayMember::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double W = display.contentWidth(), H = display.contentHeight();
    drawBackground();
    drawTitleBar(std::nullopt);
    guide().itemBars->displayContactBar(&group, item, ui.topBarHH, W);

    platform::ScrollViewOptions o;
    o.left = 0;
    o.top = ui.viewY;
    o.width = W;
    o.height = H - ui.viewY;
    o.horizontalScrollDisabled = true;
    o.scrollBar = ui.getScrollBarInfo().options();
    platform::ScrollView* view = guide().sys().widgets().newScrollView(&group, o);
    view->name = "member.card";
    platform::Group* content = view->content();

    const double band = kBandHeight * ui.sizeRatio;
    // Drawn before the logo, so that the logo lies on top of it.
    platform::Rect* white = display.newRect(content, 0, 0, W, band);
    white->anchorX = white->anchorY = 0;
    white->setFillColor(platform::Color{1, 1, 1, 1});
    white->name = "member.band";
    // A logo named outside its folder counts as missing, as one that cannot be loaded.
    if (auto file = item.logo ? contentFile(kLogoFolder, *item.logo) : std::nullopt) {
        if (platform::Image* logo = display.newImage(content, *file, platform::BaseDir::Documents)) {
            // At its own size; one taller than the band (or wider than the screen) is scaled
            // down to fit, so that it never covers the name.
            if (logo->height() > 0 && logo->width() > 0) {
                // The smallest factor wins and 1.0 rules out enlarging: with a band of 100 and a
                // screen 320 wide, a 400 x 200 logo takes min(1, 0.5, 0.8) = 0.5 and becomes 200 x
                // 100. The size test above keeps a zero out of the divisions.
                logo->xScale = logo->yScale = std::min({1.0, band / logo->height(), W / logo->width()});
            }
            // The logo hangs from the band's top edge, so a small one leaves its white space below
            // and not around it.
            logo->anchorY = 0;
            logo->x = W / 2;
            logo->y = 0;
            logo->name = "member.logo";
        }
    }

    platform::TextOptions name;
    // A member without a name still gets a text object, an empty one, because the description is
    // positioned from it.
    name.text = StrLib::utf8Upper(item.name.value_or(""));
    name.font = ui.fontTitleBold;
    name.fontSize = ui.fontTitleSize;
    name.width = W - 2 * ui.xMargin;
    name.align = platform::TextAlign::Center;
    name.x = W / 2;
    name.y = band + ui.ySpace;
    platform::Text* title = display.newText(content, name);
    title->anchorY = 0;
    title->setFillColor(ui.stdDisplayText);
    title->name = "member.name";

    if (item.info) {
        // The name wraps within its width, so its measured height is added here; a fixed line
        // height would let a two-line name run into the description.
        ui.displayStdTextAsParagraph(content, *item.info, ui.xMargin, title->y + title->height() + ui.ySpace,
                                     W - 2 * ui.xMargin, ui.fontText, ui.fontNormalSize);
    }
}

void DisplayMember::destroyed() { item = MemberRow{}; }

}  // namespace valdoria
