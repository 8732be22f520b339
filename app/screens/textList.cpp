/*
 * Builds a table view that fills the screen below the title bar and draws its rows on request. The
 * caller's two functions are moved into the table's callbacks, so they live as long as those do,
 * while the guide is held by reference and must outlive the list. Rows carry no text of their own:
 * textOf is asked again at each render.
 */
#include "app/screens/textList.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/libs/strLib.h"

namespace valdoria {

platform::TableView* newTextList(Guide& guide, platform::Group& group, TextListParams params) {
    UiLib& ui = *guide.uiLib;
    platform::TableViewOptions options;
    options.top = ui.viewY + 2;
    options.width = ui.screenW;
    options.height = std::max(1.0, ui.screenH - options.top);
    options.scrollBar = ui.getScrollBarInfo().options();
    platform::TableView* list = guide.sys().widgets().newTableView(&group, options);
    list->name = params.name;
    const size_t rows = params.rows;
    const double rowHeight = params.rowHeight, textX = params.textX;
    list->onRowRender = [&guide, textX, textOf = std::move(params.textOf), rows](const platform::RowRenderEvent& event) {
        const UiLib& u = *guide.uiLib;
        // Row numbers start at 1, so 0 and anything past the count draw nothing and never reach
        // textOf.
        if (event.index == 0 || event.index > rows) return;
        platform::TextOptions label;
        label.text = textOf(event.index);
        label.font = u.fontTitle;
        label.fontSize = u.fontListSize;
        platform::Text* t = guide.sys().display().newText(event.row, label);
        t->anchorX = 0;
        t->x = textX;
        t->y = event.height / 2;
        t->setFillColor(u.titleTextListViewColor);
        // With a row 320 wide and textX 15, the text gets 290.
        StrLib::formatTextEllipsis(*t, event.width - 2 * textX);
    };
    list->onRowTouch = [onTap = std::move(params.onTap)](const platform::RowTouchEvent& event) {
        if (event.phase == platform::RowTouchPhase::Tap || event.phase == platform::RowTouchPhase::Release) onTap(event.index);
    };
    for (size_t i = 0; i < rows; ++i) {
        platform::RowParams row;
        row.height = rowHeight;
        row.rowOverColor = ui.accentListViewSelColor;
        row.lineColor = ui.separatorListViewColor;
        list->insertRow(row);
    }
    return list;
}

}  // namespace valdoria
