/*
 * Splits the list of names given at creation and lays out one picture per name in a carousel, with
 * the bullets and the close button in a separate group that does not scroll. Page numbers come
 * from the position in the split list, and the bullets follow the carousel through its page
 * callback.
 */
#include "app/screens/showImgCarousel.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/libs/fileLib.h"

namespace valdoria {

ShowImgCarousel::ShowImgCarousel(Guide& guide) : Screen(guide, removedAtEveryHide("crossFade")) {}

std::vector<std::string> ShowImgCarousel::namesOf(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    // "a,,b" gives "a" and "b": the empty piece has end equal to start and is skipped, and the
    // last piece ends at the list's size because find returns npos there. Spaces around names are
    // kept.
    while (start <= list.size()) {
        const size_t end = std::min(list.find(',', start), list.size());
        if (end > start) names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

void ShowImgCarousel::onCreateData(const nlohmann::json& createParams) {
    localImgList = textParam(createParams, "localImgList");
    localImgPath = textParam(createParams, "localImgPath");
    // json's value() throws on anything but an object, hence the test.
    urlImgList = createParams.is_object() ? createParams.value("urlImgList", nlohmann::json()) : nlohmann::json();
}

void ShowImgCarousel::buildUI(platform::Group& group) {
    auto& display = guide().sys().display();
    drawBackground();
    const double w = display.contentWidth(), h = display.contentHeight();
    const std::vector<std::string> names = namesOf(localImgList);
    const int pages = static_cast<int>(names.size());
    platform::Group* carouselGroup = display.newGroup(&group);
    platform::Group* uiGroup = display.newGroup(&group);
    board = guide().imgCarousel->newCarousel(
        carouselGroup, w, h, pages, [this](Carousel& carousel) {
            if (bullets_) bullets_->light(carousel.page);
        },
        ImgCarousel::Options{kPageTimeMs});
    for (int i = 0; i < pages; ++i) {
        const auto file = contentFile(localImgPath, names[static_cast<size_t>(i)]);
        platform::Image* picture =
            file ? display.newImage(board->view->content(), *file, platform::BaseDir::Documents) : nullptr;
        // Skipping the picture does not shift the later ones, since x comes from i; the empty page
        // keeps its bullet.
        if (!picture) continue;
        picture->name = "showImgCarousel.picture";
        // The smaller ratio makes the whole picture fit: 640 x 480 on a 320 x 480 screen gets 0.5
        // and shows as 320 x 240. Small pictures are enlarged the same way.
        const double scale = std::min(w / picture->width(), h / picture->height());
        picture->xScale = picture->yScale = scale;
        picture->x = i * w + w / 2;
        picture->y = h / 2;
    }
    drawCornerButton(guide(), *uiGroup, text("app.close"), "showImgCarousel.close", [this] { backStep(); });
    bullets_ = std::make_unique<PageBullets>(guide(), *uiGroup, pages, w, h);
}

void ShowImgCarousel::onReleaseUI() {
    bullets_.reset();
    board = nullptr;
    Screen::onReleaseUI();
}

}  // namespace valdoria
