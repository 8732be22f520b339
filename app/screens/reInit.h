#pragma once
// Stands in until the re-initialisation screen is built: the passage that every
// finished content download leads to. At its show it removes the screens that hold
// content, so that each is built anew from the new content when it is next shown
// (their back-key entries, timers and listeners go with them), and it goes on to
// the new-features screen when its skip button is touched, where the real one goes
// on by itself; the stop keeps the end of a download in view. It pushes no back
// step and goes at its hide.
#include "app/screens/StandInScreen.h"

namespace valdoria {

class ReInit : public StandInScreen {
public:
    // The screens a content download makes stale.
    static constexpr const char* kCachedScreens[] = {"screens.firstInstall", "screens.settings", "screens.home",
                                                     "screens.whatToDo", "screens.update"};
    static constexpr const char* kNextScene = "screens.showFeatures";

    explicit ReInit(Guide& guide);

protected:
    void buildUI(platform::Group& group) override;
    void didShow() override;
};

}  // namespace valdoria
