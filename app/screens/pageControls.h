#pragma once
// What the full-screen paged screens (the new-features pages, the picture carousel)
// draw over their pages: a row of page bullets near the bottom edge that lights the
// page shown, and a button in the top right corner (skip, close).
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace valdoria {

class Guide;

class PageBullets {
public:
    static constexpr const char* kPicture = "icons/imgCarousel/bullet.png";
    static constexpr double kSize = 12, kPitch = 20, kBottomGap = 30;
    static constexpr double kDimAlpha = 0.5;
    static constexpr double kLightMs = 125;

    // pages bullets centred across width, the first one lit.
    PageBullets(Guide& guide, platform::Group& group, int pages, double width, double height);

    // Every bullet dims and the one of page (from 1) fades to full opacity.
    void light(int page);
    // The bullets still drawn, in page order.
    std::vector<const platform::Image*> bullets() const;

private:
    Guide& guide_;
    // They go with their group, which the screen may release first.
    std::vector<platform::WeakRef<platform::Image>> bullets_;
};

// A button with label in the top right corner of group, under the status bar.
void drawCornerButton(Guide& guide, platform::Group& group, const std::string& label, const std::string& name,
                      std::function<void()> onTap);

}  // namespace valdoria
