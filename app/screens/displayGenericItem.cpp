/*
 * Draws one information entry as a page: contact actions on the title-bar line, then a scroll view
 * with the title, the text and the bulleted part. The entry is read from the creation parameters
 * and kept, so the page can be built again from it. A running y passes from block to block, and an
 * absent field takes no room.
 */
#include "app/screens/displayGenericItem.h"

#include "app/Guide.h"
#include "app/database/rowParams.h"
#include "app/libs/strLib.h"
#include "app/screens/pageFrame.h"

namespace valdoria {

namespace {
ScreenTraits entryTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Hidden;
    return traits;
}
}  // namespace

DisplayGenericItem::DisplayGenericItem(Guide& guide) : Screen(guide, entryTraits()) {}

void DisplayGenericItem::onCreateData(const nlohmann::json& createParams) {
    // Parameters that are not an object, or lack "item", hand a null value to the row reader.
    item = infoItemRowOf(createParams.is_object() ? createParams.value("item", nlohmann::json()) : nlohmann::json());
}

void DisplayGenericItem::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    drawBackground();
    drawTitleBar(std::nullopt);
    guide().itemBars->displayContactBar(&group, item, ui.topBarHH, ui.screenW);

    platform::ScrollView* page = newPageScrollView(guide(), group, ui.viewY + 2, ui.screenH);
    page->name = "genericItem.page";
    platform::Group* content = page->content();
    const double x = ui.xMargin, width = ui.screenW - 2 * ui.xMargin;
    double y = ui.ySpace;
    if (item.title) {
        platform::TextOptions heading;
        heading.text = StrLib::utf8Upper(*item.title);
        heading.font = ui.fontTitle;
        heading.fontSize = ui.fontTitleSize;
        heading.width = width;
        heading.align = platform::TextAlign::Center;
        platform::Text* t = guide().sys().display().newText(content, heading);
        // Anchored at its top, so that y plus the measured height is the true lower edge, even
        // when a long title wraps.
        t->anchorY = 0;
        t->x = ui.screenW / 2;
        t->y = y;
        t->setFillColor(ui.colorTitle);
        y += t->height() + ui.ySpace;
    }
    // The drawing call returns the y below the text, where the next block starts.
    if (item.info) y = ui.displayStdTextAsParagraph(content, *item.info, x, y, width, ui.fontText, ui.fontNormalSize);
    if (item.moreInfo) {
        UiLib::BulletsParams bullets;
        bullets.group = content;
        bullets.text = *item.moreInfo;
        bullets.x = x;
        bullets.y = y;
        bullets.width = ui.wWidthMargin;
        y = ui.displayTitleAndBullets(bullets);
    }
    // Adds room under the last block, at whatever y the present fields have led to.
    ui.addSpacer(content, y, ui.ySpace);
}

}  // namespace valdoria
