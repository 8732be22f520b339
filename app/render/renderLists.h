#pragma once
// The scrolling item lists of the guide: a table view of places or of events that
// shows 49 rows a page with a "more results" row after each full page, draws each
// row only when it comes into view (name, distance, city, dates or price and
// stars, a picture for places that have one) and hands a touched row's position in
// the caller's item table back to the caller. The caller owns and sorts the table;
// the list filters it by category and pages through it.
//
// In edit mode (a user list on show) each place row has a remove button, which
// deletes the row, the mark in user.db and the item from the shared table, so a
// rebuild from that table does not show it again.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/database/contentRows.h"
#include "platform/widget/TableView.h"

namespace platform {
class System;
}

namespace valdoria {

class UiLib;
class UiWidget;
class GpsLib;
class DateLib;
class ImgLib;
class UserDB;

using ItemTable = std::vector<PoiRow>;

// The rows nearest first from (lat, lon), by great-circle distance; a row without a
// position counts as 0 km. Rows at the same distance keep their order.
void sortNearestFirst(ItemTable& rows, const GpsLib& gps, double lat, double lon);

struct ItemListParams {
    double left = 0, top = 0, width = 0, height = 0;
    platform::Group* group = nullptr;
    // The caller's rows in display order, shared: edit-mode removals erase from it.
    std::shared_ptr<ItemTable> itemTable;
    // A category code; "wtd.all" (event lists) for all; absent: no filter.
    std::optional<std::string> catKey;
    // Place lists: "r" filters on food types, "1" marks a mixed list of places and events.
    std::optional<std::string> eType;
    // Mixed lists: true lists the events, false the places.
    bool showEvents = false;
    // Place lists: the title-bar line; absent draws none.
    std::optional<std::string> title;
    // The centre of the distances; absent: the location fix, when there is one.
    std::optional<double> curLat, curLon;
    // Called with the touched item's position (from 1) in itemTable.
    std::function<void(size_t)> onRowTouch;
};

class ItemListView : public platform::TableView {
public:
    static constexpr size_t kPageSize = 49;
    enum class Kind { Places, Events };

    ItemListView(platform::WidgetContext ctx, const platform::TableViewOptions& opts, Kind kind,
                 ItemListParams params);

    // Set by callers: 1 shows remove buttons on the rows (after a reload), and the
    // user list whose marks they remove ("favorite", "visited" or "toSee").
    std::optional<int> inEditMode;
    std::string viewing;

    Kind kind() const { return kind_; }
    const ItemListParams& listParams() const { return params_; }
    // The position in itemTable (from 1) of the item on row index (from 1); nothing for
    // the show-more row or an index out of range.
    std::optional<size_t> itemAt(size_t rowIndex) const;
    bool isShowMore(size_t rowIndex) const;
    // The table held the first rows this list shows of full, in full's order: full takes
    // its place, the drawn rows stay as they are and point into it. Per position of the
    // old table (from 1), its position in full; nothing when the old table was not that
    // head, and then nothing changed (the caller builds the list again).
    std::optional<std::vector<size_t>> continueWith(ItemTable full);

private:
    friend class RenderLists;
    Kind kind_;
    ItemListParams params_;
    // Next position of itemTable (from 1) that a page starts from.
    size_t nextPosition_ = 1;
    std::optional<double> centreLat_, centreLon_;
    std::string today_;
    // Per row, the item's position in itemTable, or 0 for a show-more row.
    std::vector<size_t> rowItems_;
};

class RenderLists {
public:
    static constexpr double kTitleWidthLess = 100;
    static constexpr double kDistanceColumnX = 28;
    static constexpr double kTextWidthLess = 80, kEditTextWidthLess = 110;
    static constexpr double kStarsW = 52, kStarsH = 10;
    static constexpr double kRemoveIcon = 32, kRemoveArea = 50;
    static constexpr double kLastDayBandExtra = 10, kLastDayShift = 5;
    static constexpr const char* kPool = "POI";
    static constexpr const char* kPlaceholder = "icons/app/imgLoader.png";

    RenderLists(platform::System& sys, UiLib& uiLib, UiWidget& uiWidget, const GpsLib& gpsLib,
                const DateLib& dateLib, ImgLib& imgLib, UserDB& userDB);

    ItemListView* managePOIList(ItemListParams params);
    ItemListView* manageEventList(ItemListParams params);

    // Whether the list of that kind shows the item under the params' filter.
    static bool passesFilter(ItemListView::Kind kind, const ItemListParams& params, const PoiRow& item);
    // A plain substring test on a comma-separated code list; a missing list matches nothing.
    static bool codeListContains(const OptText& list, const std::string& code);
    // The price symbols of a restaurant's code list, or "" for a list the table lacks.
    static std::string priceOf(const OptText& codes);
    // A hotel's star picture with its left end at x and its middle at y; none without stars.
    void drawStars(platform::Group* row, const PoiRow& item, double x, double y);

private:
    ItemListView* build(ItemListView::Kind kind, ItemListParams params);
    void addPage(ItemListView& view);
    void renderRow(ItemListView& view, const platform::RowRenderEvent& ev);
    void onTouch(ItemListView& view, const platform::RowTouchEvent& ev);
    void drawShowMore(const platform::RowRenderEvent& ev);
    void drawEventRow(ItemListView& view, const platform::RowRenderEvent& ev, const PoiRow& item);
    void drawPlaceRow(ItemListView& view, const platform::RowRenderEvent& ev, const PoiRow& item);
    void drawPictureRow(ItemListView& view, const platform::RowRenderEvent& ev, const PoiRow& item);
    void drawDistance(ItemListView& view, const platform::RowRenderEvent& ev, const PoiRow& item, double fontSize);
    void drawRemoveButton(ItemListView& view, const platform::RowRenderEvent& ev);
    void removeItem(ItemListView& view, size_t rowIndex);
    std::optional<std::string> distanceText(const ItemListView& view, const PoiRow& item) const;

    platform::System& sys_;
    UiLib& uiLib_;
    UiWidget& uiWidget_;
    const GpsLib& gpsLib_;
    const DateLib& dateLib_;
    ImgLib& imgLib_;
    UserDB& userDB_;
};

}  // namespace valdoria
