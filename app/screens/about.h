#pragma once
// The about page: the app's logo, its mission line, a text about the app and the
// licence notices of the content and of the map, scrolling between the title bar
// and a fixed bottom bar that holds the version label and the powered-by logo.
// It reads and writes nothing and is removed at every hide.
#include "app/screens/Screen.h"

namespace valdoria {

class About : public Screen {
public:
    static constexpr const char* kSceneName = "screens.about";
    static constexpr const char* kLogo = "icons/app/logo.png";
    // The same in every language, whatever the build.
    static constexpr const char* kVersionLabel = "(V.5.1)";
    static constexpr double kBackMs = 500;
    static constexpr double kLogoSize = 96, kSmallLogoSize = 28, kBarGap = 6;

    explicit About(Guide& guide);

protected:
    void buildUI(platform::Group& group) override;

private:
    void drawBottomBar(platform::Group& group);
};

}  // namespace valdoria
