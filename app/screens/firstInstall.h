#pragma once
// Stands in until the first-install screen (language choice, slideshow) is built:
// the stand-in page with the one control a first start needs, the button that
// downloads the initial content in the current language. It pushes no back step
// and only the re-initialisation after a download removes it.
#include "app/screens/StandInScreen.h"

namespace valdoria {

class FirstInstall : public StandInScreen {
public:
    static constexpr double kButtonHeight = 50;
    static constexpr double kButtonFontSize = 18;

    explicit FirstInstall(Guide& guide);

    // The label of the download button, a fixed text per language.
    static const char* downloadLabel(const std::string& language);

protected:
    void buildUI(platform::Group& group) override;
};

}  // namespace valdoria
