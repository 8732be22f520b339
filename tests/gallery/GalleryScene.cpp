/*
 * Draws samples of the toolkit's parts on four pages, with a bar at the bottom that switches the
 * page or the colour scheme. All drawing goes through build(), which empties the view, picks the
 * scheme, draws the page held in page_ and then adds the two bars; it runs on creation, on a
 * resize and after a choice in either bar. Display objects are made anew each time, so what has to
 * survive a rebuild lives in the scene's fields. The callbacks of the inputs page write into those
 * fields and show them in one line of text.
 */
#include "tests/gallery/GalleryScene.h"

#include <algorithm>

namespace gallery {

using valdoria::RectButtonParams;
using valdoria::UiButton;
using valdoria::UiButtonParams;
using valdoria::UiLib;

namespace {

// Where the next block goes: down a column, then on in the next column.
struct Flow {
    double x, y, top, bottom, colW;
    // Call this before placing a block of height h, and read x and y only afterwards, as both may
    // change. With bottom 430 and y 400, a block of 44 would end at 444, so it goes to the top of
    // the next column. The y > top test keeps a block taller than a whole column from leaving an
    // empty column behind.
    void need(double h) {
        if (y + h > bottom && y > top) {
            x += colW;
            y = top;
        }
    }
};

}  // namespace

void GalleryScene::onCreate(const platform::SceneEvent&) {
    resize_ = app_.sys->runtime().resize.connect([this] { build(); });
    build();
}

void GalleryScene::build() {
    view().removeAll();
    // The text behind this pointer has just gone with the view, and the callbacks of the inputs
    // test it before they write. Only drawInputs() sets it again.
    seen_ = nullptr;
    UiLib& ui = *app_.uiLib;
    // The scheme comes before the drawing, since the draw methods read the colours from ui at the
    // moment they make each part.
    ui.selectUISheme(white_ ? "white" : "dark");
    platform::Group& g = view();
    ui.displayImgBackground({&g, "whatToDo.jpg", false, std::nullopt});
    if (page_ == Page::Buttons) {
        drawButtonsPage(g);
    } else if (page_ == Page::Texts) {
        drawTextsPage(g);
    } else if (page_ == Page::More) {
        drawMore(g, ui.viewY + ui.ySpace);
    } else {
        drawInputs(g);
    }
    UiLib::TitleBarParams bar;
    bar.group = &g;
    bar.showMenu = true;
    bar.onBackButton = [this](UiButton&) {
        page_ = Page::Buttons;
        build();
    };
    // The last case serves two pages, Texts and More, which therefore carry the same title.
    bar.title = page_ == Page::Buttons  ? "Buttons of the toolkit"
                : page_ == Page::Inputs ? "Inputs of the toolkit"
                                        : "Texts of the toolkit";
    bar.upperTitle = true;
    ui.displayTitleBar(bar);
    drawBottomBar(g);
}

// Each row takes the same steps: a label, need() with the row's height, the buttons at f.x and
// f.y, then f.y moved down by that height and a gap. A new row has to keep to them, or the next
// one is drawn over it.
void GalleryScene::drawButtonsPage(platform::Group& g) {
    UiLib& ui = *app_.uiLib;
    valdoria::UiWidget& w = *app_.uiWidget;
    const double r = ui.sizeRatio;
    const double colW = ui.landscapePhotoMode ? ui.screenW / 2 : ui.screenW;
    Flow f{0, ui.viewY + ui.ySpace, ui.viewY + ui.ySpace, ui.screenH - ui.bottomBar, colW};
    // Two buttons of width half with one margin between them fill inner. With colW 320 and m 10,
    // inner is 300 and half is 145: the buttons start at 10 and 165, and the second ends at 310,
    // one margin from the edge.
    const double m = ui.xMargin, inner = colW - 2 * m, half = (inner - m) / 2;
    // Fills in what the buttons have in common and returns a new object, so a row can change its
    // fields without touching the next button. The empty callBack means that a press changes
    // nothing in the scene.
    auto base = [&](double x, double y, double bw, double bh) {
        UiButtonParams p;
        p.group = &g;
        p.x = x;
        p.y = y;
        p.w = bw;
        p.h = bh;
        p.fontSize = ui.fontButtonSize;
        p.iconSheet = ui.AppImageSheet;
        p.iconSheetRef = ui.AppImageSheetRef;
        p.callBack = [](UiButton&) {};
        return p;
    };
    auto label = [&](const std::string& s) {
        f.need(ui.fontSmallSize + 4);
        ui.newTextBlock(&g, s, f.x + m, f.y, inner, ui.fontText, ui.fontSmallSize, ui.infoTextColor);
        f.y += ui.fontSmallSize + 4 * r;
    };

    label("Push buttons, pressed and disabled");
    f.need(ui.hButton);
    for (int i = 0; i < 2; ++i) {
        UiButtonParams p = base(f.x + m + i * (half + m), f.y, half, ui.hButton);
        p.text = i == 0 ? "Push" : "Pressed";
        p.rcBkColor = ui.buttonBkColor;
        p.rcSelBkColor = ui.buttonBkSelColor;
        p.textColor = ui.buttonLabelColor;
        p.textSelColor = ui.buttonLabelSelColor;
        UiButton* b = w.createButton(p);
        if (i == 1) b->select(true);
    }
    f.y += ui.hButton + ui.ySpace;

    label("Tabs with an underline");
    f.need(ui.whiteBar);
    const char* tabs[] = {"Places", "Events", "Trips"};
    for (int i = 0; i < 3; ++i) {
        UiButtonParams p = base(f.x + m + i * inner / 3, f.y, inner / 3, ui.whiteBar);
        p.text = tabs[i];
        p.rcBkColor = platform::Color{0, 0, 0, ui.tileTransparency};
        p.rcSelBkColor = platform::Color{0, 0, 0, 0.5};
        p.textColor = ui.tileTextIconColor;
        p.textSelColor = ui.accentTextColor;
        p.selectionType = "underline";
        p.underlineColor = ui.accentTextColor;
        UiButton* b = w.createButton(p);
        if (i == 1) b->select(true);
    }
    f.y += ui.whiteBar + ui.ySpace;

    label("Icon and label, left aligned; disabled");
    f.need(ui.hButton);
    const char* leftIcons[] = {"butFavorite", "butNotMiss"};
    const char* leftTexts[] = {"Favourites", "Not to miss"};
    for (int i = 0; i < 2; ++i) {
        UiButtonParams p = base(f.x + m + i * (half + m), f.y, half, ui.hButton);
        p.align = "left";
        p.text = leftTexts[i];
        p.textX = 6 * r;
        p.iconNormal = leftIcons[i];
        p.iconW = p.iconH = 28 * r;
        p.iconOffsetX = 6 * r;
        p.iconColor = ui.tileTextIconColor;
        p.textColor = ui.tileTextIconColor;
        p.rcBorder = true;
        p.rcStrokeColor = ui.rcStrokeColor;
        UiButton* b = w.createButton(p);
        if (i == 1) b->disable(true);
    }
    f.y += ui.hButton + ui.ySpace;

    label("Tiles: icon over label");
    // Three tiles and two gaps fill inner: 300 less two margins of 10 leaves 280, or about 93.3
    // for each tile.
    const double tile = (inner - 2 * m) / 3, tileH = 64 * r;
    f.need(tileH);
    const char* tileIcons[] = {"sportNature", "restaurant", "accomodation"};
    const char* tileTexts[] = {"Nature", "Food", "Sleep"};
    for (int i = 0; i < 3; ++i) {
        UiButtonParams p = base(f.x + m + i * (tile + m), f.y, tile, tileH);
        p.vAlign = "center";
        p.vAlignDeltaSpace = 4 * r;
        p.text = tileTexts[i];
        p.iconNormal = tileIcons[i];
        p.iconW = p.iconH = 30 * r;
        p.rcBkColor = ui.homeTileBkColor;
        p.rcSelBkColor = ui.homeTileBkSelColor;
        p.rcBorder = true;
        p.rcStrokeColor = ui.rcStrokeColor;
        p.iconColor = ui.tileTextIconColor;
        p.iconSelColor = ui.homeTileIconSelColor;
        p.textColor = ui.tileTextIconColor;
        p.textSelColor = ui.homeTileTextSelColor;
        UiButton* b = w.createButton(p);
        if (i == 2) b->select(true);
    }
    f.y += tileH + ui.ySpace;

    label("Row centred, icon above the middle, sized to the left of x");
    const double actionH = 44 * r;
    f.need(actionH);
    {
        UiButtonParams call = base(f.x + m, f.y, half * 0.9, actionH);
        call.hAlign = "center";
        call.text = "Call";
        call.textX = 6 * r;
        call.iconNormal = "poiPhone";
        call.iconW = call.iconH = 24 * r;
        call.rcBkColor = ui.reservationButtonBkColor;
        call.textColor = ui.reservationButtonLabelColor;
        w.createButton(call);
        UiButtonParams web = base(f.x + m + half * 0.9 + m, f.y, half * 0.6, actionH);
        web.vAlign = "middle";
        web.text = "Web";
        web.iconNormal = "poiWeb";
        web.iconW = web.iconH = 22 * r;
        web.iconColor = ui.tileTextIconColor;
        web.textColor = ui.tileTextIconColor;
        w.createButton(web);
        // Here x is the right end of the button, so it is counted from the column's right edge and
        // the width is left at 0.
        UiButtonParams mail = base(f.x + colW - m + 10, f.y + 6 * r, 0, 32 * r);
        mail.buttonAlign = "right";
        mail.text = "Mail";
        mail.textX = 4 * r;
        mail.iconNormal = "poiEmail";
        mail.iconW = mail.iconH = 24 * r;
        mail.iconColor = ui.accentTextColor;
        mail.textColor = ui.accentTextColor;
        w.createButton(mail);
    }
    f.y += actionH + ui.ySpace;

    label("Radio buttons and keypad keys");
    const double keyH = 44 * r;
    f.need(keyH);
    for (int i = 0; i < 2; ++i) {
        UiButtonParams p = base(f.x + m + i * 90 * r, f.y, 86 * r, keyH);
        p.align = "left";
        p.text = i == 0 ? "Yes" : "No";
        p.textX = 4 * r;
        p.iconNormal = "butVisited";
        p.iconOver = "butVisited2";
        p.iconW = p.iconH = 26 * r;
        p.iconColor = ui.radioCheckColorButton;
        p.iconSelColor = ui.accentTextColor;
        p.textColor = ui.radioCheckColorButton;
        p.textSelColor = ui.accentTextColor;
        // Both fills are the same and nearly clear, so the choice shows only in the second icon
        // and the accent colour.
        p.rcBkColor = platform::Color{0, 0, 0, 0.005};
        p.rcSelBkColor = platform::Color{0, 0, 0, 0.005};
        UiButton* b = w.createButton(p);
        if (i == 0) b->select(true);
    }
    const char* keys[] = {"7", "8", "9", "C"};
    const char* borders[] = {"right", "left", "none", "outline"};
    // The keys share what the radio buttons leave of the row. With inner 300 and r 1 that is 120,
    // so 30 a key; with inner 240 it would be 15, which the lower bound raises to 20.
    const double keyW = std::max(20.0, (inner - 180 * r) / 4);
    // Keys are drawn for the calculator's dark panel: white labels on the menu's night blue.
    platform::Rect* panel = app_.sys->display().newRect(&g, f.x + m + 180 * r, f.y, 4 * keyW, keyH);
    panel->anchorX = panel->anchorY = 0;
    panel->setFillColor(ui.menuBkColor);
    for (int i = 0; i < 4; ++i) {
        RectButtonParams k;
        k.group = &g;
        k.x = f.x + m + 180 * r + i * keyW;
        k.y = f.y;
        k.w = keyW;
        k.h = keyH;
        k.rcBkColor = ui.menuBkColor;
        k.rcBorder = borders[i];
        k.text = keys[i];
        k.textPos = "center";
        k.fontSize = ui.fontTitleSize;
        k.callBack = [](valdoria::RectButton&) {};
        valdoria::RectButton* key = w.createRectButton(k).first;
        if (i == 3) key->select(true);
    }
    f.y += keyH + ui.ySpace;
}

// Each display call starts at the y that the one before returned, so a text that wraps to more
// lines pushes the rest down.
void GalleryScene::drawTextsPage(platform::Group& g) {
    UiLib& ui = *app_.uiLib;
    const double paneW = ui.landscapePhotoMode ? ui.screenW / 2 : ui.screenW;
    const double width = paneW - 2 * ui.xMargin;
    double x = ui.xMargin, y = ui.viewY + ui.ySpace;
    y = ui.displayStdTextAsParagraph(&g,
                                     "A lakeside village with a covered bridge.\n\nOpen to visitors all year.", x, y,
                                     width, ui.fontText, ui.fontNormalSize);
    UiLib::BulletsParams bullets{&g, "Services|-Parking on site\n-Wifi in the lobby\nPets welcome", x, y, width};
    y = ui.displayTitleAndBullets(bullets);
    y = ui.displayOpeningHour(&g, std::string("2026-05-01 2026-10-31 1111100 0 09:00-17:00\n"), x, y, width);
    ui.addSpacer(&g, y, ui.ySpace);
    // Turned, the rest goes in a right pane of its own, as two-pane screens draw it.
    if (ui.landscapePhotoMode) {
        platform::Group* pane = app_.sys->display().newGroup(&g);
        pane->x = paneW;
        ui.displayLandscapeSeparatorBar(pane, 0);
        drawMore(*pane, ui.viewY + ui.ySpace);
    }
}

// Positions count from the left edge of the group passed in, so the same code serves the view on
// the More page and the shifted right pane on a turned Texts page.
void GalleryScene::drawMore(platform::Group& pane, double y) {
    UiLib& ui = *app_.uiLib;
    const double paneW = ui.landscapePhotoMode ? ui.screenW / 2 : ui.screenW;
    const double x = ui.xMargin;
    const auto* table = app_.localization->langTable();
    // langTable() may give null, and the block then gets a null table instead of a member's
    // address taken through it. The width paneW - x lets the block run to the pane's right edge.
    UiLib::CategoryBlockParams block{&pane, table ? &table->paymentTable : nullptr, "Payment methods",
                                     std::string("p10,p11,p13,p99"), x, y, paneW - x, "poiPayment"};
    y = ui.displayACategoryBlock(block) + ui.ySpace;
    y = ui.displayOpeningHour2(&pane, std::string("09:00:0017:00:00,,10:00:0016:00:00,"), x, y);
    y = ui.displayMobility(&pane, std::string("1,2,3,4"), x, y) + ui.ySpace;
    // A null result means the page goes without the picture. Index 3 is the table's fourth name,
    // and the size comes to 70 by 16.
    if (platform::Image* stars = app_.sys->display().newImageRect(
            &pane, "icons/rating/" + UiLib::starsTable[3], platform::BaseDir::Resource, 4 * 18 - 2, 16)) {
        stars->anchorX = stars->anchorY = 0;
        stars->x = x;
        stars->y = y;
    }
}

void GalleryScene::drawInputs(platform::Group& g) {
    UiLib& ui = *app_.uiLib;
    valdoria::StarRatingParams stars;
    stars.group = &g;
    stars.x = kInputsX;
    stars.y = kStarsY;
    stars.label = "castle";
    // rating_ still holds the StarRating from before the rebuild, so its value has to be read
    // before the assignment below replaces it. After a pick of 4 the new one opens at 4; without a
    // value it opens at 3.
    stars.rating = rating_ && rating_->getStarValue() ? *rating_->getStarValue() : 3;
    stars.callback = [this](int level, const nlohmann::json& label) {
        ratingSeen_ = "picked " + std::to_string(level) + " for " + label.get<std::string>();
        if (seen_) seen_->setText(seenLine());
    };
    rating_ = app_.uiWidget->createStarRating(stars).first;

    // The distance is written in white: the screens that show it put the slider on a dark band.
    platform::Rect* band = app_.sys->display().newRect(&g, 0, kSliderTop - 10, ui.screenW, 70);
    band->anchorX = band->anchorY = 0;
    band->setFillColor(ui.menuBkColor);
    valdoria::UiWidget::DistanceSliderParams slider;
    slider.group = &g;
    slider.radius = radiusKm_;
    slider.left = kInputsX;
    slider.top = kSliderTop;
    slider.width = kSliderWidth;
    slider.showDistance = true;
    slider.distanceText = [this](double km) { return gpsLib_.distanceToString(km); };
    slider.realTimeCallback = [this](double km) {
        radiusKm_ = km;
        if (seen_) seen_->setText(seenLine());
    };
    // This only counts and leaves the text alone; the new count appears when another callback next
    // writes the line.
    slider.initCallback = [this](double) { ++downs_; };
    slider.callback = [this](double km) {
        ++lifts_;
        radiusKm_ = km;
        if (seen_) seen_->setText(seenLine());
    };
    app_.uiWidget->createDistanceSlider(slider);
    // This is made last: a callback that fired while the widgets above were being created would
    // find seen_ null and only store its value, which this first text then picks up.
    seen_ = ui.newTextBlock(&g, seenLine(), kInputsX, kSeenY, ui.screenW - 2 * kInputsX, ui.fontText,
                            ui.fontNormalSize, ui.stdDisplayText);
}

// Built from the fields alone, so the line reads the same after a rebuild. The s is dropped for
// exactly one: 0 lifts, 1 lift, 2 lifts.
std::string GalleryScene::seenLine() const {
    return "Rating: " + ratingSeen_ + ". Radius " + gpsLib_.distanceToString(radiusKm_) + ", " +
           std::to_string(downs_) + " down, " + std::to_string(lifts_) + " lift" + (lifts_ == 1 ? "" : "s") + ".";
}

void GalleryScene::drawBottomBar(platform::Group& g) {
    UiLib& ui = *app_.uiLib;
    ui.displayBottomBar({&g, std::nullopt, std::nullopt});
    const char* names[] = {"Buttons", "Texts", "More", "Inputs", white_ ? "Dark" : "White"};
    const char* icons[] = {"mainScreen", "newsBar", "BookBar", "rateItem", "settings"};
    const Page pages[] = {Page::Buttons, Page::Texts, Page::More, Page::Inputs};
    // The scheme cell has no entry in pages, so both uses of pages[i] first rule it out. A new
    // page needs an entry in names, icons and pages, and both constants raised by one.
    constexpr int kCells = 5, kSchemeCell = 4;
    const double cell = ui.screenW / kCells;
    for (int i = 0; i < kCells; ++i) {
        UiButtonParams p;
        p.group = &g;
        p.x = i * cell;
        p.y = ui.screenH - ui.bottomBar;
        p.w = cell;
        p.h = ui.bottomBar;
        p.vAlign = "center";
        p.text = names[i];
        p.fontSize = ui.fontSmallSize;
        p.iconNormal = icons[i];
        p.iconW = p.iconH = ui.mainTabBarIconSize * 1.3;
        p.iconSheet = ui.AppImageSheet;
        p.iconSheetRef = ui.AppImageSheetRef;
        const bool current = i < kSchemeCell && page_ == pages[i];
        p.rcBkColor = platform::Color{0, 0, 0, 0.005};
        p.rcSelBkColor = platform::Color{0, 0, 0, 0.2};
        p.textColor = current ? ui.bottomBarSelectText : ui.textBottomBar;
        p.iconColor = p.textColor;
        p.textSelColor = ui.bottomBarSelectText;
        p.iconSelColor = ui.bottomBarSelectText;
        // pages is a local array, so the lambda takes its own copy, which is still there when a
        // touch comes after this method has returned.
        p.callBack = [this, i, pages](UiButton&) {
            if (i == kSchemeCell) white_ = !white_;
            else page_ = pages[i];
            // Rebuilt after this touch is over, since the rebuild removes the button.
            app_.sys->loop().post([this] { build(); });
        };
        app_.uiWidget->createButton(p);
    }
}

}  // namespace gallery
