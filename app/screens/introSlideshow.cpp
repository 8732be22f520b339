/*
 * Runs a loop of overlapping pictures whose look is computed from the time since each one started,
 * not from steps per frame, so a slow or skipped frame does not change the pace. The constructor
 * starts the first slide and then listens to frames. On each frame onFrame() notes which slides
 * are due a successor, lets place() update or end the current ones, and then starts the
 * successors. Once no slide is left it stops listening, and the show does not start again.
 */
#include "app/screens/introSlideshow.h"

#include <algorithm>
#include <array>
#include <utility>

namespace valdoria {

namespace {
constexpr std::array<const char*, IntroSlideshow::kSeasons> kSeasonNames = {"spring", "summer", "fall", "winter"};
}  // namespace

// The season wraps round, so callers can count on without limit, but it must not be negative.
// Season 5 turned gives "backgrounds/intro_summer_l.png".
std::string IntroSlideshow::pictureOf(int season, bool landscape) {
    return std::string("backgrounds/intro_") + kSeasonNames[static_cast<size_t>(season % kSeasons)] +
           (landscape ? "_l.png" : ".png");
}

IntroSlideshow::IntroSlideshow(platform::System& sys, platform::Group& group, bool landscape,
                               std::function<bool()> playing)
    : sys_(sys), group_(&group), landscape_(landscape), playing_(std::move(playing)) {
    start(0, sys_.clock().nowMs());
    frames_ = sys_.runtime().enterFrame.connect([this](const platform::FrameEvent& ev) { onFrame(ev.timeMs); });
}

IntroSlideshow::~IntroSlideshow() {
    // The frame callback captures this, so it is cancelled before anything is torn down. The group
    // may outlive the show, which is why its remaining pictures are removed here; those already
    // gone read as null.
    frames_.cancel();
    for (Slide& slide : slides_) {
        if (platform::Image* image = slide.image.get()) image->removeSelf();
    }
}

std::vector<const platform::Image*> IntroSlideshow::shown() const {
    std::vector<const platform::Image*> images;
    for (const Slide& slide : slides_) {
        if (const platform::Image* image = slide.image.get()) images.push_back(image);
    }
    return images;
}

void IntroSlideshow::start(int season, double nowMs) {
    platform::Group* group = group_.get();
    if (!group) return;
    Slide slide;
    slide.season = season % kSeasons;
    slide.startMs = nowMs;
    // A picture that does not load leaves its turn empty; the show goes on with the next one.
    if (platform::Image* image = sys_.display().newImage(group, pictureOf(slide.season, landscape_),
                                                         platform::BaseDir::Resource)) {
        const double w = sys_.display().contentWidth(), h = sys_.display().contentHeight();
        slide.coverScale = std::max(w / image->width(), h / image->height());
        image->x = w / 2;
        image->y = h / 2;
        slide.image = image;
    }
    // Sets the alpha to 0 at once, so the picture is not seen at full strength before the first
    // frame.
    place(slide, 0);
    slides_.push_back(std::move(slide));
}

// Each phase starts from the growth the last one reached, so the scale does not jump. At 1000 ms
// alpha is 0.5 and growth 0.025; at 3000 ms 1 and 0.075; at 5000 ms 0.5 and 0.1125; at 6000 ms the
// picture is removed. A slide without a picture runs through the same times.
bool IntroSlideshow::place(Slide& slide, double elapsedMs) {
    platform::Image* image = slide.image.get();
    double alpha = 1, growth = 0;
    if (elapsedMs < kFadeInMs) {
        const double t = elapsedMs / kFadeInMs;
        alpha = t;
        growth = kFadeInGrowth * t;
    } else if (elapsedMs < kFadeInMs + kHoldMs) {
        growth = kFadeInGrowth + kHoldGrowth * (elapsedMs - kFadeInMs) / kHoldMs;
    } else if (elapsedMs < kFadeInMs + kHoldMs + kFadeOutMs) {
        const double t = (elapsedMs - kFadeInMs - kHoldMs) / kFadeOutMs;
        alpha = 1 - t;
        growth = kFadeInGrowth + kHoldGrowth + kFadeOutGrowth * t;
    } else {
        if (image) image->removeSelf();
        slide.image = {};
        return false;
    }
    if (image) {
        image->alpha = alpha;
        image->xScale = image->yScale = slide.coverScale + growth;
    }
    return true;
}

void IntroSlideshow::onFrame(double nowMs) {
    // Starting a picture adds to slides_: the turns due are collected first.
    std::vector<std::pair<int, double>> next;
    for (Slide& slide : slides_) {
        const double fadeOutStart = slide.startMs + kFadeInMs + kHoldMs;
        if (!slide.followed && nowMs >= fadeOutStart) {
            // Set before playing_ is asked, so each slide asks once and a refusal is final.
            slide.followed = true;
            // The successor gets the planned time, not the frame's: if a slide began at 0 and the
            // frame comes at 4050, the next starts at 4000, and late frames do not add up.
            if (playing_ && playing_()) next.emplace_back(slide.season + 1, fadeOutStart);
        }
    }
    slides_.erase(std::remove_if(slides_.begin(), slides_.end(),
                                 [nowMs](Slide& slide) { return !place(slide, nowMs - slide.startMs); }),
                  slides_.end());
    // Each next picture starts when its predecessor began to fade out, whatever the frame.
    for (auto [season, startMs] : next) {
        start(season, startMs);
        place(slides_.back(), nowMs - startMs);
    }
    if (slides_.empty()) frames_.cancel();
}

}  // namespace valdoria
