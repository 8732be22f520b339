// The frame every screen shares: title bar and title, background, bottom bar,
// the seam between landscape panes and the scroll-bar sheet.
#include <algorithm>

#include "app/libs/strLib.h"
#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "app/localization/localization.h"

namespace valdoria {

namespace {

constexpr double kBarCell = 50;             // times sizeRatio: title-bar buttons and their cells
constexpr double kBackButtonRoom = 100;     // taken off the title's width by a back button
constexpr double kReservedZone = 50;        // times sizeRatio: the title's room left of it with rEstate
// At alpha 0.005 a title-bar cell is practically invisible. Both the normal and the pressed
// background use it, so a press shows only in the icon's colour.
constexpr platform::Color kTouchableClear{0, 0, 0, 0.005};
constexpr platform::Color kMenuIconColor{1, 1, 1, 1};
// The picture's size in portrait; displayImgBackground swaps the two in landscape before it works
// out the scale.
constexpr double kBackgroundW = 360, kBackgroundH = 540;
constexpr double kSeamWidth = 5;
constexpr platform::Color kSeamDark{0, 0, 0, 0.2}, kSeamClear{0, 0, 0, 0};
constexpr double kScrollFrame = 10;
constexpr const char* kScrollBarFile = "icons/app/scrollBar.png";
// The background fade, with and without high-precision shaders.
constexpr double kShaderFadeAlpha = 0.4, kShaderFadeMs = 2000;
constexpr double kPlainFadeAlpha = 0.5, kPlainFadeMs = 1000, kPlainFadeDelayMs = 1000;

}  // namespace

std::string UiLib::text(const std::string& key) const {
    return localization_.get(key).value_or("");
}

platform::Text* UiLib::newTextLine(platform::Group* group, const std::string& s, double x, double y,
                                   const std::string& font, double size, Color color) {
    // No width is set here, which is the only difference from newTextBlock.
    platform::TextOptions o;
    o.text = s;
    o.font = font;
    o.fontSize = size;
    o.x = x;
    o.y = y;
    platform::Text* t = sys_.display().newText(group, o);
    t->anchorX = t->anchorY = 0;
    t->setFillColor(color);
    return t;
}

platform::Text* UiLib::newTextBlock(platform::Group* group, const std::string& s, double x, double y, double width,
                                    const std::string& font, double size, Color color) {
    platform::TextOptions o;
    o.text = s;
    o.font = font;
    o.fontSize = size;
    // A caller that subtracts margins in a narrow pane can arrive at zero or less; a width of -12
    // becomes 1, so the text object is always given a positive width.
    o.width = std::max(width, 1.0);
    o.x = x;
    o.y = y;
    platform::Text* t = sys_.display().newText(group, o);
    t->anchorX = t->anchorY = 0;
    t->setFillColor(color);
    return t;
}

// The frame number is looked up in ref but drawn from sheet, so the two must describe the same
// picture. A missing sheet, ref or name gives nullptr, which callers have to check before they
// touch the result.
platform::Image* UiLib::newSheetIcon(platform::Group* group, const std::shared_ptr<platform::ImageSheet>& sheet,
                                     const IconSheet* ref, const std::string& name, double w, double h) {
    if (!sheet || !ref) return nullptr;
    auto frame = ref->getFrameIndex(name);
    if (!frame) return nullptr;
    return sys_.display().newImageFromSheet(group, sheet, *frame, w, h);
}

// The height returned is topBarH alone, although the rectangle also covers topBarY above it. With
// topBarY 20 and topBarH 50 the bar is 70 high and the result is 50.
double UiLib::displayTitleBar(const TitleBarParams& p) {
    auto& display = sys_.display();
    const double contentW = display.contentWidth();
    platform::Rect* bar = display.newRect(p.group, 0, 0, contentW, topBarH + topBarY);
    bar->anchorX = bar->anchorY = 0;
    // The dark scheme leaves menuBarBkColor empty, so there the bar has no fill and the background
    // shows through; the white scheme paints it unless showBarColor is false.
    if (menuBarBkColor && p.showBarColor) {
        bar->setFillColor(*menuBarBkColor);
    } else {
        bar->fill = platform::Paint::none();
    }

    const double s = kBarCell * sizeRatio;
    auto barButton = [&](double x, const std::string& icon, Color iconColor, std::function<void(UiButton&)> cb) {
        UiButtonParams b;
        b.group = p.group;
        b.x = x;
        b.y = topBarY;
        b.w = s;
        b.h = topBarH;
        b.vAlign = "center";
        b.rcBkColor = kTouchableClear;
        b.rcSelBkColor = kTouchableClear;
        b.iconNormal = icon;
        b.iconW = b.iconH = s;
        b.iconColor = iconColor;
        b.iconSelColor = accentIconColor;
        b.iconSheet = AppImageSheet;
        b.iconSheetRef = AppImageSheetRef;
        b.callBack = std::move(cb);
        return createUiButton(*this, std::move(b));
    };
    if (p.showMenu) {
        // openMainMenu is looked up at the tap, not when the bar is drawn, so it may be set later;
        // while it is unset the tap does nothing.
        barButton(contentW - s, "menu", kMenuIconColor, [this](UiButton&) {
            if (openMainMenu) openMainMenu();
        })->name = "titleBar.menu";
    }
    // This width only decides when displayTitle shrinks the text; it does not move it. The back
    // button takes a fixed 100, not scaled by sizeRatio, so 360 becomes 260.
    double titleWidth = contentW;
    if (p.onBackButton) {
        barButton(0, p.backButtonImg, infoTextLightColor, p.onBackButton)->name = "titleBar.back";
        titleWidth -= kBackButtonRoom;
    }
    if (p.title) {
        TitleParams t;
        t.group = p.group;
        t.title = p.title;
        t.width = titleWidth;
        t.upper = p.upperTitle;
        t.x = p.x;
        if (platform::Text* shown = displayTitle(t)) shown->name = "titleBar.title";
    }
    return topBarH;
}

platform::Text* UiLib::displayTitle(const TitleParams& p) {
    if (!p.title) return nullptr;
    const double x = p.x.value_or(landscapeMode ? screenWh / 2 : screenWh);
    const double y = p.y.value_or(topBarHH);
    const double width = p.width.value_or(screenW);
    platform::TextOptions o;
    o.text = p.upper ? StrLib::utf8Upper(*p.title) : *p.title;
    // Upper-casing comes before the measuring below, because it changes the width of the text.
    o.font = fontTitleBold;
    o.fontSize = fontTitleSize;
    o.x = x;
    o.y = y;
    platform::Text* t = sys_.display().newText(p.group, o);
    t->setFillColor(infoTextLightColor);
    const double textW = t->measured().width;
    if (!p.rEstate) {
        // The limit and the target differ: text may fill all but one margin, but once over that it
        // shrinks to leave two. With width 360 and xMargin 10, a text of 350 stays as it is and
        // one of 400 is scaled by 340 / 400 = 0.85.
        if (textW > width - xMargin) t->xScale = t->yScale = (width - 2 * xMargin) / textW;
        return t;
    }
    // wToRemove is multiplied by sizeRatio here, so callers pass it unscaled.
    const double w0 = p.wToRemove.value_or(kReservedZone) * sizeRatio;
    // Centred text leaves (width - textW) / 2 on each side; if that is less than w0, the text
    // starts at w0 instead, whatever x was asked for. With width 360 and w0 50, a text of 240
    // stays put, 280 moves to 50 at full size, and 400 also shrinks by 310 / 400.
    if ((width - textW) / 2 < w0) {
        if (!(textW < width - w0)) t->xScale = t->yScale = (width - w0) / textW;
        t->anchorX = 0;
        t->x = w0;
    }
    return t;
}

void UiLib::displayImgBackground(const BackgroundParams& p) {
    auto& display = sys_.display();
    const double w = display.contentWidth(), h = display.contentHeight();
    auto plainFill = [&](Color c) {
        // The fill stands in for the whole background, so it is made opaque even if the scheme's
        // colour is translucent.
        c.a = 1;
        platform::Rect* r = display.newRect(p.group, 0, 0, w, h);
        r->anchorX = r->anchorY = 0;
        r->setFillColor(c);
    };
    if (overideDefaultBackground) {
        plainFill(*overideDefaultBackground);
        return;
    }
    const double picW = landscapeMode ? kBackgroundH : kBackgroundW;
    const double picH = landscapeMode ? kBackgroundW : kBackgroundH;
    platform::Container* frame = display.newContainer(p.group, w, h);
    frame->anchorX = frame->anchorY = 0;
    platform::Image* pic = display.newImageRect(frame, "app/" + p.img, platform::BaseDir::Documents, picW, picH);
    if (!pic) {
        // The container was created before the picture was known to load, so it is removed to
        // leave no empty object in the group.
        frame->removeSelf();
        // No screen passes a fallback colour; the menu's night blue keeps the dark look.
        plainFill(p.colorBk.value_or(menuBkColor));
        return;
    }
    pic->x = w / 2;
    pic->y = h / 2;
    // The larger ratio makes the picture cover the screen without distortion. On 400 by 800 the
    // ratios are 1.11 and 1.48, so 1.48 wins and the picture is about 533 wide, overhanging
    // equally left and right.
    pic->xScale = pic->yScale = std::max(w / picW, h / picH);
    if (p.applyEffect) {
        platform::TweenParams fade;
        // Both variants end two seconds after the call: one fades for 2000 ms at once, the other
        // waits 1000 ms and then fades for 1000 ms.
        fade.alpha = supportShaders ? kShaderFadeAlpha : kPlainFadeAlpha;
        fade.timeMs = supportShaders ? kShaderFadeMs : kPlainFadeMs;
        fade.delayMs = supportShaders ? 0 : kPlainFadeDelayMs;
        sys_.transitions().to(pic, fade);
    }
}

void UiLib::displayBottomBar(const BottomBarParams& p) {
    auto& display = sys_.display();
    const double width = p.width.value_or(display.contentWidth());
    const double height = p.height.value_or(bottomBar);
    platform::Rect* r = display.newRect(p.group, 0, display.contentHeight() - height, width, height);
    r->anchorX = r->anchorY = 0;
    r->setFillColor(colorBottomBar);
}

void UiLib::displayLandscapeSeparatorBar(platform::Group* group, double x) {
    auto& display = sys_.display();
    // The test uses the display's own size, not landscapeMode; a square or portrait screen gets no
    // seam.
    if (!(display.contentWidth() > display.contentHeight())) return;
    platform::Rect* r = display.newRect(group, x, 0, kSeamWidth, display.contentHeight());
    r->anchorX = r->anchorY = 0;
    r->setFillGradient(kSeamDark, kSeamClear);
}

ScrollBarInfo UiLib::getScrollBarInfo() {
    platform::SheetOptions o;
    // The squares are cut at y 0, 10 and 20 in the order top, middle, bottom, which must match the
    // default frame numbers 1, 2 and 3 in ScrollBarInfo.
    for (int i = 0; i < 3; ++i) o.frames.push_back({0, i * kScrollFrame, kScrollFrame, kScrollFrame});
    o.sheetContentWidth = kScrollFrame;
    o.sheetContentHeight = 3 * kScrollFrame;
    ScrollBarInfo info;
    info.sheet = sys_.display().newImageSheet(kScrollBarFile, platform::BaseDir::Resource, o);
    return info;
}

}  // namespace valdoria
