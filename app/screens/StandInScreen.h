#pragma once
// Stands in for a screen until it is built: it follows the screen pattern with the
// traits of the screen it replaces (its removal and its back effect), and shows the
// scene's name and the params it was opened with under a title bar whose back
// button (and the back key) goes back. So every way through the app leads
// somewhere and back, and a window or a snapshot says where the app is.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/screens/Screen.h"

namespace valdoria {

class StandInScreen : public Screen {
public:
    static constexpr double kTitleFontSize = 22;
    static constexpr double kParamsFontSize = 14;
    static constexpr double kMargin = 20;
    static constexpr double kParamsGap = 40;
    static constexpr double kParamsLineHeight = 22;
    // A param's line is cut after this many characters (a list of rows would fill pages).
    static constexpr size_t kMaxParamLineChars = 60;

    explicit StandInScreen(Guide& guide, ScreenTraits traits = {});

    // One "name: value" line per member of the params, so a flow can expect a single one.
    static std::vector<std::string> paramLines(const nlohmann::json& params);

protected:
    void buildUI(platform::Group& group) override;
    // The y below the name and the params lines.
    double drawNameAndParams(platform::Group& group);
};

}  // namespace valdoria
