/*
 * Draws the page indicator and the corner button for paged screens. The constructor places one
 * bullet per page, and light() later dims the whole row and fades one bullet up. The bullets are
 * held as weak references, so these calls still work when the group that owns the pictures has
 * gone.
 */
#include "app/screens/pageControls.h"

#include "app/Guide.h"

namespace valdoria {

namespace {
constexpr double kCornerButtonWidth = 100, kCornerButtonHeight = 40;
constexpr platform::Color kBulletColor{1, 1, 1, 1};
}  // namespace

PageBullets::PageBullets(Guide& guide, platform::Group& group, int pages, double width, double height)
    : guide_(guide) {
    auto& display = guide.sys().display();
    const double r = guide.uiLib->sizeRatio;
    // The row spans pages - 1 gaps: 3 pages at width 320 and ratio 1 start at 160 - 20 = 140,
    // giving bullets at 140, 160 and 180.
    const double first = width / 2 - (pages - 1) * kPitch * r / 2;
    for (int i = 0; i < pages; ++i) {
        platform::Image* bullet =
            display.newImageRect(&group, kPicture, platform::BaseDir::Resource, kSize * r, kSize * r);
        if (!bullet) {
            // An empty reference keeps the slot, so that index page - 1 still matches the page
            // when a picture could not be made.
            bullets_.emplace_back();
            continue;
        }
        bullet->name = "pageBullet." + std::to_string(i + 1);
        bullet->x = first + i * kPitch * r;
        bullet->y = height - kBottomGap * r;
        bullet->setFillColor(kBulletColor);
        bullet->alpha = i == 0 ? 1 : kDimAlpha;
        bullets_.push_back(bullet);
    }
}

void PageBullets::light(int page) {
    auto& transitions = guide_.sys().transitions();
    for (auto& ref : bullets_) {
        if (platform::Image* bullet = ref.get()) {
            // A fade still running from a quick page change would raise the bullet again after it
            // was dimmed, so it is cancelled first.
            transitions.cancelTarget(bullet);
            bullet->alpha = kDimAlpha;
        }
    }
    // A page outside the row leaves all bullets dim.
    if (page < 1 || page > static_cast<int>(bullets_.size())) return;
    platform::Image* lit = bullets_[static_cast<size_t>(page - 1)].get();
    if (!lit) return;
    platform::TweenParams fade;
    fade.alpha = 1;
    fade.timeMs = kLightMs;
    transitions.to(lit, fade);
}

std::vector<const platform::Image*> PageBullets::bullets() const {
    std::vector<const platform::Image*> shown;
    for (const auto& ref : bullets_) {
        if (const platform::Image* bullet = ref.get()) shown.push_back(bullet);
    }
    return shown;
}

void drawCornerButton(Guide& guide, platform::Group& group, const std::string& label, const std::string& name,
                      std::function<void()> onTap) {
    UiLib& ui = *guide.uiLib;
    UiButtonParams b;
    b.group = &group;
    b.w = kCornerButtonWidth * ui.sizeRatio;
    b.h = kCornerButtonHeight * ui.sizeRatio;
    b.x = ui.screenW - b.w - ui.xMargin;
    // Centred vertically in the title bar: a bar of 50 with a button of 40 leaves 5 above and
    // below.
    b.y = ui.topBarY + (ui.topBarH - b.h) / 2;
    b.text = label;
    b.fontSize = ui.fontButtonSize;
    guide.uiWidget->useButtonColours(b);
    b.callBack = [onTap = std::move(onTap)](UiButton&) { onTap(); };
    guide.uiWidget->createButton(std::move(b))->name = name;
}

}  // namespace valdoria
