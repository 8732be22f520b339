/*
 * Builds each widget with the one shared context and inserts it into the group that placeIn picks;
 * insert takes over the unique_ptr and gives back the plain pointer that the caller receives.
 */
#include "platform/widget/Widgets.h"

#include "platform/display/Display.h"

namespace platform {

Widgets::Widgets(Display& display, EventLoop& loop, Transitions& transitions) : ctx_{display, loop, transitions} {}

// TableView derives from ScrollView, so the cast below catches it too: a widget given a table as
// parent lands in the table's content.
Group& Widgets::placeIn(Group* parent) const {
    if (!parent) return ctx_.display.stage().sceneLayer();
    // What goes into a scroll view goes into its content, so that it scrolls.
    if (auto* view = dynamic_cast<ScrollView*>(parent)) return *view->content();
    return *parent;
}

ScrollView* Widgets::newScrollView(Group* parent, const ScrollViewOptions& opts) {
    return placeIn(parent).insert(std::make_unique<ScrollView>(ctx_, opts));
}

TableView* Widgets::newTableView(Group* parent, const TableViewOptions& opts) {
    return placeIn(parent).insert(std::make_unique<TableView>(ctx_, opts));
}

Slider* Widgets::newSlider(Group* parent, const SliderOptions& opts) {
    return placeIn(parent).insert(std::make_unique<Slider>(ctx_, opts));
}

Button* Widgets::newButton(Group* parent, const ButtonOptions& opts) {
    return placeIn(parent).insert(std::make_unique<Button>(ctx_, opts));
}

}  // namespace platform
