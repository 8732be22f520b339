#pragma once
// The app object: the one owner of every module of the guide. It holds no logic
// of its own beyond making the modules in order; start-up lives in the entry
// module (app/Main). Each module is given what it uses when it is made; only the
// screens and the entry module reach modules through the app object, by the names
// the app's documents give them (appProps, uiLib, helperLib, gpsLib, query,
// userDB...). Tests build a fresh Guide per test.
#include <functional>
#include <memory>
#include <string>

#include "app/GuideConfig.h"
#include "app/Main.h"
#include "app/database/query.h"
#include "app/database/updateApp.h"
#include "app/database/userDB.h"
#include "app/libs/MainParams.h"
#include "app/libs/dateLib.h"
#include "app/libs/downloadLib.h"
#include "app/libs/fileLib.h"
#include "app/libs/gpsLib.h"
#include "app/libs/helperLib.h"
#include "app/libs/imgCarousel.h"
#include "app/libs/imgLib.h"
#include "app/libs/mediaLib.h"
#include "app/libs/meteoLib.h"
#include "app/libs/propertyMgr.h"
#include "app/libs/slidePanelLib.h"
#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "app/localization/localization.h"
#include "app/maps/map.h"
#include "app/plugIns/cloud.h"
#include "app/plugIns/socialShare.h"
#include "app/plugIns/statistics.h"
#include "app/render/adsLib.h"
#include "app/render/itemBars.h"
#include "app/render/renderItems.h"
#include "app/render/renderLists.h"
#include "platform/host/App.h"
#include "platform/host/System.h"

namespace valdoria {

class Guide;

// The guide's screens, which know the app object and so are handed to it by its
// maker (app/screens/ScreenRegistry.cpp): the factories of every scene name, and
// the change of screen that shows a screen already up with the params asked for.
struct GuideScreens {
    std::function<void(Guide&)> registerAll;
    std::function<void(platform::SceneManager&, const std::string&, platform::SceneOptions)> goTo;
};

class Guide : public platform::App {
public:
    explicit Guide(GuideScreens screens);
    ~Guide() override;

    // Called once by the host: makes the modules and runs start-up.
    void start(platform::System& system) override;

    platform::System& sys() const { return *sys_; }
    const GuideScreens& screens() const { return screens_; }

    // Modules (each a class of its own file under app/<folder>/). start() makes them in
    // this order, each after the modules it is given, so none ever sees an empty slot;
    // they go in the reverse order.
    GuideConfig config;
    MainParams gMainParams;
    // The settings store "appSettings.params"; start-up loads it.
    std::unique_ptr<PropertyMgr> appProps;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<UiLib> uiLib;
    std::unique_ptr<ImgLib> imgLib;
    std::unique_ptr<ImgCarousel> imgCarousel;
    std::unique_ptr<GpsLib> gpsLib;
    std::unique_ptr<HelperLib> helperLib;
    std::unique_ptr<UiWidget> uiWidget;
    std::unique_ptr<Map> map;
    std::unique_ptr<DateLib> dateLib;
    std::unique_ptr<FileLib> fileLib;
    std::unique_ptr<Query> query;
    std::unique_ptr<UserDB> userDB;
    std::unique_ptr<Cloud> cloud;
    std::unique_ptr<Statistics> statistics;
    std::unique_ptr<SocialShare> socialShare;
    std::unique_ptr<DownloadLib> downloadLib;
    std::unique_ptr<MeteoLib> meteoLib;
    std::unique_ptr<MediaLib> mediaLib;
    std::unique_ptr<UpdateApp> updateApp;
    std::unique_ptr<AdsLib> adsLib;
    std::unique_ptr<ItemBars> itemBars;
    std::unique_ptr<RenderLists> renderLists;
    std::unique_ptr<RenderItems> renderItems;
    std::unique_ptr<SlidePanelLib> slidePanelLib;
    // The entry module; last, so it goes first and its callbacks before the modules they call.
    std::unique_ptr<Main> main;

private:
    GuideScreens screens_;
    platform::System* sys_ = nullptr;
};

// The factory the hosts and the test driver take: the guide with its screens.
std::unique_ptr<platform::App> makeGuide();

}  // namespace valdoria
