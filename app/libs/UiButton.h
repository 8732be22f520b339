#pragma once
// The toolkit's button: a rectangle with an optional label, an optional icon and a
// second icon for the selected look. Screens use it as push button, toggle, radio
// button, tab with an underline, title-bar button, list-row action and map pin.
// It follows the finger itself (pressed look, slide off and back on, release
// inside), hands the touch to its scroll view once the finger travels more than
// kHandOverTravel, and calls one callback with itself. The object is open:
// callers keep their own values in `tag` and read them back in the callback.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/icons/IconSheet.h"
#include "platform/core/Handle.h"
#include "platform/display/Display.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

class UiButton;

struct UiButtonParams {
    platform::Group* group = nullptr;
    platform::ScrollView* scrollParent = nullptr;
    std::function<void(UiButton&)> callBack;
    std::string eventType = "touch";  // any other value: the callback runs on a tap
    double x = 0, y = 0, w = 0, h = 0;
    std::string align = "center";  // or "left"
    std::string vAlign;            // "center", "middle" or "centerAll"
    std::string hAlign;            // "center"
    std::string buttonAlign;       // "right"
    std::optional<platform::Color> rcBkColor;  // default: black at uiLib.tileTransparency
    platform::Color rcSelBkColor{0, 0, 0, 0.5};
    bool rcBorder = false;
    platform::Color rcStrokeColor{1, 1, 1, 0.1};
    std::string selectionType;
    platform::Color underlineColor{1, 1, 1, 1};
    std::optional<std::string> text;
    std::optional<double> textW;  // default: w - 10
    double textX = 0, textY = 0;
    std::optional<std::string> fontType;  // default: uiLib.fontTitle
    std::optional<double> fontSize;       // default: the platform's text size
    platform::Color textColor{1, 1, 1, 1};
    platform::Color textSelColor{0, 0, 0, 1};
    std::optional<std::string> iconNormal;
    std::optional<std::string> iconOver;  // default: iconNormal
    double iconW = 0, iconH = 0;
    double iconOffsetX = 0, iconOffsetY = 0;
    std::optional<platform::Color> iconColor;
    std::optional<platform::Color> iconSelColor;  // default: iconColor
    std::shared_ptr<platform::ImageSheet> iconSheet;
    const IconSheet* iconSheetRef = nullptr;
    platform::BaseDir baseDir = platform::BaseDir::Resource;
    double vAlignDeltaSpace = 0;
};

class UiButton : public platform::Group {
public:
    static constexpr double kHandOverTravel = 10;
    static constexpr double kDisabledAlpha = 0.3;
    static constexpr double kMinLeftAlignRoom = 15;
    static constexpr double kRightAlignGap = 10;
    static constexpr double kUnderlineInset = 6, kUnderlineHeight = 2;
    // The label size when the caller gives none.
    static constexpr double kDefaultFontSize = 14;

    // Built by UiWidget::createButton; sizeRatio and the default font come from the UI context.
    UiButton(platform::Display& display, UiButtonParams params, double sizeRatio, const std::string& defaultFont,
             double tileTransparency);
    ~UiButton() override;

    platform::Rect* rect = nullptr;
    platform::Text* text = nullptr;
    platform::Image* img = nullptr;
    platform::Image* imgOver = nullptr;
    platform::Rect* underlineRc = nullptr;
    bool selected = false;
    bool isDisable = false;
    bool isFocus = false;
    bool bHandlerStateTrue = false;
    bool bHandlerStateFalse = false;
    nlohmann::json tag = nlohmann::json::object();

    void select(bool flag);
    bool isSelected() const { return selected; }
    void redraw();
    void disable(bool flag);
    void changeColor(std::optional<platform::Color> rcBkColor, std::optional<platform::Color> rcSelBkColor);
    void updateHAlign();
    // Stops listening and removes the button (it is destroyed).
    void cleanUp();

    const UiButtonParams& params() const { return params_; }

    // Builds the parts; called once right after the button is in its group.
    void build();

private:
    bool onTouch(platform::TouchEvent& ev);
    bool onTap(platform::TapEvent& ev);
    bool inside(const platform::TouchEvent& ev) const;
    void releaseFocus(int id);
    platform::Image* makeIcon(const std::string& name, std::optional<platform::Color> tint);
    void placeLabelLeft(double left);
    void setIconsLeft(double left);
    void setIconsTop(double top);
    void setIconsCentre(double cx, double cy);
    double iconWidth() const { return img ? params_.iconW : 0; }
    double labelWidth() const;
    double labelHeight() const;

    platform::Display& display_;
    UiButtonParams params_;
    double sizeRatio_;
    std::string defaultFont_;
    platform::Color rcBkColor_, rcSelBkColor_;
    platform::WeakRef<platform::ScrollView> scrollParent_;
    platform::Handle listener_;
};

}  // namespace valdoria
