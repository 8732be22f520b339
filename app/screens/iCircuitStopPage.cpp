// The circuit player's page 2: everything about the selected stop.
#include "app/Guide.h"
#include "app/libs/strLib.h"
#include "app/screens/iCircuit.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

using nlohmann::json;

namespace {
constexpr const char* kBullet = "icons/imgCarousel/bullet.png";
// The bullet sizes are used as they stand, while the icon and weather button sizes below are
// multiplied by ui.sizeRatio where they are drawn.
constexpr double kBulletSide = 8, kBulletGap = 6;
constexpr double kIconSide = 44;
constexpr double kWeatherButtonW = 160, kWeatherButtonH = 40;
constexpr double kCarouselMs = 500, kWeatherMs = 500;

// An entry that is absent or empty names no file.
bool present(const std::optional<std::string>& v) { return v && !v->empty(); }
}  // namespace

// Called at the start of each rebuild, before the old children are removed, so that imgClickEvent
// does not go on naming a picture that is about to go.
void ICircuit::removeImgClickHandler() {
    // The picture's button goes with the page; forgetting the picture is all that is left.
    imgClickEvent = nullptr;
}

// The stop is looked up again at the touch. The carousel receives the whole img field, not just
// the entry drawn on the page, together with the folder its names are relative to.
void ICircuit::onClickImg() {
    const CircuitStopRow* stop = selectedStop();
    if (!stop || !present(stop->img)) return;
    goTo("screens.showImgCarousel", "crossFade", kCarouselMs, {{"localImgList", *stop->img}, {"localImgPath", srcPath}});
}

// Builds the page from nothing: the group is emptied, then each block is placed at the running
// height y and moves y down by what it used. A block that is left out must therefore leave y
// alone. Without a selected stop only the bottom bar and the separator call remain, and the slide
// at the end still runs if asked for.
void ICircuit::onBuildScreen2(bool slide) {
    if (!groupScreen2) return;
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double w = pageWidth(), r = ui.sizeRatio;
    removeImgClickHandler();
    while (groupScreen2->numChildren() > 0) groupScreen2->child(0)->removeSelf();
    // Resting place before any slide: beside page 1 when turned, off screen to the right while
    // page 1 is in view upright, and at 0 when page 2 is the one shown.
    groupScreen2->x = (landscape || displayPage == 1) ? w : 0;
    onBuildBottombar();
    // An empty table gives no stop without asking selectedStop().
    const CircuitStopRow* stop = itemTable.empty() ? nullptr : selectedStop();
    if (stop) {
        ContactColumns contacts;
        contacts.id = stop->id;
        // Directions need a whole position.
        if (stop->lat && stop->lon) {
            contacts.lat = stop->lat;
            contacts.lon = stop->lon;
        }
        contacts.phone = stop->phone;
        contacts.email = stop->email;
        contacts.web = stop->web;
        guide().itemBars->displayContactBar(groupScreen2, contacts, ui.topBarHH, w);
        platform::ScrollViewOptions o;
        o.top = ui.viewY;
        o.width = w;
        // The view ends where the bottom bar begins: with a screen height of 1000, viewY at 100
        // and a scaled bar of 50, it is 850 high.
        o.height = ui.screenH - ui.viewY - kBottomBarHeight * r;
        o.horizontalScrollDisabled = true;
        o.scrollBar = ui.getScrollBarInfo().options();
        platform::ScrollView* view = guide().sys().widgets().newScrollView(groupScreen2, o);
        view->name = "iCircuit.stopPage";
        platform::Group* page = view->content();
        double y = 0;

        // Only the first entry is drawn here; the number of entries decides whether bullets appear
        // and how many.
        const std::vector<std::string> pictures = listEntries(stop->img);
        if (!pictures.empty()) {
            const double bandH = ICircuit::kStopPictureHeight * r;
            // A name that cannot be joined to srcPath gives no path, and is then handled like a
            // picture that does not load.
            auto path = platform::safeJoin(srcPath, pictures.front());
            platform::Container* band = display.newContainer(page, w, bandH);
            band->anchorX = band->anchorY = 0;
            platform::Image* picture = path ? display.newImage(band, path->string(), platform::BaseDir::Documents) : nullptr;
            if (picture) {
                // The larger ratio makes the picture cover the band, with the excess spilling over
                // in the other direction. A picture of 800 by 600 in a band of 400 by 200 has
                // ratios 0.5 and 0.33; 0.5 gives 400 by 300, so 50 lies beyond the band above and
                // below.
                const double scale = std::max(w / picture->width(), bandH / picture->height());
                picture->xScale = picture->yScale = scale;
                picture->x = w / 2;
                picture->y = bandH / 2;
                imgClickEvent = picture;
                // A touch on the picture opens the carousel; a drag still scrolls the page.
                UiButtonParams open;
                open.group = band;
                open.scrollParent = view;
                open.w = w;
                open.h = bandH;
                // The button covers the whole picture, so its resting fill is almost clear to let
                // the picture show; the pressed fill darkens it.
                open.rcBkColor = platform::Color{1, 1, 1, 0.01};
                open.rcSelBkColor = platform::Color{0, 0, 0, 0.2};
                open.callBack = [this](UiButton&) { onClickImg(); };
                guide().uiWidget->createButton(std::move(open))->name = "iCircuit.stopPicture";
                if (pictures.size() > 1) {
                    // The last bullet has no gap after it, hence the subtraction. Three pictures
                    // give 3 * 14 - 6 = 36; on a page 320 wide the bullet centres fall at 146, 160
                    // and 174, centred on the page.
                    const double rowW = pictures.size() * (kBulletSide + kBulletGap) - kBulletGap;
                    for (size_t i = 0; i < pictures.size(); ++i) {
                        if (platform::Image* b = display.newImageRect(band, kBullet, platform::BaseDir::Resource, kBulletSide, kBulletSide)) {
                            b->x = (w - rowW) / 2 + i * (kBulletSide + kBulletGap) + kBulletSide / 2;
                            b->y = bandH - 2 * kBulletSide;
                            b->name = "iCircuit.bullet";
                        }
                    }
                }
                // Only a picture that loaded takes up height. Otherwise the band is removed and
                // the name moves up to the top of the page.
                y += bandH;
            } else {
                band->removeSelf();
            }
        }
        y += ui.ySpace;
        // The name may wrap within the margins, so the next block is placed from the measured
        // height of the text rather than from a fixed line height.
        platform::TextOptions nameOpts{StrLib::utf8Upper(stop->name.value_or("")), ui.fontTitleBold, ui.fontTitleSize,
                                       w - 2 * ui.xMargin, 0, platform::TextAlign::Center, w / 2, y};
        platform::Text* name = display.newText(page, nameOpts);
        name->anchorY = 0;
        name->setFillColor(ui.stdDisplayText);
        y += name->height() + ui.ySpace;

        const bool audio = present(stop->audio), video = present(stop->video);
        if (audio || video) {
            const double side = kIconSide * r;
            const int count = (audio ? 1 : 0) + (video ? 1 : 0);
            // Centres the one or two icons as a row. With a side of 44 and a margin of 10, two
            // icons take 98 and start 49 left of the middle; one icon starts 22 left of it.
            double x = w / 2 - (count * side + (count - 1) * ui.xMargin) / 2;
            // Reads x and y by reference and moves x on after each icon, so the order of the calls
            // is the order on screen. The action is moved into the button's callback because that
            // outlives this function.
            auto icon = [&](const char* frame, std::function<void()> action) {
                UiButtonParams b;
                b.group = page;
                b.scrollParent = view;
                b.x = x;
                b.y = y;
                b.w = b.h = side;
                b.iconNormal = frame;
                b.iconW = b.iconH = side;
                b.iconColor = ui.accentIconColor;
                b.iconSelColor = ui.stdDisplayText;
                b.iconSheet = ui.AppImageSheet;
                b.iconSheetRef = ui.AppImageSheetRef;
                b.rcBkColor = platform::Color{1, 1, 1, 0.01};
                b.callBack = [action = std::move(action)](UiButton&) { action(); };
                guide().uiWidget->createButton(std::move(b))->name = std::string("iCircuit.") + frame;
                x += side + ui.xMargin;
            };
            if (audio) icon("play", [this] { playStopAudio(); });
            if (video) {
                // The stop is looked up at the tap instead of capturing the row pointer, which is
                // then not held beyond this build. The path puts no separator after srcPath, which
                // must end with one: "c/", language "fr" and "a.mp4" give "c/fr/a.mp4".
                icon("video", [this] {
                    const CircuitStopRow* s = selectedStop();
                    if (s && present(s->video)) guide().sys().native().playVideo(srcPath + language() + "/" + *s->video);
                });
            }
            y += side + ui.ySpace;
        }
        const double textX = ui.xMargin, textW = w - 2 * ui.xMargin;
        // The text helpers return the height at which the next block starts, so their result
        // replaces y instead of being added to it.
        if (stop->info) y = ui.displayStdTextAsParagraph(page, *stop->info, textX, y, textW, ui.fontText, ui.fontNormalSize);
        y = ui.displayOpeningHour2(page, stop->oHour, textX, y);
        if (stop->moreInfo) y = ui.displayTitleAndBullets({page, *stop->moreInfo, textX, y, textW});
        if (stop->address || stop->city || stop->zip) {
            platform::Text* h = ui.newTextBlock(page, StrLib::utf8Upper(text("poi.address")), textX, y, textW,
                                                ui.fontTitleBold, ui.fontNormalSize, ui.stdDisplayText);
            y += h->height() + ui.ySpace / 2;
            // An absent or empty part takes no line: without an address, the city stands directly
            // under the heading.
            for (const auto* part : {&stop->address, &stop->city, &stop->zip}) {
                if (!present(*part)) continue;
                platform::Text* t = ui.newTextBlock(page, **part, textX, y, textW, ui.fontText, ui.fontNormalSize,
                                                    ui.stdDisplayText);
                y += t->height();
            }
            y += ui.ySpace;
        }
        const auto& settings = guide().updateApp->info;
        // The weather button needs all three: settings that are loaded, a showMeteo value in them,
        // and that value equal to 1.
        if (settings && settings->showMeteo && *settings->showMeteo == 1) {
            UiButtonParams b;
            b.group = page;
            b.scrollParent = view;
            b.w = kWeatherButtonW * r;
            b.h = kWeatherButtonH * r;
            b.x = (w - b.w) / 2;
            b.y = y;
            b.text = text("meteo.title");
            b.fontSize = ui.fontButtonSize;
            b.rcBkColor = ui.buttonBkColor;
            b.rcSelBkColor = ui.buttonBkSelColor;
            b.textColor = ui.buttonLabelColor;
            b.textSelColor = ui.buttonLabelSelColor;
            b.callBack = [this](UiButton&) {
                const CircuitStopRow* s = selectedStop();
                // For a stop without a position the tap does nothing; this check has to come
                // before lat and lon are dereferenced below.
                if (!s || !s->hasPosition()) return;
                // The weather keeps its cross-fade whatever the quick-transition setting.
                goTo("screens.meteo", "crossFade", kWeatherMs, {{"lat", *s->lat}, {"lon", *s->lon}}, false);
            };
            guide().uiWidget->createButton(std::move(b))->name = "iCircuit.weather";
            y += kWeatherButtonH * r + ui.ySpace;
        }
        // Uses the final y, so it must stay after every block that moves y.
        ui.addSpacer(page, y, 2 * ui.ySpace);
    }
    // Upright only, as a turned screen shows both pages. A running slide is cancelled first so
    // that two tweens do not pull on the same group, and page 2 is put back at w because it may
    // have been placed at 0 above. Both pages then move left together.
    if (!landscape && slide) {
        auto& tr = guide().sys().transitions();
        tr.cancelTag(kPageTag);
        groupScreen2->x = w;
        tr.to(groupScreen2, pageSlide(0, kSlideInMs));
        tr.to(groupScreen1, pageSlide(-w, static_cast<double>(guide().helperLib->defaultTransitionTime)));
        // The two tweens move only the groups, so the map is given its own move to the left.
        map_->transition(0, -w);
    }
    ui.displayLandscapeSeparatorBar(groupScreen2, 0);
}

}  // namespace valdoria
