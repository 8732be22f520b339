#pragma once
// The page carousel: a row of equal pages in a horizontal scroll view that always
// comes to rest on a whole page. A quick swipe moves one page; a slow drag settles
// on the nearest page; a move past either end goes back to the current page.
//
// The carousel is a display group in the caller's group, so it lives and goes
// with it; the caller draws page i into view at x = (i - 1) * pageWidth.
#include <functional>
#include <optional>

#include "platform/display/Group.h"
#include "platform/host/System.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

class Carousel : public platform::Group {
public:
    // A release counts as a flick (one page on) within this time and beyond this travel.
    static constexpr double kFlickMaxMs = 300;
    static constexpr double kFlickMinTravel = 30;

    using ScrollCompleteFn = std::function<void(Carousel&)>;

    Carousel(platform::Widgets& widgets, double pageWidth, double pageHeight, int pages,
             ScrollCompleteFn onScrollComplete, std::optional<double> time);

    double pageWidth, pageHeight;
    int pages;
    // The current page, from 1. It changes when a move starts, so onScrollComplete reads the new page.
    int page = 1;
    // Called each time a move to a page has ended.
    ScrollCompleteFn onScrollComplete;
    // The duration of a move; absent: the scroll view's own default.
    std::optional<double> time;
    platform::ScrollView* view = nullptr;

    // Moves to page (1 to pages) over timeMs (absent: time); false for a page outside.
    bool goToPage(int target, std::optional<double> timeMs = std::nullopt);

    // The page a release goes to, from where the finger went and where the content is.
    // May lie outside 1..pages: the move then goes back to the current page.
    int targetOf(double durationMs, double dx, double contentX) const;

private:
    void onScroll(const platform::ScrollEvent& ev);
    void moveTo(int target, double timeMs);

    // Set by a "began", or by a "moved" while never set; never cleared.
    std::optional<double> startTimeMs_;
};

// The module: makes carousels and moves them.
class ImgCarousel {
public:
    struct Options {
        std::optional<double> time;
    };

    explicit ImgCarousel(platform::System& sys);

    // A carousel at (0, 0) in group (nullptr: the stage's scene layer), pageWidth x
    // pageHeight, with pages pages.
    Carousel* newCarousel(platform::Group* group, double pageWidth, double pageHeight, int pages,
                          Carousel::ScrollCompleteFn onScrollComplete, Options options = {});
    // Moves carousel to page over time (absent: the carousel's time), calls its
    // onScrollComplete when done and sets its page. A page outside is refused with a console line.
    void goToPage(Carousel& carousel, int page, std::optional<double> time = std::nullopt);

private:
    platform::System& sys_;
};

}  // namespace valdoria
