/*
 * Reads the feature rows when the screen is created, turns them into side-by-side carousel pages
 * and drops them again at hide. The row count steers everything: without rows buildUI draws
 * nothing and didShow moves on to the home scene. With rows, the carousel has to exist before any
 * page is drawn, because drawPage takes its page size and scroll view from board. Skip and sign-up
 * both leave through goTo.
 */
#include "app/screens/showFeatures.h"

#include "app/Guide.h"
#include "app/libs/fileLib.h"

namespace valdoria {

namespace {

constexpr platform::Color kWhite{1, 1, 1, 1};
constexpr platform::Color kVeil{0, 0, 0, ShowFeatures::kVeilAlpha};

}  // namespace

ShowFeatures::ShowFeatures(Guide& guide) : Screen(guide, passageTraits()) {}

// The table may come back without a value; hasPages treats that the same as an empty list.
void ShowFeatures::onCreateData(const nlohmann::json&) { featuretable = guide().query->init(kFolder); }

void ShowFeatures::didShow() {
    if (!hasPages()) goTo(kHomeScene, "", 0, nullptr, false);
}

// After this hasPages is false, so a new visit depends on onCreateData filling the table again.
void ShowFeatures::didHide() { featuretable.reset(); }

void ShowFeatures::buildUI(platform::Group& group) {
    if (!hasPages()) return;
    auto& display = guide().sys().display();
    const double w = display.contentWidth(), h = display.contentHeight();
    const int pages = static_cast<int>(featuretable->size());
    carouselGroup_ = display.newGroup(&group);
    // A group beside the carousel's, not inside its scrolling content, so the skip button and the
    // bullets stay put while pages move.
    uiGroup_ = display.newGroup(&group);
    board = guide().imgCarousel->newCarousel(
        carouselGroup_, w, h, pages, [this](Carousel& carousel) {
            // bullets_ is built after the carousel, so a page callback that comes before then must
            // find it null and do nothing.
            if (bullets_) bullets_->light(carousel.page);
        },
        ImgCarousel::Options{kPageTimeMs});
    for (int i = 0; i < pages; ++i) {
        platform::Group* page = display.newGroup(board->view->content());
        // Each page starts one screen width after the one before: at a width of 320 the third page
        // (i = 2) begins at 640.
        drawPage(*page, (*featuretable)[static_cast<size_t>(i)], i * w, i == pages - 1);
    }
    drawCornerButton(guide(), *uiGroup_, text("app.skip"), "showFeatures.skip",
                     [this] { goTo(kHomeScene, "", 0, nullptr, false); });
    bullets_ = std::make_unique<PageBullets>(guide(), *uiGroup_, pages, w, h);
}

void ShowFeatures::drawPage(platform::Group& page, const FeatureRow& feature, double left, bool last) {
    auto& display = guide().sys().display();
    UiLib& ui = *guide().uiLib;
    const double w = board->pageWidth, h = board->pageHeight;
    // The content names its pictures by base name; any other name counts as missing.
    const auto picture = feature.imgName ? contentFile(kFolder, *feature.imgName) : std::nullopt;
    if (picture) {
        // The suffix is added here, so the rows name pictures without an extension, and landscape
        // takes a separate file ending in "_l.png".
        const std::string file = *picture + (landscape ? "_l.png" : ".png");
        if (platform::Image* image = display.newImageRect(&page, file, platform::BaseDir::Documents, w, h)) {
            image->name = "showFeatures.picture";
            image->x = left + w / 2;
            image->y = h / 2;
        }
    }
    platform::Rect* veil = display.newRect(&page, left, 0, w, h);
    veil->anchorX = veil->anchorY = 0;
    veil->setFillColor(kVeil);

    const auto icon = feature.iconName ? contentFile(kFolder, *feature.iconName) : std::nullopt;
    if (icon) {
        if (platform::Image* image = display.newImage(&page, *icon + ".png", platform::BaseDir::Documents)) {
            image->name = "showFeatures.icon";
            // Anchored at its bottom edge, the icon grows upwards, while the text below is
            // anchored at its top and grows downwards, so neither size moves the other. With h =
            // 480 and a size ratio of 1 the icon ends at 228 and the text starts at 256.
            image->anchorY = 1;
            image->x = left + w / 2;
            image->y = h / 2 - kIconGap * ui.sizeRatio;
        }
    }
    const std::string& language = guide().localization->getLanguage();
    platform::TextOptions body;
    // Any language other than "fr" shows the English text; a missing text becomes an empty string
    // and the page is still drawn.
    body.text = (language == "fr" ? feature.fr : feature.en).value_or("");
    body.font = ui.fontTitleBold;
    body.fontSize = ui.fontTitleSize;
    body.width = w - 4 * ui.xMargin;
    body.align = platform::TextAlign::Center;
    platform::Text* shown = display.newText(&page, body);
    shown->anchorY = 0;
    shown->x = left + w / 2;
    shown->y = h / 2 + kTextGap * ui.sizeRatio;
    shown->setFillColor(kWhite);
    if (!last) return;

    UiButtonParams signUp;
    signUp.group = &page;
    signUp.w = kSignUpWidth * ui.sizeRatio;
    signUp.h = kSignUpHeight * ui.sizeRatio;
    signUp.x = left + (w - signUp.w) / 2;
    // Placed from the measured height of the text, so the text object must exist first. A text
    // starting at 256 and 60 high puts the button at 340 when the size ratio is 1.
    signUp.y = shown->y + shown->height() + kSignUpGap * ui.sizeRatio;
    signUp.text = text("account.signUp");
    signUp.fontSize = ui.fontButtonSize;
    guide().uiWidget->useButtonColours(signUp);
    signUp.scrollParent = board->view;
    signUp.callBack = [this](UiButton&) { goTo(kAccountScene, "", 0, nullptr, false); };
    guide().uiWidget->createButton(std::move(signUp))->name = "showFeatures.signUp";
}

// The raw pointers are cleared with the UI so that nothing reaches display objects of a released
// screen; buildUI sets them again.
void ShowFeatures::onReleaseUI() {
    bullets_.reset();
    board = nullptr;
    carouselGroup_ = uiGroup_ = nullptr;
    Screen::onReleaseUI();
}

}  // namespace valdoria
