#pragma once
// A horizontal slider with a value from 0 to 100. The finger going down anywhere on
// it moves the handle there; the handle follows the finger until it lifts.
//
// Skinned from a sheet of five frames, in this order:
//   1 left end, 2 middle (the empty track, stretched), 3 right end,
//   4 fill (the track left of the handle, stretched), 5 handle.
// The ends and the track take the size of frame 1 (or frameWidth x frameHeight),
// the handle that of frame 5 (or handleWidth x handleHeight). Without a sheet the
// slider is drawn with plain shapes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Handle.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"
#include "platform/widget/WidgetContext.h"

namespace platform {

class Slider;

struct SliderEvent {
    TouchPhase phase = TouchPhase::Began;  // never Cancelled: a cancelled touch ends too
    double value = 0;                      // 0 to 100
    Slider* target = nullptr;
};

struct SliderOptions {
    double left = 0, top = 0;  // the slider's top-left corner in its parent
    double width = 200;
    double value = 50;
    std::shared_ptr<ImageSheet> sheet{};
    double frameWidth = 0, frameHeight = 0;    // 0: the size of frame 1
    double handleWidth = 0, handleHeight = 0;  // 0: the size of frame 5
    // The plain look.
    Color trackColor{0.6, 0.6, 0.6, 1};
    Color fillColor{0.0, 0.49, 0.65, 1};
    Color handleColor{1, 1, 1, 1};
};

class Slider : public Group {
public:
    static constexpr size_t kLeftEndFrame = 1;
    static constexpr size_t kMiddleFrame = 2;
    static constexpr size_t kRightEndFrame = 3;
    static constexpr size_t kFillFrame = 4;
    static constexpr size_t kHandleFrame = 5;
    static constexpr double kMinValue = 0;
    static constexpr double kMaxValue = 100;
    static constexpr double kPlainTrackHeight = 4;
    static constexpr double kPlainHandleRadius = 10;

    Slider(WidgetContext ctx, const SliderOptions& opts);
    ~Slider() override;

    double value() const { return value_; }
    // Moves the handle (the value kept from 0 to 100) without calling onChange.
    void setValue(double value);

    std::function<void(const SliderEvent&)> onChange;

    double width() const override { return width_; }
    double height() const override { return height_; }
    // Where the handle's centre lies, from the slider's left edge.
    double handleX() const;

private:
    bool handleTouch(TouchEvent& ev);
    double valueAt(const TouchEvent& ev) const;
    void layout();
    void buildFromSheet(const SliderOptions& opts);
    void buildPlain(const SliderOptions& opts);

    WidgetContext ctx_;
    double width_, height_ = 0;
    double capWidth_ = 0;
    double value_ = 50;
    DisplayObject* fill_ = nullptr;
    DisplayObject* handle_ = nullptr;
    std::optional<int> heldTouch_;
    Handle touchListener_;
};

}  // namespace platform
