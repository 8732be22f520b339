#pragma once
// Stands in for a screen until it is built: it shows the scene's name and the
// params it was opened with, so a window or a snapshot says where the app is.
#include "platform/host/System.h"
#include "platform/scene/Scene.h"

namespace valdoria {

class StandInScreen : public platform::Scene {
public:
    static constexpr double kTitleFontSize = 22;
    static constexpr double kParamsFontSize = 14;
    static constexpr double kMargin = 20;

    explicit StandInScreen(platform::System& sys) : sys_(sys) {}
    void onCreate(const platform::SceneEvent& event) override;

private:
    platform::System& sys_;
};

}  // namespace valdoria
