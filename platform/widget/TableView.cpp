/*
 * Shows a column of rows inside a scroll view and draws groups just for those near the visible
 * part. rows_ holds the rows in order with their tops, and a row has a group only while it is
 * drawn. Scrolling reaches renderWindow through contentMoved, which draws rows coming close and
 * releases those left far behind. Touches arrive through the scroll view's press hooks and become
 * row events, with press_ holding the row's id and whether the press has been shown. Deleting rows
 * must be followed by relayout, since that is what makes the tops and the scroll height right
 * again.
 */
#include "platform/widget/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EventLoop.h"

namespace platform {

namespace {
// With the horizontal axis off, sideways travel never starts a drag, so the touch remains a press
// and pressEnded can report it as a swipe.
ScrollViewOptions upAndDownOnly(ScrollViewOptions opts) {
    opts.horizontalScrollDisabled = true;
    opts.scrollWidth = 0;
    return opts;
}

void paintFill(Rect& fill, const std::optional<Color>& color) {
    if (color) {
        fill.setFillColor(*color);
        // A see-through row may have a colour for its pressed state, so the alpha of 0 has to be
        // undone here.
        fill.alpha = 1;
    } else {
        // See-through, yet the row still takes the finger.
        fill.fill = Paint::none();
        fill.alpha = 0;
    }
    fill.isHitTestable = true;
}
}  // namespace

std::string_view rowTouchPhaseName(RowTouchPhase phase) {
    switch (phase) {
        case RowTouchPhase::Press: return "press";
        case RowTouchPhase::Tap: return "tap";
        case RowTouchPhase::Release: return "release";
        case RowTouchPhase::SwipeLeft: return "swipeLeft";
        case RowTouchPhase::SwipeRight: return "swipeRight";
        case RowTouchPhase::Cancelled: return "cancelled";
    }
    return "";
}

TableView::TableView(WidgetContext ctx, const TableViewOptions& opts) : ScrollView(ctx, upAndDownOnly(opts)) {
    name = "tableView";
}

TableView::~TableView() = default;

size_t TableView::insertRow(RowParams row) {
    double top = rows_.empty() ? 0 : rows_.back()->top + rows_.back()->params.height;
    rows_.push_back(std::make_unique<Row>(Row{nextRowId_++, std::move(row), top}));
    // Taken before drawing, because onRowRender may add rows and the last index would then be
    // another row's.
    const size_t i = rows_.size() - 1;
    updateScrollHeight();
    if (nearWindow(*rows_[i])) renderRow(i);
    return i + 1;
}

// Leaves the tops of later rows and the scroll height out of date, so callers run relayout
// afterwards. A press on the row is dropped without a Cancelled event.
void TableView::eraseRow(size_t i) {
    if (press_ && press_->rowId == rows_[i]->id) {
        press_.reset();
        pressTimer_.cancel();
    }
    releaseRow(i);
    rows_.erase(rows_.begin() + static_cast<long>(i));
}

bool TableView::deleteRow(size_t index) {
    if (index < 1 || index > rows_.size()) return false;
    eraseRow(index - 1);
    relayout();
    return true;
}

void TableView::deleteRows(std::vector<size_t> indexes) {
    // Erasing from the highest index down keeps the remaining indexes valid: 2, 5, 2 becomes 5, 2.
    // Sorting also puts duplicates side by side, as std::unique needs.
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (size_t index : indexes) {
        if (index >= 1 && index <= rows_.size()) eraseRow(index - 1);
    }
    relayout();
}

void TableView::deleteAllRows() {
    while (!rows_.empty()) eraseRow(rows_.size() - 1);
    relayout();
}

void TableView::relayout() {
    double top = 0;
    for (auto& r : rows_) {
        r->top = top;
        // Drawn groups count towards the content's own extent, so they have to be moved before the
        // limits are read below.
        if (r->group) r->group->y = top;
        top += r->params.height;
    }
    updateScrollHeight();
    Point pos = getContentPosition();
    // Deleting rows can leave the content past its new end. Five rows of 100 in a view of 200 may
    // stand at -300; with three left the lowest position is -100, and the content is moved there.
    ScrollLimits lim = limits();
    if (lim.contains(pos)) {
        renderWindow();
    } else {
        setContentPosition(lim.clamp(pos));  // draws the window through contentMoved()
    }
}

void TableView::reloadData() {
    for (size_t i = 0; i < rows_.size(); ++i) releaseRow(i);
    renderWindow();
}

bool TableView::scrollToIndex(size_t index, double timeMs, std::function<void()> onComplete) {
    if (index < 1 || index > rows_.size()) return false;
    // The target is clamped by scrollToPosition, so a row near the end may come to rest below the
    // view's top.
    scrollToPosition(std::nullopt, -rows_[index - 1]->top, timeMs, std::move(onComplete));
    return true;
}

Group* TableView::row(size_t index) const {
    return index >= 1 && index <= rows_.size() ? rows_[index - 1]->group : nullptr;
}

// The pointer leads into a Row with its own allocation, so adding rows does not move it, but
// deleting that row leaves it dangling.
const RowParams* TableView::rowParams(size_t index) const {
    return index >= 1 && index <= rows_.size() ? &rows_[index - 1]->params : nullptr;
}

std::optional<double> TableView::rowTop(size_t index) const {
    if (index < 1 || index > rows_.size()) return std::nullopt;
    return rows_[index - 1]->top;
}

size_t TableView::renderedRowCount() const {
    return static_cast<size_t>(std::count_if(rows_.begin(), rows_.end(), [](const auto& r) { return r->group; }));
}

void TableView::updateScrollHeight() {
    double total = rows_.empty() ? 0 : rows_.back()->top + rows_.back()->params.height;
    setScrollSize(0, total);
}

bool TableView::nearWindow(const Row& row) const {
    const double top = -content()->y;
    const double bottom = top + height();
    return row.top + row.params.height > top - kRenderAhead && row.top < bottom + kRenderAhead;
}

// The distance is never less than kRenderAhead, so a row that nearWindow accepts is not far. Rows
// between the two bounds stay as they are, which prevents drawing and releasing one over and over
// on small moves.
bool TableView::farFromWindow(const Row& row) const {
    const double top = -content()->y;
    const double bottom = top + height();
    const double distance = std::max(kRenderAhead, kReleaseDistanceInViews * height());
    return row.top + row.params.height < top - distance || row.top > bottom + distance;
}

void TableView::contentMoved() { renderWindow(); }

void TableView::renderWindow() {
    // Indexes, not iterators: a row's drawing may add rows.
    for (size_t i = 0; i < rows_.size(); ++i) {
        Row& r = *rows_[i];
        if (!r.group && nearWindow(r)) {
            renderRow(i);
        } else if (r.group && farFromWindow(r)) {
            releaseRow(i);
        }
    }
}

void TableView::renderRow(size_t i) {
    Row& r = *rows_[i];
    const double w = width(), h = r.params.height;
    auto group = std::make_unique<Group>();
    group->name = "row";
    group->y = r.top;
    // r.group is set before onRowRender runs, so a renderWindow started from that callback does
    // not draw this row a second time.
    r.group = content()->insert(std::move(group));
    r.fill = r.group->insert(std::make_unique<Rect>(w, h));
    r.fill->anchorX = r.fill->anchorY = 0;
    paintFill(*r.fill, r.params.rowColor);
    if (r.params.lineColor) {
        Rect* line = r.group->insert(std::make_unique<Rect>(w, kLineThickness));
        line->anchorX = line->anchorY = 0;
        line->y = h - kLineThickness;
        line->setFillColor(*r.params.lineColor);
    }
    // A held row that was released and drawn again gets its pressed colour back.
    if (press_ && press_->rowId == r.id && press_->shown) showPressed(i, true);
    if (onRowRender) onRowRender(RowRenderEvent{this, r.group, i + 1, w, h, r.params.isCategory, r.params.params});
}

void TableView::releaseRow(size_t i) {
    Row& r = *rows_[i];
    if (!r.group) return;
    Group* g = r.group;
    // The pointers are cleared before the group is removed, so the row no longer counts as drawn.
    // Its params and top remain, and renderRow can draw it again.
    r.group = nullptr;
    r.fill = nullptr;
    g->removeSelf();
}

void TableView::showPressed(size_t i, bool pressed) {
    Row& r = *rows_[i];
    if (!r.fill) return;
    const auto& over = r.params.rowOverColor ? r.params.rowOverColor : r.params.rowColor;
    paintFill(*r.fill, pressed ? over : r.params.rowColor);
}

// Presses are kept by id because an index shifts when a row above is deleted. An empty result
// means the row is gone.
std::optional<size_t> TableView::indexOfRow(std::uint64_t id) const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i]->id == id) return i;
    }
    return std::nullopt;
}

std::optional<size_t> TableView::rowAtPoint(double x, double y) const {
    const double contentY = content()->contentToLocal({x, y}).y;
    // Finds the first row that starts below the point; the one before it is the candidate. With
    // tops 0, 40 and 100, a y of 50 stops at 100 and gives the row at 40. This needs the tops in
    // ascending order.
    auto after = std::upper_bound(rows_.begin(), rows_.end(), contentY,
                                  [](double v, const std::unique_ptr<Row>& r) { return v < r->top; });
    if (after == rows_.begin()) return std::nullopt;
    const Row& r = **std::prev(after);
    if (contentY >= r.top + r.params.height) return std::nullopt;
    return static_cast<size_t>(std::prev(after) - rows_.begin());
}

void TableView::sendRowTouch(RowTouchPhase phase, size_t i) {
    if (!onRowTouch) return;
    const Row& r = *rows_[i];
    onRowTouch(RowTouchEvent{this, phase, i + 1, r.group, r.params.params});
}

void TableView::pressBegan(const TouchEvent& ev, bool caughtMotion) {
    press_.reset();
    pressTimer_.cancel();
    // A finger that stops a moving list only stops it.
    if (caughtMotion) return;
    auto i = rowAtPoint(ev.x, ev.y);
    if (!i || rows_[*i]->params.isCategory) return;
    press_ = Press{rows_[*i]->id, false};
    // Until the timer fires the press is not shown, so a finger that starts dragging sooner causes
    // no Press event and no colour change.
    pressTimer_ = context().loop.setTimeout(kPressDelayMs, [this] { showPress(); });
}

void TableView::showPress() {
    if (!press_) return;
    auto i = indexOfRow(press_->rowId);
    if (!i) {
        press_.reset();
        return;
    }
    press_->shown = true;
    showPressed(*i, true);
    sendRowTouch(RowTouchPhase::Press, *i);
}

// Cancelled is sent only if the press was shown, so a listener does not hear the end of a press it
// was never told about. press_ is cleared first, so the listener finds no press pending.
void TableView::cancelPress() {
    pressTimer_.cancel();
    if (!press_) return;
    Press p = *press_;
    press_.reset();
    auto i = indexOfRow(p.rowId);
    if (!i || !p.shown) return;
    showPressed(*i, false);
    sendRowTouch(RowTouchPhase::Cancelled, *i);
}

void TableView::dragStarted() { cancelPress(); }

void TableView::pressCancelled() { cancelPress(); }

void TableView::pressEnded(const TouchEvent& ev) {
    pressTimer_.cancel();
    if (!press_) return;
    Press p = *press_;
    press_.reset();
    auto i = indexOfRow(p.rowId);
    if (!i) return;
    if (p.shown) showPressed(*i, false);
    const double dx = ev.x - ev.xStart;
    // Sideways travel is tested before the row under the finger, so a swipe counts for the row
    // where it began.
    if (std::abs(dx) >= kSwipeTravel) {
        sendRowTouch(dx < 0 ? RowTouchPhase::SwipeLeft : RowTouchPhase::SwipeRight, *i);
    } else if (rowAtPoint(ev.x, ev.y) != i) {
        if (p.shown) sendRowTouch(RowTouchPhase::Cancelled, *i);
    } else {
        // Release closes a press the listener has already heard of; Tap stands alone for a finger
        // that lifted before the timer fired.
        sendRowTouch(p.shown ? RowTouchPhase::Release : RowTouchPhase::Tap, *i);
    }
}

}  // namespace platform
