#include "app/libs/uiLib.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/scene/SceneEffect.h"

namespace valdoria {

namespace {

constexpr double kHighResLongSide = 2048, kHighResShortSide = 1536;
constexpr double kPolaroidBand = 30, kRegionBorder = 5;
// Fixed sizes of the layout rules: 60 and 40 off the width for the best button and
// info text widths, at most 400, all times sizeRatio.
constexpr double kButtonSideRoom = 60, kInfoSideRoom = 40, kBestWidthCap = 400;
// k: how much taller than on a phone a tablet makes rows, buttons and tab bars.
constexpr double kTabletRowScalePortrait = 1.2, kTabletRowScaleTwoPane = 1.15;

// Phone values times sizeRatio, halves going up (12.5 gives 13).
double scaled(double phoneValue, double ratio) { return std::floor(phoneValue * ratio + 0.5); }

}  // namespace

const std::array<std::string, 5> UiLib::starsTable{"1.png", "2.png", "3.png", "4.png", "5.png"};

const std::map<std::string, std::string> UiLib::restoPrice{
    {"p10,", "$"},
    {"p11,", "$$"},
    {"p12,", "$$$"},
    {"p13,", "$$$$"},
    {"p14,", "$$$$$"},
    {"p10,p11,", "$-$$"},
    {"p10,p11,p12,", "$-$$$"},
    {"p10,p11,p12,p13,", "$-$$$$"},
    {"p11,p12,", "$$-$$$"},
    {"p11,p12,p13,", "$$-$$$$"},
    {"p11,p12,p13,p14,", "$$-$$$$$"},
    {"p11,p13,", "$$-$$$$"},
    {"p12,p13,", "$$$-$$$$"},
    {"p12,p13,p14,", "$$$-$$$$$"},
    {"p13,p14,", "$$$-$$$$$"},
};

platform::ScrollBarOptions ScrollBarInfo::options() const {
    return platform::ScrollBarOptions{sheet, topFrame, middleFrame, bottomFrame};
}

UiLib::UiLib(platform::System& sys, const Localization& localization)
    : sys_(sys), localization_(localization) {}

UiLib::~UiLib() = default;

void UiLib::init() {
    const platform::DeviceInfo& device = sys_.device();
    // The shader capability, read only by the background fade.
    supportShaders = device.supportsHighPrecisionShaders;

    // The two sheets every screen uses, kept for the run.
    poiImageSheetRef = IconSheet::named("icons.iconsPoi");
    AppImageSheetRef = IconSheet::named("icons.iconsApp");
    auto& display = sys_.display();
    poiImageSheet = display.newImageSheet(poiImageSheetRef->imageFile(), platform::BaseDir::Resource,
                                          poiImageSheetRef->getSheet());
    AppImageSheet = display.newImageSheet(AppImageSheetRef->imageFile(), platform::BaseDir::Resource,
                                          AppImageSheetRef->getSheet());

    // Orientation tracking.
    deviceOrientation = 1;
    orientationListener_ =
        sys_.runtime().orientation.connect([this](const platform::OrientationEvent& e) { onOrientation(e.type); });

    // The device class, decided once from what the device reports at start.
    statusBarH = sys_.statusBar().visibleHeight();
    platformName = device.platformName;
    DeviceClassInput in{device.platformName, device.model, device.inchesWidth, device.inchesHeight,
                        display.contentWidth(), display.contentHeight(), device.pixelWidth, device.pixelHeight};
    class_ = deviceClassFor(in);
    isTablet = class_ == DeviceClass::Tablet;
    isTabletHighRes = class_ == DeviceClass::TabletHighRes;

    // Geometry now and at every resize.
    resizeListener_ = sys_.runtime().resize.connect([this] { metricPass(); });
    metricPass();

    // The dark scheme until start-up applies the stored one.
    selectUISheme();

    // Sizes that follow the size ratio, the fonts and the custom scene effects.
    hPolaroid = kPolaroidBand * sizeRatio;
    imgRegionBorder = kRegionBorder * sizeRatio;
    setFontFaces();
    registerEffects();
}

DeviceClass UiLib::deviceClassFor(const DeviceClassInput& in) {
    // Only Android reports the display's size in inches.
    const bool reportsInches = in.platformName == platform::kPlatformAndroid;
    const double inW = reportsInches ? in.inchesWidth.value_or(kUnknownInches) : kUnknownInches;
    const double inH = reportsInches ? in.inchesHeight.value_or(kUnknownInches) : kUnknownInches;
    const bool tablet = inW >= kTabletInches || inH >= kTabletInches || in.model.find("iPad") != std::string::npos;
    if (!tablet) return DeviceClass::Phone;
    const bool wide = in.contentWidth > in.contentHeight;
    const bool highRes = wide ? (in.pixelWidth >= kHighResLongSide && in.pixelHeight >= kHighResShortSide)
                              : (in.pixelWidth >= kHighResShortSide && in.pixelHeight >= kHighResLongSide);
    return highRes ? DeviceClass::TabletHighRes : DeviceClass::Tablet;
}

ClassSizes UiLib::classSizes(DeviceClass cls, bool landscapeMode) {
    if (cls == DeviceClass::Phone) {
        return {1, 52, 48, 10, 10, 10, 2, 38, 16, 18, 14, 20, 22, 12, 18, 58, 88, 40, 40, 40, 52, 16,
                landscapeMode ? 18.0 : 20.0};
    }
    const double r = cls == DeviceClass::Tablet ? 1.25 : 1.5;
    const double k = landscapeMode ? kTabletRowScaleTwoPane : kTabletRowScalePortrait;
    const double km = cls == DeviceClass::Tablet ? (landscapeMode ? 16 : 24) : 24;
    return {r,
            cls == DeviceClass::Tablet ? 52.0 : 70.0,
            scaled(48, r),
            scaled(10, r),
            scaled(10, r),
            scaled(10, r),
            scaled(2, r),
            scaled(38, r),
            20, 22, 18, 24, 26, 16, 22,
            68, 98, 40 * k, 40 * k, 40 * k, 52 * k, 24, km};
}

void UiLib::metricPass() {
    // A time that changes at every pass: the wall clock in milliseconds, moved on
    // by one when the clock has not moved since the last pass.
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(sys_.clock().wallNow().time_since_epoch());
    lastResizeTimeStamp = std::max<std::int64_t>(now.count(), lastResizeTimeStamp + 1);

    // The screen and the part of it a pane shows (half of it in two-pane landscape).
    auto& display = sys_.display();
    screenW = display.contentWidth();
    screenH = display.contentHeight();
    screenWh = screenW / 2;
    screenHh = screenH / 2;
    topBarY = statusBarH;
    landscapePhotoMode = screenW > screenH;
    landscapeMode = landscapePhotoMode && screenW >= kTwoPaneMinWidth;
    wToDisplay = landscapeMode ? screenW / 2 : screenW;

    // The sizes of the device class.
    const ClassSizes s = classSizes(class_, landscapeMode);
    sizeRatio = s.sizeRatio;
    topBarH = s.topBarH;
    bottomBar = s.bottomBar;
    xMargin = s.xMargin;
    yMargin = s.yMargin;
    ySpace = s.ySpace;
    spaceScroll = s.spaceScroll;
    searchFieldH = s.searchFieldH;
    fontNormalSize = s.fontNormalSize;
    fontListSize = s.fontListSize;
    fontButtonSize = s.fontButtonSize;
    fontTitleSize = s.fontTitleSize;
    fontHeaderSize = s.fontHeaderSize;
    fontSmallSize = s.fontSmallSize;
    fontSeparatorSize = s.fontSeparatorSize;
    rowHeight = s.rowHeight;
    rowHeightImg = s.rowHeightImg;
    rowHeightSmall = s.rowHeightSmall;
    whiteBar = s.whiteBar;
    hButton = s.hButton;
    xKmListTitleStart = s.xKmListTitleStart;
    mainTabBarIconSize = s.mainTabBarIconSize;
    kmInconSize = s.kmInconSize;
    if (class_ == DeviceClass::Phone) isPhone = true;

    // Widths and heights derived from the above.
    bestWidthButton = std::min(screenW - kButtonSideRoom * sizeRatio, kBestWidthCap * sizeRatio);
    bestInfoTextDisplay = std::min(screenW - kInfoSideRoom * sizeRatio, kBestWidthCap * sizeRatio);
    wWidthMargin = wToDisplay - 2 * xMargin;
    topBarHH = topBarY + topBarH / 2;
    viewY = statusBarH + topBarH;
}

void UiLib::onOrientation(platform::Orientation type) {
    if (type == platform::Orientation::Portrait) deviceOrientation = 1;
    else if (type == platform::Orientation::PortraitUpsideDown) deviceOrientation = 2;
    else if (type == platform::Orientation::LandscapeRight) deviceOrientation = 3;
    else deviceOrientation = 4;

    if (type == platform::Orientation::Portrait) interfaceOrientation = InterfaceOrientation::Portrait;
    else if (type == platform::Orientation::PortraitUpsideDown) interfaceOrientation = InterfaceOrientation::PortraitUpsideDown;
    else if (type == platform::Orientation::LandscapeRight) interfaceOrientation = InterfaceOrientation::LandscapeRight;
    else if (type == platform::Orientation::LandscapeLeft) interfaceOrientation = InterfaceOrientation::LandscapeLeft;
}

void UiLib::registerEffects() {
    // The distances are those of the content width at init, as the effects were made then.
    const double width = sys_.display().contentWidth();
    auto slide = [width](double direction) {
        return [width, direction](platform::SceneEffect& fx) {
            auto move = [&fx](platform::Group* view, double from, double to) {
                if (!view) return;
                view->x = from;
                view->y = 0;
                platform::TweenParams p;
                p.x = to;
                p.timeMs = fx.timeMs;
                p.easing = platform::Easing::OutQuad;
                fx.to(view, p);
            };
            move(fx.entering, direction * width, 0);
            move(fx.leaving, 0, -direction * kSlideLeaveShare * width);
        };
    };
    sys_.scenes().registerEffect("zenlioSlideLeft", slide(1));
    sys_.scenes().registerEffect("zenlioSlideRight", slide(-1));
}

}  // namespace valdoria
