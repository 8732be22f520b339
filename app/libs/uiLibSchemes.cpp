// The two colour schemes and the font faces of the UI context.
#include "app/libs/uiLib.h"

namespace valdoria {

namespace {

using platform::Color;

// Turns a 0 to 255 channel value into the 0 to 1 range that Color uses here, so 126 becomes about
// 0.494.
constexpr double u(double n) { return n / 255.0; }

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kLightGrey{0.9, 0.9, 0.9, 1};
constexpr Color kDarkGrey{0.3, 0.3, 0.3, 1};
constexpr Color kPaleGrey{0.95, 0.95, 0.95, 1};
// The white scheme's one blue: title bar, bottom bar, accent, pressed rows and tiles.
constexpr Color kWhiteSchemeBlue{0, u(126), u(167), 1};
constexpr Color kLimeAccent{u(207), 1, 0, 1};
constexpr Color kInfoGrey{u(187), u(188), u(193), 1};
// Both schemes use this for the menu, and displayImgBackground falls back on it when a picture
// does not load.
constexpr Color kMenuNight{u(40), u(42), u(60), 1};
// The alpha of 0.3 is part of the constant, so comment boxes and image borders in the dark scheme
// let what lies behind them show through.
constexpr Color kCommentNight{u(83), u(89), u(122), 0.3};
constexpr double kItemTransparency = 0.3;

}  // namespace

void UiLib::selectUISheme(const std::optional<std::string>& name) {
    const std::string scheme = name.value_or("dark");
    if (scheme == "dark") {
        applyDark();
    } else if (scheme == "white") {
        applyWhite();
    } else {
        // Leaving before uiSheme is written keeps that name in step with the colours in force. The
        // comparison is exact, so "Dark" also ends here.
        return;
    }
    uiSheme = scheme;
}

// A field "same as" another is set after that field, from its value at that moment.
void UiLib::applyDark() {
    // Each scheme sets the same full list of fields, because a switch starts from the other
    // scheme's values. A field added to only one of them would keep its old colour after a switch.
    mainTopBarColor = kWhite;
    mainTopBarTextColor = {0, 0, 0, 0.5};
    mainTopBarSelColor = kLimeAccent;
    reservationButtonLabelColor = kWhite;
    reservationButtonBkColor = {0, u(113), u(187), 1};
    reservationButtonBkSelColor = {0, u(93), u(167), 1};
    // Without this reset a switch from white would leave its plain fill in place, and
    // displayImgBackground would go on skipping the picture.
    overideDefaultBackground.reset();
    rcStrokeColor = {1, 1, 1, 0.1};
    // Being empty, this makes displayTitleBar draw the bar without a fill.
    menuBarBkColor.reset();
    lastDayEventColor = {1, 0.5, 0, 1};
    itemTransparency = kItemTransparency;
    tileTransparency = kItemTransparency;
    bkTextEditField = {1, 1, 1, 1};
    backTileColor = {0, 0, 0, 0.005};
    backSelTileColor = {0, 0, 0, 0.2};
    textBottomBar = kWhite;
    infoTextColor = kInfoGrey;
    // Many fields below copy this one, directly or through accentIconColor. A copy placed above
    // this line would pick up the accent of the scheme applied before.
    accentTextColor = kLimeAccent;
    accentTextColorSelected = {u(237), 1, u(30), 1};
    colorBottomBar = {u(49), u(53), u(73), 1};
    bottomBarSelectText = accentTextColor;
    radioCheckColorButton = kLightGrey;
    // The lime accent again, with its alpha lowered to 0.8.
    accentListViewSelColor = {u(207), 1, 0, 0.8};
    titleTextListViewColor = kLightGrey;
    infoTextListColor = {1, 1, 1, 0.7};
    tileTextIconColor = kLightGrey;
    menuTextIconColor = kLightGrey;
    menuBkColor = kMenuNight;
    stdDisplayText = kLightGrey;
    tileTextSelColor = accentTextColor;
    tileIconSelColor = accentTextColor;
    accentIconColor = accentTextColor;
    accentBKSelColor = accentTextColor;
    colorTitle = kWhite;
    colorBulletTitle = {1, 1, 1, 0.7};
    // displayTitle and the back button draw with this colour. Here it is the info grey, since the
    // bar has no fill of its own; the white scheme needs white on its blue bar.
    infoTextLightColor = infoTextColor;
    homeTileTextSelColor = accentTextColor;
    homeTileIconSelColor = accentIconColor;
    homeTileBkColor = {0, 0, 0, 0.1};
    homeTileBkSelColor = {0, 0, 0, 0.2};
    topSelectorTextColor = kWhite;
    topSelectorTextSelColor = accentTextColor;
    buttonLabelColor = {0, 0, 0, 0.9};
    buttonLabelSelColor = {0, 0, 0, 1};
    buttonBkColor = kLightGrey;
    buttonBkSelColor = accentTextColor;
    listDecorationColor = accentTextColor;
    separatorListViewColor = {1, 1, 1, 0.1};
    commentBkColor = kCommentNight;
    commentEmptyBkColor = {1, 1, 1, 0.1};
    bkImageBorder = kCommentNight;
    bkTripPeriod = {0.21777777777777776, u(53), u(73), 1};
    homeTopButtonLabelColor = kDarkGrey;
    homeTopButtonLabelSelColor = accentTextColor;
    homeTopButtonBkColor = kWhite;
    homeTopButtonBkSelColor = {0, 0, 0, 0.5};
    homeOfferButtonBkColor = kWhite;
    radiusSliderSheet = "sliderSheet.png";
    audioSliderSheet = "audiosliderSheet.png";
    audioPauseSliderSheet = "audioPauseSliderSheet.png";
}

void UiLib::applyWhite() {
    mainTopBarColor = kWhite;
    mainTopBarTextColor = {u(41), u(171), u(219), 1};
    mainTopBarSelColor = kWhiteSchemeBlue;
    reservationButtonLabelColor = kWhite;
    reservationButtonBkColor = {u(31), u(161), u(209), 1};
    reservationButtonBkSelColor = {u(41), u(171), u(219), 1};
    // With this set, displayImgBackground paints plain white and returns before it loads a
    // picture, so img and applyEffect have no effect in this scheme.
    overideDefaultBackground = kWhite;
    rcStrokeColor = {u(216), u(216), u(216), 1};
    // This must stay ahead of the lines that read *menuBarBkColor. The dark scheme empties the
    // optional, and dereferencing an empty one is undefined behaviour.
    menuBarBkColor = kWhiteSchemeBlue;
    lastDayEventColor = {1, 0.5, 0, 1};
    itemTransparency = kItemTransparency;
    tileTransparency = kItemTransparency;
    bkTextEditField = {0.95, 0.95, 0.95, 1};
    backTileColor = {0, 0, 0, 0.05};
    // A pressed tile turns solid blue, which is why the selected tile text and icon below are
    // white rather than the accent, which is the same blue.
    backSelTileColor = *menuBarBkColor;
    textBottomBar = kWhite;
    infoTextColor = kInfoGrey;
    accentTextColor = *menuBarBkColor;
    accentTextColorSelected = kWhite;
    colorBottomBar = *menuBarBkColor;
    bottomBarSelectText = kLightGrey;
    radioCheckColorButton = kDarkGrey;
    accentListViewSelColor = *menuBarBkColor;
    titleTextListViewColor = kDarkGrey;
    infoTextListColor = {0.5, 0.5, 0.5, 1};
    tileTextIconColor = kDarkGrey;
    // The menu stays dark in this scheme too: light grey text over the night blue set next.
    // Changing only one of the two could make the menu hard to read.
    menuTextIconColor = kLightGrey;
    menuBkColor = kMenuNight;
    stdDisplayText = kDarkGrey;
    tileTextSelColor = kWhite;
    tileIconSelColor = kWhite;
    accentIconColor = accentTextColor;
    accentBKSelColor = accentTextColor;
    colorTitle = kDarkGrey;
    colorBulletTitle = {0.4, 0.4, 0.4, 1};
    infoTextLightColor = kWhite;
    homeTileTextSelColor = kWhite;
    homeTileIconSelColor = kWhite;
    // Home tiles take the ordinary tile colours here, so both of those have to be set earlier; the
    // dark scheme gives home tiles a background of their own.
    homeTileBkColor = backTileColor;
    homeTileBkSelColor = backSelTileColor;
    topSelectorTextColor = kDarkGrey;
    topSelectorTextSelColor = accentTextColor;
    buttonLabelColor = kDarkGrey;
    buttonLabelSelColor = kWhite;
    buttonBkColor = {u(200), u(200), u(200), 1};
    buttonBkSelColor = accentTextColor;
    listDecorationColor = accentTextColor;
    separatorListViewColor = kPaleGrey;
    commentBkColor = kPaleGrey;
    commentEmptyBkColor = kPaleGrey;
    bkImageBorder = {0.8, 0.8, 0.8, 0.3};
    bkTripPeriod = kPaleGrey;
    // The home top button swaps its two colours when pressed: white on blue becomes blue on white.
    homeTopButtonLabelColor = kWhite;
    homeTopButtonLabelSelColor = *menuBarBkColor;
    homeTopButtonBkColor = *menuBarBkColor;
    homeTopButtonBkSelColor = kWhite;
    homeOfferButtonBkColor = *menuBarBkColor;
    radiusSliderSheet = "blackSliderSheet.png";
    audioSliderSheet = "blackAudioSliderSheet.png";
    audioPauseSliderSheet = "blackAudioPauseSliderSheet.png";
}

// The choice depends on platformName, so that field has to be filled before this runs. Any
// platform other than the Windows simulator gets the file names.
void UiLib::setFontFaces() {
    // The Windows simulator knows the faces by their desktop names, the devices by their files.
    const bool desktopNames = platformName == platform::kPlatformWindowsSimulator;
    fontTitle = desktopNames ? "Roboto Condensed" : "RobotoCondensed-Regular";
    fontText = desktopNames ? "Roboto" : "Roboto-Regular";
    fontTitleBold = desktopNames ? "Roboto Medium" : "Roboto-Medium";
}

}  // namespace valdoria
