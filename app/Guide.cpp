#include "app/Guide.h"

#include "app/screens/ScreenRegistry.h"

namespace valdoria {

Guide::Guide() = default;
Guide::~Guide() = default;

void Guide::start(platform::System& system) {
    sys_ = &system;
    config = guideConfigFrom(system.settings(), guideConfigFileBesideBinary());
    // Made here and loaded by start-up, so that every module is given the store itself.
    appProps = initNewPropertyMgr(system.folders(), Main::kSettingsFile);
    uiLib = std::make_unique<UiLib>(system, localization);
    uiWidget = std::make_unique<UiWidget>(*uiLib);
    uiWidget->locationBarLinks = {&appProps, &localization,
                                  [this] { return static_cast<double>(helperLib->defaultTransitionTime); }, {}};
    imgLib = std::make_unique<ImgLib>(system, *uiLib, appProps);
    imgCarousel = std::make_unique<ImgCarousel>(system);
    helperLib = std::make_unique<HelperLib>(*this);
    gpsLib = std::make_unique<GpsLib>(system);
    map = std::make_unique<Map>(Map::Links{system, *uiLib, *uiWidget, *gpsLib, appProps,
                                           [this] { return static_cast<double>(helperLib->defaultTransitionTime); }});
    // The date window's overlay would lie under a native map view: the bar hides every
    // view before opening it, and the overlay shows them again as it closes.
    uiWidget->locationBarLinks.hideMap = [this] { map->showGoogleMap(false); };
    localization = std::make_unique<Localization>(appProps, system.device().language);
    dateLib = std::make_unique<DateLib>(system.clock(),
                                        [this] { return localization ? localization->langTable() : nullptr; });
    fileLib = std::make_unique<FileLib>(system.folders());
    query = std::make_unique<Query>(QueryContext{system.folders(), appProps, *gpsLib, system.clock()});
    userDB = std::make_unique<UserDB>(system.folders(), *query);
    cloud = std::make_unique<Cloud>(CloudContext{
        system, *appProps, *uiLib, *fileLib, {config.backendUrl, config.backendAppId, config.backendRestKey}});
    statistics = std::make_unique<Statistics>(*this);
    socialShare = std::make_unique<SocialShare>(SocialShareContext{system, gMainParams, *statistics, *uiLib, *uiWidget,
                                                                   config.twitterConsumerKey, config.twitterConsumerSecret});
    downloadLib = std::make_unique<DownloadLib>(DownloadLibContext{system, *localization, *statistics, *uiLib});
    meteoLib = std::make_unique<MeteoLib>(*this);
    mediaLib = std::make_unique<MediaLib>(system.audio(), system.folders());
    updateApp = std::make_unique<UpdateApp>(*this);
    adsLib = std::make_unique<AdsLib>(AdsLibContext{system, *uiLib, *uiWidget, *gpsLib, *query, *statistics, *dateLib,
                                                    *helperLib, updateApp->info});
    itemBars = std::make_unique<ItemBars>(system, *uiLib, *uiWidget, *userDB, *statistics, *dateLib, *helperLib);
    renderLists = std::make_unique<RenderLists>(system, *uiLib, *uiWidget, *gpsLib, *dateLib, *imgLib, *userDB);
    renderItems = std::make_unique<RenderItems>(system, *uiLib, *uiWidget, *itemBars, *imgLib, *statistics, *query,
                                                *dateLib, *helperLib,
                                                ItemPageSources{updateApp->info, appProps, localization});
    slidePanelLib = std::make_unique<SlidePanelLib>(system, SlidePanelLib::Links{*uiLib, *uiWidget, *helperLib, *map,
                                                                                 updateApp});
    uiLib->openMainMenu = [this] { slidePanelLib->showMainMenu(); };
    registerScreens(*this);
    main = std::make_unique<Main>(*this);
    main->start();
}

std::unique_ptr<platform::App> makeGuide() { return std::make_unique<Guide>(); }

}  // namespace valdoria
