#pragma once
// The theme chooser: six theme buttons over a dim veil, for filling one time slot of a
// trip day. A button hands its label key, its category and the slot back to the
// parent's lookForPoiForThisThematic; the veil and the back key close it without a call.
#include <array>
#include <memory>
#include <string>

#include "app/screens/Screen.h"

namespace valdoria {

class BlockingPanel;

struct TripTheme {
    const char* labelKey;
    const char* catId;
};

class OverlayAddThematicToTrip : public Screen {
public:
    static constexpr const char* kSceneName = "screens.overlayAddThematicToTrip";
    static constexpr double kVeilAlpha = 0.3, kVeilMs = 500;
    static constexpr double kLineGap = 2;
    static const std::array<TripTheme, 6> kThemes;

    explicit OverlayAddThematicToTrip(Guide& guide);

    std::string periodName;

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;

protected:
    void buildUI(platform::Group& group) override;

private:
    void onTheme(const TripTheme& theme);

    std::shared_ptr<BlockingPanel> veil_;
};

}  // namespace valdoria
