#pragma once
// The seasonal slideshow behind the first-install page: spring, summer, fall and
// winter in turn, each picture scaled to cover the screen. A picture fades in while
// it grows a little, grows a little more, then fades out while it grows a last bit
// and goes; when it starts to fade out, the next one starts to fade in (the two
// overlap), as long as the page still plays. Once playing stops no new picture
// starts and the last one completes its fade-out.
//
// The pictures move on frame events rather than transitions: a show that never ends
// must not keep the app from being idle.
#include <functional>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/host/System.h"

namespace valdoria {

class IntroSlideshow {
public:
    static constexpr double kFadeInMs = 2000, kHoldMs = 2000, kFadeOutMs = 2000;
    // Scale added during each phase, on top of the covering scale.
    static constexpr double kFadeInGrowth = 0.05, kHoldGrowth = 0.05, kFadeOutGrowth = 0.025;
    static constexpr int kSeasons = 4;

    // The picture of a season (0 spring ... 3 winter), upright or turned.
    static std::string pictureOf(int season, bool landscape);

    // Starts with spring in group (pictures are added to it); playing says whether the next picture may start.
    IntroSlideshow(platform::System& sys, platform::Group& group, bool landscape, std::function<bool()> playing);
    ~IntroSlideshow();
    IntroSlideshow(const IntroSlideshow&) = delete;
    IntroSlideshow& operator=(const IntroSlideshow&) = delete;

    // The pictures on screen now, oldest first (for tests).
    std::vector<const platform::Image*> shown() const;

private:
    struct Slide {
        platform::WeakRef<platform::Image> image;
        int season = 0;
        double startMs = 0;
        double coverScale = 1;
        bool followed = false;  // the next picture was started (or refused) at its fade-out
    };

    void start(int season, double nowMs);
    void onFrame(double nowMs);
    // Places a picture for the time since it started; false once it is over.
    static bool place(Slide& slide, double elapsedMs);

    platform::System& sys_;
    platform::WeakRef<platform::Group> group_;
    bool landscape_;
    std::function<bool()> playing_;
    std::vector<Slide> slides_;
    platform::Handle frames_;
};

}  // namespace valdoria
