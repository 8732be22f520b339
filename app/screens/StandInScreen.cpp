#include "app/screens/StandInScreen.h"

#include <string>
#include <vector>

namespace valdoria {

namespace {
constexpr platform::Color kBackground{0.13, 0.15, 0.19, 1};
constexpr platform::Color kTitleColor{1, 1, 1, 1};
constexpr platform::Color kParamsColor{0.75, 0.8, 0.88, 1};
// The title sits in the upper third, where a screen's heading would be.
constexpr double kTitleHeightShare = 1.0 / 3;
constexpr double kParamsGap = 40;
constexpr double kParamsLineHeight = 22;

std::string shownValue(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One "name: value" line per member, so a flow can expect a single param.
std::vector<std::string> paramLines(const nlohmann::json& params) {
    std::vector<std::string> lines;
    if (params.is_object()) {
        for (auto& [key, value] : params.items()) lines.push_back(key + ": " + shownValue(value));
    } else if (!params.is_null()) {
        lines.push_back(shownValue(params));
    }
    return lines;
}
}  // namespace

void StandInScreen::onCreate(const platform::SceneEvent& event) {
    auto& d = sys_.display();
    double w = d.contentWidth(), h = d.contentHeight();
    d.newRect(&view(), w / 2, h / 2, w, h)->setFillColor(kBackground);

    double titleY = h * kTitleHeightShare;
    platform::TextOptions title{name(), "Roboto Medium", kTitleFontSize, w - 2 * kMargin, 0,
                                platform::TextAlign::Center, w / 2, titleY};
    d.newText(&view(), title)->setFillColor(kTitleColor);

    double y = titleY + kParamsGap;
    for (const std::string& line : paramLines(event.params)) {
        platform::TextOptions shown{line, "Roboto", kParamsFontSize, w - 2 * kMargin, 0,
                                    platform::TextAlign::Center, w / 2, y};
        d.newText(&view(), shown)->setFillColor(kParamsColor);
        y += kParamsLineHeight;
    }
}

}  // namespace valdoria
