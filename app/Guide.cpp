/*
 * Builds the guide's whole object graph in one pass and then hands control to start-up. Modules
 * receive references to ones made before them, so the statements of start() stand in dependency
 * order: a line moved above one whose result it dereferences would read an empty unique_ptr. Where
 * a value is settled only later, or a link points back to an earlier module, a lambda is passed
 * that looks it up when called. The host's System is kept by pointer and lent to nearly all
 * modules, so it must outlive this object.
 */
#include "app/Guide.h"

#include "app/libs/languageSetting.h"

namespace valdoria {

// Stores the screens and nothing more. Until start() runs, the module slots are empty and sys()
// would dereference a null pointer.
Guide::Guide(GuideScreens screens) : screens_(std::move(screens)) {}
Guide::~Guide() = default;

void Guide::start(platform::System& system) {
    // Set first, because the screens and Main reach the platform through sys().
    sys_ = &system;
    // Has to be complete before the modules below are made: several of them are given its keys and
    // addresses as constructor arguments.
    config = guideConfigFrom(system.settings(), guideConfigFileBesideBinary());
    // Made here and loaded by start-up, so that every module is given the store itself.
    appProps = initNewPropertyMgr(system.folders(), Main::kSettingsFile);
    // The settings are not loaded yet at this point; Main::start() loads them before it calls
    // init() on this module.
    localization = std::make_unique<Localization>(storedLanguageIn(*appProps), system.device().language);
    uiLib = std::make_unique<UiLib>(system, *localization);
    imgLib = std::make_unique<ImgLib>(system, *uiLib, *appProps);
    imgCarousel = std::make_unique<ImgCarousel>(system);
    gpsLib = std::make_unique<GpsLib>(system);
    helperLib = std::make_unique<HelperLib>(
        HelperLibContext{system, *uiLib, *appProps, *localization, *gpsLib, gMainParams});
    // A function, not a number: Main::applySettings() sets defaultTransitionTime after these
    // modules are made, so a value copied here would miss the user's setting.
    const auto transitionTime = [this] { return static_cast<double>(helperLib->defaultTransitionTime); };
    uiWidget = std::make_unique<UiWidget>(*uiLib, *appProps, *localization);
    map = std::make_unique<Map>(Map::Links{system, *uiLib, *uiWidget, *gpsLib, *appProps, transitionTime});
    // The date window's overlay would lie under a native map view: the bar hides every
    // view before opening it, and the overlay shows them again as it closes.
    uiWidget->locationBarLinks = {transitionTime, [this] { map->showGoogleMap(false); }};
    // Given as a function because localization->init() has not run yet.
    dateLib = std::make_unique<DateLib>(system.clock(), [this] { return localization->langTable(); });
    fileLib = std::make_unique<FileLib>(system.folders());
    query = std::make_unique<Query>(QueryContext{system.folders(), *appProps, *gpsLib, system.clock()});
    userDB = std::make_unique<UserDB>(system.folders(), *query, system.jobs());
    cloud = std::make_unique<Cloud>(CloudContext{
        system, *appProps, *uiLib, *fileLib, {config.backendUrl, config.backendAppId, config.backendRestKey}});
    statistics = std::make_unique<Statistics>(StatisticsContext{system, gMainParams, *appProps, *gpsLib,
                                                                config.analyticsKeyAndroid, config.analyticsKey});
    socialShare = std::make_unique<SocialShare>(SocialShareContext{system, gMainParams, *statistics, *uiLib, *uiWidget,
                                                                   config.twitterConsumerKey, config.twitterConsumerSecret});
    // The lambda refers to the Statistics object itself. That holds because downloadLib is
    // declared after statistics and so is destroyed before it.
    downloadLib = std::make_unique<DownloadLib>(DownloadLibContext{
        system, *localization, [&stats = *statistics](const std::string& uId) { stats.logCircuit("download", uId); }, *uiLib});
    meteoLib = std::make_unique<MeteoLib>(system, *localization, WeatherService{config.weatherBase, config.weatherKey});
    mediaLib = std::make_unique<MediaLib>(system.audio(), system.folders());
    updateApp = std::make_unique<UpdateApp>(
        UpdateAppContext{system, *localization, *appProps, *fileLib, *uiLib, config.contentBase});
    adsLib = std::make_unique<AdsLib>(AdsLibContext{system, *uiLib, *uiWidget, *gpsLib, *query, *statistics, *dateLib,
                                                    *helperLib, updateApp->info});
    itemBars = std::make_unique<ItemBars>(system, *uiLib, *uiWidget, *userDB, *statistics, *dateLib, *helperLib);
    renderLists = std::make_unique<RenderLists>(system, *uiLib, *uiWidget, *gpsLib, *dateLib, *imgLib, *userDB);
    renderItems = std::make_unique<RenderItems>(system, *uiLib, *uiWidget, *itemBars, *imgLib, *statistics, *query,
                                                *dateLib, *helperLib,
                                                ItemPageSources{updateApp->info, *appProps, *localization});
    // The account test checks info before reading it: with no info the answer is false, otherwise
    // it is true just for a showAccount of 1.
    slidePanelLib = std::make_unique<SlidePanelLib>(
        system, SlidePanelLib::Links{*uiLib, *uiWidget, *helperLib,
                                     [&map = *map](bool visible) { return map.showGoogleMap(visible); },
                                     [&map = *map] { map.removeMap(); },
                                     [&info = updateApp->info] { return info && info->showAccount == 1; }});
    // uiLib was needed long before the panel could be made, so this link back to the panel is set
    // afterwards.
    uiLib->openMainMenu = [this] { slidePanelLib->showMainMenu(); };
    // Comes before main->start(), which ends by going to one of these scenes by name.
    screens_.registerAll(*this);
    main = std::make_unique<Main>(*this);
    main->start();
}

}  // namespace valdoria
