#include "app/screens/firstInstall.h"

#include "app/Guide.h"

namespace valdoria {

namespace {
// A passage page that only the re-initialisation after a download removes.
ScreenTraits firstInstallTraits() {
    ScreenTraits traits = StandInScreen::passageTraits();
    traits.removal = Removal::Others;
    return traits;
}
}  // namespace

FirstInstall::FirstInstall(Guide& guide) : StandInScreen(guide, firstInstallTraits()) {}

const char* FirstInstall::downloadLabel(const std::string& language) {
    return language == "fr" ? "Télécharger le contenu initial" : "Download initial content";
}

void FirstInstall::buildUI(platform::Group& group) {
    StandInScreen::buildUI(group);
    UiLib& ui = *guide().uiLib;
    UiButtonParams button;
    button.group = &group;
    button.x = 0;
    button.w = ui.screenW;
    button.h = kButtonHeight;
    button.y = ui.screenH - ui.bottomBar - kButtonHeight;
    button.text = downloadLabel(guide().localization->getLanguage());
    button.fontSize = kButtonFontSize;
    button.rcBkColor = ui.buttonBkColor;
    button.rcSelBkColor = ui.buttonBkSelColor;
    button.textColor = ui.buttonLabelColor;
    button.textSelColor = ui.buttonLabelSelColor;
    // The update puts up its hour-glass, which takes every touch until the download ends.
    button.callBack = [this](UiButton&) { guide().updateApp->firstTimeUpdate(UpdateOptions{}); };
    guide().uiWidget->createButton(std::move(button))->name = "firstInstall.download";
}

}  // namespace valdoria
