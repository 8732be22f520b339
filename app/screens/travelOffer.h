#pragma once
// The travel offers for visitors from one country: at each creation the screen
// fetches the travel-offers package from the content server (the address comes
// from the versions file), installs it like the content packages (checked, staged,
// moved into place; only the offers' own database and banners), and lists the
// banners of the offers for the country in its params; a banner opens its page.
// A download that fails or that the server refuses is alerted; when nothing could
// be fetched, or nothing matches, the page says there are no offers.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/database/PackageInstaller.h"
#include "app/database/contentRows.h"
#include "app/screens/Screen.h"
#include "platform/core/Handle.h"

namespace platform {
class TableView;
}

namespace valdoria {

class ProgressWaiting;

class TravelOffer : public Screen {
public:
    static constexpr const char* kSceneName = "screens.travelOffer";
    static constexpr const char* kPackage = "travelOffer";
    static constexpr const char* kBannerFolder = "travelOffer";
    static constexpr const char* kStagingFolder = ".travelOffer-staging";
    static constexpr const char* kNoOfferPicture = "icons/app/airPlane.png";
    static constexpr double kTabletBannerW = 1560, kTabletBannerH = 300;
    static constexpr double kPhoneBannerW = 760, kPhoneBannerH = 250;
    static constexpr double kWebPageMs = 250;
    static constexpr double kNoOfferIconSize = 50;
    static constexpr int kFetching = 0, kRead = 1, kFailed = -1;

    explicit TravelOffer(Guide& guide);
    ~TravelOffer() override;

    // Why an entry of the package is not one of its own files: its database, or a banner
    // (one plain file name) in its folder.
    static std::optional<std::string> entryProblem(std::string_view entryName);

    std::string countryCode;
    int downloadState = kFetching;
    std::optional<std::vector<TravelOfferRow>> itemTable;
    bool downloading() const { return static_cast<bool>(downloadId_); }
    platform::TableView* listView() const { return list_; }
    // The offers the list shows, in row order.
    std::vector<TravelOfferRow> shownOffers() const;

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;
    void getTravelOfferData();
    void cancelDownload();
    void clearItemTable() { itemTable.reset(); }

protected:
    void buildUI(platform::Group& group) override;
    void beforeLeaving() override { cancelDownload(); }
    void destroyed() override;

private:
    void onDownloaded(bool ok, int status, const std::string& error);
    void onInstalled(const InstallResult& result);
    void fail(bool alert);
    void displayList(platform::Group& group);
    void displayNoOffer(platform::Group& group);
    void rebuild();

    platform::Handle downloadId_;
    platform::Handle installJob_;
    std::filesystem::path temporary_;
    std::unique_ptr<PackageInstaller> installer_;
    ProgressWaiting* progressWaiting_ = nullptr;
    platform::TableView* list_ = nullptr;
};

}  // namespace valdoria
