#include "app/screens/reInit.h"

namespace valdoria {

namespace {
ScreenTraits reInitTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Never;
    traits.removal = Removal::Always;
    traits.landscape = LandscapeRule::ContentWider;
    traits.pushesBackStep = false;
    return traits;
}
}  // namespace

ReInit::ReInit(Guide& guide) : StandInScreen(guide, reInitTraits()) {}

void ReInit::buildUI(platform::Group& group) {
    StandInScreen::buildUI(group);
    drawSkipButton(group, [this] { goTo(kNextScene, "", 0, nullptr, false); });
}

void ReInit::didShow() {
    for (const char* scene : kCachedScreens) manager().removeScene(scene);
}

}  // namespace valdoria
