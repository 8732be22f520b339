#pragma once
// The UI context: one record that every screen, widget and drawing routine reads
// for the device class, the screen geometry and per-class sizes, the two icon
// sheets every screen uses, the colours and font faces of the scheme in force,
// and the drawing routines that give every screen the same frame and text layout.
// init() fills it at start-up; the metric pass runs again at every resize.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/icons/IconSheet.h"
#include "app/libs/HourGlass.h"
#include "platform/core/Handle.h"
#include "platform/display/Display.h"
#include "platform/host/System.h"
#include "platform/widget/ScrollBar.h"

namespace valdoria {

class Localization;
class UiButton;
class ProgressWaiting;

enum class DeviceClass { Phone, Tablet, TabletHighRes };

// How the interface was last laid out on the device; face up and face down leave it.
enum class InterfaceOrientation { Portrait, PortraitUpsideDown, LandscapeRight, LandscapeLeft };

// What the device reports that the class is decided from.
struct DeviceClassInput {
    std::string platformName;
    std::string model;
    std::optional<double> inchesWidth, inchesHeight;
    double contentWidth = 0, contentHeight = 0;
    int pixelWidth = 0, pixelHeight = 0;
};

// The sizes that depend on the class (and some on landscapeMode).
struct ClassSizes {
    double sizeRatio, topBarH, bottomBar, xMargin, yMargin, ySpace, spaceScroll, searchFieldH;
    double fontNormalSize, fontListSize, fontButtonSize, fontTitleSize, fontHeaderSize, fontSmallSize,
        fontSeparatorSize;
    double rowHeight, rowHeightImg, rowHeightSmall, whiteBar, hButton, xKmListTitleStart, mainTabBarIconSize,
        kmInconSize;
};

// The scroll-bar sheet every scroll view and list of the app is given.
struct ScrollBarInfo {
    std::shared_ptr<platform::ImageSheet> sheet;
    size_t topFrame = 1, middleFrame = 2, bottomFrame = 3;
    // The same, in the form the platform's scroll view takes.
    platform::ScrollBarOptions options() const;
};

class UiLib {
public:
    // A device that reports no size in inches counts as this many.
    static constexpr double kUnknownInches = 3;
    static constexpr double kTabletInches = 5;
    static constexpr double kTwoPaneMinWidth = 640;
    static constexpr double kSlideLeaveShare = 0.3;

    UiLib(platform::System& sys, const Localization& localization);
    ~UiLib();
    UiLib(const UiLib&) = delete;
    UiLib& operator=(const UiLib&) = delete;

    // Fills the record once, before anything is drawn (see uiLib.cpp for the steps).
    void init();
    // "dark" (also when absent) or "white"; any other name changes nothing.
    void selectUISheme(const std::optional<std::string>& name = std::nullopt);

    static DeviceClass deviceClassFor(const DeviceClassInput& in);
    static ClassSizes classSizes(DeviceClass cls, bool landscapeMode);

    // --- Device fields, set once by init.
    std::string platformName;
    bool isPhone = false, isTablet = false, isTabletHighRes = false;
    double statusBarH = 0;
    bool supportShaders = false;
    std::shared_ptr<platform::ImageSheet> poiImageSheet, AppImageSheet;
    const IconSheet* poiImageSheetRef = nullptr;
    const IconSheet* AppImageSheetRef = nullptr;
    double hPolaroid = 0, imgRegionBorder = 0;
    int deviceOrientation = 1;
    // What the compass corrects its arrow by: deviceOrientation counts landscape left, face
    // up and face down as one, where the arrow must tell them apart.
    InterfaceOrientation interfaceOrientation = InterfaceOrientation::Portrait;

    // --- Geometry, set by the metric pass.
    double screenW = 0, screenH = 0, screenWh = 0, screenHh = 0;
    bool landscapePhotoMode = false, landscapeMode = false;
    double wToDisplay = 0, topBarY = 0, topBarHH = 0, viewY = 0, wWidthMargin = 0;
    double bestWidthButton = 0, bestInfoTextDisplay = 0;
    // Wall-clock time of the latest metric pass in milliseconds since the epoch. It
    // changes at every pass, also at two passes within the same millisecond, so a
    // hidden screen that compares its copy always sees a resize it missed.
    std::int64_t lastResizeTimeStamp = 0;

    // --- Per-class sizes, set by the metric pass.
    double sizeRatio = 1, topBarH = 0, bottomBar = 0, xMargin = 0, yMargin = 0, ySpace = 0, spaceScroll = 0,
           searchFieldH = 0;
    double fontNormalSize = 0, fontListSize = 0, fontButtonSize = 0, fontTitleSize = 0, fontHeaderSize = 0,
           fontSmallSize = 0, fontSeparatorSize = 0;
    double rowHeight = 0, rowHeightImg = 0, rowHeightSmall = 0, whiteBar = 0, hButton = 0, xKmListTitleStart = 0,
           mainTabBarIconSize = 0, kmInconSize = 0;

    // --- Lookup tables.
    static const std::array<std::string, 5> starsTable;
    static const std::map<std::string, std::string> restoPrice;

    // --- Fields other modules own: the main menu, the ads and the hour-glass.
    bool showMainMenu = false;
    bool flushAdsTable = false;
    platform::WeakRef<platform::Group> displayHourGlassObj;
    // Opens the main menu; set by the main menu's module, called by the title bar's menu button.
    std::function<void()> openMainMenu;

    // --- The colour scheme in force (selectUISheme). Absent fields are nullopt.
    using Color = platform::Color;
    Color mainTopBarColor, mainTopBarTextColor, mainTopBarSelColor;
    Color reservationButtonLabelColor, reservationButtonBkColor, reservationButtonBkSelColor;
    std::optional<Color> overideDefaultBackground;
    Color rcStrokeColor;
    std::optional<Color> menuBarBkColor;
    Color lastDayEventColor;
    double itemTransparency = 0.3, tileTransparency = 0.3;
    Color bkTextEditField, backTileColor, backSelTileColor, textBottomBar, infoTextColor, accentTextColor,
        accentTextColorSelected, colorBottomBar, bottomBarSelectText, radioCheckColorButton, accentListViewSelColor,
        titleTextListViewColor, infoTextListColor, tileTextIconColor, menuTextIconColor, menuBkColor, stdDisplayText,
        tileTextSelColor, tileIconSelColor, accentIconColor, accentBKSelColor, colorTitle, colorBulletTitle,
        infoTextLightColor, homeTileTextSelColor, homeTileIconSelColor, homeTileBkColor, homeTileBkSelColor,
        topSelectorTextColor, topSelectorTextSelColor, buttonLabelColor, buttonLabelSelColor, buttonBkColor,
        buttonBkSelColor, listDecorationColor, separatorListViewColor, commentBkColor, commentEmptyBkColor,
        bkImageBorder, bkTripPeriod, homeTopButtonLabelColor, homeTopButtonLabelSelColor, homeTopButtonBkColor,
        homeTopButtonBkSelColor, homeOfferButtonBkColor;
    std::string radiusSliderSheet, audioSliderSheet, audioPauseSliderSheet;
    // The name of the scheme applied last, for the settings screen and tests; no
    // drawing reads it (everything drawn reads the values above).
    std::string uiSheme;

    // --- Font faces, set by init for the platform.
    std::string fontTitle, fontText, fontTitleBold;

    // --- Drawing routines (uiLibBars.cpp, uiLibText.cpp). Layout routines that
    // stack blocks take a y and return the y below what they drew.
    struct TitleBarParams {
        platform::Group* group = nullptr;
        bool showMenu = false;
        std::function<void(UiButton&)> onBackButton;
        std::string backButtonImg = "back";
        std::optional<std::string> title;
        bool upperTitle = false;
        std::optional<double> x;
        bool showBarColor = true;
    };
    double displayTitleBar(const TitleBarParams& params);

    struct TitleParams {
        platform::Group* group = nullptr;
        std::optional<std::string> title;
        std::optional<double> x, y, width;
        bool upper = false;
        bool rEstate = false;
        std::optional<double> wToRemove;
    };
    platform::Text* displayTitle(const TitleParams& params);

    struct BackgroundParams {
        platform::Group* group = nullptr;
        std::string img = "whatToDo.jpg";
        bool applyEffect = false;
        std::optional<Color> colorBk;
    };
    void displayImgBackground(const BackgroundParams& params);

    struct BottomBarParams {
        platform::Group* group = nullptr;
        std::optional<double> width, height;
    };
    void displayBottomBar(const BottomBarParams& params);
    void displayLandscapeSeparatorBar(platform::Group* group, double x);
    ScrollBarInfo getScrollBarInfo();

    double displayStdTextAsParagraph(platform::Group* group, const std::string& text, double x, double y, double width,
                                     const std::string& font, double size, std::optional<Color> color = std::nullopt);
    struct BulletsParams {
        platform::Group* group = nullptr;
        std::string text;
        double x = 0, y = 0, width = 0;
    };
    double displayTitleAndBullets(const BulletsParams& params);
    struct CategoryBlockParams {
        platform::Group* group = nullptr;
        const std::map<std::string, std::string>* locFct = nullptr;
        std::string title;
        std::optional<std::string> catList;
        double x = 0, y = 0, width = 0;
        std::string icon = "poiUPick";
    };
    double displayACategoryBlock(const CategoryBlockParams& params);
    double displayOpeningHour(platform::Group* group, const std::optional<std::string>& text, double x, double y,
                              double width);
    double displayOpeningHour2(platform::Group* group, const std::optional<std::string>& hours, double x, double y);
    double displayMobility(platform::Group* group, const std::optional<std::string>& codes, double x, double y);
    double addSpacer(platform::Group* group, double y, double h);

    // --- Waiting displays (uiLibHourGlass.cpp, ProgressWaiting.cpp).
    struct HourGlassParams {
        static constexpr int kShow = 0, kHide = 1, kSetTexts = 2;
        int mode = kShow;
        double bkAlpha = 1;  // the blocker's alpha when showing
        std::string value, title;
    };
    // Mode 0 shows (a second show while one is up only warns), 1 hides, 2 sets the
    // value and the title while shown; any other mode does nothing.
    void displayHourGlass(const HourGlassParams& params);
    // The hour-glass's resize listener: the blocker covers the new screen.
    void onResizeHourGlass();
    // An inline spinner centred on (x, y) in group, turning until its clearAnim, with an
    // optional text block width wide under it; color absent: accentIconColor.
    ProgressWaiting* displayProgressWaiting(platform::Group* group, double x, double y, double width,
                                            const std::optional<std::string>& text = std::nullopt,
                                            std::optional<Color> color = std::nullopt, double scale = 1);
    // The parts of the hour-glass while it is shown (displayHourGlassObj is its group).
    std::unique_ptr<HourGlass> hourGlass;

    platform::System& sys() const { return sys_; }
    // The localised text of key, or "" when there is none (or no language yet).
    std::string text(const std::string& key) const;

    // Helpers of the drawing routines: a text at (x, y) anchored at its top-left
    // corner, and a frame of the App or Poi sheet (nullptr for a name the sheet lacks).
    platform::Text* newTextBlock(platform::Group* group, const std::string& text, double x, double y, double width,
                                 const std::string& font, double size, Color color);
    // The same text on one line, never wrapped (cut it with formatTextEllipsis of strLib).
    platform::Text* newTextLine(platform::Group* group, const std::string& text, double x, double y,
                                const std::string& font, double size, Color color);
    platform::Image* newSheetIcon(platform::Group* group, const std::shared_ptr<platform::ImageSheet>& sheet,
                                  const IconSheet* ref, const std::string& name, double w, double h);

private:
    void metricPass();
    void onOrientation(platform::Orientation type);
    void registerEffects();
    void applyDark();
    void applyWhite();
    void setFontFaces();

    platform::System& sys_;
    const Localization& localization_;
    DeviceClass class_ = DeviceClass::Phone;
    platform::Handle resizeListener_, orientationListener_;
};

}  // namespace valdoria
