/*
 * Draws a plain page made of the scene's name and one centred line per param, under the standard
 * background and title bar. buildUI sets the drawing order, drawNameAndParams lays the text out
 * downwards, and paramLines turns the JSON into short lines.
 */
#include "app/screens/StandInScreen.h"

#include "app/Guide.h"

namespace valdoria {

namespace {
// The name sits in the upper third, where a screen's heading would be.
constexpr double kTitleHeightShare = 1.0 / 3;
constexpr const char* kEllipsis = "...";

// Texts come out without JSON quotes. Other values are dumped on one line, with invalid UTF-8
// replaced, since the default handler would throw.
std::string shownValue(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string cut(std::string line) {
    if (line.size() <= StandInScreen::kMaxParamLineChars) return line;
    // The limit counts bytes: if a two-byte letter fills bytes 59 and 60, end steps back to 59 and
    // the whole letter goes. The ellipsis comes on top of the limit.
    size_t end = StandInScreen::kMaxParamLineChars;
    // Never inside a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    return line.substr(0, end) + kEllipsis;
}
}  // namespace

StandInScreen::StandInScreen(Guide& guide, ScreenTraits traits) : Screen(guide, std::move(traits)) {}

// {"id": 7, "q": "spa"} gives "id: 7" and "q: spa". An array or a bare value gives one line, null
// or an empty object none.
std::vector<std::string> StandInScreen::paramLines(const nlohmann::json& params) {
    std::vector<std::string> lines;
    if (params.is_object()) {
        for (auto& [key, value] : params.items()) lines.push_back(cut(key + ": " + shownValue(value)));
    } else if (!params.is_null()) {
        lines.push_back(cut(shownValue(params)));
    }
    return lines;
}

void StandInScreen::buildUI(platform::Group&) {
    drawBackground();
    drawNameAndParams(*sceneGroup);
    // An overlay gets the back button even when its traits push no back step.
    drawTitleBar(std::nullopt, traits().pushesBackStep || isOverlay());
}

double StandInScreen::drawNameAndParams(platform::Group& group) {
    auto& display = guide().sys().display();
    const UiLib& ui = *guide().uiLib;
    const double w = display.contentWidth(), h = display.contentHeight();
    const double titleY = h * kTitleHeightShare;
    platform::TextOptions title{name(), ui.fontTitleBold, kTitleFontSize, w - 2 * kMargin, 0,
                                platform::TextAlign::Center, w / 2, titleY};
    display.newText(&group, title)->setFillColor(ui.colorTitle);

    double y = titleY + kParamsGap;
    for (const std::string& line : paramLines(params)) {
        platform::TextOptions shown{line, ui.fontText, kParamsFontSize, w - 2 * kMargin, 0,
                                    platform::TextAlign::Center, w / 2, y};
        display.newText(&group, shown)->setFillColor(ui.stdDisplayText);
        y += kParamsLineHeight;
    }
    // One line height below the last param, or the start of the params area when there are none.
    return y;
}

}  // namespace valdoria
