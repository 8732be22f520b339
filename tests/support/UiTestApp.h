#pragma once
// A bare app for tests of the UI toolkit on the headless host: the settings store,
// the language, the UI context and the location module (not started), without the guide's start-up or screens, so a
// test (or the gallery) draws exactly what it asks for.
#include <functional>
#include <memory>
#include <string>

#include "app/libs/gpsLib.h"
#include "app/libs/languageSetting.h"
#include "app/libs/propertyMgr.h"
#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "app/localization/localization.h"
#include "platform/host/App.h"
#include "platform/host/System.h"
#include "platform/testing/Driver.h"

namespace valdoria::testing {

class UiTestApp : public platform::App {
public:
    void start(platform::System& system) override {
        sys = &system;
        system.loop().startFrames();
        appProps = initNewPropertyMgr(system.folders(), "appSettings.params");
        appProps->load();
        localization = std::make_unique<Localization>(storedLanguageIn(*appProps), system.device().language);
        localization->init();
        uiLib = std::make_unique<UiLib>(system, *localization);
        uiLib->init();
        uiWidget = std::make_unique<UiWidget>(*uiLib, *appProps, *localization);
        gpsLib = std::make_unique<GpsLib>(system);
        if (onStart) onStart(*this);
    }

    platform::System* sys = nullptr;
    std::unique_ptr<PropertyMgr> appProps;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<UiLib> uiLib;
    std::unique_ptr<UiWidget> uiWidget;
    // Not started: the distance texts and the offline map's level fields.
    std::unique_ptr<GpsLib> gpsLib;
    std::function<void(UiTestApp&)> onStart;
};

// The shipped pictures the build draws.
inline std::string builtResources() { return std::string(VALDORIA_BINARY_DIR) + "/resources"; }

// A driver running a fresh UiTestApp on a device preset.
struct UiDriver {
    explicit UiDriver(const std::string& device = "phone", bool landscape = false,
                      const std::string& platformName = "Android") {
        platform::DriverOptions o;
        o.device = device;
        o.landscape = landscape;
        o.platformName = platformName;
        o.resourceDir = builtResources();
        driver = std::make_unique<platform::Driver>(
            [this]() -> std::unique_ptr<platform::App> {
                auto a = std::make_unique<UiTestApp>();
                app = a.get();
                return a;
            },
            o);
    }
    UiLib& ui() { return *app->uiLib; }
    platform::System& sys() { return driver->system(); }

    UiTestApp* app = nullptr;
    std::unique_ptr<platform::Driver> driver;
};

}  // namespace valdoria::testing
