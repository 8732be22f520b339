#pragma once
// A screen for the tests of the common screen pattern: it follows the traits it is
// given and writes every lifecycle step it sees into a shared log, as
// "<name>:<step>", so a test compares whole sequences of events.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Guide.h"
#include "app/screens/Screen.h"
#include "platform/testing/Driver.h"

namespace screens_test {

using nlohmann::json;

struct EventLog {
    std::vector<std::string> lines;
    void add(const std::string& line) { lines.push_back(line); }
    // The lines since the last take, and a fresh start.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

class Probe : public valdoria::Screen {
public:
    Probe(valdoria::Guide& guide, valdoria::ScreenTraits traits, EventLog& log)
        : Screen(guide, std::move(traits)), log_(log) {}

    int builds = 0;
    int dataRuns = 0;

    using Screen::goTo;
    using Screen::keepForLife;
    using Screen::keepWhileShown;
    using Screen::showOverlay;

    void onCreateData(const json& createParams) override {
        ++dataRuns;
        log_.add(name() + ":create " + createParams.dump());
    }

protected:
    void buildUI(platform::Group&) override { ++builds; }
    void willShow() override { log_.add(name() + ":show will"); }
    void didShow() override { log_.add(name() + ":show did"); }
    void willHide() override { log_.add(name() + ":hide will"); }
    void didHide() override { log_.add(name() + ":hide did"); }
    void destroyed() override { log_.add(name() + ":destroy"); }

private:
    EventLog& log_;
};

// The guide booted with nothing installed (the first-install screen is up), and probes
// registered under the names a test gives.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { boot(); }

    void boot(json storedSettings = json::object()) {
        driver.reset();
        platform::DriverOptions options;
        options.beforeStart = [storedSettings](platform::System& sys) {
            if (!storedSettings.empty()) {
                std::ofstream(sys.folders().documents / "appSettings.params") << storedSettings.dump();
            }
        };
        driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
        driver->idle();
        log.take();
    }

    void registerProbe(const std::string& name, valdoria::ScreenTraits traits = {}) {
        guide().sys().scenes().registerScene(
            name, [this, traits] { return std::make_unique<Probe>(guide(), traits, log); });
    }
    // A root screen: no back step, never removed by itself.
    static valdoria::ScreenTraits rootTraits() {
        valdoria::ScreenTraits traits;
        traits.removal = valdoria::Removal::Others;
        traits.pushesBackStep = false;
        return traits;
    }
    static valdoria::ScreenTraits overlayTraits() {
        valdoria::ScreenTraits traits;
        traits.removal = valdoria::Removal::Overlay;
        traits.rebuild = valdoria::RebuildAtShow::Never;
        traits.back = valdoria::BackStepStyle{"", std::nullopt, false};
        return traits;
    }

    valdoria::Guide& guide() { return static_cast<valdoria::Guide&>(driver->app()); }
    platform::SceneManager& scenes() { return guide().sys().scenes(); }
    Probe* probe(const std::string& name) { return dynamic_cast<Probe*>(scenes().getScene(name)); }
    size_t backEntries() { return guide().helperLib->backButtonStack->size(); }
    // Goes to a scene at once and lets the change end.
    void show(const std::string& name, json params = nullptr) {
        scenes().gotoScene(name, platform::SceneOptions{"", 0, std::move(params)});
        driver->idle();
    }
    // Lets a change with an effect run to its end.
    void finish() { driver->advance(kPastEffectMs); }

    static constexpr double kPastEffectMs = 600;

    EventLog log;  // before the driver: the probes it owns write here until they go
    std::unique_ptr<platform::Driver> driver;
};

}  // namespace screens_test
