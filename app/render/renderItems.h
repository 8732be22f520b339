#pragma once
// The page of one place or event, drawn into a caller's group: the contact actions
// on the title-bar line, a bottom bar with the weather, share and review buttons, a
// booking bar for bookable places, and a scroll view with the picture, the name,
// the user-choice bar and every detail the content holds (stars, price,
// description, dates or opening hours, the category blocks, address,
// accessibility, member logo). Screens rebuild the page by drawing it again on a
// fresh group; the page keeps no state of its own.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/database/contentRows.h"
#include "app/database/contentSettings.h"

#include "platform/core/Handle.h"
#include "platform/widget/ScrollView.h"

namespace platform {
class System;
}

namespace valdoria {

class UiLib;
class UiWidget;
class ItemBars;
class ImgLib;
class Statistics;
class Query;
class DateLib;
class Localization;
class PropertyMgr;
class HelperLib;

struct ItemPageParams {
    double left = 0, top = 0, width = 0, height = 0;
    platform::Group* group = nullptr;
    PoiRow item;
    // "favorite", "toSee", "visited" or "fromTrip": that user-choice button is disabled.
    std::optional<std::string> filterUserChoice;
    // The trip slot the thematic browser picks an item for.
    std::optional<std::string> addToTrip;
};

// What the page reads from the rest of the guide; the content's settings are read at
// each page, since the content update fills them after the page builder is made.
struct ItemPageSources {
    const std::optional<ContentSettings>& contentSettings;
    const PropertyMgr& appProps;
    const Localization& localization;
};

class RenderItems {
public:
    static constexpr double kPictureW = 360, kPictureH = 160;
    static constexpr double kStarsW = 105, kStarsH = 20, kStarsGap = 10;
    static constexpr double kPriceGap = 10, kBlockGap = 12, kMobilityGap = 10;
    static constexpr double kBlockIcon = 20, kIconTextGap = 5;
    static constexpr double kMemberLogo = 100;
    static constexpr double kReviewsMs = 500, kWebPageMs = 250;
    static constexpr const char* kPool = "POI";
    static constexpr const char* kPlaceholder = "icons/app/imgLoader.png";
    static constexpr const char* kMemberFolder = "members";

    RenderItems(platform::System& sys, UiLib& uiLib, UiWidget& uiWidget, ItemBars& itemBars, ImgLib& imgLib,
                Statistics& statistics, const Query& query, const DateLib& dateLib, const HelperLib& helperLib,
                ItemPageSources sources);

    // The page of params.item; a row of a list query is first read whole.
    void POI(const ItemPageParams& params);

    // The booking address of an item: the content's target address with the stay of one
    // night from today for two adults, every value encoded.
    std::string bookingAddress(const std::string& target, const std::string& itemId) const;
    // The page's scroll view of the last drawing, for tests (nullptr once its group went).
    platform::ScrollView* lastScrollView() const { return lastView_.get(); }

private:
    void drawPage(const ItemPageParams& p);
    void drawBottomBar(const ItemPageParams& p);
    double drawPicture(platform::ScrollView* view, const ItemPageParams& p, double y);
    double drawDates(platform::ScrollView* view, const ItemPageParams& p, double y);
    double drawCategoryBlocks(platform::ScrollView* view, const ItemPageParams& p, double y);
    double drawAddress(platform::ScrollView* view, const ItemPageParams& p, double y);
    double drawMember(platform::ScrollView* view, const ItemPageParams& p, double y);
    void openReviews(const std::string& itemId);
    void book(const PoiRow& item);
    const ContentSettings* settings() const;
    std::string text(const std::string& key) const;

    platform::System& sys_;
    UiLib& uiLib_;
    UiWidget& uiWidget_;
    ItemBars& itemBars_;
    ImgLib& imgLib_;
    Statistics& statistics_;
    const Query& query_;
    const DateLib& dateLib_;
    const HelperLib& helperLib_;
    ItemPageSources sources_;
    platform::WeakRef<platform::ScrollView> lastView_;
    // The answers to the offline-mode question reach this module only while it lives.
    platform::HandleBag offlineAlerts_;
};

}  // namespace valdoria
