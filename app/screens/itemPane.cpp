/*
 * Builds the pane afresh on each call: the old group is removed, the new one is placed by
 * orientation and filled, and upright it may then slide in while the list slides out. The caller's
 * pointer is passed by reference and replaced here, and without an item the pane stays empty.
 */
#include "app/screens/itemPane.h"

#include <cmath>

#include "app/Guide.h"

namespace valdoria {

namespace {

void slide(Guide& guide, platform::Group* group, double toX, const ItemPaneParams& p) {
    if (!group) return;
    platform::TweenParams t;
    t.x = toX;
    t.timeMs = p.slideMs;
    t.easing = platform::Easing::OutExpo;
    t.tag = p.animTag;
    guide.sys().transitions().to(group, t);
}

}  // namespace

bool buildItemPane(Guide& guide, platform::Group*& pane, const ItemPaneParams& p) {
    UiLib& ui = *guide.uiLib;
    auto& display = guide.sys().display();
    const double W = display.contentWidth(), fifth = std::round(W / 5);
    if (pane) pane->removeSelf();
    pane = display.newGroup(p.sceneGroup);
    pane->name = p.name;
    double width = W;
    if (p.landscape) {
        pane->x = 2 * fifth;
        width = 3 * fifth;
    } else {
        // A page about to slide in starts off screen even when pageShown is already true; only a
        // redraw in place starts at 0.
        pane->x = p.pageShown && !p.slideIn ? 0 : W;
    }
    if (!p.item) {
        if (p.landscape) {
            if (p.bottomBarWhenEmpty) ui.displayBottomBar({pane, width, std::nullopt});
            ui.displayLandscapeSeparatorBar(pane, 0);
        }
        return false;
    }
    ItemPageParams page;
    page.left = 0;
    page.top = ui.viewY + 2;
    page.width = width;
    page.height = display.contentHeight() - ui.viewY - 4;
    page.group = pane;
    page.item = *p.item;
    guide.renderItems->POI(page);
    if (p.landscape) ui.displayLandscapeSeparatorBar(pane, 0);
    if (p.landscape || !p.slideIn) return false;
    slide(guide, pane, 0, p);
    slide(guide, p.listPane, -W, p);
    return true;
}

}  // namespace valdoria
