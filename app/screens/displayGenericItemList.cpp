/*
 * Turns an array of entries from the creation parameters into a text list and opens the tapped one
 * on its own screen. The rows are kept in a table that both the list's callbacks read by index, so
 * the table has to outlast the list view. List rows count from 1 and the table from 0.
 */
#include "app/screens/displayGenericItemList.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/database/rowParams.h"
#include "app/screens/pageFrame.h"
#include "app/screens/textList.h"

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
    // Emptied first, so that parameters without a usable "itemTable" array give an empty list and
    // not the previous entries.
    itemTable.clear();
    title = textParam(createParams, "title");
    const auto entries = createParams.is_object() ? createParams.find("itemTable") : createParams.end();
    if (createParams.is_object() && entries != createParams.end() && entries->is_array()) {
        for (const auto& entry : *entries) itemTable.push_back(infoItemRowOf(entry));
    }
}

void DisplayGenericItemList::onReleaseUI() {
    // Forgotten before the base class releases the UI, so that listView() does not hand out a view
    // that is gone.
    list_ = nullptr;
    Screen::onReleaseUI();
}

void DisplayGenericItemList::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    drawBackground();
    drawPageTitleBar(guide(), *this, group, title);

    TextListParams list;
    list.name = "genericItemList.list";
    list.rows = itemTable.size();
    list.rowHeight = ui.rowHeight;
    list.textX = ui.xMargin;
    list.textOf = [this](size_t index) {
        // Row 1 shows entry 0; an entry without a title shows as an empty row.
        return index <= itemTable.size() ? itemTable[index - 1].title.value_or("") : std::string();
    };
    list.onTap = [this](size_t index) { openEntry(index); };
    list_ = newTextList(guide(), group, std::move(list));
}

void DisplayGenericItemList::openEntry(size_t index) {
    // Zero is refused before the subtraction, because index - 1 on an unsigned 0 would wrap to a
    // huge index.
    if (index == 0 || index > itemTable.size()) return;
    const InfoItemRow& entry = itemTable[index - 1];
    goTo(kEntryScene, "slideLeft", kOpenMs, {{"item", rowParams(entry)}, {"title", entry.title.value_or("")}});
}

}  // namespace valdoria
