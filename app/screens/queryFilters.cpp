/*
 * Lists regions or cities, narrows them while the user types and stores the touched one as the
 * search scope. Each edit schedules a short timer, which computes the rows again and replaces the
 * whole table view. The view's callbacks find their data through the rows vector, by an index that
 * starts at 1. A choice writes the app properties, marks the screen dirty and posts the close; the
 * home screen is refreshed during the hide if the mark is set.
 */
#include "app/screens/queryFilters.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/libs/strLib.h"
#include "app/screens/home.h"
#include "platform/widget/TableView.h"

namespace valdoria {

using nlohmann::json;

namespace {

ScreenTraits listTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Never;
    traits.removal = Removal::Overlay;
    // The close keeps its cross-fade whatever the quick-transition setting.
    traits.back = BackStepStyle{"crossFade", std::nullopt, false};
    return traits;
}

constexpr platform::Color kNoPicture{0.95, 0.95, 0.95, 1}, kClear{0, 0, 0, 0}, kTitleBarBlack{0, 0, 0, 1};

}  // namespace

QueryFilters::QueryFilters(Guide& guide) : Screen(guide, listTraits()) {}

// Starts each creation with no filter and with both flags down, so that nothing of an earlier
// choice refreshes the home screen or blocks this list.
void QueryFilters::onCreateData(const json& createParams) {
    displayMode = textParam(createParams, "displayMode");
    searchText.clear();
    isDirty = false;
    closing_ = false;
}

// Builds the rows from the query object's data on each call, and the cities are loaded from the
// database each time. The region ids or coordinates are carried along, so that choose() needs no
// second lookup.
std::vector<ScopeRow> QueryFilters::rowsFor(const std::string& filter) {
    std::vector<ScopeRow> out;
    // Filter and names go through the same folding, so the substring test compares like with like;
    // the filter is folded once, outside the loop.
    const std::string needle = StrLib::searchForm(filter);
    auto keeps = [&needle](const std::string& name) {
        return needle.empty() || StrLib::searchForm(name).find(needle) != std::string::npos;
    };
    if (regionMode()) {
        for (const auto& [id, name] : guide().query->queryRegionsIdToName()) {
            if (keeps(name)) out.push_back({name, id, std::nullopt, std::nullopt});
        }
    } else {
        for (const CityRow& city : guide().query->loadCityFromDB()) {
            // A city without a name becomes an empty string, which passes only when there is no
            // filter.
            const std::string name = city.name.value_or("");
            if (keeps(name)) out.push_back({name, std::nullopt, city.lat, city.lon});
        }
    }
    // Rows with equal names keep the order in which they were loaded.
    std::stable_sort(out.begin(), out.end(), [](const ScopeRow& a, const ScopeRow& b) { return a.name < b.name; });
    return out;
}

void QueryFilters::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    drawBackground();
    UiLib::TitleBarParams bar;
    bar.group = &group;
    bar.backButtonImg = "closeScreen";
    bar.title = text("query.start");
    bar.upperTitle = true;
    bar.x = ui.screenWh;  // one column in both orientations: centred on the screen
    bar.onBackButton = [this](UiButton&) { backStep(); };
    ui.displayTitleBar(bar);

    const double top = ui.viewY + ui.spaceScroll + 1;
    auto& display = guide().sys().display();
    platform::Rect* fieldBack = display.newRect(&group, ui.xMargin, top, display.contentWidth() - 2 * ui.xMargin, ui.searchFieldH);
    fieldBack->anchorX = fieldBack->anchorY = 0;
    fieldBack->setFillColor(ui.bkTextEditField);
    // The native field is not a child of the group, so a rebuild has to remove the former one
    // itself or two would lie on top of each other.
    removeField();
    // Half a margin inside its background on both sides: with xMargin 10 the background starts at
    // 10 and the field at 15.
    platform::TextField* field = guide().sys().native().newTextField(
        ui.xMargin * 1.5, top, display.contentWidth() - 3 * ui.xMargin, ui.searchFieldH);
    field->setAnchor(0, 0);
    // A rebuild puts back the filter typed so far, in step with the rows that onBuildList()
    // computes below.
    field->setText(searchText);
    field->setPlaceholder(text("search.poiHint"));
    field->setFontSize(ui.fontNormalSize);
    field->setHasBackground(false);
    field->setReturnKey(platform::ReturnKey::Done);
    field->name = "queryFilters.field";
    field->onUserInput = [this](const platform::UserInputEvent& event) { onTextListener(event); };
    field_ = platform::WeakRef<platform::TextField>(field);

    listTop_ = top + ui.searchFieldH + ui.spaceScroll;
    // The list has a group of its own, so it can be replaced without redrawing the bar and the
    // field.
    listArea_ = display.newGroup(&group);
    onBuildList();
}

// Replaces the table view and its rows together. After a release listArea_ is null and the call
// does nothing, which covers a timer that fires late.
void QueryFilters::onBuildList() {
    if (!listArea_) return;
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    if (list_) list_->removeSelf();
    // The new rows are in place before the new view exists, so its callbacks never see the old
    // ones.
    rows = rowsFor(searchText);
    const double width = display.contentWidth();
    platform::TableViewOptions o;
    o.left = 0;
    o.top = listTop_;
    o.width = width;
    o.height = display.contentHeight() - listTop_;
    o.scrollBar = ui.getScrollBarInfo().options();
    platform::TableView* view = guide().sys().widgets().newTableView(listArea_, o);
    view->name = "queryFilters.list";
    list_ = platform::WeakRef<platform::TableView>(view);
    // The row is as high as the picture scaled to the full width, the caption strip and a small
    // gap: at width 360 the picture part is 350 * 0.5 = 175.
    const double regionH = kPictureH * (width / kPictureW) + kRegionRowExtra * ui.sizeRatio + ui.hPolaroid;
    // Set before the rows are inserted, so a row drawn on insertion already finds its renderer.
    view->onRowRender = [this](const platform::RowRenderEvent& ev) {
        if (ev.index < 1 || ev.index > rows.size()) return;
        if (regionMode()) drawRegionRow(ev.row, rows[ev.index - 1], ev.width);
        else drawCityRow(ev.row, rows[ev.index - 1], ev.width, ev.height);
    };
    view->onRowTouch = [this](const platform::RowTouchEvent& ev) {
        // Both phases count as a choice; if one touch reports both, the closing flag in choose()
        // stops the second.
        if (ev.phase == platform::RowTouchPhase::Tap || ev.phase == platform::RowTouchPhase::Release) choose(ev.index);
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        platform::RowParams row;
        row.height = regionMode() ? regionH : ui.rowHeight;
        row.rowColor = kClear;
        row.rowOverColor = ui.accentListViewSelColor;
        view->insertRow(row);
    }
}

void QueryFilters::drawRegionRow(platform::Group* row, const ScopeRow& item, double width) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double border = ui.imgRegionBorder;
    // Lower than the row height by kRegionRowExtra times the size ratio, which shows as the gap
    // between two regions.
    const double frameH = kPictureH * (width / kPictureW) + ui.hPolaroid;
    platform::Rect* frame = display.newRect(row, border, 0, width - 2 * border, frameH);
    frame->anchorX = frame->anchorY = 0;
    frame->setFillColor(ui.bkImageBorder);
    // One border lies outside the frame and one inside it on each side: width 400 with border 10
    // leaves 360 for the picture, so the scale is 0.5 and its height 175.
    const double scale = (width - 4 * border) / kPictureW;
    std::string picture;
    if (item.regId) {
        // The returned names are not used here; the call comes before the read of the picture map,
        // an optional that can be empty.
        guide().query->queryRegionsIdToName();
        const auto& images = guide().query->regionIdToImg;
        if (images) {
            auto it = images->find(*item.regId);
            if (it != images->end()) picture = it->second;
        }
    }
    // Without a known picture name no image is tried. In that case, and when the image cannot be
    // made, a grey box of the same size keeps the caption in place.
    platform::Image* image = picture.empty()
                                 ? nullptr
                                 : display.newImageRect(row, "regions/" + picture + ".jpg", platform::BaseDir::Documents,
                                                        kPictureW * scale, kPictureH * scale);
    if (image) {
        image->anchorX = 0.5;
        image->anchorY = 0;
        image->x = width / 2;
        image->y = border;
    } else {
        platform::Rect* grey = display.newRect(row, 2 * border, border, width - 4 * border, kPictureH * scale);
        grey->anchorX = grey->anchorY = 0;
        grey->setFillColor(kNoPicture);
    }
    platform::TextOptions t;
    t.text = item.name;
    t.font = ui.fontTitle;
    t.fontSize = ui.fontListSize;
    t.align = platform::TextAlign::Center;
    t.x = width / 2;
    t.y = frameH - ui.hPolaroid / 2;
    platform::Text* title = display.newText(row, t);
    title->name = "queryFilters.rowTitle";
    title->setFillColor(ui.stdDisplayText);
    const auto here = guide().gpsLib->getGPSRegionId();
    // The id is widened to 64 bits to compare with the row's; without a GPS region no row is
    // marked.
    if (here && item.regId && static_cast<std::int64_t>(*here) == *item.regId) {
        if (platform::Image* icon = ui.newSheetIcon(row, ui.AppImageSheet, ui.AppImageSheetRef, "homeAroundMe",
                                                    kHereIcon, kHereIcon)) {
            // Puts the icon's centre half its width plus a border inside the frame's right edge,
            // level with the title.
            icon->x = width - 2 * border - kHereIcon;
            icon->y = frameH - ui.hPolaroid / 2;
            icon->name = "queryFilters.here";
        }
    }
}

void QueryFilters::drawCityRow(platform::Group* row, const ScopeRow& item, double width, double height) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    platform::TextOptions t;
    t.text = item.name;
    t.font = ui.fontTitle;
    t.fontSize = ui.fontListSize;
    t.x = kCityTextX;
    t.y = height / 2;
    platform::Text* name = display.newText(row, t);
    name->anchorX = 0;
    name->name = "queryFilters.rowTitle";
    name->setFillColor(ui.titleTextListViewColor);
    // Lies on the last unit of the row's height, so it stays inside the row.
    platform::Line* line = display.newLine(row, {{0, height - 1}, {width, height - 1}});
    line->setStrokeColor(ui.separatorListViewColor);
    line->strokeWidth = 1;
}

void QueryFilters::onTextListener(const platform::UserInputEvent& event) {
    if (event.phase == "editing") {
        // Stored at once, so a rebuild started by an earlier edit's timer already uses the newest
        // text.
        searchText = event.text;
        // Every edit has its own rebuild, each with the text of the moment it runs.
        pendingUpdates_.add(guide().sys().loop().setTimeout(kUpdateDelayMs, [this] { onUpdateList(); }));
    } else if (event.phase == "ended" || event.phase == "submitted") {
        removeKeyboard();
    }
}

void QueryFilters::onUpdateList() {
    // Once a choice is made or the hide has begun, a waiting timer must not replace the list.
    if (closing_) return;
    onBuildList();
}

void QueryFilters::choose(size_t index) {
    // The first valid touch wins; the index is checked because the rows may have changed since the
    // view was drawn.
    if (closing_ || index < 1 || index > rows.size()) return;
    // A copy, so the values written below do not depend on the rows vector staying as it is.
    const ScopeRow row = rows[index - 1];
    PropertyMgr& props = *guide().appProps;
    if (regionMode()) {
        props.set("queryWhere", "region");
        props.set("queryRegName", row.name);
        // A missing id is stored as null, which overwrites the id of an earlier choice; the
        // coordinates below are treated the same way.
        props.set("queryRegId", row.regId ? json(*row.regId) : json());
    } else {
        props.set("queryWhere", "city");
        props.set("queryCityName", row.name);
        props.set("queryCityLat", row.lat ? json(*row.lat) : json());
        props.set("queryCityLon", row.lon ? json(*row.lon) : json());
    }
    isDirty = true;
    closing_ = true;
    // The close runs after this touch: the list it came from goes with the overlay.
    guide().sys().loop().post(guarded([this] { backStep(); }));
}

// Runs for a choice and for a plain close alike; the dirty mark tells them apart, so closing
// without a choice leaves the home screen untouched.
void QueryFilters::willHide() {
    closing_ = true;
    removeKeyboard();
    // The native field does not take part in the scene's cross-fade, so it is hidden before it.
    if (field_) field_->isVisible = false;
    if (isDirty) {
        if (auto* parent = dynamic_cast<Home*>(myParent)) parent->refreshStartingPoi();
    }
}

void QueryFilters::removeKeyboard() {
    platform::NativeUI& native = guide().sys().native();
    // Leaves the keyboard alone if a field of another screen has the focus.
    if (native.focusedField() == field_.get()) native.setKeyboardFocus(nullptr);
}

void QueryFilters::removeField() {
    // Has to come before the removal, because the test compares the focused field with field_.
    removeKeyboard();
    if (field_) field_->removeSelf();
    field_ = {};
}

void QueryFilters::onReleaseUI() {
    removeField();
    list_ = {};
    // Also the sign for onBuildList() that there is no UI to fill.
    listArea_ = nullptr;
    Screen::onReleaseUI();
}

void QueryFilters::destroyed() {
    // The timers' callbacks hold a plain pointer to this screen, so those still waiting are
    // cancelled before it goes.
    pendingUpdates_.clear();
    removeField();
}

}  // namespace valdoria
