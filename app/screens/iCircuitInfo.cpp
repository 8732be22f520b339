/*
 * Draws a circuit's detail page and moves its package between absent, downloading and installed.
 * buildUI lays out the scrolling page, then creates bar_, which displayBottomBar empties and
 * redraws from the download service's state. The timer set in didShow calls onCloudNotification,
 * for which a non-null statusText means that a download is on display: it updates the percentage,
 * and redraws the bar once the download has ended. On the way out, beforeLeaving sets
 * leftBackwards_, which didHide needs before it logs the time spent here.
 */
#include "app/screens/iCircuitInfo.h"

#include <cmath>

#include "app/Guide.h"
#include "app/libs/ProgressWaiting.h"
#include "app/libs/strLib.h"
#include "app/screens/iCircuit.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

using nlohmann::json;

namespace {

constexpr const char* kDownloadIcon = "icons/app/download.png";
constexpr const char* kDeleteIcon = "icons/app/delete.png";
constexpr const char* kStartIcon = "icons/app/start.png";
// The place of "yes" in the answers given to ask(), counted from 1: {no, yes}.
constexpr int kYesButton = 2;

// Turns a string or number into text and gives "" for a missing key, a null, a boolean or a nested
// value, so callers need to test for emptiness alone. A fractional number comes out with six
// decimals: 12.5 becomes "12.500000".
std::string textIn(const json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) return "";
    if (j[key].is_string()) return j[key].get<std::string>();
    if (j[key].is_number_integer()) return std::to_string(j[key].get<long long>());
    if (j[key].is_number()) return std::to_string(j[key].get<double>());
    return "";
}

ScreenTraits infoTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Stamp;
    traits.removal = Removal::Back;
    traits.back = BackStepStyle{"slideRight", std::nullopt, true};
    return traits;
}

}  // namespace

ICircuitInfo::ICircuitInfo(Guide& guide) : Screen(guide, infoTraits()) {}

std::string ICircuitInfo::field(const char* key) const { return textIn(item, key); }

// Walks the list comma by comma. For "1,3" the pieces are "1" (start 0, comma 1) and "3" (start 2,
// no comma, so the end at 3); start then becomes 4, past the size, and the loop ends. An empty
// list or a trailing comma yields an empty piece, which is skipped.
std::string ICircuitInfo::codeLabels(const std::optional<std::string>& codes,
                                     const std::map<std::string, std::string>& table) {
    if (!codes) return "";
    std::string out;
    size_t start = 0;
    while (start <= codes->size()) {
        size_t comma = codes->find(',', start);
        // The end of the text stands in for a missing comma. Left at npos, comma + 1 would wrap to
        // 0 and the loop would start over without end.
        if (comma == std::string::npos) comma = codes->size();
        std::string code = codes->substr(start, comma - start);
        char* end = nullptr;
        long n = std::strtol(code.c_str(), &end, 10);
        // The whole piece must be a number, so "2x" is dropped. Looking up the parsed number
        // rather than the piece lets " 3" and "03" both find the key "3".
        if (!code.empty() && end && *end == '\0') {
            auto label = table.find(std::to_string(n));
            if (label != table.end()) out += (out.empty() ? "" : ", ") + label->second;
        }
        start = comma + 1;
    }
    return out;
}

void ICircuitInfo::onCreateData(const json& createParams) {
    // Without an item the screen works on an empty object, and field() then returns "" for
    // whatever is asked.
    item = createParams.is_object() && createParams.contains("item") ? createParams["item"] : json::object();
    mainCircuitFolder = "";
    viewCircuitStartTime = guide().sys().clock().epochSeconds();
    guide().imgLib->setCurrentPoolId("Circuit");
}

void ICircuitInfo::didShow() {
    keepWhileShown(guide().sys().loop().setInterval(kPollMs, [this] { onCloudNotification(); }));
}

void ICircuitInfo::beforeLeaving() {
    // Set before the early returns, because didHide needs it also for a circuit that was not
    // started or has no survey.
    leftBackwards_ = true;
    if (!wasVisited) return;
    const std::string folder = field("downloadFull");
    // The name goes into a path twice: "loire" gives "loire/loire.db" under mainCircuitFolder. A
    // name that is not a single plain file name therefore ends the survey step here.
    if (!platform::isPlainFileName(folder)) return;
    const std::string survey = mainCircuitFolder + folder + "/" + folder + ".db";
    if (guide().query->isSurveyAvailable(survey)) guide().helperLib->showSurvey(survey);
}

void ICircuitInfo::didHide() {
    // Hiding without a preceding beforeLeaving logs nothing, so the duration is not reported at
    // that point.
    if (!leftBackwards_) return;
    guide().statistics->logCircuit("detail", field("uId"),
                                   static_cast<long long>(guide().sys().clock().epochSeconds() - viewCircuitStartTime));
}

void ICircuitInfo::onReleaseUI() {
    // Runs before the base class releases the display, while the spinner and the text can still be
    // removed. The null statusText then stops the poll from acting, and the null bar_ makes
    // displayBottomBar return at once.
    cancelProgressBar();
    bar_ = nullptr;
    Screen::onReleaseUI();
}

void ICircuitInfo::buildUI(platform::Group& group) {
    drawBackground();
    drawTitleBar(std::nullopt);
    ContactColumns contacts;
    contacts.id = field("id");
    // A slot is filled only from a non-empty field; otherwise it keeps its initial state.
    for (auto [key, slot] : {std::pair{"phone", &contacts.phone}, {"email", &contacts.email}, {"web", &contacts.web}}) {
        if (const std::string value = field(key); !value.empty()) *slot = value;
    }
    guide().itemBars->displayContactBar(&group, contacts, guide().uiLib->topBarHH, guide().uiLib->screenW, true);
    displayCircuit(group);
    // The bar has a group of its own, so that a change of package state can clear and redraw it
    // without touching the page. It must exist before displayBottomBar, which does nothing without
    // it.
    bar_ = guide().sys().display().newGroup(&group);
    displayBottomBar();
}

void ICircuitInfo::displayCircuit(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double r = ui.sizeRatio;
    const bool wide = ui.landscapeMode;
    // The width of the picture column: half the screen in landscape, where the key figures stand
    // beside it, but the full width in portrait.
    const double half = wide ? ui.screenW / 2 : ui.screenW;
    platform::ScrollViewOptions o;
    o.top = ui.viewY;
    o.width = ui.screenW;
    o.height = ui.screenH - ui.viewY - ui.bottomBar;
    o.horizontalScrollDisabled = true;
    o.scrollBar = ui.getScrollBarInfo().options();
    platform::ScrollView* view = guide().sys().widgets().newScrollView(&group, o);
    view->name = "iCircuitInfo.page";
    platform::Group* page = view->content();

    const std::string img = field("img");
    double bandBottom = 0;
    if (!img.empty()) {
        // With a ratio of 1 and an inset of 5, the band runs from 5 to 205, the picture's clip
        // from 10 to 160, and the name is centred at 180, in the 50 left for it at the bottom.
        const double inset = ui.imgRegionBorder, bandW = half - 2 * inset, bandH = kPictureBand * r;
        platform::Rect* band = display.newRect(page, inset, inset, bandW, bandH);
        band->anchorX = band->anchorY = 0;
        band->setFillColor(ui.bkImageBorder);
        const double clipW = half - 4 * inset, clipH = kPictureClip * r;
        platform::Container* clip = display.newContainer(page, clipW, clipH);
        clip->anchorX = clip->anchorY = 0;
        clip->x = 2 * inset;
        clip->y = 2 * inset;
        auto path = platform::safeJoin("circuitIcons", img);
        if (platform::Image* pic = path ? display.newImage(clip, path->string(), platform::BaseDir::Documents) : nullptr) {
            // The larger ratio makes the picture cover the clip, which cuts off the excess. A 600
            // x 200 picture in a 300 x 150 clip takes max(0.5, 0.75) = 0.75 and becomes 450 x 150,
            // losing 75 at both sides.
            const double scale = std::max(clipW / pic->width(), clipH / pic->height());
            pic->xScale = pic->yScale = scale;
            pic->x = clipW / 2;
            pic->y = clipH / 2;
        }
        platform::TextOptions name{StrLib::utf8Upper(field("name")), ui.fontTitleBold, ui.fontTitleSize, bandW - 2 * inset,
                                   0, platform::TextAlign::Center, half / 2, inset + bandH - kNameStrip * r / 2};
        display.newText(page, name)->setFillColor(ui.stdDisplayText);
        bandBottom = inset + bandH;
    }

    const LanguageTable* lang = guide().localization->langTable();
    GpsLib& gps = *guide().gpsLib;
    std::vector<std::pair<std::string, std::string>> lines;
    // An empty value adds no line, so missing figures leave no gap in the column.
    auto add = [&](const char* key, const std::string& value) {
        if (!value.empty()) lines.emplace_back(text(key), value);
    };
    add("iCircuit.numPoi", field("numPoi"));
    add("trip.duration", guide().helperLib->formatItemDuration(item.contains("lenghtInTime") && item["lenghtInTime"].is_string()
                                                                  ? std::optional<std::string>(item["lenghtInTime"].get<std::string>())
                                                                  : std::nullopt));
    {
        const std::string d = field("distance");
        char* end = nullptr;
        double km = std::strtod(d.c_str(), &end);
        // The text must be a number to its last character, so "12 km" gives no line. isfinite is
        // needed because strtod also accepts "inf" and "nan".
        if (!d.empty() && end && *end == '\0' && std::isfinite(km)) add("iCircuit.distance", gps.distanceToString(km));
    }
    auto codes = [&](const char* key) {
        const std::string v = field(key);
        return v.empty() ? std::optional<std::string>() : std::optional<std::string>(v);
    };
    if (lang) {
        add("trip.transport", codeLabels(codes("transportType"), lang->transportTypeTable));
        add("trip.visit", codeLabels(codes("visitDayOrNight"), lang->visitDayOrNightTable));
        add("trip.audience", codeLabels(codes("audience"), lang->audienceTable));
    }
    add("trip.difficulty", field("difficulty"));

    const double size = wide ? ui.fontNormalSize : ui.fontButtonSize;
    // The axis of the two columns: labels end on it and values start from it. On a landscape
    // screen 1000 wide it lies at 750, the middle of the right half.
    const double centre = wide ? ui.screenW / 2 + ui.screenW / 4 : ui.screenW / 2;
    double y = wide ? ui.yMargin : bandBottom + ui.ySpace;
    for (const auto& [label, value] : lines) {
        platform::TextOptions l{label + " : ", ui.fontTitleBold, size, 0, 0, platform::TextAlign::Right, centre, y};
        platform::Text* lt = display.newText(page, l);
        lt->anchorX = 1;
        lt->anchorY = 0;
        lt->setFillColor(ui.stdDisplayText);
        platform::TextOptions v{value, ui.fontText, size, 0, 0, platform::TextAlign::Left, centre, y};
        platform::Text* vt = display.newText(page, v);
        vt->anchorX = 0;
        vt->anchorY = 0;
        vt->setFillColor(ui.stdDisplayText);
        // Advances by the taller of the two texts, so that neither runs into the next line.
        y += std::max(lt->height(), vt->height()) + ui.ySpace / 2;
    }
    const std::string info = field("info");
    if (!info.empty()) {
        // The description spans the full width, so in landscape it must clear both the picture and
        // the figures: with figures ending at 140 and the band at 205, it starts at 205 plus the
        // space. In portrait y is already below the band.
        y = wide ? std::max(y, bandBottom) + ui.ySpace : y + ui.ySpace;
        y = ui.displayStdTextAsParagraph(page, info, ui.xMargin, y, ui.screenW - 2 * ui.xMargin, ui.fontText, ui.fontNormalSize);
    }
    ui.addSpacer(page, y, ui.ySpace);
}

// Both pointers are nulled after removal, so a repeated call does nothing and the poll sees that
// no download is on display.
void ICircuitInfo::cancelProgressBar() {
    if (progressDisplay) {
        progressDisplay->clearAnim();
        progressDisplay->removeSelf();
        progressDisplay = nullptr;
    }
    if (statusText) {
        statusText->removeSelf();
        statusText = nullptr;
    }
}

void ICircuitInfo::displayBottomBar() {
    if (!bar_) return;
    // Comes before the bar is emptied: the spinner and the text are children of bar_, and clearing
    // it first would leave both pointers aimed at removed objects.
    cancelProgressBar();
    while (bar_->numChildren() > 0) bar_->child(0)->removeSelf();
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    UiLib::BottomBarParams params;
    params.group = bar_;
    ui.displayBottomBar(params);
    const std::string uId = field("uId");
    const auto circuit = guide().downloadLib->getICircuit(uId);
    const json& version = std::get<1>(circuit);
    const json& language = std::get<2>(circuit);
    const double top = ui.screenH - ui.bottomBar;
    // While the package is on its way (also while it is unpacked) the bar only shows its progress.
    if (guide().downloadLib->running(uId)) {
        barState = BarState::Downloading;
        const double x = ui.xMargin + 20 * ui.sizeRatio;
        progressDisplay = ui.displayProgressWaiting(bar_, x, top + ui.bottomBar / 2, 0, std::nullopt, ui.textBottomBar, 0.75);
        platform::TextOptions o{text("iCircuit.downloadStatus"), ui.fontText, ui.fontNormalSize};
        statusText = display.newText(bar_, o);
        statusText->name = "iCircuitInfo.status";
        statusText->anchorX = 0;
        statusText->x = x + 30 * ui.sizeRatio;
        statusText->y = top + ui.bottomBar / 2;
        statusText->setFillColor(ui.textBottomBar);
        return;
    }
    const std::string current = guide().localization->getLanguage();
    // Version and language must both match. A package installed in "fr" counts as not installed
    // once the current language is "en", even if its version is up to date.
    const bool installed = version.is_string() && version.get<std::string>() == field("versionDate") &&
                           language.is_string() && language.get<std::string>() == current;
    auto button = [&](double x, double w, const std::string& key, const char* icon, std::function<void()> action) {
        UiButtonParams b;
        b.group = bar_;
        b.x = x;
        b.y = top;
        b.w = w;
        b.h = ui.bottomBar;
        b.text = StrLib::utf8Upper(text(key));
        b.fontSize = ui.fontButtonSize;
        b.iconNormal = icon;
        b.iconW = b.iconH = kButtonIcon * ui.sizeRatio;
        b.iconColor = ui.textBottomBar;
        b.iconSelColor = ui.bottomBarSelectText;
        b.rcBkColor = ui.homeTileBkColor;
        b.rcSelBkColor = ui.homeTileBkSelColor;
        b.rcBorder = true;
        b.rcStrokeColor = ui.rcStrokeColor;
        b.textColor = ui.textBottomBar;
        b.textSelColor = ui.bottomBarSelectText;
        b.vAlign = "middle";
        b.callBack = [action = std::move(action)](UiButton&) { action(); };
        guide().uiWidget->createButton(std::move(b))->name = "iCircuitInfo." + key;
    };
    if (!installed) {
        barState = BarState::NotInstalled;
        // Drawing this state also deletes what an outdated version or another language left
        // behind. It must stay after the running() test above, or a redraw during a download would
        // remove the folders being filled.
        removeCachedCircuit(uId, field("downloadFull"));
        button(0, ui.screenW, "iCircuit.download", kDownloadIcon,
               [this] { downloadCircuit(field("downloadFull") + ".zip"); });
        return;
    }
    barState = BarState::Installed;
    const double half = ui.screenW / 2;
    button(0, half, "app.remove", kDeleteIcon, [this] {
        ask(text("app.Name"), text("iCircuit.delete"), {text("app.no"), text("app.yes")}, [this](int index) {
            // Any other answer leaves the package and the bar as they are.
            if (index != kYesButton) return;
            removeCachedCircuit(field("uId"), field("downloadFull"));
            displayBottomBar();
        });
    });
    button(half, half, "iCircuit.start", kStartIcon, [this] {
        // Read by beforeLeaving, which looks for a survey only after a start.
        wasVisited = true;
        goTo(ICircuit::kSceneName, "slideLeft", kStartMs, {{"item", item}, {"mainCircuitFolder", mainCircuitFolder}});
    });
}

void ICircuitInfo::downloadCircuit(const std::string& zipName) {
    guide().downloadLib->iCircuit(field("uId"), zipName, field("versionDate"));
    // Redraws at once from the service's state: the progress shows if the download is running,
    // otherwise the download button returns.
    displayBottomBar();
}

void ICircuitInfo::removeCachedCircuit(const std::string& uId, const std::string& downloadFull) {
    guide().statistics->logCircuit("remove", uId);
    // The service forgets the circuit before the folder name is tested, so a refused name still
    // clears the installed record and leaves just the files untouched.
    guide().downloadLib->removeiCircuit(uId);
    // Only a circuit's own folder is ever removed: its name from the content must be one plain name.
    if (!platform::isPlainFileName(downloadFull)) return;
    const std::string folder = mainCircuitFolder + downloadFull;
    guide().fileLib->removeFolder(folder + "/fr");
    guide().fileLib->removeFolder(folder + "/en");
    guide().fileLib->removeFolder(folder);
}

void ICircuitInfo::onCloudNotification() {
    // Without a progress display there is nothing to follow, and the poll leaves the bar alone.
    if (!statusText) return;
    const std::string uId = field("uId");
    if (guide().downloadLib->running(uId)) {
        const CircuitDownload* entry = std::get<0>(guide().downloadLib->getICircuit(uId));
        // Until a percentage is known, the text keeps its plain wording.
        if (entry && entry->percentage) {
            statusText->setText(text("iCircuit.downloadStatus") + " : " + std::to_string(*entry->percentage) + "%");
        }
        return;
    }
    // The download has ended, well or not; displayBottomBar decides which from the recorded
    // version and language. It also clears statusText, so later polls do not redraw again.
    displayBottomBar();
}

}  // namespace valdoria
