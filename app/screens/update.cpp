/*
 * Shows when the content was last updated, offers a button that starts an update, and lets the
 * user switch offline mode. buildUI() lays the blocks out from top to bottom, moving y on by each
 * block's real height so that wrapped text pushes the rest down. The offline choice lives in the
 * app properties: it is read at each build and written by chooseOfflineMode(), which also shows or
 * hides the explanation below the radio rows.
 */
#include "app/screens/update.h"

#include "app/Guide.h"
#include "app/libs/strLib.h"
#include "platform/widget/Button.h"

namespace valdoria {

namespace {

constexpr const char* kOfflineKey = "offlineMode";

}  // namespace

Update::Update(Guide& guide) : Screen(guide, removedAtEveryHide("crossFade")) {}

// Takes the greatest stamp among the databases. Stamps are compared as text, so their format has
// to sort in order of time. A stamp that is missing or not a string is skipped, and with none at
// all the result is empty.
std::string Update::lastUpdateDate(const PropertyMgr& appProps) {
    std::string newest;
    for (const std::string& name : UpdateApp::dbTable) {
        nlohmann::json stamp = appProps.get(UpdateApp::kStampPrefix + name);
        if (stamp.is_string() && stamp.get<std::string>() > newest) newest = stamp.get<std::string>();
    }
    return newest;
}

std::string Update::getLastUpdateDate() const { return lastUpdateDate(*guide().appProps); }

void Update::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    drawBackground();
    UiLib::TitleBarParams bar;
    bar.group = &group;
    bar.title = text("update.title");
    bar.upperTitle = true;
    bar.backButtonImg = "closeScreen";
    bar.onBackButton = [this](UiButton&) { backStep(); };
    ui.displayTitleBar(bar);

    const double x = ui.xMargin, width = ui.screenW - 2 * ui.xMargin;
    double y = ui.viewY + ui.yMargin;
    platform::Text* date = ui.newTextBlock(&group, text("update.lastUpdate") + ": " + getLastUpdateDate(), x, y, width,
                                           ui.fontText, ui.fontNormalSize, ui.stdDisplayText);
    date->name = "update.lastUpdate";
    y += date->height() + 2 * ui.ySpace;

    platform::ButtonOptions perform;
    perform.label = text("update.perform");
    perform.font = ui.fontTitle;
    perform.fontSize = ui.fontButtonSize;
    // The button is scaled with the screen but never wider than the space between the margins.
    perform.width = std::min(width, kButtonWidth * ui.sizeRatio);
    perform.height = ui.hButton;
    perform.left = (ui.screenW - perform.width) / 2;
    perform.top = y;
    perform.cornerRadius = kButtonCornerRadius;
    perform.fillColor = ui.buttonBkColor;
    perform.fillOverColor = ui.buttonBkSelColor;
    perform.labelColor = ui.buttonLabelColor;
    perform.labelOverColor = ui.buttonLabelSelColor;
    platform::Button* button = guide().sys().widgets().newButton(&group, perform);
    button->name = "update.perform";
    button->onRelease = [this](platform::Button&) {
        UpdateOptions options;
        options.doNotReinit = true;
        options.showNoUpdateDialog = true;
        guide().updateApp->firstTimeUpdate(options);
    };
    y += ui.hButton + 3 * ui.ySpace;

    platform::Text* heading = ui.newTextBlock(&group, StrLib::utf8Upper(text("update.offlineMode")), x, y, width,
                                              ui.fontTitleBold, ui.fontNormalSize + 1, ui.colorTitle);
    y += heading->height() + ui.ySpace;

    RadioSetParams radios;
    radios.group = &group;
    radios.y = y;
    radios.w = ui.screenW;
    radios.rowHeight = kRowHeight * ui.sizeRatio;
    radios.fontSize = ui.fontNormalSize;
    radios.sizeRatio = ui.sizeRatio;
    radios.rowColor = ui.backTileColor;
    radios.textColor = ui.radioCheckColorButton;
    radios.name = "update.offlineMode";
    // Anything other than the string "yes", including a property never set, counts as "no", so one
    // of the two rows is always selected.
    const std::string stored = guide().appProps->get(kOfflineKey, "no") == nlohmann::json("yes") ? "yes" : "no";
    // The radio set is created before offlineInfo_, which depends on its bottom edge;
    // chooseOfflineMode() therefore tests that pointer.
    offlineMode_ = std::make_unique<RadioSet>(*guide().uiWidget, radios,
                                              std::vector<RadioRowSpec>{{"no", text("app.no")}, {"yes", text("app.yes")}},
                                              stored, [this](const std::string& value) { chooseOfflineMode(value); });
    y = offlineMode_->bottom() + ui.ySpace;

    offlineInfo_ = ui.newTextBlock(&group, text("update.offlineInfo"), x, y, width, ui.fontText, ui.fontNormalSize,
                                   ui.stdDisplayText);
    offlineInfo_->name = "update.offlineInfo";
    // Always laid out and merely hidden for "no", so switching later only flips its visibility and
    // needs no rebuild.
    offlineInfo_->isVisible = stored == "yes";
}

void Update::chooseOfflineMode(const std::string& value) {
    guide().appProps->set(kOfflineKey, value);
    guide().statistics->logParams("offline", value);
    if (offlineInfo_) offlineInfo_->isVisible = value == "yes";
}

// The text pointer is cleared first, so a late choice cannot reach a released object. The radio
// set is freed last and is still alive while the base class does its part.
void Update::onReleaseUI() {
    offlineInfo_ = nullptr;
    Screen::onReleaseUI();
    offlineMode_.reset();
}

}  // namespace valdoria
