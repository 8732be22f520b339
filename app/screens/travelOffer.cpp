/*
 * Fetches a package of offers, installs it and lists the banners for one country. onCreateData()
 * starts the chain: getTravelOfferData() downloads to a temporary file, onDownloaded() hands it to
 * the installer, and onInstalled() reads the offers from the database and rebuilds the page. A
 * step that cannot go on ends in fail(), which also rebuilds. downloadState and itemTable link
 * this chain to buildUI(), so both are set before rebuild() is called. cancelDownload() stops
 * either stage and deletes the temporary file.
 */
#include "app/screens/travelOffer.h"

#include <algorithm>
#include <system_error>

#include "app/Guide.h"
#include "app/screens/pageFrame.h"
#include "app/database/ContentManifest.h"
#include "app/database/DbVersions.h"
#include "app/libs/ProgressWaiting.h"
#include "platform/core/Console.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Folders.h"
#include "platform/widget/TableView.h"

namespace valdoria {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDatabase = "travelOffer.db";
// Pressed rows darken the banner.
constexpr platform::Color kPressedRow{0, 0, 0, 0.5};
constexpr platform::Color kRowSeparator{1, 1, 1, 0.1};

ScreenTraits offerTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Hidden;
    return traits;
}

}  // namespace

TravelOffer::TravelOffer(Guide& guide) : Screen(guide, offerTraits()) {}

TravelOffer::~TravelOffer() = default;

// An empty result means the entry is accepted. "travelOffer.db" passes, and so does
// "travelOffer/a.png"; "travelOffer/.a.png" is refused for its leading dot, and a file outside the
// folder because the prefix does not match.
std::optional<std::string> TravelOffer::entryProblem(std::string_view entryName) {
    if (entryName == kDatabase) return std::nullopt;
    const std::string folder = std::string(kBannerFolder) + "/";
    if (entryName.substr(0, folder.size()) == folder) {
        const std::string rest(entryName.substr(folder.size()));
        if (platform::isPlainFileName(rest) && rest[0] != '.') return std::nullopt;
    }
    return "the travel offers bring no file " + std::string(entryName);
}

void TravelOffer::onCreateData(const nlohmann::json& createParams) {
    // Set before the fetch starts, since shownOffers() filters by it whenever the page is built.
    countryCode = textParam(createParams, "countryCode");
    getTravelOfferData();
}

// Can be called again: a running download or installation is cancelled first and the old offers
// are dropped. Without a versions file that names the package, or without a temporary path, it
// fails with no alert and the page says there are no offers.
void TravelOffer::getTravelOfferData() {
    cancelDownload();
    downloadState = kFetching;
    itemTable.reset();
    Guide& g = guide();
    auto bytes = platform::readFile(g.sys().folders().documents / UpdateApp::kVersionsFile);
    auto versions = bytes ? parseDbVersions(*bytes) : std::nullopt;
    if (!versions || versions->stamp(kPackage).is_null()) {
        platform::consoleLog("travelOffer: no versions file naming the travel offers, nothing to fetch");
        fail(false);
        return;
    }
    auto temporary = g.fileLib->temporaryPath(g.fileLib->getUniqueFileName());
    if (!temporary) {
        fail(false);
        return;
    }
    // Kept in a member because the file outlives this call: onInstalled() or cancelDownload()
    // removes it.
    temporary_ = *temporary;
    const std::string url = versions->packageUrl(g.localization->getLanguage(), kPackage);
    downloadId_ = g.sys().http().download(
        url, temporary_, [](std::uint64_t, std::uint64_t) {},
        [this](const platform::DownloadResult& result) { onDownloaded(result.ok, result.status, result.errorMessage); });
}

// A failed download is the one case that alerts the user. The log gives the error message, or the
// status when that message is empty. Whatever was written to temporary_ is left for
// cancelDownload() to remove.
void TravelOffer::onDownloaded(bool ok, int status, const std::string& error) {
    downloadId_.detach();
    if (!ok) {
        platform::consoleLog("travelOffer: the package was not fetched: " +
                   (error.empty() ? "status " + std::to_string(status) : error));
        fail(true);
        return;
    }
    // Created at the first successful download and kept for later fetches.
    if (!installer_) installer_ = std::make_unique<PackageInstaller>(guide().sys().jobs());
    InstallOptions options;
    options.stagingFolder = kStagingFolder;
    options.entryProblem = &TravelOffer::entryProblem;
    installJob_ = installer_->installAsync(
        temporary_, guide().sys().folders().documents,
        [this](const InstallResult& result) { onInstalled(result); }, {}, std::move(options));
}

void TravelOffer::onInstalled(const InstallResult& result) {
    installJob_.detach();
    std::error_code ec;
    // The package is deleted whether or not it was accepted. The error code keeps a failed removal
    // from throwing, and its value is ignored.
    fs::remove(temporary_, ec);
    if (!result.ok) {
        platform::consoleLog("travelOffer: the package was refused: " + result.error);
        fail(false);
        return;
    }
    guide().fileLib->setAppleCloudStorageState(result.files);
    const fs::path& documents = guide().sys().folders().documents;
    for (const auto& gone : contentManifest::recordInstall(documents, kPackage, result.files)) {
        platform::consoleLog("travelOffer: removed " + gone + ", which the package no longer brings");
    }
    // State and offers are in place before the rebuild, as buildUI() would otherwise draw the
    // waiting animation again.
    downloadState = kRead;
    itemTable = guide().query->getAllTravelOffers();
    rebuild();
}

void TravelOffer::fail(bool alert) {
    downloadState = kFailed;
    itemTable.reset();
    if (alert) {
        guide().sys().native().showAlert(text("query.showOffer"), text("app.networkError"), {text("app.ok")});
    }
    rebuild();
}

void TravelOffer::rebuild() {
    // Before the first build (a fetch that ends at once) the create builds anyway.
    if (sceneGroup) onBuildUI();
}

// Both stages are cancelled before the file goes, so neither is still meant to use it. It may be
// called at any time and more than once: temporary_ is empty before the first fetch, and removing
// a file that is already gone is not an error.
void TravelOffer::cancelDownload() {
    downloadId_.cancel();
    installJob_.cancel();
    if (!temporary_.empty()) {
        std::error_code ec;
        fs::remove(temporary_, ec);
    }
}

void TravelOffer::destroyed() {
    cancelDownload();
    clearItemTable();
}

// The animation is stopped while its object still exists, before the base class releases the UI.
void TravelOffer::onReleaseUI() {
    if (progressWaiting_) progressWaiting_->clearAnim();
    progressWaiting_ = nullptr;
    list_ = nullptr;
    Screen::onReleaseUI();
}

void TravelOffer::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    drawBackground();
    drawPageTitleBar(guide(), *this, group, text("query.showOffer"));
    // Only a running fetch has its own page. Success and failure both go to displayList(), which
    // falls back to the notice when there is nothing to show.
    if (downloadState == kFetching) {
        progressWaiting_ = ui.displayProgressWaiting(&group, ui.screenW / 2, ui.viewY + 5 * ui.ySpace, ui.screenW);
        return;
    }
    displayList(group);
}

// The table holds the offers of all countries, so the choice is made here. An offer without a
// country is left out, and a missing table gives an empty list.
std::vector<TravelOfferRow> TravelOffer::shownOffers() const {
    std::vector<TravelOfferRow> shown;
    if (!itemTable) return shown;
    for (const TravelOfferRow& offer : *itemTable) {
        if (offer.countryCode && *offer.countryCode == countryCode) shown.push_back(offer);
    }
    return shown;
}

void TravelOffer::displayList(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    const std::vector<TravelOfferRow> offers = shownOffers();
    if (offers.empty()) {
        displayNoOffer(group);
        return;
    }
    // Only a tablet in portrait uses the wide 1560 x 300 banners (imgL); every other layout uses
    // the 760 x 250 ones (imgP). The same choice sets the row height below.
    const bool tabletBanner = ui.isTablet && !ui.landscapeMode;
    const double bannerW = tabletBanner ? kTabletBannerW : kPhoneBannerW;
    const double bannerH = tabletBanner ? kTabletBannerH : kPhoneBannerH;
    platform::TableViewOptions options;
    options.top = ui.viewY + 2;
    options.width = ui.screenW;
    options.height = std::max(1.0, ui.screenH - options.top);
    options.scrollBar = ui.getScrollBarInfo().options();
    list_ = guide().sys().widgets().newTableView(&group, options);
    list_->name = "travelOffer.list";
    list_->onRowRender = [this, tabletBanner, bannerW, bannerH](const platform::RowRenderEvent& event) {
        const std::string picture = event.params.value(tabletBanner ? "imgL" : "imgP", "");
        // A name that is not a plain file name, or a picture that does not load, leaves the row empty.
        if (!platform::isPlainFileName(picture)) return;
        // The banner is scaled to the row's width: in a row 380 wide the scale is 0.5, giving 380
        // x 125. The row was inserted 127 high, so the centred banner leaves 1 free above and
        // below.
        const double scale = event.width / bannerW;
        platform::Image* banner = guide().sys().display().newImageRect(
            event.row, std::string(kBannerFolder) + "/" + picture, platform::BaseDir::Documents, bannerW * scale,
            bannerH * scale);
        if (!banner) return;
        banner->x = event.width / 2;
        banner->y = event.height / 2;
    };
    list_->onRowTouch = [this](const platform::RowTouchEvent& event) {
        if (event.phase != platform::RowTouchPhase::Tap && event.phase != platform::RowTouchPhase::Release) return;
        goTo("screens.embedWebsite", "slideLeft", kWebPageMs, {{"url", event.params.value("web", "")}});
    };
    for (const TravelOfferRow& offer : offers) {
        platform::RowParams row;
        row.height = ui.screenW / bannerW * bannerH + 2;
        row.rowOverColor = kPressedRow;
        row.lineColor = kRowSeparator;
        // Each row carries its own address and pictures, so the callbacks do not depend on
        // itemTable, which can be cleared while the list is still there.
        row.params = {{"web", offer.web.value_or("")},
                      {"imgL", offer.imgL.value_or("")},
                      {"imgP", offer.imgP.value_or("")}};
        list_->insertRow(row);
    }
}

void TravelOffer::displayNoOffer(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const double size = kNoOfferIconSize;
    if (platform::Image* plane =
            display.newImageRect(&group, kNoOfferPicture, platform::BaseDir::Resource, size, size)) {
        plane->name = "travelOffer.none";
        plane->x = ui.screenW / 2;
        plane->y = ui.screenH / 2;
        plane->setFillColor(ui.infoTextColor);
    }
    platform::TextOptions none;
    none.text = text("travelOffer.none");
    none.font = ui.fontText;
    none.fontSize = ui.fontNormalSize;
    none.width = ui.screenW - 2 * ui.xMargin;
    none.align = platform::TextAlign::Center;
    platform::Text* t = display.newText(&group, none);
    t->anchorY = 0;
    t->x = ui.screenW / 2;
    // Placed from the icon's nominal size, so the text keeps its position even when the picture
    // does not load.
    t->y = ui.screenH / 2 + size / 2 + ui.ySpace;
    t->setFillColor(ui.infoTextColor);
}

}  // namespace valdoria
