#pragma once
// A web page inside the app, in the device's web view between the title bar and a
// bottom bar with back and forward buttons that walk the page's history; each is
// enabled exactly when the view can go that way, as its events report. Only
// absolute http and https addresses are shown: the first address and every link
// the view reports are checked, and any other is refused (a console line) and not
// shown. On Android a spinner turns in the title bar until the page is in or has
// failed. The screen is removed at every hide; its close always slides.
#include <string>

#include "app/screens/Screen.h"
#include "platform/display/Image.h"
#include "platform/native/WebView.h"

namespace valdoria {

class UiButton;

class EmbedWebsite : public Screen {
public:
    static constexpr const char* kSceneName = "screens.embedWebsite";
    static constexpr const char* kNavigationIcon = "icons/app/webNavigation.png";
    static constexpr const char* kSpinnerIcon = "icons/app/activity.png";
    static constexpr double kCloseMs = 250;
    static constexpr double kNavigationButtonWidth = 60;
    static constexpr double kNavigationIconSize = 32;
    static constexpr double kSpinnerSize = 24;
    static constexpr double kSpinnerStepDegrees = 2;

    explicit EmbedWebsite(Guide& guide);

    std::string url, title;
    // Live from the first build to the release; it floats above the scenes.
    platform::WebView* webView() const { return webView_.get(); }
    UiButton* backButton = nullptr;
    UiButton* nextButton = nullptr;
    bool spinning() const { return static_cast<bool>(loadingImg_); }

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;

protected:
    void buildUI(platform::Group& group) override;
    void beforeLeaving() override;
    void didHide() override;
    void destroyed() override;

private:
    void releaseWebView();
    void placeWebView();
    void startSpinner();
    void removeSpinner();
    void onUrlEvent(const platform::WebUrlEvent& event);
    void updateButtons();
    UiButton* navigationButton(platform::Group& group, double x, bool forward);

    platform::WeakRef<platform::WebView> webView_;
    platform::WeakRef<platform::Image> loadingImg_;
    platform::Handle spinnerFrames_;
};

}  // namespace valdoria
