/*
 * Builds the table of origins in onCreateData, draws it as a text list in buildUI and passes the
 * codes of the tapped row to the home screen. The list counts its rows from 1 and the table from
 * 0, and the callbacks read the table at call time, so it must not be reordered while the list is
 * shown.
 */
#include "app/screens/whereAreYou.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/screens/pageFrame.h"
#include "app/screens/home.h"
#include "app/screens/textList.h"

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
    // Without content info the row still goes in, with its fields unset, and shows as empty text.
    OriginRow own;
    if (const auto& content = guide().updateApp->info) {
        own.countryCodeName = content->countryName;
        own.countryCode = content->countryCode;
        own.countryAdminCode = content->countryAdminCode;
    }
    // Put in after the sort, so that it stays first whatever its name.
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

    TextListParams list;
    list.name = "whereAreYou.list";
    list.rows = itemTable.size();
    list.rowHeight = ui.rowHeightSmall;
    list.textX = 10;
    list.textOf = [this](size_t index) {
        return index <= itemTable.size() ? itemTable[index - 1].countryCodeName.value_or("") : std::string();
    };
    list.onTap = [this](size_t index) { choose(index); };
    list_ = newTextList(guide(), group, std::move(list));
}

void WhereAreYou::choose(size_t index) {
    if (index == 0 || index > itemTable.size() || timeToKill) return;
    // A copy, because destroyed() clears itemTable while the codes are still needed after
    // backStep.
    const OriginRow origin = itemTable[index - 1];
    // The parent is still held while the overlay slides away.
    auto* home = dynamic_cast<Home*>(myParent);
    backStep();
    if (home) home->onSetWhereAreYouFrom(origin.countryCode.value_or(""), origin.countryAdminCode.value_or(""), true);
}

}  // namespace valdoria
