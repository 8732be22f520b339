#pragma once
// A set of radio rows: full-width bars, each a ring that is filled while its row is
// the chosen one and a label. Touching a row that is not chosen chooses it, clears
// the others and calls onChoose with the row's value; the chosen row ignores a touch
// unless the set is asked to report it too.
// The rows are buttons in the caller's group and go with it; the set only points at
// them, so it lives as long as the screen's build.
#include <functional>
#include <string>
#include <vector>

#include "app/libs/UiButton.h"

namespace valdoria {

class UiLib;
class UiWidget;

struct RadioRowSpec {
    std::string value;
    std::string label;
};

struct RadioSetParams {
    platform::Group* group = nullptr;
    double x = 0, y = 0, w = 0;
    double rowHeight = 0;
    double fontSize = 0;
    double sizeRatio = 1;  // scales the ring and its gaps
    platform::Color rowColor{0, 0, 0, 0.3};
    platform::Color textColor{1, 1, 1, 1};
    // A prefix for the rows' names ("<prefix>.<value>"), so tests find them.
    std::string name;
    // The scroll view the rows hand a drag over to.
    platform::ScrollView* scrollParent = nullptr;
    // A touch on the chosen row calls onChoose again (a setting written again).
    bool notifyChosen = false;
};

class RadioSet {
public:
    static constexpr double kRingSize = 24;
    static constexpr double kRingInset = 12;
    static constexpr double kLabelGap = 12;

    // Draws the rows one under the other from params.y.
    RadioSet(UiWidget& widgets, RadioSetParams params, const std::vector<RadioRowSpec>& rows, const std::string& chosen,
             std::function<void(const std::string&)> onChoose);

    const std::string& chosen() const { return chosen_; }
    // Chooses the row of that value without calling onChoose.
    void choose(const std::string& value);
    // The y under the last row.
    double bottom() const { return bottom_; }

private:
    struct Row {
        std::string value;
        UiButton* button;
    };
    std::vector<Row> rows_;
    std::string chosen_;
    double bottom_ = 0;
    std::function<void(const std::string&)> onChoose_;
};

}  // namespace valdoria
