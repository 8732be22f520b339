#pragma once
// The widget module of the toolkit. This part makes the two buttons nearly every
// screen builds its controls from (UiButton, RectButton); each is a display group
// owned by the group the caller gives and goes with it.
#include <utility>

#include "app/libs/RectButton.h"
#include "app/libs/UiButton.h"

namespace valdoria {

class UiLib;

class UiWidget {
public:
    explicit UiWidget(UiLib& uiLib);

    UiButton* createButton(UiButtonParams params);
    // The key and its icon (nullptr without iconName or when it does not load).
    std::pair<RectButton*, platform::Image*> createRectButton(RectButtonParams params);

private:
    UiLib& uiLib_;
};

}  // namespace valdoria
