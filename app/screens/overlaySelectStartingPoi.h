#pragma once
// The search scope drop-down under the home screen's starting-point bar: three rows,
// around me, a region and a city, over a nearly clear veil that takes every touch.
// Around me is stored at once; a region or a city hands over to the filterable list
// through the parent's selectStartingPoi. A touch on the veil or the back key closes
// it without a change.
#include <memory>
#include <string>

#include "app/screens/Screen.h"

namespace valdoria {

class BlockingPanel;

class OverlaySelectStartingPoi : public Screen {
public:
    static constexpr const char* kSceneName = "screens.overlaySelectStartingPoi";
    static constexpr double kVeilAlpha = 0.01, kVeilFadeMs = 500;
    static constexpr double kRowSideGap = 4, kLabelInset = 5;

    explicit OverlaySelectStartingPoi(Guide& guide);

    // The top of the rows (from the params); never above the status bar's bottom.
    double yDisplay = 0;

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;
    // Closes without a change (the veil, the back key).
    void onBackButton();

protected:
    void buildUI(platform::Group& group) override;
    void didHide() override;

private:
    void choose(const std::string& queryName);
    void close();

    std::shared_ptr<BlockingPanel> veil_;
    bool closing_ = false;
};

}  // namespace valdoria
