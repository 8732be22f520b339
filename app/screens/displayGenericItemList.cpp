#include "app/screens/displayGenericItemList.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/database/rowParams.h"
#include "app/libs/strLib.h"
#include "app/screens/pageFrame.h"
#include "platform/widget/TableView.h"

namespace valdoria {

namespace {
ScreenTraits listTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Stamp;
    return traits;
}
}  // namespace

DisplayGenericItemList::DisplayGenericItemList(Guide& guide) : Screen(guide, listTraits()) {}

void DisplayGenericItemList::onCreateData(const nlohmann::json& createParams) {
    itemTable.clear();
    title = textParam(createParams, "title");
    const auto entries = createParams.is_object() ? createParams.find("itemTable") : createParams.end();
    if (createParams.is_object() && entries != createParams.end() && entries->is_array()) {
        for (const auto& entry : *entries) itemTable.push_back(infoItemRowOf(entry));
    }
}

void DisplayGenericItemList::onReleaseUI() {
    list_ = nullptr;
    Screen::onReleaseUI();
}

void DisplayGenericItemList::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    drawBackground();
    drawPageTitleBar(guide(), *this, group, title);

    platform::TableViewOptions options;
    options.top = ui.viewY + 2;
    options.width = ui.screenW;
    options.height = std::max(1.0, ui.screenH - options.top);
    options.scrollBar = ui.getScrollBarInfo().options();
    list_ = guide().sys().widgets().newTableView(&group, options);
    list_->name = "genericItemList.list";
    list_->onRowRender = [this](const platform::RowRenderEvent& event) {
        const UiLib& u = *guide().uiLib;
        if (event.index == 0 || event.index > itemTable.size()) return;
        platform::TextOptions label;
        label.text = itemTable[event.index - 1].title.value_or("");
        label.font = u.fontTitle;
        label.fontSize = u.fontListSize;
        platform::Text* t = guide().sys().display().newText(event.row, label);
        t->anchorX = 0;
        t->x = u.xMargin;
        t->y = event.height / 2;
        t->setFillColor(u.titleTextListViewColor);
        StrLib::formatTextEllipsis(*t, event.width - 2 * u.xMargin);
    };
    list_->onRowTouch = [this](const platform::RowTouchEvent& event) {
        if (event.phase == "tap" || event.phase == "release") openEntry(event.index);
    };
    for (size_t i = 0; i < itemTable.size(); ++i) {
        platform::RowParams row;
        row.height = ui.rowHeight;
        row.rowOverColor = ui.accentListViewSelColor;
        row.lineColor = ui.separatorListViewColor;
        list_->insertRow(row);
    }
}

void DisplayGenericItemList::openEntry(size_t index) {
    if (index == 0 || index > itemTable.size()) return;
    const InfoItemRow& entry = itemTable[index - 1];
    goTo(kEntryScene, "slideLeft", kOpenMs, {{"item", rowParams(entry)}, {"title", entry.title.value_or("")}});
}

}  // namespace valdoria
