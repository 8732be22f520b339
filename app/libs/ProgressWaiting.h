#pragma once
// The inline spinner of the UI toolkit: two loader pictures turning opposite ways
// inside a screen while it waits for an answer, with an optional text under them.
// It is a display group in the caller's group and goes with it; clearAnim stops
// the turning and leaves the pictures where they are.
#include <optional>
#include <string>

#include "platform/core/Handle.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace valdoria {

class UiLib;

class ProgressWaiting : public platform::Group {
public:
    // Sizes of the two App-sheet frames at scale 1, and their turn per frame in degrees.
    static constexpr double kBigW = 37.5, kBigH = 48, kSmallW = 18, kSmallH = 13;
    static constexpr double kBigTurn = 2, kSmallTurn = -4;
    // The text block's top lies this far below the spinner's centre.
    static constexpr double kTextGap = 35;

    struct Params {
        double x = 0, y = 0, width = 0;
        std::optional<std::string> text;
        platform::Color color;
        double scale = 1;
    };

    // Builds and starts turning (startAnim).
    ProgressWaiting(UiLib& uiLib, Params params);

    // The big and the small picture while turning; nullptr after clearAnim.
    platform::Image* loadingImg = nullptr;
    platform::Image* loadingImg2 = nullptr;

    // Turns both pictures by one frame's step.
    void onEnterFrame();
    // Builds the pictures and the text and starts turning; a second call does nothing.
    void startAnim();
    // Stops turning and forgets the pictures; a second call does nothing.
    void clearAnim();

private:
    UiLib& uiLib_;
    Params params_;
    bool built_ = false;
    platform::Handle frameListener_;
};

}  // namespace valdoria
