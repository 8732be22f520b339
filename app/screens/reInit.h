#pragma once
// The passage that every finished content download leads to. It draws nothing: at
// its show it removes the screens that hold content, so that each is built anew
// from the new content when it is next shown (their timers and listeners go with
// them), empties the back-key stack, whose entries would lead back into the app as
// it was before the download, and goes on to the new-features pages without an
// effect. It pushes no back step and goes at its hide.
#include "app/screens/Screen.h"

namespace valdoria {

class ReInit : public Screen {
public:
    static constexpr const char* kSceneName = "screens.reInit";
    // The screens a content download makes stale.
    static constexpr const char* kCachedScreens[] = {"screens.firstInstall", "screens.settings", "screens.home",
                                                     "screens.whatToDo", "screens.update"};
    static constexpr const char* kNextScene = "screens.showFeatures";

    explicit ReInit(Guide& guide);

protected:
    void buildUI(platform::Group&) override {}
    void didShow() override;
};

}  // namespace valdoria
