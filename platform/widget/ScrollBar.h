#pragma once
// The thin vertical bar at a scroll view's right edge that shows where the window
// lies in the content. It shows while the content moves and fades a little after.
#include <cstddef>
#include <memory>

#include "platform/core/Handle.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/widget/WidgetContext.h"

namespace platform {

class Image;
class RoundedRect;

// A sheet of three frames stacked as the bar is drawn: its top end, a middle piece
// stretched to the bar's length, and its bottom end (10 x 10 each in the app's sheet).
// Without a sheet the bar is a plain grey rounded rectangle.
struct ScrollBarOptions {
    std::shared_ptr<ImageSheet> sheet{};
    size_t topFrame = 1;
    size_t middleFrame = 2;
    size_t bottomFrame = 3;
};

class ScrollBar : public Group {
public:
    static constexpr double kInset = 2;  // from the view's right, top and bottom edges
    static constexpr double kPlainWidth = 5;
    static constexpr double kShownAlpha = 1;
    static constexpr double kFadeDelayMs = 500;
    static constexpr double kFadeMs = 300;

    ScrollBar(WidgetContext ctx, const ScrollBarOptions& opts, double viewWidth, double viewHeight);

    // Sizes the bar to the share of the content in view and places it; hides it
    // when all the content is in view.
    void update(double contentY, double contentHeight);
    // Shows the bar at once (when there is something to scroll).
    void reveal();
    // Fades the bar out after a short delay.
    void fadeOut();

    bool scrollable() const { return scrollable_; }
    double length() const { return length_; }

private:
    void layout();

    WidgetContext ctx_;
    double viewWidth_, viewHeight_;
    double barWidth_ = kPlainWidth;
    double capHeight_ = 0;
    double length_ = 0;
    bool scrollable_ = false;
    Image* top_ = nullptr;
    Image* middle_ = nullptr;
    Image* bottom_ = nullptr;
    RoundedRect* plain_ = nullptr;
    Handle fade_;
};

}  // namespace platform
