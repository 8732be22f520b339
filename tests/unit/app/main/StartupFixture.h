#pragma once
// Boots the whole guide on the headless host, optionally over the files of an
// earlier run (a settings file, installed content), and reads back what it left
// in the documents folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Guide.h"
#include "platform/core/Console.h"
#include "platform/storage/Sqlite.h"
#include "platform/testing/Driver.h"

namespace startup_test {

namespace fs = std::filesystem;
using nlohmann::json;

inline constexpr const char* kSettingsFile = "appSettings.params";

// What the documents folder holds when the app starts.
struct EarlierRun {
    std::optional<std::string> settingsText;  // the settings file as written, if any
    bool contentInstalled = false;            // usable content is there (a versions file, a place database)
};

// The least content that counts as usable: a versions file and a place database whose
// settings row has the content format the guide reads.
inline void installMinimalContent(const fs::path& docs) {
    std::ofstream(docs / "dbVersions") << "{}";
    auto db = platform::Database::openReadWrite(docs / "data.db", true);
    ASSERT_TRUE(db && db->exec("CREATE TABLE settings (dbVersion INTEGER); INSERT INTO settings VALUES (4);"));
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = platform::setConsoleSink([this](const std::string& line) { console.push_back(line); });
    }
    void TearDown() override {
        driver.reset();
        platform::setConsoleSink(previousSink_);
    }

    platform::Driver& boot(platform::DriverOptions options = {}, EarlierRun earlier = {}) {
        options.beforeStart = [earlier](platform::System& sys) {
            const fs::path& docs = sys.folders().documents;
            if (earlier.settingsText) std::ofstream(docs / kSettingsFile, std::ios::binary) << *earlier.settingsText;
            if (earlier.contentInstalled) installMinimalContent(docs);
        };
        driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
        return *driver;
    }
    platform::Driver& bootWithSettings(const json& settings, platform::DriverOptions options = {}) {
        return boot(std::move(options), EarlierRun{settings.dump(), true});
    }

    valdoria::Guide& guide() { return static_cast<valdoria::Guide&>(driver->app()); }
    platform::System& sys() { return driver->system(); }
    fs::path documents() { return sys().folders().documents; }
    bool settingsFileExists() { return fs::exists(documents() / kSettingsFile); }
    json settingsFile() {
        std::ifstream in(documents() / kSettingsFile);
        return json::parse(in, nullptr, false);
    }
    void systemEvent(platform::SystemEventType type, const std::string& url = "") {
        sys().runtime().system.emit(platform::SystemEvent{type, url});
        driver->advance(0);
    }
    std::vector<json> analyticsEvents(const std::string& name) {
        std::vector<json> events;
        for (auto& call : sys().recorder().callsOf("analytics.logEvent")) {
            if (call.value("name", "") == name) events.push_back(call);
        }
        return events;
    }
    bool consoleHas(const std::string& part) const {
        for (auto& line : console)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<platform::Driver> driver;
    std::vector<std::string> console;

private:
    platform::ConsoleSink previousSink_;
};

}  // namespace startup_test
