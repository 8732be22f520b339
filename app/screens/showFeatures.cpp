#include "app/screens/showFeatures.h"

namespace valdoria {

namespace {
ScreenTraits showFeaturesTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Never;
    traits.removal = Removal::Always;
    traits.landscape = LandscapeRule::ContentWider;
    traits.pushesBackStep = false;
    return traits;
}
}  // namespace

ShowFeatures::ShowFeatures(Guide& guide) : StandInScreen(guide, showFeaturesTraits()) {}

void ShowFeatures::buildUI(platform::Group& group) {
    StandInScreen::buildUI(group);
    drawSkipButton(group, [this] { goTo(kHomeScene, "", 0, nullptr, false); });
}

}  // namespace valdoria
