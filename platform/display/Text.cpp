/*
 * Holds a text with its layout options and measures it on first need: setText and setFontSize only
 * drop the cached size, and the next measured() asks the engine again.
 */
#include "platform/display/Text.h"

namespace platform {

Text::Text(TextEngine* engine, TextOptions opts) : DisplayObject(ObjectKind::Text), engine_(engine), opts_(std::move(opts)) {
    x = opts_.x;
    y = opts_.y;
}

void Text::setText(std::string t) {
    opts_.text = std::move(t);
    measuredValid_ = false;
}

void Text::setFontSize(double s) {
    opts_.fontSize = s;
    measuredValid_ = false;
}

TextEngine::Size Text::measured() const {
    if (!measuredValid_) {
        // Without an engine the size is 0 x 0, cached like any other.
        measured_ = engine_ ? engine_->measure(opts_.text, opts_.font, opts_.fontSize, opts_.width, opts_.align)
                            : TextEngine::Size{};
        measuredValid_ = true;
    }
    return measured_;
}

double Text::width() const { return opts_.width > 0 ? opts_.width : measured().width; }

double Text::height() const { return opts_.height > 0 ? opts_.height : measured().height; }

}  // namespace platform
