#pragma once
// The flat keypad key of the toolkit: a nearly invisible rectangle that still
// takes touches, an optional border line, label and icon, and one fixed pressed
// look. It follows the finger like UiButton; inside a scroll view only an up or
// down travel of more than kHandOverTravel hands the touch over.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Handle.h"
#include "platform/display/Display.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

class RectButton;

struct RectButtonParams {
    platform::Group* group = nullptr;
    std::function<void(RectButton&)> callBack;
    double x = 0, y = 0, w = 0, h = 0;
    platform::Color rcBkColor{0, 0, 0, 1};
    std::string rcBorder;  // "right", "left", "none"; anything else: a full outline
    std::optional<std::string> text;
    // The label's and the outline's colours; white by default, for keys over dark pictures.
    platform::Color textColor{1, 1, 1, 1};
    std::optional<platform::Color> strokeColor;  // default: kOutlineColor, or kSideLineColor for a side line
    std::string textPos = "left";  // "left", "center" or "right"
    double textX = 0, textY = 0;
    std::optional<double> textW;  // default: w
    std::optional<std::string> fontType;
    std::optional<double> fontSize;
    std::optional<std::string> iconName;
    double iconX = 0, iconY = 0, iconW = 0, iconH = 0;
    nlohmann::json id;  // copied to the key's id when given
    platform::ScrollView* scrollParent = nullptr;
};

class RectButton : public platform::Group {
public:
    static constexpr double kHandOverTravel = 10;
    static constexpr double kDisabledAlpha = 0.3;
    // The plain fill keeps the caller's colour at this alpha: invisible, but it takes touches.
    static constexpr double kPlainAlpha = 0.01;
    static constexpr platform::Color kPressedFill{0, 0, 0, 0.5};
    static constexpr platform::Color kSideLineColor{1, 1, 1, 0.5};
    static constexpr platform::Color kOutlineColor{1, 1, 1, 0.1};
    static constexpr double kSideLineInset = 6;
    static constexpr double kRightIconGap = 15, kRightLabelGap = 30;
    static constexpr double kDefaultFontSize = 14;

    RectButton(platform::Display& display, RectButtonParams params, const std::string& defaultFont);
    ~RectButton() override;

    platform::Rect* rect = nullptr;
    platform::Text* text = nullptr;
    platform::Image* img = nullptr;
    platform::Image* imgOver = nullptr;
    bool isDisable = false;
    bool isFocus = false;
    nlohmann::json id;

    void cleanUp();
    void disable(bool flag);
    void select(bool flag);

    void build();

private:
    bool onTouch(platform::TouchEvent& ev);
    bool inside(const platform::TouchEvent& ev) const;
    void releaseFocus(int id);

    platform::Display& display_;
    RectButtonParams params_;
    std::string defaultFont_;
    platform::WeakRef<platform::ScrollView> scrollParent_;
    platform::Handle listener_;
};

}  // namespace valdoria
