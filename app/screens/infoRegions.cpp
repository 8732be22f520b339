/*
 * Draws one region from the row handed over at creation, as a fixed title line above a scrolling
 * page. onCreateData() stores the row, and each build reads it again, so a new layout needs no new
 * parameters. buildUI() draws the fixed part and then calls onBuildScreen2(), where displayImg()
 * goes first because its result is the height at which the title starts. The text follows below
 * the measured title. Only a weak reference to the scroll view and the picture's width are kept
 * from a build.
 */
#include "app/screens/infoRegions.h"

#include "app/Guide.h"
#include "app/database/rowParams.h"
#include "app/libs/strLib.h"
#include "app/render/itemBars.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

using nlohmann::json;

namespace {

ScreenTraits regionTraits() {
    ScreenTraits traits;
    // Turned while another screen covered it (its web page): laid out again on return.
    traits.rebuild = RebuildAtShow::Stamp;
    traits.landscape = LandscapeRule::WidePhoto;
    // The slide back stays even with quick transitions.
    traits.back = BackStepStyle{"slideRight", InfoRegions::kBackMs, false};
    return traits;
}

}  // namespace

InfoRegions::InfoRegions(Guide& guide) : Screen(guide, regionTraits()) {}

void InfoRegions::onCreateData(const json& createParams) {
    // value() throws on JSON that is not an object, hence the check. Missing parameters or a
    // missing key still reach regionRowOf(), as null or as an empty object.
    regionItem = regionRowOf(createParams.is_object() ? createParams.value("regionItem", json::object()) : json());
}

void InfoRegions::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    drawBackground();
    UiLib::TitleBarParams bar;
    bar.group = &group;
    bar.onBackButton = [this](UiButton&) { backStep(); };
    ui.displayTitleBar(bar);
    // Directions start from the fix when there is one (the link has no start point otherwise).
    guide().itemBars->displayContactBar(&group, regionItem, ui.topBarY + (ui.viewY - ui.topBarY) / 2, ui.screenW);
    onBuildScreen2();
}

void InfoRegions::onBuildScreen2() {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double W = display.contentWidth();
    platform::ScrollViewOptions o;
    o.left = 0;
    o.top = ui.viewY + ui.spaceScroll;
    o.width = W;
    // spaceScroll is left free above and below: with a content height of 800, viewY at 80 and a
    // space of 5, the view starts at 85, is 710 high and ends at 795.
    o.height = display.contentHeight() - o.top - ui.spaceScroll;
    o.horizontalScrollDisabled = true;
    o.scrollBar = ui.getScrollBarInfo().options();
    platform::ScrollView* view = guide().sys().widgets().newScrollView(sceneGroup, o);
    view->name = "infoRegions.page";
    page_ = platform::WeakRef<platform::ScrollView>(view);

    double y = displayImg(view, W);
    platform::TextOptions t;
    // A region without a title still gets a text object, an empty one, so the steps below need no
    // special case.
    t.text = StrLib::utf8Upper(regionItem.title.value_or(""));
    t.font = ui.fontTitleBold;
    t.fontSize = ui.fontTitleSize;
    t.width = W - 2 * ui.xMargin;
    t.align = platform::TextAlign::Center;
    t.x = W / 2;
    t.y = y;
    platform::Text* title = display.newText(view->content(), t);
    title->anchorY = 0;
    title->setFillColor(ui.stdDisplayText);
    title->name = "infoRegions.title";
    y += title->height() + ui.ySpace;
    if (regionItem.info)
        ui.displayStdTextAsParagraph(view->content(), *regionItem.info, ui.xMargin, y, W - 2 * ui.xMargin, ui.fontText,
                                     ui.fontNormalSize);
}

double InfoRegions::displayImg(platform::ScrollView* view, double width) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    // Reset first, so that both early returns below report no picture even if an earlier build had
    // drawn one.
    pictureWidth_ = 0;
    if (!regionItem.infoImg || regionItem.infoImg->empty()) return 0;
    const double border = ui.imgRegionBorder;
    // Four borders, because on each side one lies outside the backing and one shows between
    // backing and picture. With a width of 740 and a border of 5 the scale is 1: the backing runs
    // from 5 to 735 and the picture from 10 to 730.
    const double scale = (width - 4 * border) / kPictureW;
    platform::Group* frame = display.newGroup(view->content());
    frame->name = "infoRegions.picture";
    platform::Image* image = display.newImageRect(frame, "regions/" + *regionItem.infoImg + ".jpg",
                                                  platform::BaseDir::Documents, kPictureW * scale, kPictureH * scale);
    // A file that does not load ends like a region without a picture: no frame is left behind and
    // the title starts at 0.
    if (!image) {
        frame->removeSelf();
        return 0;
    }
    platform::Rect* back =
        display.newRect(frame, border, 0, width - 2 * border, kPictureH * (width / kPictureW) + ui.hPolaroid);
    back->anchorX = back->anchorY = 0;
    back->setFillColor(ui.bkImageBorder);
    // The backing was created after the picture and would hide it without this.
    frame->toFront(image);
    image->anchorX = 0.5;
    image->anchorY = 0;
    image->x = width / 2;
    image->y = border;
    pictureWidth_ = kPictureW * scale;
    return kPictureH * scale + ui.hPolaroid / 2 + ui.ySpace - ui.spaceScroll;
}

void InfoRegions::onReleaseUI() {
    // Cleared before the base class releases the screen, so page() returns null from here on.
    page_ = {};
    Screen::onReleaseUI();
}

}  // namespace valdoria
