/*
 * Guides a visitor along a downloaded circuit: a list or map of its stops, a page for the chosen
 * stop, and a bottom bar with compass, distance and audio slider. Creation loads the stops from
 * the package's database and picks the closest; from then on closestItemIndex is the shared
 * selection behind the compass, the distance and the audio. In portrait the two pages slide
 * sideways and displayPage tells which is in view; in landscape they share the width. Timers and
 * heading events run while the screen is shown, and releasing the UI clears the widget pointers
 * they test.
 */
#include "app/screens/iCircuit.h"

#include <algorithm>
#include <cmath>

#include "app/Guide.h"
#include "app/maps/map.h"
#include "app/screens/circuitGuidance.h"
#include "app/screens/circuitPictureRow.h"
#include "platform/widget/Slider.h"
#include "platform/widget/TableView.h"

namespace valdoria {

using nlohmann::json;

namespace {

constexpr const char* kPlaceholder = "icons/app/imgLoader.png";
constexpr double kPlaceholderSide = 50;
constexpr double kBadgeRadius = 14;
// The least width left free beside the slider, both ends together.
constexpr double kSliderRoom = 110;

// Reads a text from parameters that may lack it: a value that is not an object, a missing key and
// a value that is not a string all give an empty text instead of an exception.
std::string textOf(const json& item, const char* key) {
    return item.is_object() && item.contains(key) && item[key].is_string() ? item[key].get<std::string>() : "";
}

// A rank of "0" counts as none, like a missing or empty one, so such a stop gets no badge.
bool shownRank(const std::optional<std::string>& rang) {
    return rang && !rang->empty() && *rang != "0";
}

ScreenTraits playerTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Stamp;
    traits.removal = Removal::Back;
    traits.back = BackStepStyle{"slideRight", std::nullopt, true};
    traits.imagePool = "CIRCUIT";
    traits.imagePoolFromDid = true;
    return traits;
}

}  // namespace

ICircuit::ICircuit(Guide& guide) : Screen(guide, playerTraits()), map_(guide.map->newScreenMap()) {}
ICircuit::~ICircuit() = default;

// The width of one page: half the screen when both stand side by side, otherwise all of it. The
// sliding distances use it too, so pages and slides stay in step.
double ICircuit::pageWidth() const {
    const UiLib& ui = *guide().uiLib;
    return landscape ? ui.screenW / 2 : ui.screenW;
}

std::string ICircuit::language() const { return guide().localization->getLanguage(); }

// The index counts from 1, as the table's rows do: 3 means itemTable[2]. An index out of range
// falls back to the first stop, and null comes back just for an empty circuit. The pointer leads
// into itemTable, so do not keep it across a reload.
const CircuitStopRow* ICircuit::selectedStop() const {
    if (closestItemIndex >= 1 && closestItemIndex <= static_cast<int>(itemTable.size())) {
        return &itemTable[closestItemIndex - 1];
    }
    return itemTable.empty() ? nullptr : &itemTable.front();
}

double ICircuit::nowSeconds() const { return static_cast<double>(guide().sys().clock().epochSeconds()); }

// ---- lifecycle

void ICircuit::onCreateData(const json& createParams) {
    item = createParams.is_object() && createParams.contains("item") ? createParams["item"] : json::object();
    mainCircuitFolder = textOf(createParams, "mainCircuitFolder");
    // Has to be set before the stops are loaded, since the database path is built on it. A main
    // folder "circuits/" and a package "oldTown" give "circuits/oldTown/".
    srcPath = mainCircuitFolder + textOf(item, "downloadFull") + "/";
    loadCircuitFromDB();
    // The closest stop is chosen before the GPS step, which computes the direction to the selected
    // stop.
    getClosestItem();
    onGPSNotification();
    displayPage = 1;
}

void ICircuit::loadCircuitFromDB() {
    // Cleared up front, so that each early end below leaves an empty circuit and not the stops of
    // an earlier one.
    itemTable.clear();
    // A package's folder is one plain name from the content: anything else reads nothing.
    const std::string folder = textOf(item, "downloadFull");
    if (!platform::isPlainFileName(folder)) return;
    // Each language has its own database inside the package, for example
    // "circuits/oldTown/en/poi.db".
    auto file = guide().sys().folders().join(platform::BaseDir::Documents, srcPath + language() + "/poi.db");
    if (file) itemTable = loadCircuitStops(*file);
}

void ICircuit::willShow() {
    // The heading events only turn the arrow. The direction to the stop comes from the slower GPS
    // tick, which leaves it in angle.
    keepWhileShown(guide().sys().runtime().heading.connect([this](const platform::HeadingEvent& e) {
        // The true heading where the device knows it; the magnetic one otherwise.
        updateCompass(e.geographic.value_or(e.magnetic));
    }));
    startGPSNotification();
}

void ICircuit::startGPSNotification() {
    keepWhileShown(guide().sys().loop().setInterval(kGpsTickMs, [this] { onGPSNotification(); }));
}

void ICircuit::didShow() {
    keepWhileShown(guide().sys().loop().setInterval(kProgressTickMs, [this] { onTimerNotification(); }));
    // The native view floats above every scene: hidden while another screen covers this one.
    if (notDisplayedAnymore) map_->show();
}

void ICircuit::willHide() { map_->hide(); }
void ICircuit::didHide() {}

// Leaving for good ends what would otherwise go on without the screen: the native map and the
// audio track.
void ICircuit::beforeLeaving() {
    map_->removeMap();
    guide().mediaLib->flushAudioTrack();
}

platform::TweenParams ICircuit::pageSlide(double x, double timeMs) {
    platform::TweenParams p;
    p.x = x;
    p.timeMs = timeMs;
    p.easing = platform::Easing::OutExpo;
    // Both pages slide under one tag, so a single cancelTag() stops them together.
    p.tag = kPageTag;
    return p;
}

// Slides from the stop's page back to the list. The result false means that the list page was
// already in view and nothing was done, so the caller can treat the back step in another way.
bool ICircuit::backOnePage() {
    if (displayPage != 2) return false;
    auto& tr = guide().sys().transitions();
    // A slide still running would fight with the start positions set below.
    tr.cancelTag(kPageTag);
    const double w = pageWidth();
    const double t = guide().helperLib->defaultTransitionTime;
    if (groupScreen1) {
        // Both pages are put at their start positions and then move right by one width: at 320,
        // the list goes from -320 to 0 and the stop from 0 to 320.
        groupScreen1->x = -w;
        tr.to(groupScreen1, pageSlide(0, t));
    }
    if (groupScreen2) {
        groupScreen2->x = 0;
        tr.to(groupScreen2, pageSlide(w, t));
    }
    // The native map is not part of the page groups, so it has to be moved along separately.
    map_->transition(-w, 0);
    displayPage = 1;
    onBuildBottombar();
    return true;
}

void ICircuit::onResize() {
    UiLib& ui = *guide().uiLib;
    const bool wasTwoPane = landscape;
    // With two panes both pages are in view, so the paging starts over at the list.
    if (!wasTwoPane && ui.landscapeMode) displayPage = 1;
    // A native view survives the rebuild: it is fitted to the page it stands on.
    const double W = guide().sys().display().contentWidth(), bar = kBottomBarHeight * ui.sizeRatio;
    // In landscape the map takes the left half. In portrait it follows the list page, which lies
    // one full width to the left while the stop's page is in view.
    if (ui.landscapeMode) map_->resize(0, W / 2, bar);
    else map_->resize(displayPage == 2 ? -W : 0, W, bar);
    Screen::onResize();
}

void ICircuit::onReleaseUI() {
    // Has to be noted before the map is removed on the next line; onBuildScreen1() uses it to
    // bring the map back in place of the list.
    autoRecreateMap = isMapDisplayed();
    map_->removeMap(true);
    mapButton = nullptr;
    removeImgClickHandler();
    // The slides move groups that are about to go, so they are stopped before the pointers are
    // cleared.
    guide().sys().transitions().cancelTag(kPageTag);
    // The timers and the heading events may still call in after this. They test these pointers and
    // do nothing while they are null.
    groupScreen1 = groupScreen2 = groupBottombar = nullptr;
    tableView = nullptr;
    headingIcon = nullptr;
    headingText = nullptr;
    playSlider = nullptr;
    Screen::onReleaseUI();
}

// ---- building

void ICircuit::buildUI(platform::Group& group) {
    drawBackground();
    auto& display = guide().sys().display();
    // The pages lie over the title bar: each carries its own part of the band (the list's
    // title, the stop's contact bar) and slides with it.
    drawTitleBar(std::nullopt);
    // The groups are made before any content, because the builders return at once when their group
    // is null.
    groupScreen1 = display.newGroup(&group);
    groupScreen2 = display.newGroup(&group);
    groupBottombar = display.newGroup(&group);
    onBuildBottombar();
    onBuildScreen1();
    onBuildScreen2(false);
}

// Can be called again at any time: it empties the page, puts it where displayPage wants it and
// fills it with either the list or the map.
void ICircuit::onBuildScreen1() {
    if (!groupScreen1) return;
    UiLib& ui = *guide().uiLib;
    const double w = pageWidth();
    while (groupScreen1->numChildren() > 0) groupScreen1->child(0)->removeSelf();
    // The list was a child of the group and went with it, so its pointer must not be used any
    // more.
    tableView = nullptr;
    groupScreen1->x = displayPage == 2 ? -w : 0;
    UiLib::TitleParams title;
    title.group = groupScreen1;
    title.title = text("iCircuit.poiList");
    title.upper = true;
    title.x = w / 2;
    title.width = w;
    title.rEstate = true;
    ui.displayTitle(title);
    // A native view kept across a rebuild counts as shown: nothing is built over it.
    if (!isMapDisplayed() && !autoRecreateMap) displayStopList();
    // The map was open when the UI was released, so it is opened again and the list was skipped
    // above. The flag is then reset, so that a later call decides by the map's actual state.
    if (autoRecreateMap && !isMapDisplayed()) displayStopMap();
    autoRecreateMap = false;
}

void ICircuit::displayStopList() {
    UiLib& ui = *guide().uiLib;
    const double w = pageWidth();
    platform::TableViewOptions o;
    o.left = 0;
    o.top = ui.viewY;
    o.width = w;
    // What is left between the title band and the bottom bar: a screen height of 600 with viewY at
    // 60 and a bar of 50 leaves 490.
    o.height = ui.screenH - ui.viewY - kBottomBarHeight * ui.sizeRatio;
    o.scrollBar = ui.getScrollBarInfo().options();
    tableView = guide().sys().widgets().newTableView(groupScreen1, o);
    tableView->name = "iCircuit.list";
    // Rows go in empty and are drawn through this callback, so it is set before the first
    // insertion.
    tableView->onRowRender = [this](const platform::RowRenderEvent& e) { renderRow(*e.row, e.index, e.width, e.height); };
    tableView->onRowTouch = [this](const platform::RowTouchEvent& e) {
        if (e.phase == platform::RowTouchPhase::Tap || e.phase == platform::RowTouchPhase::Release) selectStop(static_cast<int>(e.index));
    };
    for (size_t i = 0; i < itemTable.size(); ++i) {
        platform::RowParams row;
        row.height = kRowHeight * ui.sizeRatio;
        row.rowOverColor = ui.accentListViewSelColor;
        tableView->insertRow(row);
    }
}

void ICircuit::renderRow(platform::Group& row, size_t index, double width, double height) {
    // Rows count from 1, so 0 and anything past the last stop are refused before the lookup just
    // below.
    if (index < 1 || index > itemTable.size()) return;
    const CircuitStopRow& stop = itemTable[index - 1];
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double r = ui.sizeRatio;
    PictureRowSpec spec;
    spec.width = width;
    spec.height = height;
    for (const std::string& entry : listEntries(stop.img)) {
        // An entry that cannot be joined to the package's folder is left out, and the row goes on
        // with the remaining pictures.
        if (auto path = platform::safeJoin(srcPath, entry)) spec.pictures.push_back(path->string());
    }
    spec.lat = stop.lat;
    spec.lon = stop.lon;
    spec.name = stop.name.value_or("");
    const PictureRow built = buildPictureRow(guide(), row, spec);
    const double bandBottom = built.band->y + built.bandHeight;
    if (!built.picture) {
        // Placed inside the band's own group, so its position is half the band's size and not a
        // position in the row.
        if (platform::Image* p = display.newImageRect(built.band, kPlaceholder, platform::BaseDir::Resource,
                                                      kPlaceholderSide, kPlaceholderSide)) {
            p->x = built.bandWidth / 2;
            p->y = built.bandHeight / 2;
            p->setFillColor(ui.stdDisplayText);
        }
    }
    if (shownRank(stop.rang)) {
        // The badge sits in the lower left corner of the picture band, 10 from each edge. At a
        // ratio of 1, with the band at x 0 and its bottom at 100, the centre is at 24 and 76.
        platform::Circle* badge = display.newCircle(&row, built.band->x + 10 * r + kBadgeRadius * r,
                                                    bandBottom - 10 * r - kBadgeRadius * r, kBadgeRadius * r);
        badge->setFillColor(ui.accentIconColor);
        platform::TextOptions o{*stop.rang, ui.fontTitleBold, ui.fontSmallSize + 1};
        platform::Text* t = display.newText(&row, o);
        t->x = badge->x;
        t->y = badge->y;
        t->setFillColor(platform::Color{0, 0, 0, 1});
    }
    if (!built.distance.empty()) {
        // The distance goes right below the name, whose height depends on its text, so it is
        // measured rather than fixed.
        platform::TextOptions line{built.distance, ui.fontText, ui.fontSmallSize, 0, 0, platform::TextAlign::Center,
                                   width / 2, built.name->y + built.name->height() + 2 * r};
        platform::Text* d = display.newText(&row, line);
        d->anchorY = 0;
        d->setFillColor(ui.infoTextColor);
    }
}

void ICircuit::selectStop(int index) {
    if (tableView) tableView->reloadData();
    // Set before the bar and the stop's page are rebuilt, because the bar takes its stop from this
    // index.
    closestItemIndex = index;
    onBuildBottombar();
    // In landscape the stop's page is already in view, so displayPage stays as it is.
    if (!landscape) displayPage = 2;
    onBuildScreen2(true);
}

// ---- bottom bar and guidance

void ICircuit::onBuildBottombar(bool newTrack) {
    // Rebuilds the whole bar for the selected stop. With newTrack set, the slider starts at zero
    // for a track just begun; otherwise it keeps its position.
    if (!groupBottombar) return;
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    while (groupBottombar->numChildren() > 0) groupBottombar->child(0)->removeSelf();
    // These widgets were children of the emptied group, so their pointers are cleared before
    // anything can reach them.
    headingIcon = nullptr;
    headingText = nullptr;
    playSlider = nullptr;
    mapButton = nullptr;
    const double barH = kBottomBarHeight * ui.sizeRatio, top = ui.screenH - barH;
    UiLib::BottomBarParams bar;
    bar.group = groupBottombar;
    bar.height = barH;
    ui.displayBottomBar(bar);

    const double side = kBarIconSide * ui.sizeRatio;
    headingIcon = display.newImageRect(groupBottombar, kCompassFile, platform::BaseDir::Resource, side, side);
    if (headingIcon) {
        headingIcon->name = "iCircuit.compass";
        headingIcon->x = ui.screenW - ui.xMargin - side / 2;
        headingIcon->y = top + barH / 2;
        headingIcon->setFillColor(ui.textBottomBar);
        // Hidden until onGPSNotification() has a direction to show and finds the GPS on.
        headingIcon->isVisible = false;
    }
    const CircuitStopRow* stop = selectedStop();
    // The distance needs a running GPS and a stop with a position. Without them there is no text,
    // and the arrow keeps the middle of the bar.
    if (headingIcon && guide().gpsLib->isOn && stop && stop->hasPosition()) {
        platform::TextOptions o{"", ui.fontText, ui.fontSmallSize, 0, 0, platform::TextAlign::Center,
                                headingIcon->x, 0};
        headingText = display.newText(groupBottombar, o);
        headingText->name = "iCircuit.distance";
        headingText->setFillColor(ui.textBottomBar);
        headingText->isVisible = false;
        // Arrow and text stacked in the middle of the bar.
        const double textH = ui.fontSmallSize * 1.3;
        // For a bar of 60, an arrow of 30 and a text height of 13, the arrow's centre is 23.5
        // below the bar's top and the text's is 45, so the pair fills the middle evenly.
        headingIcon->y = top + (barH - textH) / 2;
        headingText->y = headingIcon->y + side / 2 + textH / 2;
    }
    displayMapButton();
    manageMapListVisibility();
    onDisplayAudioSlider(newTrack);
}

// Overwrites the selection, including one made by the visitor, so it belongs to the creation of
// the data and not to the GPS tick.
void ICircuit::getClosestItem() {
    GpsLib& gps = *guide().gpsLib;
    closestItemIndex = circuitGuidance::closestItem(itemTable, gps.curLat, gps.curLon, gps);
}

void ICircuit::onGPSNotification() {
    const CircuitStopRow* target = selectedStop();
    // No stop, or one without a position: nothing to point at.
    if (!target || !target->hasPosition()) {
        if (headingIcon) headingIcon->isVisible = false;
        if (headingText) headingText->isVisible = false;
        return;
    }
    GpsLib& gps = *guide().gpsLib;
    // Stored for updateCompass(), which turns the arrow on each heading event without working out
    // the direction again.
    angle = circuitGuidance::angleBetweenSrcVsDst(*target->lat, *target->lon, gps.curLat, gps.curLon);
    bool visible = true;
    if (headingText) {
        const double d = gps.getDistFrom2GpsPoints(gps.curLat, gps.curLon, target->lat, *target->lon);
        // Beyond this distance both the text and the arrow are hidden, since one flag governs the
        // two.
        if (d > circuitGuidance::kMaxShownKm) visible = false;
        const std::string rank = target->rang.value_or("");
        // The rank goes in front when there is one: rank "3" gives "3: " and then the distance.
        headingText->setText((rank.empty() ? "" : rank + ": ") + gps.distanceToString(d));
    }
    if (!gps.isOn) visible = false;
    if (headingText) headingText->isVisible = visible;
    if (headingIcon) headingIcon->isVisible = visible;
}

void ICircuit::updateCompass(double heading) {
    const CircuitStopRow* target = selectedStop();
    if (!target || !target->hasPosition() || !headingIcon) return;
    auto r = circuitGuidance::arrowRotation(angle, heading, guide().uiLib->interfaceOrientation);
    // When no rotation can be given, the arrow keeps its last one.
    if (r) headingIcon->rotation = *r;
}

void ICircuit::onDisplayAudioSlider(bool newTrack) {
    // onSliderEvent() calls this without rebuilding the bar, so the old slider has to be removed
    // here.
    if (playSlider) {
        playSlider->removeSelf();
        playSlider = nullptr;
    }
    MediaLib& media = *guide().mediaLib;
    if (!media.isAudioTrack()) return;
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    // The sheet shows whether the track plays or is paused. It is fixed when the slider is made,
    // which is why a change of state needs a new slider.
    const std::string sheetName = "icons/app/" + (media.isChannelPlaying() ? ui.audioSliderSheet : ui.audioPauseSliderSheet);
    platform::SheetOptions sheetOpts;
    sheetOpts.frames = {{0, 0, 16, 5}, {40, 0, 16, 5}, {80, 0, 16, 5}, {124, 0, 16, 5}, {168, 0, 35, 35}};
    sheetOpts.sheetContentWidth = 203;
    sheetOpts.sheetContentHeight = 35;
    auto sheet = display.newImageSheet(sheetName, platform::BaseDir::Resource, sheetOpts);
    if (newTrack) {
        auto state = media.getState();
        // An unknown duration becomes 0, and onTimerNotification() then leaves the slider alone
        // instead of dividing by it.
        trackDuration = state ? state->durationSeconds : 0;
        playPos = 0;
        playStartTimer = nowSeconds();
    }
    const double barH = kBottomBarHeight * ui.sizeRatio;
    // Clear of the toggle and the compass at the bar's ends, which outgrow the usual room on a tablet.
    const double endRoom = kBarIconSide * ui.sizeRatio + 2 * ui.xMargin;
    // With icons of 40, a ratio of 1.5 and a margin of 10, each end needs 80, so 160 is kept free
    // instead of the usual 110.
    const double width = ui.screenW - std::max(kSliderRoom, 2 * endRoom);
    platform::SliderOptions o;
    o.width = width;
    o.left = (ui.screenW - width) / 2;
    o.sheet = sheet;
    o.value = newTrack ? 0 : playPos;
    playSlider = guide().sys().widgets().newSlider(groupBottombar, o);
    playSlider->name = "iCircuit.audioSlider";
    playSlider->y = ui.screenH - barH / 2 - playSlider->height() / 2;
    playSlider->onChange = [this](const platform::SliderEvent& e) { onSliderEvent(e); };
}

void ICircuit::onSliderEvent(const platform::SliderEvent& e) {
    MediaLib& media = *guide().mediaLib;
    if (e.phase == platform::TouchPhase::Began) {
        lastSliderState = "began";
        // Holds back the progress timer, which would otherwise pull the slider from under the
        // finger.
        audioSliderInteraction = true;
        audioBeginSliderValue = e.value;
        return;
    }
    if (e.phase == platform::TouchPhase::Moved) {
        lastSliderState = "moved";
        return;
    }
    // A touch that moved by less than kDragThreshold still counts as a tap, so an unsteady finger
    // can pause the track.
    const bool tap = lastSliderState != "moved" || std::abs(e.value - audioBeginSliderValue) < kDragThreshold;
    const double value = e.value;
    lastSliderState = "ended";
    audioSliderInteraction = false;
    if (tap) {
        // A tap while playing pauses; otherwise it plays from the touched point.
        if (!media.pauseResumeAudioTrack()) restartAt(value);
        // Drawn again so that the slider's look follows the new playing state.
        onDisplayAudioSlider(false);
    } else {
        restartAt(value);
        onDisplayAudioSlider(false);
        // Updates the position at once instead of waiting for the next tick.
        onTimerNotification();
    }
}

void ICircuit::restartAt(double value) {
    MediaLib& media = *guide().mediaLib;
    // The slider counts in percent, the track in seconds and the seek in milliseconds. At 25 of a
    // 200 second track, p is 50 and the seek goes to 50000.
    const double p = value * trackDuration / 100;
    media.stopAudioTrack();
    media.playAudioTrack();
    media.seekAudioTrack(p * 1000);
    // The start is dated back by the part skipped, so that the elapsed time worked out by the
    // progress timer matches the new position.
    playStartTimer = nowSeconds() - p;
    playPos = value;
}

void ICircuit::onTimerNotification() {
    if (!playSlider || audioSliderInteraction || !guide().mediaLib->isChannelPlaying()) return;
    if (trackDuration <= 0) return;
    // The position comes from the clock and not from the player: 51 seconds into 200 is 25.5 and
    // rounds to 26. The limits keep it on the slider when the clock runs past the end.
    playPos = std::clamp(std::floor((nowSeconds() - playStartTimer) * 100 / trackDuration + 0.5), 0.0, 100.0);
    playSlider->setValue(playPos);
}

void ICircuit::playStopAudio() {
    const CircuitStopRow* stop = selectedStop();
    // A stop without a recording leaves a track that is already playing untouched.
    if (!stop || !stop->audio || stop->audio->empty()) return;
    guide().statistics->logCircuit("playAudio", stop->uId ? json(*stop->uId) : json());
    guide().mediaLib->startAudioTrack(srcPath + language() + "/" + *stop->audio);
    // Comes after the start of the track, because the slider is drawn just when a track exists and
    // takes its duration from it.
    onBuildBottombar(true);
}

}  // namespace valdoria
