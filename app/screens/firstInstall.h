#pragma once
// The first screen while no usable content is installed: the app's name over the
// seasonal slideshow and, at the bottom, the choice of French or English and the
// button that downloads the initial content in that language. The download puts up
// the update's hour-glass; when it succeeds the app moves on through the
// re-initialisation, which removes this screen; when it fails the update's alert
// shows and the page stays, its button ready for another try.
//
// It pushes no back step (at a first start the back key leaves the app) and only the
// re-initialisation removes it. Its page is cleared at every hide and built again at
// the next show (an item opened by a push notification comes back to it).
#include <memory>
#include <string>

#include "app/libs/RadioSet.h"
#include "app/screens/Screen.h"
#include "app/screens/introSlideshow.h"

namespace valdoria {

class FirstInstall : public Screen {
public:
    static constexpr const char* kSceneName = "screens.firstInstall";
    static constexpr double kBarHeight = 50;
    static constexpr double kNameTop = 0.22;  // share of the screen height
    static constexpr double kNameSizeTablet = 50, kNameSizeWidePhone = 36, kNameSize = 32;
    static constexpr double kLabelFontSize = 18;
    // While a download runs, how often the page looks whether it ended without leaving.
    static constexpr double kWatchMs = 250;

    explicit FirstInstall(Guide& guide);

    // The label of the download button, a fixed text per language.
    static const char* downloadLabel(const std::string& language);

    // True from creation until the download button is touched, and again once a download
    // failed: while set, the slideshow plays.
    bool play = true;
    const IntroSlideshow* slideshow() const { return slideshow_.get(); }

    void onReleaseUI() override;

protected:
    void buildUI(platform::Group& group) override;
    void didHide() override;

private:
    void startSlideshow();
    void drawName(platform::Group& group);
    void chooseLanguage(const std::string& language);
    void startDownload();
    void watchDownload();
    // Every picture and running move of the page goes, and so do both groups.
    void clearAll();

    platform::Group* imgGroup_ = nullptr;
    platform::Group* uiGroup_ = nullptr;
    std::unique_ptr<IntroSlideshow> slideshow_;
    std::unique_ptr<RadioSet> languages_;
    UiButton* download_ = nullptr;
};

}  // namespace valdoria
