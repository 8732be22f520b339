#pragma once
// Makes the widgets, the way the app asks a phone for them. A widget is a display
// object owned by its parent group (nullptr: the stage's scene layer; a scroll view:
// its content) and goes with it; the timers and transitions it starts go with it too.
#include "platform/widget/Button.h"
#include "platform/widget/ScrollView.h"
#include "platform/widget/Slider.h"
#include "platform/widget/TableView.h"
#include "platform/widget/WidgetContext.h"

namespace platform {

class Widgets {
public:
    Widgets(Display& display, EventLoop& loop, Transitions& transitions);

    ScrollView* newScrollView(Group* parent, const ScrollViewOptions& opts);
    TableView* newTableView(Group* parent, const TableViewOptions& opts);
    Slider* newSlider(Group* parent, const SliderOptions& opts);
    Button* newButton(Group* parent, const ButtonOptions& opts);

    const WidgetContext& context() const { return ctx_; }

private:
    Group& placeIn(Group* parent) const;

    WidgetContext ctx_;
};

}  // namespace platform
