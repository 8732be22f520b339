#pragma once
// A push button: a label over a rounded rectangle, or over a pair of pictures (the
// default look and the look while pressed) from files or from frames of a sheet.
// It follows its finger itself: pressed look while the finger is on it, the default
// look when the finger slides off, and onRelease only when the finger lifts on it.
// Inside a scroll view (scrollParent), a finger that travels more than
// ScrollView::kHandOverTravel hands the touch over to the view, which scrolls; the
// button then gets "cancelled" and never releases. Every touch that reaches the
// button is consumed, also while it is disabled.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Handle.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"
#include "platform/display/Text.h"
#include "platform/storage/Folders.h"
#include "platform/widget/WidgetContext.h"

namespace platform {

class ScrollView;

struct ButtonOptions {
    double left = 0, top = 0;  // the button's top-left corner in its parent
    // 0: from the label (plus padding) or from the default picture.
    double width = 0, height = 0;

    std::string label{};
    std::string font = "Roboto";
    double fontSize = 14;
    Color labelColor{1, 1, 1, 1};
    Color labelOverColor{0.8, 0.8, 0.8, 1};
    double labelXOffset = 0, labelYOffset = 0;  // from the button's centre

    // The rectangle look.
    Color fillColor{0.25, 0.25, 0.25, 1};
    Color fillOverColor{0.45, 0.45, 0.45, 1};
    double cornerRadius = 6;
    std::optional<Color> strokeColor{};
    double strokeWidth = 1;

    // The picture look, in place of the rectangle: frames of a sheet, or files.
    // Without an over picture the default one is shaded while pressed. A picture
    // that does not load leaves the rectangle look.
    std::shared_ptr<ImageSheet> sheet{};
    size_t defaultFrame = 0, overFrame = 0;
    std::string defaultFile{}, overFile{};
    BaseDir baseDir = BaseDir::Resource;

    ScrollView* scrollParent = nullptr;
    // Only an up or down travel hands the touch over (a key in a keypad that scrolls).
    bool handOverVerticalOnly = false;
    bool isEnabled = true;
};

class Button : public Group {
public:
    static constexpr double kDisabledAlpha = 0.3;
    static constexpr double kLabelPadding = 12;  // around the label of a button sized by it
    static constexpr Color kPictureOverShade{0.7, 0.7, 0.7, 1};

    Button(WidgetContext ctx, const ButtonOptions& opts);
    ~Button() override;

    // The finger went down on an enabled button.
    std::function<void(Button&)> onPress;
    // The finger lifted on the enabled button it went down on.
    std::function<void(Button&)> onRelease;
    // Every phase ("began", "moved", "ended", "cancelled") of a touch the enabled button holds.
    std::function<void(Button&, const TouchEvent&)> onEvent;

    void setLabel(std::string text);
    const std::string& label() const;
    Text* labelText() const { return label_; }

    // A disabled button dims its label and pictures, shows no pressed look and calls nothing.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Showing the pressed look (the finger is down and on the button).
    bool isOver() const { return over_; }
    // Holding a finger (on it or slid off it).
    bool isHeld() const { return heldTouch_.has_value(); }

    ScrollView* scrollParent() const { return scrollParent_.get(); }
    void setScrollParent(ScrollView* view);

    double width() const override { return w_; }
    double height() const override { return h_; }

private:
    bool handleTouch(TouchEvent& ev);
    bool shouldHandOver(const TouchEvent& ev) const;
    bool contains(const TouchEvent& ev) const;
    void showOver(bool over);
    void releaseHold();
    void applyEnabledLook();

    WidgetContext ctx_;
    ButtonOptions opts_;
    double w_ = 0, h_ = 0;
    RoundedRect* rect_ = nullptr;
    Image* picture_ = nullptr;
    Image* overPicture_ = nullptr;
    Text* label_ = nullptr;
    WeakRef<ScrollView> scrollParent_;
    std::optional<int> heldTouch_;
    bool enabled_ = true;
    bool over_ = false;
    Handle touchListener_;
};

}  // namespace platform
