/*
 * Finds entries from typed or picked text and shows them as a list with a detail pane. Typing
 * reaches onUpdateList() through a delay, a picker row through pickRow(), and a change of tab
 * directly. A typed search may draw a first page at once and leave the rest to a timer. Until then
 * positions in itemTable are provisional, so code that needs final ones calls readRest() or
 * readRestPositions() first. The list and the detail pane work on the same itemTable, and
 * displayPOI is a position in it counted from 1.
 */
#include "app/screens/mainSearch.h"

#include <algorithm>
#include <cmath>

#include "app/Guide.h"
#include "app/libs/UiButton.h"
#include "app/libs/strLib.h"
#include "app/screens/itemPane.h"
#include "platform/widget/ScrollView.h"
#include "platform/widget/TableView.h"

namespace valdoria {

using nlohmann::json;

namespace {

constexpr const char* kPool = "POI";
constexpr const char* kAnimTag = "screens.mainSearch";
constexpr platform::Color kPickerLine{1, 1, 1, 0.1}, kClear{0, 0, 0, 0};

ScreenTraits searchTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Stamp;
    traits.back = BackStepStyle{"slideRight", 500, true};
    traits.imagePool = kPool;
    traits.imagePoolFromDid = true;
    return traits;
}

// Null while no language is loaded. Any tab other than the activity tab gets the location table,
// so callers must ask only for the two tabs that have codes.
const std::map<std::string, std::string>* codeTable(const Guide& guide, int tab) {
    const LanguageTable* lang = guide.localization->langTable();
    if (!lang) return nullptr;
    return tab == MainSearch::kActivityTab ? &lang->activityTable : &lang->eLocationTable;
}

}  // namespace

MainSearch::MainSearch(Guide& guide) : Screen(guide, searchTraits()) {}
// The guide may be gone already (the whole app ends): only the field's own reference is used.
MainSearch::~MainSearch() {
    if (field_) field_->removeSelf();
}

// The order matters: the tab numbered n uses entry n - 1, both for its label and for the logged
// search.
const std::vector<std::string>& MainSearch::tabKeys() {
    static const std::vector<std::string> keys = {"search.poi", "search.activity", "search.location",
                                                  "search.association"};
    return keys;
}

// These codes are erased only from activityTable, the copy behind the picker. getQueryResult()
// compares labels with the full table.
const std::vector<std::string>& MainSearch::excludedActivities() {
    static const std::vector<std::string> keys = {"e12", "e17", "e26", "h13", "h15", "o15"};
    return keys;
}

// ---- data

void MainSearch::onCreateData(const json& createParams) {
    membersList = guide().query->getMembersList();
    searchMode = textParam(createParams, "searchMode");
    activityTable.clear();
    if (const auto* table = codeTable(guide(), kActivityTab)) {
        activityTable = *table;
        for (const auto& key : excludedActivities()) activityTable.erase(key);
    }
    text.clear();
    picked = false;
    memberItem.reset();
    displayPage = 1;
    queryPositionIndex = kPoiTab;
    itemTable = std::make_shared<ItemTable>();
    displayPOI.reset();
    guide().imgLib->setCurrentPoolId(kPool);
}

std::vector<PoiRow> MainSearch::getQueryResult() const {
    // The least length is for typed text: a picked member is searched whatever its name.
    const bool fromPick = picked && queryPositionIndex == kMemberTab;
    if (!fromPick && StrLib::len(text) < kMinTypedChars) return {};
    // The text and the labels go through the same searchForm(), so they are compared in one form.
    const std::string needle = StrLib::searchForm(text);
    const Query& query = *guide().query;
    switch (queryPositionIndex) {
        case kPoiTab:
            return query.querySearchPoi(needle, searchMode);
        case kActivityTab:
        case kRentalTab: {
            const auto* table = codeTable(guide(), queryPositionIndex);
            if (!table) return {};
            std::string codes;
            for (const auto& [code, label] : *table) {
                // Collects every label that contains the text, each code followed by a comma:
                // matches a1 and b2 give "a1,b2,". A picked label that is also part of a longer
                // one therefore brings in both codes.
                if (StrLib::searchForm(label).find(needle) != std::string::npos) codes += code + ",";
            }
            if (codes.empty()) return {};
            return query.querySearchCustom(codes, queryPositionIndex == kActivityTab ? "eAct" : "eLocation", searchMode);
        }
        default:
            // The member tab searches by the value stored with the picked row, not by the text, so
            // without a pick there is no query.
            if (!memberItem) return {};
            return query.querySearchCustom(*memberItem, "member", searchMode);
    }
}

std::vector<std::pair<std::string, std::string>> MainSearch::pickerRows() const {
    std::vector<std::pair<std::string, std::string>> rows;
    if (queryPositionIndex == kActivityTab) {
        for (const auto& [code, label] : activityTable) rows.emplace_back(label, code);
    } else if (queryPositionIndex == kRentalTab) {
        if (const auto* table = codeTable(guide(), kRentalTab))
            for (const auto& [code, label] : *table) rows.emplace_back(label, code);
    } else if (queryPositionIndex == kMemberTab) {
        for (const auto& m : membersList) rows.emplace_back(m.name.value_or(""), m.eCat.value_or(""));
    }
    // Compares bytes, so capitals come before small letters and accented letters after both. Equal
    // labels keep their source order, which gives the same rows each time the list is rebuilt from
    // the same data.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return rows;
}

// ---- geometry

double MainSearch::fifth() const { return std::round(guide().sys().display().contentWidth() / 5); }
double MainSearch::listWidth() const { return landscape ? 2 * fifth() : guide().sys().display().contentWidth(); }
double MainSearch::fieldTop() const { return guide().uiLib->viewY + guide().uiLib->hButton + 2; }

// ---- build

void MainSearch::buildUI(platform::Group&) {
    drawBackground();
    drawTitleBar(std::nullopt);
    onBuildScreen1();
    onBuildScreen2(false);
}

// The rest of the results is read while the list still exists. The group pointers must be null
// afterwards: buildItemPane() removes the group it finds in groupScreen2_, and onUpdateList()
// takes a null listArea_ as a sign that nothing is built.
void MainSearch::onReleaseUI() {
    readRest();
    guide().sys().transitions().cancelTag(kAnimTag);
    removeSearchField();
    rcButton.clear();
    groupScreen1_ = groupScreen2_ = listArea_ = nullptr;
    fieldBack_ = nullptr;
    results_ = {};
    picker_ = {};
    Screen::onReleaseUI();
}

// A turned screen shows list and detail side by side, so it goes back to page 1. The flag has to
// be set before the base class acts, because selectTab() reads it during the build to keep the
// search.
void MainSearch::onResize() {
    if (guide().uiLib->landscapeMode) displayPage = 1;
    resizeInProgress = true;
    Screen::onResize();
}

void MainSearch::onBuildScreen1() {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double P = listWidth();
    groupScreen1_ = display.newGroup(sceneGroup);
    groupScreen1_->name = "mainSearch.listPane";
    // When built again upright with the detail in view, the list starts where its slide to the
    // left would have left it.
    groupScreen1_->x = !landscape && displayPage == 2 ? -P : 0;

    platform::TextOptions heading;
    heading.text = StrLib::utf8Upper(guide().helperLib->getStartingPoiName());
    heading.font = ui.fontTitleBold;
    heading.fontSize = ui.fontTitleSize;
    heading.align = platform::TextAlign::Center;
    heading.x = P / 2;
    heading.y = ui.topBarY + (ui.viewY - ui.topBarY) / 2;
    platform::Text* title = display.newText(groupScreen1_, heading);
    title->setFillColor(ui.infoTextLightColor);
    title->name = "mainSearch.heading";
    StrLib::formatTextEllipsis(*title, P - 2 * ui.whiteBar);

    platform::ScrollViewOptions o;
    o.left = 0;
    o.top = ui.viewY;
    o.width = P;
    o.height = ui.hButton;
    o.verticalScrollDisabled = true;
    platform::ScrollView* strip = guide().sys().widgets().newScrollView(groupScreen1_, o);
    strip->name = "mainSearch.tabs";
    // A quarter of the list each, unless that is too narrow. With a list of 400 and a minimum of
    // 120 the four tabs need more than 400, and the strip scrolls sideways.
    const double w = std::max(P / 4, kTabMinShare * ui.sizeRatio);
    rcButton.clear();
    for (size_t i = 0; i < tabKeys().size(); ++i) {
        UiButtonParams b;
        b.group = strip->content();
        b.scrollParent = strip;
        b.x = static_cast<double>(i) * (w + kTabGap);
        b.y = 0;
        b.w = w;
        b.h = ui.hButton;
        b.vAlign = "center";
        b.text = Screen::text(tabKeys()[i]);
        b.fontSize = ui.fontButtonSize;
        b.textColor = ui.topSelectorTextColor;
        b.textSelColor = ui.topSelectorTextSelColor;
        b.rcBkColor = platform::Color{0, 0, 0, ui.itemTransparency};
        b.rcSelBkColor = platform::Color{0, 0, 0, ui.itemTransparency};
        b.selectionType = "underline";
        b.underlineColor = ui.topSelectorTextSelColor;
        const int index = static_cast<int>(i) + 1;
        b.callBack = [this, index](UiButton&) { selectTab(index); };
        UiButton* button = guide().uiWidget->createButton(std::move(b));
        button->name = "mainSearch.tab." + std::to_string(index);
        rcButton.push_back(button);
    }
    listArea_ = display.newGroup(groupScreen1_);
    // The field and listArea_ must exist before selectTab(), which sets the field's text and
    // visibility and fills the list.
    onBuildNativeObjects();
    selectTab(queryPositionIndex);
}

void MainSearch::onBuildNativeObjects() {
    // Does nothing while a field exists, so both the build and willShow() can call it.
    if (field_ || !groupScreen1_) return;
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double P = listWidth();
    fieldBack_ = display.newRect(groupScreen1_, ui.xMargin / 2, fieldTop(), P - ui.xMargin, ui.searchFieldH);
    fieldBack_->anchorX = fieldBack_->anchorY = 0;
    fieldBack_->setFillColor(ui.bkTextEditField);
    // The native field is not created in a group, so the group's x is added by hand, and hiding
    // and removing it take calls of their own. With a margin of 20 and a list of 400 the backing
    // runs from 10 to 390 and the field from 30 to 370.
    platform::TextField* field =
        guide().sys().native().newTextField(groupScreen1_->x + ui.xMargin * 1.5, fieldTop(), P - 3 * ui.xMargin, ui.searchFieldH);
    field->setAnchor(0, 0);
    field->setText(text);
    field->setPlaceholder(Screen::text("search.poiHint"));
    field->setFontSize(ui.fontNormalSize);
    field->setHasBackground(false);
    field->setReturnKey(platform::ReturnKey::Done);
    field->name = "mainSearch.field";
    field->onUserInput = [this](const platform::UserInputEvent& event) { onTextListener(event); };
    field_ = platform::WeakRef<platform::TextField>(field);
    updateFieldVisibility();
}

void MainSearch::removeSearchField() {
    // Focus is given up while field_ still names the field; afterwards it could no longer be
    // compared.
    removeKeyboard();
    if (field_) field_->removeSelf();
    field_ = {};
}

void MainSearch::removeKeyboard() {
    platform::NativeUI& native = guide().sys().native();
    // Gives up the focus only if this field holds it, so a field elsewhere keeps its keyboard.
    if (field_ && native.focusedField() == field_.get()) native.setKeyboardFocus(nullptr);
}

// The field shows only on the first tab, with the list in view, the screen shown and no overlay on
// it. The backing depends on the tab alone, as it belongs to the list pane and moves with it.
// Focus is dropped before the field is hidden.
void MainSearch::updateFieldVisibility() {
    const bool listInView = landscape || displayPage == 1;
    const bool visible = queryPositionIndex == kPoiTab && listInView && shown_ && !covered_;
    if (fieldBack_) fieldBack_->isVisible = queryPositionIndex == kPoiTab;
    if (!field_) return;
    if (!visible) removeKeyboard();
    field_->isVisible = visible;
}

void MainSearch::selectTab(int index) {
    if (index < 1 || index > static_cast<int>(tabKeys().size())) return;
    for (size_t i = 0; i < rcButton.size(); ++i) rcButton[i]->select(static_cast<int>(i) + 1 == index);
    queryPositionIndex = index;
    // After a resize the same tab is selected again and must keep its text and pick; any other
    // selection starts empty. The flag serves once, so the next tap on a tab clears as usual.
    if (resizeInProgress) {
        resizeInProgress = false;
    } else {
        text.clear();
        picked = false;
        memberItem.reset();
    }
    if (field_) field_->setText(queryPositionIndex == kPoiTab ? text : "");
    updateFieldVisibility();
    onUpdateList();
}

void MainSearch::onTextListener(const platform::UserInputEvent& event) {
    if (event.phase == "editing") {
        text = event.text;
        picked = false;
        memberItem.reset();
        editTime = guide().sys().clock().nowMs();
        // Each edit sets its own timer and cancels none; a timer searches only if no later edit
        // came. With a delay of 500 and edits at 0 and 200, the timer at 500 finds 300 elapsed and
        // does nothing, and the one at 700 finds 500 and searches.
        debounce_.add(guide().sys().loop().setTimeout(kDebounceMs, [this] {
            if (guide().sys().clock().nowMs() - editTime >= kDebounceMs) onUpdateList();
        }));
    } else if (event.phase == "ended" || event.phase == "submitted") {
        removeKeyboard();
    }
}

void MainSearch::onUpdateList() {
    if (!listArea_) return;
    // Cancelled before anything else, so that the rest of an earlier search cannot be added to the
    // new one.
    restTimer_.cancel();
    restPending_ = false;
    while (!listArea_->children().empty()) listArea_->children().back()->removeSelf();
    results_ = {};
    picker_ = {};
    if (!text.empty()) {
        std::optional<AroundMePage> page;
        // The quick first page is for typed text on the first tab. If there is none, the full
        // result is read and sorted at once.
        if (queryPositionIndex == kPoiTab && StrLib::len(text) >= kMinTypedChars)
            page = guide().query->querySearchPoiFirstPage(StrLib::searchForm(text), searchMode, ItemListView::kPageSize);
        if (page) {
            *itemTable = std::move(page->rows);
            // A page that already holds everything needs no second read.
            restPending_ = !page->whole;
        } else {
            *itemTable = getQueryResult();
            const GpsLib& gps = *guide().gpsLib;
            sortNearestFirst(*itemTable, gps, gps.curLat, gps.curLon);
        }
        if (StrLib::len(text) >= kMinLoggedChars) guide().statistics->logSearch(tabKeys()[queryPositionIndex - 1], text);
        drawResults();
        // A timer set now runs at the loop's next turn, after the host has drawn this one.
        if (restPending_) restTimer_ = guide().sys().loop().setTimeout(0, [this] { readRest(); });
        return;
    }
    // Without text there are no results. The first tab then stays empty below its field, while the
    // others offer their picker.
    itemTable->clear();
    if (queryPositionIndex != kPoiTab)
        drawPicker(listTop(), listWidth(), guide().sys().display().contentHeight() - listTop());
}

double MainSearch::listTop() const {
    const UiLib& ui = *guide().uiLib;
    return queryPositionIndex == kPoiTab ? fieldTop() + ui.searchFieldH + 2 : ui.viewY + ui.hButton + 2;
}

void MainSearch::drawResults() {
    const double top = listTop(), width = listWidth(), height = guide().sys().display().contentHeight() - top;
    ItemListParams lp;
    lp.left = 0;
    lp.top = top;
    lp.width = width;
    lp.height = height;
    lp.group = listArea_;
    // The list shares this table instead of copying it; readRestPositions() compares the pointers
    // to tell whether the list on screen belongs to the current results.
    lp.itemTable = itemTable;
    lp.onRowTouch = [this](size_t position) { onRowTouch(position); };
    ItemListView* view = guide().renderLists->managePOIList(std::move(lp));
    if (view) view->name = "mainSearch.results";
    results_ = platform::WeakRef<ItemListView>(view);
}

void MainSearch::readRest() { readRestPositions(); }

// Reads the full result and returns, for each row of the first page, its position in the whole
// list, counted from 1. The answer is empty if nothing was pending, if no list is there to
// continue, or if the list had to be drawn again; callers then have no positions to translate.
std::vector<size_t> MainSearch::readRestPositions() {
    restTimer_.cancel();
    if (!restPending_) return {};
    restPending_ = false;
    ItemTable whole = getQueryResult();
    const GpsLib& gps = *guide().gpsLib;
    sortNearestFirst(whole, gps, gps.curLat, gps.curLon);
    ItemListView* list = results_.get();
    if (list && list->listParams().itemTable == itemTable) {
        if (auto moved = list->continueWith(std::move(whole))) return *moved;
        // The content or the position changed between the two reads: the list is drawn again.
        *itemTable = std::move(whole);
        list->removeSelf();
        results_ = {};
        drawResults();
        return {};
    }
    *itemTable = std::move(whole);
    return {};
}

void MainSearch::drawPicker(double top, double width, double height) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    // Kept as a member because rows are drawn later, as events arrive; each event's index counts
    // from 1.
    pickerRows_ = pickerRows();
    platform::TableViewOptions o;
    o.left = 0;
    o.top = top;
    o.width = width;
    o.height = height;
    o.scrollBar = ui.getScrollBarInfo().options();
    platform::TableView* view = guide().sys().widgets().newTableView(listArea_, o);
    view->name = "mainSearch.picker";
    picker_ = platform::WeakRef<platform::TableView>(view);
    view->onRowRender = [this, &display](const platform::RowRenderEvent& ev) {
        if (ev.index < 1 || ev.index > pickerRows_.size()) return;
        UiLib& u = *guide().uiLib;
        platform::TextOptions t;
        t.text = pickerRows_[ev.index - 1].first;
        t.font = u.fontTitle;
        t.fontSize = u.fontListSize;
        t.x = u.xMargin;
        t.y = ev.height / 2;
        platform::Text* label = display.newText(ev.row, t);
        label->anchorX = 0;
        label->setFillColor(u.titleTextListViewColor);
        StrLib::formatTextEllipsis(*label, ev.width - 2 * u.xMargin);
        platform::Line* line = display.newLine(ev.row, {{0, ev.height - 1}, {ev.width, ev.height - 1}});
        line->setStrokeColor(kPickerLine);
        line->strokeWidth = 1;
    };
    view->onRowTouch = [this](const platform::RowTouchEvent& ev) {
        if (ev.phase == platform::RowTouchPhase::Tap || ev.phase == platform::RowTouchPhase::Release) {
            const size_t row = ev.index;
            // The picker goes with the results: the pick runs after this touch.
            guide().sys().loop().post(guarded([this, row] { pickRow(row); }));
        }
    };
    // Rows are added after both handlers are set, so a row drawn on insertion already has them.
    for (size_t i = 0; i < pickerRows_.size(); ++i) {
        platform::RowParams row;
        row.height = ui.whiteBar;
        row.rowColor = kClear;
        row.rowOverColor = ui.accentListViewSelColor;
        view->insertRow(row);
    }
}

// Turns a pick into a search: the label becomes the text, and since the text is no longer empty,
// onUpdateList() draws results in place of the picker. The rows are made again in the same order
// as those drawn, and an index outside them is ignored.
void MainSearch::pickRow(size_t row) {
    const auto rows = pickerRows();
    if (row < 1 || row > rows.size()) return;
    text = rows[row - 1].first;
    picked = true;
    // A member is searched by the second value of its row; the other tabs use the label, so an
    // earlier member is cleared.
    if (queryPositionIndex == kMemberTab) memberItem = rows[row - 1].second;
    else memberItem.reset();
    if (field_) field_->setText(text);
    guide().statistics->logSearch(tabKeys()[queryPositionIndex - 1], text);
    onUpdateList();
}

// ---- detail

void MainSearch::onRowTouch(size_t position) {
    // A row of the first page: where it stands in the whole list.
    if (restPending_) {
        // The touched row may stand elsewhere once everything is sorted: if moved is {1, 5, 2}, a
        // touch on row 2 opens entry 5. An empty answer leaves the position as it was.
        const std::vector<size_t> moved = readRestPositions();
        if (position >= 1 && position <= moved.size()) position = moved[position - 1];
    }
    displayPOI = position;
    if (!landscape) displayPage = 2;
    onBuildScreen2(true);
}

// The rest is read first because it can change both the order and the size of itemTable. A
// position that no longer fits is dropped, and the pane is then built empty.
void MainSearch::onBuildScreen2(bool slideIn) {
    readRest();
    if (displayPOI && (*displayPOI < 1 || *displayPOI > itemTable->size())) displayPOI.reset();
    if (displayPOI) {
        removeKeyboard();
        updateFieldVisibility();
    }
    ItemPaneParams p;
    p.sceneGroup = sceneGroup;
    p.listPane = groupScreen1_;
    p.name = "mainSearch.detailPane";
    p.landscape = landscape;
    p.pageShown = displayPage == 2;
    p.slideIn = slideIn;
    // Points into itemTable, with 1 taken off the position; it is used for this call only, as
    // later changes to the table can move its rows.
    p.item = displayPOI ? &(*itemTable)[*displayPOI - 1] : nullptr;
    p.slideMs = kSlideMs;
    p.animTag = kAnimTag;
    buildItemPane(guide(), groupScreen2_, p);
}

// Draws the pane again where it stands, without a slide.
void MainSearch::redrawPoiAddToTrip() { onBuildScreen2(false); }

// ---- lifecycle

void MainSearch::willShow() {
    onBuildNativeObjects();
}

void MainSearch::didShow() {
    shown_ = true;
    updateFieldVisibility();
}

void MainSearch::willHide() {
    shown_ = false;
    updateFieldVisibility();
}

// An overlay hides the field and takes its focus; when it goes, the field returns only if the tab
// and the page in view still call for it.
void MainSearch::coveredByOverlay(bool covered) {
    covered_ = covered;
    updateFieldVisibility();
}

// False means there was no detail page to close, and the step back is left to the caller.
// Otherwise a slide still running is cancelled and both panes move right, the list to 0 and the
// detail to W. displayPOI is kept.
bool MainSearch::backOnePage() {
    if (landscape || displayPage != 2) return false;
    const double W = guide().sys().display().contentWidth();
    guide().sys().transitions().cancelTag(kAnimTag);
    platform::TweenParams t;
    t.timeMs = guide().helperLib->defaultTransitionTime;
    t.easing = platform::Easing::OutExpo;
    t.tag = kAnimTag;
    t.x = 0;
    if (groupScreen1_) guide().sys().transitions().to(groupScreen1_, t);
    t.x = W;
    if (groupScreen2_) guide().sys().transitions().to(groupScreen2_, t);
    // Must change before the next call, which shows the field only with page 1 in view.
    displayPage = 1;
    updateFieldVisibility();
    return true;
}

void MainSearch::beforeLeaving() { removeKeyboard(); }

// The timers capture this, so none may be left waiting once the screen is gone.
void MainSearch::destroyed() {
    debounce_.clear();
    restTimer_.cancel();
    restPending_ = false;
    removeSearchField();
}

}  // namespace valdoria
