#include "app/screens/reInit.h"

namespace valdoria {

ReInit::ReInit(Guide& guide) : StandInScreen(guide, passageTraits()) {}

void ReInit::buildUI(platform::Group& group) {
    StandInScreen::buildUI(group);
    drawSkipButton(group, [this] { goTo(kNextScene, "", 0, nullptr, false); });
}

void ReInit::didShow() {
    for (const char* scene : kCachedScreens) manager().removeScene(scene);
}

}  // namespace valdoria
