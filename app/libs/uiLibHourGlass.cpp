// The hour-glass of the UI context: one blocking layer over every screen while the
// content update, the backup restore or the account screen works, with a turning
// spinner, a value (a percentage) and a title. It stays up across screen changes
// until its owner hides it.
#include "app/libs/uiLib.h"
#include "platform/core/Console.h"

namespace valdoria {

namespace {

constexpr const char* kSpinnerFile = "icons/app/spinner.png";
constexpr double kSpinnerSide = 101;
// The spinner and the value sit above the middle, the title below it.
constexpr double kSpinnerOffsetY = -50, kTitleOffsetY = 50;
constexpr double kValueFontSize = 24, kTitleFontSize = 20;
// 480 degrees a second at 60 frames a second.
constexpr double kSpinnerDegreesPerFrame = 8;
// The texts lie on the black blocker.
constexpr platform::Color kTextColor{1, 1, 1, 1};
constexpr platform::Color kBlockerColor{0, 0, 0, 1};

}  // namespace

void UiLib::displayHourGlass(const HourGlassParams& params) {
    // Every call goes into the record, so that a flow's record and the tests can follow what
    // a long run showed, in order; a snapshot shows only one moment of it.
    sys_.recorder().record("hourGlass", {{"mode", params.mode}, {"value", params.value}, {"title", params.title}});
    // An hour-glass whose group went with the whole display no longer counts as shown.
    if (hourGlass && !displayHourGlassObj) hourGlass.reset();

    if (params.mode == HourGlassParams::kShow) {
        if (hourGlass) {
            platform::consoleLog("Warning : uiLib:displayHourGlass was called when its already displayed");
            return;
        }
        platform::Display& display = sys_.display();
        auto state = std::make_unique<HourGlass>();
        platform::Group* group = display.newGroup(&sys_.stage().sceneLayer());
        group->name = "hourGlass";
        state->group = group;

        platform::Rect* rect = display.newRect(group, 0, 0, screenW, screenH);
        rect->anchorX = rect->anchorY = 0;
        rect->setFillColor(kBlockerColor);
        rect->alpha = params.bkAlpha;
        // It takes every touch, also when see-through, so nothing under it reacts.
        rect->isHitTestable = true;
        state->blockTouches = rect->touch.connect([](platform::TouchEvent&) { return true; });
        state->blockTaps = rect->tap.connect([](platform::TapEvent&) { return true; });
        state->rect = rect;

        if (platform::Image* spinner =
                display.newImageRect(group, kSpinnerFile, platform::BaseDir::Resource, kSpinnerSide, kSpinnerSide)) {
            state->animIcon = spinner;
        } else {
            platform::consoleLog("uiLib: no spinner picture " + std::string(kSpinnerFile));
        }
        // The value and the title given with a show are not drawn: callers set them with mode 2.
        auto makeText = [&](double size) {
            platform::Text* t =
                display.newText(group, {"", fontTitle, size, 0, 0, platform::TextAlign::Center, 0, 0});
            t->setFillColor(kTextColor);
            return t;
        };
        state->updateTitle = makeText(kTitleFontSize);
        state->updateValue = makeText(kValueFontSize);

        platform::WeakRef<platform::Image> icon = state->animIcon;
        state->enterFrameSpinnerAnimation = sys_.runtime().enterFrame.connect([icon](const platform::FrameEvent&) {
            if (platform::Image* i = icon.get()) i->rotation += kSpinnerDegreesPerFrame;
        });
        // Connected after the metric pass's own listener, so it reads the new screen size.
        state->resizeListener = sys_.runtime().resize.connect([this] { onResizeHourGlass(); });
        hourGlass = std::move(state);
        displayHourGlassObj = group;
        onResizeHourGlass();
        return;
    }
    if (!hourGlass) return;
    if (params.mode == HourGlassParams::kHide) {
        std::unique_ptr<HourGlass> state = std::move(hourGlass);
        displayHourGlassObj = {};
        state->enterFrameSpinnerAnimation.cancel();
        state->resizeListener.cancel();
        state->blockTouches.cancel();
        state->blockTaps.cancel();
        if (platform::Group* g = state->group.get()) g->removeSelf();
    } else if (params.mode == HourGlassParams::kSetTexts) {
        if (platform::Text* t = hourGlass->updateValue.get()) t->setText(params.value);
        if (platform::Text* t = hourGlass->updateTitle.get()) t->setText(params.title);
    }
}

void UiLib::onResizeHourGlass() {
    if (!hourGlass) return;
    const double midX = screenW / 2, midY = screenH / 2;
    if (platform::Rect* r = hourGlass->rect.get()) {
        r->setWidth(screenW);
        r->setHeight(screenH);
    }
    for (platform::DisplayObject* o : {static_cast<platform::DisplayObject*>(hourGlass->animIcon.get()),
                                       static_cast<platform::DisplayObject*>(hourGlass->updateValue.get())}) {
        if (!o) continue;
        o->x = midX;
        o->y = midY + kSpinnerOffsetY;
    }
    if (platform::Text* t = hourGlass->updateTitle.get()) {
        t->x = midX;
        t->y = midY + kTitleOffsetY;
    }
}

}  // namespace valdoria
