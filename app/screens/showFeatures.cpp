#include "app/screens/showFeatures.h"

namespace valdoria {

ShowFeatures::ShowFeatures(Guide& guide) : StandInScreen(guide, passageTraits()) {}

void ShowFeatures::buildUI(platform::Group& group) {
    StandInScreen::buildUI(group);
    drawSkipButton(group, [this] { goTo(kHomeScene, "", 0, nullptr, false); });
}

}  // namespace valdoria
