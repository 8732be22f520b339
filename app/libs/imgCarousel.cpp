/*
 * Turns the end of a drag, or a direct call, into a timed scroll that stops on a whole page. A
 * release is first given a target page from its speed, travel and content position, then checked
 * against the page range. Both routes end in the same move, which updates the current page before
 * the scroll starts and reports back once it ends.
 */
#include "app/libs/imgCarousel.h"

#include <cmath>
#include <string>

#include "platform/core/Console.h"

namespace valdoria {

Carousel::Carousel(platform::Widgets& widgets, double width, double height, int count, ScrollCompleteFn done,
                   std::optional<double> moveTime)
    : pageWidth(width), pageHeight(height), pages(count), onScrollComplete(std::move(done)), time(moveTime) {
    name = "carousel";
    platform::ScrollViewOptions o;
    o.width = pageWidth;
    o.height = pageHeight;
    o.scrollWidth = pageWidth * pages;
    o.scrollHeight = pageHeight;
    o.verticalScrollDisabled = true;
    view = widgets.newScrollView(this, o);
    // The view is a child of the carousel, so its listener cannot outlive it.
    view->onScroll = [this](const platform::ScrollEvent& ev) { onScroll(ev); };
}

int Carousel::targetOf(double durationMs, double dx, double contentX) const {
    // dx is start minus end, so a finger moving left gives a positive dx and the next page. The
    // step counts from the current page, wherever the content lies.
    if (durationMs <= kFlickMaxMs && std::abs(dx) >= kFlickMinTravel) return dx > 0 ? page + 1 : page - 1;
    // The nearest page; exactly halfway goes to the lower one.
    const double p = -contentX;
    const double n = std::floor(p / pageWidth);
    const double rest = p - n * pageWidth;
    // Pages count from 1, hence the 1 or 2. With 300 wide pages and contentX -460, n is 1 and rest
    // 160, over 150, so page 3; at -450 it is page 2.
    return static_cast<int>(n) + (rest > pageWidth / 2 ? 2 : 1);
}

void Carousel::onScroll(const platform::ScrollEvent& ev) {
    if (ev.phase == platform::TouchPhase::Began) {
        startTimeMs_ = ev.timeMs;
        return;
    }
    if (ev.phase == platform::TouchPhase::Moved) {
        if (!startTimeMs_) startTimeMs_ = ev.timeMs;
        return;
    }
    if (ev.phase != platform::TouchPhase::Ended) return;
    const double duration = ev.timeMs - startTimeMs_.value_or(0);
    const int target = targetOf(duration, ev.xStart - ev.x, ev.contentPosition.x);
    // A swipe past either end still runs a move, back to the current page, so onScrollComplete
    // fires then too.
    moveTo(target >= 1 && target <= pages ? target : page,
           time.value_or(platform::ScrollView::kDefaultScrollTimeMs));
}

bool Carousel::goToPage(int target, std::optional<double> timeMs) {
    // A refused page leaves the page and the view untouched, and no callback runs.
    if (target < 1 || target > pages) return false;
    moveTo(target, timeMs.value_or(time.value_or(platform::ScrollView::kDefaultScrollTimeMs)));
    return true;
}

void Carousel::moveTo(int target, double timeMs) {
    page = target;
    // The view's motion goes with the view (and so with the carousel). The callback may
    // remove the carousel, so it runs from a copy and nothing of the carousel is read after.
    view->scrollToPosition(-(target - 1) * pageWidth, std::nullopt, timeMs, [this] {
        if (ScrollCompleteFn done = onScrollComplete) done(*this);
    });
}

ImgCarousel::ImgCarousel(platform::System& sys) : sys_(sys) {}

Carousel* ImgCarousel::newCarousel(platform::Group* group, double pageWidth, double pageHeight, int pages,
                                   Carousel::ScrollCompleteFn onScrollComplete, Options options) {
    platform::Group* parent = group ? group : &sys_.stage().sceneLayer();
    return parent->insert(std::make_unique<Carousel>(sys_.widgets(), pageWidth, pageHeight, pages,
                                                     std::move(onScrollComplete), options.time));
}

void ImgCarousel::goToPage(Carousel& carousel, int page, std::optional<double> time) {
    if (!carousel.goToPage(page, time)) {
        platform::consoleLog("imgCarousel: no page " + std::to_string(page) + " of " + std::to_string(carousel.pages));
    }
}

}  // namespace valdoria
