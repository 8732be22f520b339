#pragma once
#include <string>

#include "platform/display/DisplayObject.h"

namespace platform {

enum class TextAlign { Left, Center, Right };

// Lays texts out with the bundled fonts; the renderer supplies it.
class TextEngine {
public:
    virtual ~TextEngine() = default;
    struct Size {
        double width = 0, height = 0;
    };
    // Size of text in content units; wrapWidth 0 means one line per paragraph.
    virtual Size measure(const std::string& text, const std::string& font, double fontSize, double wrapWidth,
                         TextAlign align) = 0;
};

struct TextOptions {
    std::string text;
    std::string font = "Roboto";  // "Roboto", "Roboto Medium", "Roboto Condensed" (and "-Bold" etc.)
    double fontSize = 14;
    double width = 0;   // wrap width; 0 = no wrapping
    double height = 0;  // box height; 0 = the measured height
    TextAlign align = TextAlign::Left;
    double x = 0, y = 0;
};

class Text : public DisplayObject {
public:
    Text(TextEngine* engine, TextOptions opts);

    const std::string& text() const { return opts_.text; }
    void setText(std::string t);
    const std::string& font() const { return opts_.font; }
    double fontSize() const { return opts_.fontSize; }
    void setFontSize(double s);
    double wrapWidth() const { return opts_.width; }
    TextAlign align() const { return opts_.align; }

    Paint fill = Paint::solid({1, 1, 1, 1});
    void setFillColor(Color c) { fill = Paint::solid(c); }

    // The box: the wrap width (or the measured width) by the measured height (or the given one).
    double width() const override;
    double height() const override;
    // The size the text itself takes.
    TextEngine::Size measured() const;
    Bounds localBounds() const override {
        double w = width(), h = height();
        return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
    }

private:
    TextEngine* engine_;
    TextOptions opts_;
    mutable bool measuredValid_ = false;
    mutable TextEngine::Size measured_;
};

}  // namespace platform
