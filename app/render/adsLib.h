#pragma once
// The banner ad at the top of the home screen and of the thematic browser. The ads come
// with the content (ads.db and the pictures of the "ads" folder); for a place on screen
// the first ad that runs today, is meant for that place, the region being browsed and the
// user's country, and has its picture, is drawn as a button scaled to the width. Its
// showing and its touch are logged, and the touch opens the place, the event or the web
// page the ad names.
#include <optional>
#include <string>
#include <vector>

#include "app/database/contentRows.h"
#include "app/database/contentSettings.h"
#include "platform/display/Group.h"
#include "platform/host/System.h"

namespace valdoria {

class DateLib;
class GpsLib;
class HelperLib;
class Query;
class Statistics;
class UiLib;
class UiWidget;

struct AdsLibContext {
    platform::System& sys;
    UiLib& uiLib;
    UiWidget& uiWidget;
    GpsLib& gpsLib;
    Query& query;
    Statistics& statistics;
    DateLib& dateLib;
    HelperLib& helperLib;
    // The content's settings row: its home country stands in for an unknown user origin.
    const std::optional<ContentSettings>& contentSettings;
};

class AdsLib {
public:
    static constexpr const char* kFolder = "ads";
    static constexpr const char* kHomeTarget = "home";
    // The picture sizes the banners are drawn from, before the scaling to the width.
    static constexpr double kHomeW = 720, kHomeH = 450, kWideHomeW = 1440, kWideHomeH = 380;
    static constexpr double kBrowserW = 760, kBrowserH = 200;
    // Below this screen height a wide-photo layout leaves the thematic browser no room for an ad.
    static constexpr double kMinWideHeight = 400;
    static constexpr double kSlideInMs = 1500;
    static constexpr double kPlaceMs = 500, kWebPageMs = 250;

    explicit AdsLib(AdsLibContext context);

    // The cached rows, read first when there are none (or when a content update flushed
    // them); nothing when ads.db or its table is missing, and the next call reads again.
    const std::optional<std::vector<AdRow>>& getAll();
    void clearAll() { adsTable_.reset(); }

    // Draws the chosen ad into group, its top at y, centred on width / 2, and returns its
    // height on screen; 0 when no ad is shown. With a delay above 0 it slides in after it.
    double display(platform::Group* group, double y, double width, bool large, const std::string& target,
                   double delayMs, std::optional<int> regionId = std::nullopt);

    // The row display chose last (for tests and the log); nothing when it showed none.
    const std::optional<AdRow>& lastShown() const { return lastShown_; }

private:
    bool matches(const AdRow& row, const std::string& today, const std::string& target,
                 std::optional<int> regionId, const std::string& country, const std::string& province) const;
    // The picture of a row inside the ads folder, when its name is plain and the file exists.
    std::optional<std::string> pictureOf(const OptText& name) const;
    double show(platform::Group& group, const AdRow& row, const std::string& picture, double y, double width,
                bool large, const std::string& target, double delayMs);
    void open(const AdRow& row);

    AdsLibContext c_;
    std::optional<std::vector<AdRow>> adsTable_;
    std::optional<AdRow> lastShown_;
};

}  // namespace valdoria
