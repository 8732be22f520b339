#include "app/screens/firstInstall.h"

#include "app/Guide.h"

namespace valdoria {

namespace {

constexpr platform::Color kWhite{1, 1, 1, 1};
// A soft shadow keeps the name readable over the light skies of the pictures.
constexpr platform::Color kNameShadow{0, 0, 0, 0.45};
constexpr double kShadowOffset = 2;
constexpr platform::Color kRadioBar{0, 0, 0, 0.55};

ScreenTraits firstInstallTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Hidden;
    traits.removal = Removal::Others;
    traits.landscape = LandscapeRule::ContentWider;
    traits.pushesBackStep = false;
    return traits;
}

}  // namespace

FirstInstall::FirstInstall(Guide& guide) : Screen(guide, firstInstallTraits()) {}

const char* FirstInstall::downloadLabel(const std::string& language) {
    return language == "fr" ? "Télécharger le contenu initial" : "Download initial content";
}

void FirstInstall::buildUI(platform::Group& group) {
    clearAll();
    auto& display = guide().sys().display();
    imgGroup_ = display.newGroup(&group);
    uiGroup_ = display.newGroup(&group);
    // A page built again after a download that failed while it was away plays again.
    if (!play && !guide().updateApp->isUpdating()) play = true;
    if (play) startSlideshow();
    drawName(*uiGroup_);

    UiLib& ui = *guide().uiLib;
    const double barH = kBarHeight * ui.sizeRatio;
    const double fontSize = kLabelFontSize * ui.sizeRatio;
    RadioSetParams radios;
    radios.group = uiGroup_;
    radios.y = ui.screenH - 3 * barH;
    radios.w = ui.screenW;
    radios.rowHeight = barH;
    radios.fontSize = fontSize;
    radios.sizeRatio = ui.sizeRatio;
    radios.rowColor = kRadioBar;
    radios.textColor = kWhite;
    radios.name = "firstInstall.language";
    const std::string language = guide().localization->getLanguage() == "fr" ? "fr" : "en";
    languages_ = std::make_unique<RadioSet>(
        *guide().uiWidget, radios,
        std::vector<RadioRowSpec>{{"fr", text("settings.francais")}, {"en", text("settings.english")}}, language,
        [this](const std::string& chosen) { chooseLanguage(chosen); });

    UiButtonParams button;
    button.group = uiGroup_;
    button.x = 0;
    button.y = ui.screenH - barH;
    button.w = ui.screenW;
    button.h = barH;
    button.text = downloadLabel(language);
    button.fontSize = fontSize;
    guide().uiWidget->useButtonColours(button);
    // The update's hour-glass takes every touch until the download ends.
    button.callBack = [this](UiButton&) { startDownload(); };
    download_ = guide().uiWidget->createButton(std::move(button));
    download_->name = "firstInstall.download";
}

void FirstInstall::startSlideshow() {
    if (!imgGroup_) return;
    // From spring again; a picture of the earlier show still fading out goes with it.
    slideshow_.reset();
    slideshow_ = std::make_unique<IntroSlideshow>(guide().sys(), *imgGroup_, landscape, [this] { return play; });
}

void FirstInstall::drawName(platform::Group& group) {
    const UiLib& ui = *guide().uiLib;
    platform::TextOptions name;
    name.text = text("app.Name");
    name.font = ui.fontTitleBold;
    name.fontSize = ui.isPhone ? (ui.landscapeMode ? kNameSizeWidePhone : kNameSize) : kNameSizeTablet;
    name.align = platform::TextAlign::Center;
    name.x = ui.screenW / 2;
    name.y = ui.screenH * kNameTop;
    auto& display = guide().sys().display();
    platform::Text* shadow = display.newText(&group, name);
    shadow->x += kShadowOffset;
    shadow->y += kShadowOffset;
    shadow->setFillColor(kNameShadow);
    display.newText(&group, name)->setFillColor(kWhite);
}

void FirstInstall::chooseLanguage(const std::string& language) {
    guide().localization->setLanguage(language);
    if (download_ && download_->text) download_->text->setText(downloadLabel(language));
}

void FirstInstall::startDownload() {
    play = false;
    guide().updateApp->firstTimeUpdate(UpdateOptions{});
    watchDownload();
}

void FirstInstall::watchDownload() {
    // A download that succeeds leaves this screen before the watch looks again; one that
    // fails ends on the update's alert over this page, which then plays again.
    keepWhileShown(guide().sys().loop().setInterval(kWatchMs, [this] {
        if (play || guide().updateApp->isUpdating()) return;
        play = true;
        startSlideshow();
    }));
}

void FirstInstall::didHide() { clearAll(); }

void FirstInstall::onReleaseUI() {
    clearAll();
    Screen::onReleaseUI();
}

void FirstInstall::clearAll() {
    slideshow_.reset();
    languages_.reset();
    download_ = nullptr;
    if (imgGroup_) imgGroup_->removeSelf();
    if (uiGroup_) uiGroup_->removeSelf();
    imgGroup_ = uiGroup_ = nullptr;
}

}  // namespace valdoria
