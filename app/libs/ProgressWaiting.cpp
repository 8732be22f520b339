/*
 * Builds the two loader pictures and the optional text once, then turns the pictures on every
 * frame event until clearAnim cancels the listener. The constructor starts it all, so
 * displayProgressWaiting only has to insert the group.
 */
#include "app/libs/ProgressWaiting.h"

#include "app/libs/uiLib.h"

namespace valdoria {

ProgressWaiting::ProgressWaiting(UiLib& uiLib, Params params) : uiLib_(uiLib), params_(std::move(params)) {
    name = "progressWaiting";
    startAnim();
}

void ProgressWaiting::startAnim() {
    // built_ is not reset by clearAnim, so a stopped spinner can't be started again.
    if (built_) return;
    built_ = true;
    const Params& p = params_;
    auto picture = [&](const char* frame, double w, double h) {
        platform::Image* img =
            uiLib_.newSheetIcon(this, uiLib_.AppImageSheet, uiLib_.AppImageSheetRef, frame, w * p.scale, h * p.scale);
        if (img) {
            img->x = p.x;
            img->y = p.y;
            img->setFillColor(p.color);
        }
        return img;
    };
    loadingImg = picture("loaderBig", kBigW, kBigH);
    loadingImg2 = picture("loaderSmall", kSmallW, kSmallH);
    if (p.text) {
        // The text keeps its place whatever the scale of the pictures.
        platform::Text* t = uiLib_.sys().display().newText(
            this, {*p.text, uiLib_.fontTitle, uiLib_.fontListSize, p.width, 0, platform::TextAlign::Center, p.x,
                   p.y + kTextGap});
        t->anchorY = 0;
        t->setFillColor(p.color);
    }
    // The listener goes with the group, so it never turns pictures that are gone.
    frameListener_ = uiLib_.sys().runtime().enterFrame.connect([this](const platform::FrameEvent&) { onEnterFrame(); });
}

// Each frame turns the big picture by 2 degrees and the small one by -4, so after 90 frames they
// stand at 180 and -360. A picture that could not be made is skipped.
void ProgressWaiting::onEnterFrame() {
    if (loadingImg) loadingImg->rotation += kBigTurn;
    if (loadingImg2) loadingImg2->rotation += kSmallTurn;
}

void ProgressWaiting::clearAnim() {
    frameListener_.cancel();
    loadingImg = nullptr;
    loadingImg2 = nullptr;
}

ProgressWaiting* UiLib::displayProgressWaiting(platform::Group* group, double x, double y, double width,
                                               const std::optional<std::string>& text, std::optional<Color> color,
                                               double scale) {
    // Without a group the spinner goes on the stage's scene layer. The parent owns it; the
    // returned pointer is only for reaching it.
    platform::Group* parent = group ? group : &sys_.stage().sceneLayer();
    return parent->insert(std::make_unique<ProgressWaiting>(
        *this, ProgressWaiting::Params{x, y, width, text, color.value_or(accentIconColor), scale}));
}

}  // namespace valdoria
