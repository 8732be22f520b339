/*
 * Draws a single column of headings in a scroll view under the title bar, in one pass over the
 * label keys. A running y carries each label's measured height and a gap chosen by its index.
 */
#include "app/screens/budget.h"

#include <iterator>

#include "app/Guide.h"
#include "app/screens/pageFrame.h"

namespace valdoria {

Budget::Budget(Guide& guide) : Screen(guide, removedAtEveryHide("zenlioSlideRight")) {}

void Budget::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    drawBackground();
    drawPageTitleBar(guide(), *this, group, text("budget.title"), false);

    platform::ScrollView* page = newPageScrollView(guide(), group, ui.viewY, ui.screenH);
    page->name = "budget.page";
    double y = ui.screenH <= kShortScreenHeight ? kShortScreenTopBand : kTopBand;
    const size_t count = std::size(kLabels);
    for (size_t i = 0; i < count; ++i) {
        platform::TextOptions o;
        o.text = text(kLabels[i]);
        o.font = ui.fontText;
        o.fontSize = ui.fontListSize;
        platform::Text* label = guide().sys().display().newText(page->content(), o);
        label->name = kLabels[i];
        label->anchorX = 1;
        label->anchorY = 0;
        label->x = ui.screenW / 2;
        label->y = y;
        // The scheme's own text colour: white on the dark scheme, dark on the white one.
        label->setFillColor(ui.colorTitle);
        y += label->height();
        // For the seven labels the gap is 20 after index 0, 4 after 1 to 4 and 15 after 5; the
        // last one gets none.
        if (i == 0) y += kAfterHeading;
        else if (i + 2 < count) y += kBetweenCategories;
        else if (i + 2 == count) y += kBeforeRemaining;
    }
}

}  // namespace valdoria
