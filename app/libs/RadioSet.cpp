/*
 * Builds one button per row and keeps the chosen value beside them. A touch runs the button's
 * callback, which updates the rings through choose and then reports the value.
 */
#include "app/libs/RadioSet.h"

#include "app/libs/uiWidget.h"

namespace valdoria {

namespace {
constexpr const char* kRingOff = "icons/app/radioOff.png";
constexpr const char* kRingOn = "icons/app/radioOn.png";
}  // namespace

RadioSet::RadioSet(UiWidget& widgets, RadioSetParams params, const std::vector<RadioRowSpec>& rows,
                   const std::string& chosen, std::function<void(const std::string&)> onChoose)
    : chosen_(chosen), onChoose_(std::move(onChoose)) {
    double y = params.y;
    for (const RadioRowSpec& spec : rows) {
        UiButtonParams b;
        b.group = params.group;
        b.x = params.x;
        b.y = y;
        b.w = params.w;
        b.h = params.rowHeight;
        b.align = "left";
        b.text = spec.label;
        b.fontSize = params.fontSize;
        b.textX = kLabelGap * params.sizeRatio;
        // Chosen or not, a row keeps its bar and label colours: only the ring shows the choice.
        b.rcBkColor = params.rowColor;
        b.rcSelBkColor = params.rowColor;
        b.textColor = params.textColor;
        b.textSelColor = params.textColor;
        b.iconNormal = kRingOff;
        b.iconOver = kRingOn;
        b.iconW = b.iconH = kRingSize * params.sizeRatio;
        b.iconOffsetX = kRingInset * params.sizeRatio;
        b.iconColor = params.textColor;
        const std::string value = spec.value;
        b.scrollParent = params.scrollParent;
        const bool notifyChosen = params.notifyChosen;
        // The callback captures the set's address, so the set must neither move nor go away while
        // its buttons can be touched. The value is captured by copy because the row specs belong
        // to the caller.
        b.callBack = [this, value, notifyChosen](UiButton&) {
            // Compared before choose overwrites chosen_; afterwards the two would be equal and no
            // change would be reported.
            const bool changed = value != chosen_;
            choose(value);
            if ((changed || notifyChosen) && onChoose_) onChoose_(value);
        };
        UiButton* button = widgets.createButton(std::move(b));
        button->name = params.name + "." + spec.value;
        rows_.push_back({spec.value, button});
        y += params.rowHeight;
    }
    // Three rows of 40 from y 10 lie at 10, 50 and 90, which leaves 130 here.
    bottom_ = y;
    choose(chosen);
}

// A value that no row has is still stored, and every ring is cleared.
void RadioSet::choose(const std::string& value) {
    chosen_ = value;
    for (Row& row : rows_) row.button->select(row.value == value);
}

}  // namespace valdoria
