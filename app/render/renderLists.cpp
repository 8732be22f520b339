/*
 * Builds scrolling tables over a shared item vector and keeps three things in step: the table's
 * rows, the view's rowItems_ and the positions in that vector. build() creates the view, wires its
 * two handlers and adds the first page; after that the table drives, asking renderRow() for a
 * row's content and passing touches to onTouch(). Positions and row indexes count from 1, so an
 * access to the vector subtracts 1, and a 0 in rowItems_ marks the show-more row. Code that adds
 * or removes a row changes rowItems_ with it, and erasing an item also shifts the stored positions
 * and nextPosition_.
 */
#include "app/render/renderLists.h"

#include <algorithm>

#include "app/database/userDB.h"
#include "app/libs/UiButton.h"
#include "app/libs/dateLib.h"
#include "app/libs/gpsLib.h"
#include "app/libs/imgLib.h"
#include "app/libs/strLib.h"
#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "platform/host/System.h"

namespace valdoria {

namespace {

constexpr platform::Color kClear{0, 0, 0, 0};
constexpr platform::Color kShowMoreFill{1, 1, 1, 1};
constexpr platform::Color kShowMoreText{0.2, 0.2, 0.2, 1};
constexpr const char* kShowMoreKey = "showMore";
constexpr const char* kCityGap = "   ";

// The static string gives the absent case something to refer to after the return. Otherwise the
// reference is to the text inside t, so it must not outlive t.
const std::string& textOf(const OptText& t) {
    static const std::string empty;
    return t ? *t : empty;
}

// A text whose left end stands at x and whose vertical middle at y.
platform::Text* lineAt(platform::System& sys, platform::Group* group, const std::string& s, double x, double y,
                       const std::string& font, double size, platform::Color color) {
    platform::TextOptions o;
    o.text = s;
    o.font = font;
    o.fontSize = size;
    o.x = x;
    o.y = y;
    platform::Text* t = sys.display().newText(group, o);
    // Only the horizontal anchor is settled here. Callers set anchorY themselves: 1 puts the
    // bottom edge on y and 0 the top edge, which is how two lines are stacked around a row's
    // middle.
    t->anchorX = 0;
    t->setFillColor(color);
    return t;
}

}  // namespace

void sortNearestFirst(ItemTable& rows, const GpsLib& gps, double lat, double lon) {
    // Each distance is computed once and kept with its row's index, so the sort moves small pairs
    // instead of whole rows. Distances 3, 0 and 3 give the index order 1, 0, 2.
    std::vector<std::pair<double, size_t>> keyed;
    keyed.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const PoiRow& row = rows[i];
        keyed.emplace_back(row.lat ? gps.getDistFrom2GpsPoints(lat, lon, row.lat, row.lon.value_or(0)) : 0, i);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ItemTable sorted;
    sorted.reserve(keyed.size());
    // Each index occurs exactly once in keyed, so no row is moved from twice; the emptied rows are
    // then replaced as a whole.
    for (const auto& entry : keyed) sorted.push_back(std::move(rows[entry.second]));
    rows = std::move(sorted);
}

ItemListView::ItemListView(platform::WidgetContext ctx, const platform::TableViewOptions& opts, Kind kind,
                           ItemListParams params)
    : platform::TableView(ctx, opts), kind_(kind), params_(std::move(params)) {
    // An empty table stands in for an absent one, so the other methods can dereference itemTable
    // without a test.
    if (!params_.itemTable) params_.itemTable = std::make_shared<ItemTable>();
}

std::optional<size_t> ItemListView::itemAt(size_t rowIndex) const {
    // Index 0 has to be refused before the subtraction: rowIndex - 1 is unsigned and would wrap
    // round to a huge value.
    if (rowIndex == 0 || rowIndex > rowItems_.size() || rowItems_[rowIndex - 1] == 0) return std::nullopt;
    return rowItems_[rowIndex - 1];
}

bool ItemListView::isShowMore(size_t rowIndex) const {
    return rowIndex >= 1 && rowIndex <= rowItems_.size() && rowItems_[rowIndex - 1] == 0;
}

// Walks both tables once, side by side. With an old table of A and B and a full one of A, X, B,
// where X fails the filter, moved becomes 1, 3: a row that pointed at position 2 then points at 3,
// and a nextPosition_ of 3 becomes 4.
std::optional<std::vector<size_t>> ItemListView::continueWith(ItemTable full) {
    ItemTable& table = *params_.itemTable;
    std::vector<size_t> moved;
    moved.reserve(table.size());
    size_t at = 0;
    for (const PoiRow& row : table) {
        while (at < full.size() && !RenderLists::passesFilter(kind_, params_, full[at])) ++at;
        // Up to here only the local moved has been written, so this return leaves the view as it
        // was.
        if (at == full.size() || !(full[at] == row)) return std::nullopt;
        // The increment comes first: it turns the index into a position from 1 and steps past the
        // matched row, so two equal rows in the old table need two in full.
        moved.push_back(++at);
    }
    for (size_t& position : rowItems_) {
        if (position != 0) position = moved[position - 1];
    }
    // nextPosition_ - 1 is the last position already looked at, and its index in moved is one less
    // again. Paging then resumes just behind that item's place in full. A value of 1 means that
    // nothing was looked at yet, and it stays.
    if (nextPosition_ > 1) nextPosition_ = moved[nextPosition_ - 2] + 1;
    table = std::move(full);
    return moved;
}

RenderLists::RenderLists(platform::System& sys, UiLib& uiLib, UiWidget& uiWidget, const GpsLib& gpsLib,
                         const DateLib& dateLib, ImgLib& imgLib, UserDB& userDB)
    : sys_(sys), uiLib_(uiLib), uiWidget_(uiWidget), gpsLib_(gpsLib), dateLib_(dateLib), imgLib_(imgLib),
      userDB_(userDB) {}

ItemListView* RenderLists::managePOIList(ItemListParams params) {
    return build(ItemListView::Kind::Places, std::move(params));
}

ItemListView* RenderLists::manageEventList(ItemListParams params) {
    return build(ItemListView::Kind::Events, std::move(params));
}

bool RenderLists::codeListContains(const OptText& list, const std::string& code) {
    // An empty code is found at position 0 and so matches any list that is present.
    return list && list->find(code) != std::string::npos;
}

bool RenderLists::passesFilter(ItemListView::Kind kind, const ItemListParams& p, const PoiRow& item) {
    if (kind == ItemListView::Kind::Events) {
        if (!item.isEvent) return false;
        if (p.catKey == kAllCategories) return true;
        return p.catKey && codeListContains(item.eCat, *p.catKey);
    }
    // Without a category a place list takes every item, events included, whatever eType and
    // showEvents say.
    if (!p.catKey) return true;
    // The conditional binds last: with showEvents the category is not looked at and every event
    // passes; without it an item must be no event and also carry the code in eCat.
    if (p.eType == "1") return p.showEvents ? item.isEvent : !item.isEvent && codeListContains(item.eCat, *p.catKey);
    if (p.eType == "r") return codeListContains(item.eFood, *p.catKey);
    return codeListContains(item.eCat, *p.catKey);
}

ItemListView* RenderLists::build(ItemListView::Kind kind, ItemListParams params) {
    platform::TableViewOptions o;
    o.left = params.left;
    o.top = params.top;
    o.width = params.width;
    o.height = params.height;
    o.scrollBar = uiLib_.getScrollBarInfo().options();
    o.horizontalScrollDisabled = true;

    // An explicit centre wins over the location fix, and a latitude given without a longitude gets
    // 0 for it. With neither source both stay empty and the rows show no distance.
    std::optional<double> lat, lon;
    if (params.curLat) {
        lat = params.curLat;
        lon = params.curLon.value_or(0);
    } else if (gpsLib_.isOn) {
        lat = gpsLib_.curLat;
        lon = gpsLib_.curLon;
    }
    if (kind == ItemListView::Kind::Places && params.title) {
        UiLib::TitleParams t;
        t.group = params.group;
        t.title = params.title;
        t.upper = true;
        t.width = params.width - kTitleWidthLess;
        uiLib_.displayTitle(t);
    }
    // What is still needed from params has to be read before they are moved into the view below;
    // parent and left serve the separator bar at the end.
    platform::Group& parent = *params.group;
    const double left = params.left;
    auto owned = std::make_unique<ItemListView>(sys_.widgets().context(), o, kind, std::move(params));
    // The group takes over ownership here, so view is a plain pointer, good only as long as the
    // group keeps the table.
    ItemListView* view = parent.insert(std::move(owned));
    view->centreLat_ = lat;
    view->centreLon_ = lon;
    // Fetched once for the list, so all its rows compare their end date with the same day.
    view->today_ = dateLib_.getCurrentDate();
    // Both handlers hold this and the raw view pointer, so the RenderLists object has to outlive
    // the lists it builds. They are set before addPage() so that no row is inserted without them.
    view->onRowRender = [this, view](const platform::RowRenderEvent& ev) { renderRow(*view, ev); };
    view->onRowTouch = [this, view](const platform::RowTouchEvent& ev) { onTouch(*view, ev); };
    addPage(*view);
    uiLib_.displayLandscapeSeparatorBar(&parent, left);
    return view;
}

// With 120 items that all pass, the first call adds positions 1 to 49 and a show-more row at index
// 50, and leaves nextPosition_ at 50. The second, after that row is gone, adds 50 to 98 and a new
// show-more row at index 99. The third adds the last 22 and leaves 121, past the end.
void RenderLists::addPage(ItemListView& view) {
    const ItemTable& items = *view.params_.itemTable;
    size_t added = 0;
    double lastHeight = uiLib_.rowHeight;
    for (size_t pos = view.nextPosition_; pos <= items.size(); ++pos) {
        const PoiRow& item = items[pos - 1];
        // A skipped item gets no row, so row indexes and positions drift apart as soon as one item
        // fails the filter.
        if (!passesFilter(view.kind_, view.params_, item)) continue;
        platform::RowParams row;
        row.height = view.kind_ == ItemListView::Kind::Places && item.img ? uiLib_.rowHeightImg : uiLib_.rowHeight;
        row.rowColor = kClear;
        row.rowOverColor = uiLib_.accentListViewSelColor;
        lastHeight = row.height;
        // rowItems_ grows before insertRow(), so a row drawn during the insert would already find
        // its item.
        view.rowItems_.push_back(pos);
        view.insertRow(std::move(row));
        // Only passing items are counted, so skipped ones do not shorten a page. The count alone
        // closes it: exactly 49 matches also end in a show-more row.
        if (++added == ItemListView::kPageSize) {
            view.nextPosition_ = pos + 1;
            platform::RowParams more;
            // In a place list the show-more row is as tall as the row above it, so it is higher
            // under a picture row.
            more.height = view.kind_ == ItemListView::Kind::Events ? uiLib_.rowHeight : lastHeight;
            more.rowColor = kShowMoreFill;
            more.rowOverColor = uiLib_.accentListViewSelColor;
            more.params = {{kShowMoreKey, true}};
            view.rowItems_.push_back(0);
            view.insertRow(std::move(more));
            return;
        }
    }
    // The items ran out before the page was full. One past the last position makes a further call
    // add nothing.
    view.nextPosition_ = items.size() + 1;
}

void RenderLists::onTouch(ItemListView& view, const platform::RowTouchEvent& ev) {
    // Acting on the other phases as well could run the callback more than once for a single touch.
    if (ev.phase != platform::RowTouchPhase::Tap && ev.phase != platform::RowTouchPhase::Release) return;
    if (view.isShowMore(ev.index)) {
        // The show-more row is the last one, so taking it out shifts no other index. It has to
        // leave both rowItems_ and the table before addPage() appends, or the new rows would stand
        // behind it.
        view.rowItems_.erase(view.rowItems_.begin() + static_cast<std::ptrdiff_t>(ev.index - 1));
        view.deleteRow(ev.index);
        addPage(view);
        return;
    }
    if (auto pos = view.itemAt(ev.index); pos && view.params_.onRowTouch) {
        auto callback = view.params_.onRowTouch;  // the caller may remove the list
        callback(*pos);
    }
}

void RenderLists::renderRow(ItemListView& view, const platform::RowRenderEvent& ev) {
    if (view.isShowMore(ev.index)) {
        drawShowMore(ev);
        return;
    }
    auto pos = view.itemAt(ev.index);
    // The caller shares the table and may have shortened it since the row was added, so the
    // position is checked again before use.
    if (!pos || *pos > view.params_.itemTable->size()) return;
    const PoiRow& item = (*view.params_.itemTable)[*pos - 1];
    // An event gets the plain layout even when it has a picture, which matches the height
    // addPage() chose for its row.
    if (view.kind_ == ItemListView::Kind::Events) {
        drawEventRow(view, ev, item);
    } else if (item.img) {
        drawPictureRow(view, ev, item);
    } else {
        drawPlaceRow(view, ev, item);
    }
    platform::Rect* line = sys_.display().newRect(ev.row, 0, ev.height - 1, ev.width, 1);
    line->anchorX = line->anchorY = 0;
    line->setFillColor(uiLib_.separatorListViewColor);
    // The button comes last, so it is created over the row's other content.
    if (view.kind_ == ItemListView::Kind::Places && view.inEditMode == 1) drawRemoveButton(view, ev);
}

void RenderLists::drawShowMore(const platform::RowRenderEvent& ev) {
    platform::TextOptions o;
    o.text = uiLib_.text("app.moreRecord");
    o.font = uiLib_.fontTitle;
    o.fontSize = uiLib_.fontListSize;
    o.x = ev.width / 2;
    o.y = ev.height / 2;
    sys_.display().newText(ev.row, o)->setFillColor(kShowMoreText);
}

std::optional<std::string> RenderLists::distanceText(const ItemListView& view, const PoiRow& item) const {
    // When either end is missing the result is empty rather than 0, so callers leave out both the
    // marker and the text.
    if (!view.centreLat_ || !item.lat) return std::nullopt;
    const double km =
        gpsLib_.getDistFrom2GpsPoints(*view.centreLat_, view.centreLon_.value_or(0), item.lat, item.lon.value_or(0));
    return gpsLib_.distanceToString(km);
}

void RenderLists::drawDistance(ItemListView& view, const platform::RowRenderEvent& ev, const PoiRow& item,
                               double fontSize) {
    auto distance = distanceText(view, item);
    if (!distance) return;
    const double mid = ev.height / 2;
    const double size = uiLib_.kmInconSize;
    // The icon's bottom edge and the text's top edge meet at the middle of the row. The icon may
    // be null, and the distance is then drawn without it.
    if (platform::Image* marker =
            uiLib_.newSheetIcon(ev.row, uiLib_.AppImageSheet, uiLib_.AppImageSheetRef, "distanceMarker", size, size)) {
        marker->x = kDistanceColumnX;
        marker->anchorY = 1;
        marker->y = mid;
        marker->tint = uiLib_.infoTextListColor;
    }
    platform::TextOptions o;
    o.text = *distance;
    o.font = uiLib_.fontTitle;
    o.fontSize = fontSize;
    o.x = kDistanceColumnX;
    o.y = mid;
    platform::Text* t = sys_.display().newText(ev.row, o);
    t->anchorY = 0;
    t->setFillColor(uiLib_.infoTextListColor);
}

void RenderLists::drawEventRow(ItemListView& view, const platform::RowRenderEvent& ev, const PoiRow& item) {
    const double x = uiLib_.xKmListTitleStart, mid = ev.height / 2;
    drawDistance(view, ev, item, uiLib_.fontSmallSize);
    platform::Text* name = lineAt(sys_, ev.row, textOf(item.name), x, mid, uiLib_.fontTitle, uiLib_.fontListSize,
                                  uiLib_.titleTextListViewColor);
    // The name stands on the row's middle and the info line hangs from it, so the two stay apart
    // whatever their font sizes.
    name->anchorY = 1;
    StrLib::formatTextEllipsis(*name, ev.width - kTextWidthLess);

    // This is a plain text comparison, so eDate has to be in the format that getCurrentDate()
    // returns.
    const bool lastDay = item.eDate && *item.eDate == view.today_;
    std::string info = textOf(item.city);
    if (lastDay) {
        if (!info.empty()) info += ", ";
        info += StrLib::utf8Upper(uiLib_.text("events.lastDayToday"));
    } else {
        if (!info.empty()) info += ",  ";
        // The two dates are joined by "au"; an absent date leaves its side blank.
        info += textOf(item.bDate) + " au " + textOf(item.eDate);
    }
    platform::Text* line = lineAt(sys_, ev.row, info, x, mid, uiLib_.fontTitle, uiLib_.fontSmallSize + 1,
                                  uiLib_.infoTextListColor);
    line->anchorY = 0;
    StrLib::formatTextEllipsis(*line, ev.width - kTextWidthLess);
    // This runs after the ellipsis because the band takes its size from the final text. With x at
    // 100 and a text 80 wide, the text moves to 105 and the band spans 100 to 190, 5 beyond the
    // text on both sides.
    if (lastDay) {
        line->x += kLastDayShift;
        platform::Rect* band =
            sys_.display().newRect(ev.row, line->x - kLastDayBandExtra / 2, mid, line->width() + kLastDayBandExtra,
                                   line->height());
        band->anchorX = band->anchorY = 0;
        band->setFillColor(uiLib_.lastDayEventColor);
        // The band is created after the text and would cover it if it were not sent to the back.
        ev.row->toBack(band);
    }
}

void RenderLists::drawStars(platform::Group* row, const PoiRow& item, double x, double y) {
    // The range is checked before the cast, since a count of 0 or less would turn into a huge
    // index. Three stars use entry 2 of the table.
    if (!item.hStars || *item.hStars < 1 || *item.hStars > static_cast<std::int64_t>(UiLib::starsTable.size())) return;
    const std::string file = "icons/rating/" + UiLib::starsTable[static_cast<size_t>(*item.hStars - 1)];
    if (platform::Image* stars = sys_.display().newImageRect(row, file, platform::BaseDir::Resource, kStarsW, kStarsH)) {
        stars->anchorX = 0;
        stars->x = x;
        stars->y = y;
        stars->tint = uiLib_.listDecorationColor;
    }
}

std::string RenderLists::priceOf(const OptText& codes) {
    if (!codes) return "";
    // The whole code list is the key; no single code is looked up within it.
    auto it = UiLib::restoPrice.find(*codes);
    return it == UiLib::restoPrice.end() ? "" : it->second;
}

void RenderLists::drawPlaceRow(ItemListView& view, const platform::RowRenderEvent& ev, const PoiRow& item) {
    const double x = uiLib_.xKmListTitleStart, mid = ev.height / 2;
    drawDistance(view, ev, item, uiLib_.fontSmallSize + 1);
    platform::Text* name = lineAt(sys_, ev.row, textOf(item.name), x, mid, uiLib_.fontTitle, uiLib_.fontListSize,
                                  uiLib_.titleTextListViewColor);
    name->anchorY = 1;
    // In edit mode the name gives up 30 more units, which keeps it clear of the remove button.
    StrLib::formatTextEllipsis(*name, ev.width - (view.inEditMode == 1 ? kEditTextWidthLess : kTextWidthLess));
    std::string info = textOf(item.city);
    // The gap follows the city even when there is no price, which keeps the stars off the city
    // name.
    if (!info.empty()) info += kCityGap;
    info += priceOf(item.restoPrice);
    platform::Text* line = lineAt(sys_, ev.row, info, x, mid, uiLib_.fontTitle, uiLib_.fontSmallSize + 1,
                                  uiLib_.infoTextListColor);
    line->anchorY = 0;
    // With neither city nor price the stars take the text's place: their middle at mid + 5 puts
    // the top edge of the 10 high picture on the row's middle.
    if (info.empty()) {
        drawStars(ev.row, item, x, mid + kStarsH / 2);
    } else {
        drawStars(ev.row, item, x + line->width(), mid + line->height() / 2);
    }
}

// Reads item.img without a test, so it may be called only for an item that has one, as renderRow()
// does. With an xMargin of 10 and list and row both 300 wide, the picture box covers 10 to 110,
// the text starts at 120 and may be 300 - 120 - 20 = 160 wide.
void RenderLists::drawPictureRow(ItemListView& view, const platform::RowRenderEvent& ev, const PoiRow& item) {
    const double r = uiLib_.sizeRatio;
    const double boxW = view.params_.width / 3, boxH = uiLib_.rowHeightImg - 10 * r;
    // Only the first name counts: "a.jpg,b.jpg" gives "a.jpg". Without a comma find() returns npos
    // and substr() takes the whole text.
    const std::string first = item.img->substr(0, item.img->find(','));
    platform::Container* box = sys_.display().newContainer(ev.row, boxW, boxH);
    box->anchorX = box->anchorY = 0;
    box->x = uiLib_.xMargin;
    box->y = 5 * r;
    if (!first.empty()) {
        imgLib_.addImage(first, kPool, boxW, boxH, kPlaceholder, true, box);
    }
    const double x0 = 2 * uiLib_.xMargin + boxW;
    const double textW = ev.width - x0 - 2 * uiLib_.xMargin;
    platform::Text* name = lineAt(sys_, ev.row, textOf(item.name), x0, 5 * r, uiLib_.fontTitle, uiLib_.fontListSize,
                                  uiLib_.titleTextListViewColor);
    name->anchorY = 0;
    StrLib::formatTextEllipsis(*name, textW);
    // Each line is placed from the measured height of the one above, so the name must have its
    // final text by now.
    const double infoY = name->y + name->height() + 2 * r;
    double infoX = x0;
    std::string info;
    if (auto distance = distanceText(view, item)) {
        const double size = 12 * r;
        if (platform::Image* marker = uiLib_.newSheetIcon(ev.row, uiLib_.AppImageSheet, uiLib_.AppImageSheetRef,
                                                          "distanceMarker", size, size)) {
            marker->anchorX = 0;
            marker->x = x0;
            marker->y = infoY + (uiLib_.fontSmallSize + 1) / 2 + 2;
            marker->tint = uiLib_.infoTextListColor;
        }
        // The icon is 12 wide and the text moves by 16, which leaves a gap of 4, all times
        // sizeRatio.
        infoX += 16 * r;
        info = *distance + ", ";
    }
    info += textOf(item.city) + kCityGap;
    platform::Text* line =
        lineAt(sys_, ev.row, info, infoX, infoY, uiLib_.fontTitle, uiLib_.fontSmallSize + 1, uiLib_.infoTextListColor);
    line->anchorY = 0;
    StrLib::formatTextEllipsis(*line, ev.width - infoX - 2 * uiLib_.xMargin);
    const double decoY = line->y + line->height() + uiLib_.yMargin;
    // This repeats the test in drawStars(), which does not report whether the count was in range.
    // The two must agree, or the price would overlap the stars or leave a hole.
    const bool hasStars =
        item.hStars && *item.hStars >= 1 && *item.hStars <= static_cast<std::int64_t>(UiLib::starsTable.size());
    drawStars(ev.row, item, x0, decoY + kStarsH / 2);
    const std::string price = priceOf(item.restoPrice);
    if (!price.empty()) {
        // With x0 at 120 and an xMargin of 10 the price starts at 182 beside stars, and at 120
        // without them.
        const double px = hasStars ? x0 + kStarsW + uiLib_.xMargin : x0;
        platform::Text* p = lineAt(sys_, ev.row, price, px, decoY + kStarsH / 2, uiLib_.fontTitle,
                                   uiLib_.fontSmallSize + 1, uiLib_.listDecorationColor);
        StrLib::formatTextEllipsis(*p, ev.width - px - 2 * uiLib_.xMargin);
    }
}

void RenderLists::drawRemoveButton(ItemListView& view, const platform::RowRenderEvent& ev) {
    UiButtonParams b;
    b.group = ev.row;
    b.x = ev.width - kRemoveArea;
    b.y = 0;
    b.w = kRemoveArea;
    b.h = ev.height;
    b.vAlign = "center";
    b.rcBkColor = platform::Color{0, 0, 0, 0.005};
    b.rcSelBkColor = uiLib_.accentListViewSelColor;
    b.iconNormal = "remove";
    b.iconW = b.iconH = kRemoveIcon;
    b.iconSheet = uiLib_.AppImageSheet;
    b.iconSheetRef = uiLib_.AppImageSheetRef;
    b.iconColor = uiLib_.accentIconColor;
    b.iconSelColor = uiLib_.accentListViewSelColor;
    b.scrollParent = &view;
    // The row (and this button) goes with the removal: the work runs after the touch,
    // and finds the row again by the item it shows.
    platform::WeakRef<platform::TableView> weak(&view);
    b.callBack = [this, weak](UiButton& pressed) {
        // The key is copied out of the button now, because the button may be gone when the posted
        // work runs.
        const std::string itemKey = pressed.tag.value("itemKey", "");
        sys_.loop().post([this, weak, itemKey] {
            auto* list = static_cast<ItemListView*>(weak.get());
            if (!list) return;
            // Row indexes may have changed since the button was drawn, so the search goes by id.
            // If no row shows that item any more, nothing is removed.
            for (size_t i = 1; i <= list->rowItems_.size(); ++i) {
                auto pos = list->itemAt(i);
                if (pos && (*list->params_.itemTable)[*pos - 1].id == itemKey) {
                    removeItem(*list, i);
                    return;
                }
            }
        });
    };
    UiButton* button = uiWidget_.createButton(std::move(b));
    if (auto pos = view.itemAt(ev.index)) button->tag["itemKey"] = (*view.params_.itemTable)[*pos - 1].id;
    button->name = "list.remove";
}

// The row goes first, then the user's mark, then the item. Since rowItems_ loses its entry
// together with the table row, no stored position points at the erased item afterwards.
void RenderLists::removeItem(ItemListView& view, size_t rowIndex) {
    auto pos = view.itemAt(rowIndex);
    if (!pos) return;
    ItemTable& items = *view.params_.itemTable;
    const PoiRow item = items[*pos - 1];
    if (view.getNumRows() > 1) {
        view.rowItems_.erase(view.rowItems_.begin() + static_cast<std::ptrdiff_t>(rowIndex - 1));
        view.deleteRow(rowIndex);
    } else {
        view.rowItems_.clear();
        view.deleteAllRows();
    }
    // A begin date is what tells an event from a place here.
    const int type = item.bDate ? 1 : 0;
    if (view.viewing == "favorite") {
        userDB_.updateFavorite(item.id, false, type);
    } else if (view.viewing == "visited") {
        userDB_.updateVisited(item.id, false, type);
    } else if (view.viewing == "toSee") {
        userDB_.updateToSee(item.id, false, type);
    }
    // The shared table loses the item too, and the rows after it move up one position.
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(*pos - 1));
    // Removing position 3 turns rowItems_ 1, 3, 5, 0 into 1, 5, 0 above and into 1, 4, 0 here. A
    // show-more entry is 0, so it is never larger than a position and stays.
    for (size_t& p : view.rowItems_) {
        if (p > *pos) --p;
    }
    // An item erased in front of the paging point pulls that point back by one; otherwise the next
    // page would skip an item.
    if (view.nextPosition_ > *pos) --view.nextPosition_;
}

}  // namespace valdoria
