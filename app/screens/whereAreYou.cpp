#include "app/screens/whereAreYou.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/screens/pageFrame.h"
#include "app/libs/strLib.h"
#include "app/screens/home.h"
#include "platform/widget/TableView.h"

namespace valdoria {

// The slide stays even with quick transitions.
WhereAreYou::WhereAreYou(Guide& guide) : Screen(guide, overlayTraits("zenlioSlideLeft")) {}

void WhereAreYou::onCreateData(const nlohmann::json&) {
    itemTable.clear();
    if (auto origins = guide().query->getWhereAreYou()) itemTable = std::move(*origins);
    // Byte order of the names; equal names in any order.
    std::stable_sort(itemTable.begin(), itemTable.end(), [](const OriginRow& a, const OriginRow& b) {
        return a.countryCodeName.value_or("") < b.countryCodeName.value_or("");
    });
    OriginRow own;
    if (const auto& content = guide().updateApp->info) {
        own.countryCodeName = content->countryName;
        own.countryCode = content->countryCode;
        own.countryAdminCode = content->countryAdminCode;
    }
    itemTable.insert(itemTable.begin(), own);
}

void WhereAreYou::onReleaseUI() {
    list_ = nullptr;
    Screen::onReleaseUI();
}

void WhereAreYou::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    drawBackground();
    drawPageTitleBar(guide(), *this, group, text("query.whereAreYou"));

    platform::TableViewOptions options;
    options.top = ui.viewY + 2;
    options.width = ui.screenW;
    options.height = std::max(1.0, ui.screenH - options.top);
    options.scrollBar = ui.getScrollBarInfo().options();
    list_ = guide().sys().widgets().newTableView(&group, options);
    list_->name = "whereAreYou.list";
    list_->onRowRender = [this](const platform::RowRenderEvent& event) {
        const UiLib& u = *guide().uiLib;
        if (event.index == 0 || event.index > itemTable.size()) return;
        platform::TextOptions label;
        label.text = itemTable[event.index - 1].countryCodeName.value_or("");
        label.font = u.fontTitle;
        label.fontSize = u.fontListSize;
        platform::Text* t = guide().sys().display().newText(event.row, label);
        t->anchorX = 0;
        t->x = 10;
        t->y = event.height / 2;
        t->setFillColor(u.titleTextListViewColor);
        StrLib::formatTextEllipsis(*t, event.width - 20);
    };
    list_->onRowTouch = [this](const platform::RowTouchEvent& event) {
        if (event.phase == "tap" || event.phase == "release") choose(event.index);
    };
    for (size_t i = 0; i < itemTable.size(); ++i) {
        platform::RowParams row;
        row.height = ui.rowHeightSmall;
        row.rowOverColor = ui.accentListViewSelColor;
        row.lineColor = ui.separatorListViewColor;
        list_->insertRow(row);
    }
}

void WhereAreYou::choose(size_t index) {
    if (index == 0 || index > itemTable.size() || timeToKill) return;
    const OriginRow origin = itemTable[index - 1];
    // The parent is still held while the overlay slides away.
    auto* home = dynamic_cast<Home*>(myParent);
    backStep();
    if (home) home->onSetWhereAreYouFrom(origin.countryCode.value_or(""), origin.countryAdminCode.value_or(""), true);
}

}  // namespace valdoria
