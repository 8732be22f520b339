/*
 * Picks at most one ad for a screen and draws it as a touchable banner. display walks the rows
 * from getAll in table order and gives the first one that passes matches and has its picture to
 * show, which builds the button; a touch runs open with that button's own copy of the row. The
 * rows stay cached in adsTable_ until clearAll, or until the flag in UiLib asks for a new read.
 * "show" is logged when a row is chosen, "click" when it is touched.
 */
#include "app/render/adsLib.h"

#include <charconv>

#include "app/database/query.h"
#include "app/libs/UiButton.h"
#include "app/libs/dateLib.h"
#include "app/libs/gpsLib.h"
#include "app/libs/helperLib.h"
#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "app/plugIns/statistics.h"
#include "platform/anim/Transitions.h"
#include "platform/core/Console.h"
#include "platform/storage/Folders.h"

namespace valdoria {

namespace {

constexpr const char* kItemScene = "screens.displayPOI";
constexpr const char* kWebPageScene = "screens.embedWebsite";

// The whole text as a number, or nothing ("12a", "" and "1.5" hold no region id).
std::optional<long long> numberIn(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit: for "12a" ptr is left on the "a",
    // short of end. Empty text and a number too large for long long come back as an error.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

bool isSet(const OptText& text) { return text && !text->empty(); }

}  // namespace

AdsLib::AdsLib(AdsLibContext context) : c_(context) {}

const std::optional<std::vector<AdRow>>& AdsLib::getAll() {
    // The request to flush is a flag in UiLib, lowered here so that one request causes one new
    // read.
    if (c_.uiLib.flushAdsTable) {
        c_.uiLib.flushAdsTable = false;
        clearAll();
    }
    // A table that was read but holds no rows is kept like any other; only a failed read leaves
    // adsTable_ unset.
    if (!adsTable_) {
        adsTable_ = c_.query.getAds();
        if (!adsTable_) platform::consoleLog("error callng select ads");
    }
    return adsTable_;
}

bool AdsLib::matches(const AdRow& row, const std::string& today, const std::string& target,
                     std::optional<int> regionId, const std::string& country, const std::string& province) const {
    // Dates are compared as text, so the rows and getCurrentDate must share a form whose text
    // order is also date order. Both end days count as running, and a row lacking either date
    // never runs.
    if (!row.bDate || !row.eDate || *row.bDate > today || *row.eDate < today) return false;
    if (row.target != target) return false;
    if (row.regId) {
        const auto number = numberIn(*row.regId);
        // A region that holds no number limits nothing on a screen without a region.
        if (number ? !regionId || *number != *regionId : regionId.has_value()) return false;
    }
    if (row.countryCode != country) return false;
    // The country has to match, but a row without an admin code suits every province.
    return !row.countryAdminCode || *row.countryAdminCode == province;
}

std::optional<std::string> AdsLib::pictureOf(const OptText& name) const {
    if (!name || !platform::isPlainFileName(*name)) return std::nullopt;
    std::string path = std::string(kFolder) + "/" + *name;
    auto file = c_.sys.folders().join(platform::BaseDir::Documents, path);
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) return std::nullopt;
    // The path returned is relative, "ads/" and the name, because the button loads it from the
    // Documents folder itself. The joined path serves only to check that the file exists.
    return path;
}

double AdsLib::display(platform::Group* group, double y, double width, bool large, const std::string& target,
                       double delayMs, std::optional<int> regionId) {
    // Reset before the early returns, so lastShown does not report an ad from an earlier call.
    lastShown_.reset();
    const auto& ads = getAll();
    if (!ads) {
        platform::consoleLog("critical : no ads table!");
        return 0;
    }
    if (!group) return 0;
    const std::string today = c_.dateLib.getCurrentDate();
    // The country found by GpsLib wins, then the one in the content settings, then empty text. The
    // province follows the same order on its own.
    const std::optional<ContentSettings>& content = c_.contentSettings;
    const std::string country = c_.gpsLib.countryCode.value_or(
        content && content->countryCode ? *content->countryCode : std::string());
    const std::string province = c_.gpsLib.countryAdminCode.value_or(
        content && content->countryAdminCode ? *content->countryAdminCode : std::string());
    // On a wide-photo layout 360 high, the browser gets no ad, as 360 is below 400, while the home
    // screen still does.
    if (c_.uiLib.landscapePhotoMode && c_.uiLib.screenH < kMinWideHeight && target != kHomeTarget) {
        platform::consoleLog("not enough space for the ads, flushed...");
        return 0;
    }
    for (const AdRow& row : *ads) {
        if (!matches(row, today, target, regionId, country, province)) continue;
        // An ad whose picture is missing is not shown nor counted as shown: the next one is.
        auto picture = pictureOf(row.img);
        if (!picture) {
            platform::consoleLog("ads: no picture for ad " + (row.id ? std::to_string(*row.id) : std::string("?")));
            continue;
        }
        // A row without an id gives a null here, which the statistics leave out of the event.
        c_.statistics.logAds("show", row.id ? nlohmann::json(*row.id) : nlohmann::json());
        lastShown_ = row;
        return show(*group, row, *picture, y, width, large, target, delayMs);
    }
    return 0;
}

double AdsLib::show(platform::Group& group, const AdRow& row, const std::string& picture, double y, double width,
                    bool large, const std::string& target, double delayMs) {
    std::string image = picture;
    double w = kBrowserW, h = kBrowserH;
    if (target == kHomeTarget) {
        w = kHomeW, h = kHomeH;
        // The wide picture and its size are taken together or not at all: without a usable imgL, a
        // large home screen falls back to the normal picture at 720 by 450.
        if (auto wide = large ? pictureOf(row.imgL) : std::nullopt) {
            image = *wide;
            w = kWideHomeW, h = kWideHomeH;
        }
    }
    UiButtonParams b;
    b.group = &group;
    b.w = w;
    b.h = h;
    b.iconNormal = image;
    b.iconW = w;
    b.iconH = h;
    b.baseDir = platform::BaseDir::Documents;
    b.rcBkColor = platform::Color{0, 0, 0, 0};
    b.rcSelBkColor = platform::Color{0, 0, 0, 0};
    // The row is captured by value because the cached table may be flushed while the banner is
    // still on screen.
    b.callBack = [this, row](UiButton&) { open(row); };
    UiButton* button = c_.uiWidget.createButton(std::move(b));
    button->name = "ads.banner";
    // A home picture 720 wide on a width of 360 gets scale 0.5, so x is 180 - 180 = 0 and the
    // height returned is 450 * 0.5 = 225.
    const double scale = width / w;
    button->xScale = button->yScale = scale;
    button->x = width / 2 - w * scale / 2;
    button->y = y;
    // The final x is saved first, then the button is moved left and made transparent, and the
    // tween brings both back. The height is returned at once, so the caller can lay out the rest
    // without waiting for the slide.
    if (delayMs > 0) {
        const double place = button->x;
        button->x = -width / 2;
        button->alpha = 0;
        platform::TweenParams slide;
        slide.x = place;
        slide.alpha = 1;
        slide.timeMs = kSlideInMs;
        slide.delayMs = delayMs;
        slide.easing = platform::Easing::OutExpo;
        c_.sys.transitions().to(button, slide);
    }
    return h * scale;
}

void AdsLib::open(const AdRow& row) {
    c_.statistics.logAds("click", row.id ? nlohmann::json(*row.id) : nlohmann::json());
    platform::SceneOptions options;
    // A place needs both its id and its type, and it wins over a web address in the same row. An
    // ad with neither target only logs the click.
    if (isSet(row.poiId) && isSet(row.poiType)) {
        const auto type = numberIn(*row.poiType);
        options = {"slideLeft", kPlaceMs,
                   {{"poiId", *row.poiId}, {"poiType", type ? nlohmann::json(*type) : nlohmann::json(*row.poiType)}}};
        // Has to come before gotoScene, which is given the options by move.
        c_.helperLib.validateComposerTransition(options);
        c_.sys.scenes().gotoScene(kItemScene, std::move(options));
    } else if (isSet(row.web)) {
        options = {"slideLeft", kWebPageMs, {{"url", *row.web}}};
        c_.helperLib.validateComposerTransition(options);
        c_.sys.scenes().gotoScene(kWebPageScene, std::move(options));
    }
}

}  // namespace valdoria
