#pragma once
// A scroll view of rows stacked from the top. A row is drawn (by onRowRender, into
// a group of its own) only when it comes near the window and is released again when
// it lies far out of it, so a list of many rows costs only the rows on show.
//
// Row touches: the row under a finger is pressed after kPressDelayMs (Press, its
// pressed colour); lifting the finger on it sends one Release (after a press) or one
// Tap (lifted before the press showed), never both. A finger that travels sideways
// by kSwipeTravel sends SwipeLeft or SwipeRight instead. A touch that turns into a
// scroll sends Cancelled when its press had shown, else nothing.
// Category rows are headings: they are drawn like the others but take no row touch.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/widget/ScrollView.h"

namespace platform {

class TableView;

struct RowParams {
    double height = 40;
    std::optional<Color> rowColor{};      // the row's fill; none: see-through
    std::optional<Color> rowOverColor{};  // the fill while pressed; none: the row's fill
    std::optional<Color> lineColor{};     // a line across the row's bottom; none: no line
    bool isCategory = false;
    nlohmann::json params{};  // the app's own values, handed back in the events
};

struct RowRenderEvent {
    TableView* view;
    Group* row;    // drawn into by the callback; at the row's top-left corner
    size_t index;  // from 1
    double width, height;
    bool isCategory;
    const nlohmann::json& params;
};

enum class RowTouchPhase { Press, Tap, Release, SwipeLeft, SwipeRight, Cancelled };

// "press", "tap", "release", "swipeLeft", "swipeRight", "cancelled": the names logs and records use.
std::string_view rowTouchPhaseName(RowTouchPhase phase);

struct RowTouchEvent {
    TableView* view;
    RowTouchPhase phase;
    size_t index;  // from 1
    Group* row;    // the live row group
    nlohmann::json params{};  // a copy: the callback may delete the row
};

// A table view never scrolls sideways; the other scroll view options apply.
using TableViewOptions = ScrollViewOptions;

class TableView : public ScrollView {
public:
    // Rows this close to the window are drawn before they show.
    static constexpr double kRenderAhead = 40;
    // Rows more than this many view heights away from the window are released.
    static constexpr double kReleaseDistanceInViews = 1;
    static constexpr double kPressDelayMs = 100;
    static constexpr double kSwipeTravel = 40;
    static constexpr double kLineThickness = 1;

    TableView(WidgetContext ctx, const TableViewOptions& opts);
    ~TableView() override;

    // Appends a row; returns its index (from 1). It is drawn at once when near the window.
    size_t insertRow(RowParams row);
    // Indexes from 1; false (and nothing done) when out of range.
    bool deleteRow(size_t index);
    // Deletes the rows at these indexes (as they were before the call).
    void deleteRows(std::vector<size_t> indexes);
    void deleteAllRows();
    // Draws every row near the window again (asking onRowRender anew).
    void reloadData();
    size_t getNumRows() const { return rows_.size(); }
    // Scrolls so that the row's top is at the view's top (as far as the content allows).
    bool scrollToIndex(size_t index, double timeMs = 0, std::function<void()> onComplete = {});

    // The live group of a row (from 1), or nullptr while it is not drawn.
    Group* row(size_t index) const;
    const RowParams* rowParams(size_t index) const;
    // Top of a row (from 1) in the content.
    std::optional<double> rowTop(size_t index) const;
    size_t renderedRowCount() const;

    std::function<void(const RowRenderEvent&)> onRowRender;
    std::function<void(const RowTouchEvent&)> onRowTouch;

protected:
    void pressBegan(const TouchEvent& ev, bool caughtMotion) override;
    void dragStarted() override;
    void pressEnded(const TouchEvent& ev) override;
    void pressCancelled() override;
    void contentMoved() override;

private:
    struct Row {
        std::uint64_t id;
        RowParams params;
        double top = 0;
        Group* group = nullptr;
        Rect* fill = nullptr;
    };
    struct Press {
        std::uint64_t rowId;
        bool shown = false;
    };

    // Drops a row (and its press) without laying the others out again.
    void eraseRow(size_t i);
    // Stacks the rows again from the top, keeps the content within its limits and
    // draws what came near the window.
    void relayout();
    void renderWindow();
    bool nearWindow(const Row& row) const;
    bool farFromWindow(const Row& row) const;
    void renderRow(size_t i);
    void releaseRow(size_t i);
    void showPressed(size_t i, bool pressed);
    void showPress();
    // Forgets the press; tells the app Cancelled when it had shown.
    void cancelPress();
    std::optional<size_t> indexOfRow(std::uint64_t id) const;
    std::optional<size_t> rowAtPoint(double x, double y) const;
    void updateScrollHeight();
    void sendRowTouch(RowTouchPhase phase, size_t i);

    // Rows keep their address, so a callback may add rows while one is being drawn.
    std::vector<std::unique_ptr<Row>> rows_;
    std::uint64_t nextRowId_ = 1;
    std::optional<Press> press_;
    Handle pressTimer_;
};

}  // namespace platform
