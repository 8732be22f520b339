#pragma once
// A list of one-line texts under a page's title bar, across the screen: each row's
// text in the list font, cut with an ellipsis to the row, and a tap that hands the
// row (from 1) to the caller.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/display/Group.h"
#include "platform/widget/TableView.h"

namespace valdoria {

class Guide;

struct TextListParams {
    std::string name;  // of the table view
    size_t rows = 0;
    double rowHeight = 0;
    double textX = 0;  // the text's left; as much stays free on the right
    std::function<std::string(size_t)> textOf;
    std::function<void(size_t)> onTap;
};

platform::TableView* newTextList(Guide& guide, platform::Group& group, TextListParams params);

}  // namespace valdoria
