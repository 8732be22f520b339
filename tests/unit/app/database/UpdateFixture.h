#pragma once
// The content update against a real content server: the content generator's
// packages (scale 1, fixed seed and date, with the first two circuits' packages) are
// made once per test run and served by the content server on a free loopback port.
// Each test gets its own site on that server (the packages linked in, its own
// versions file, which it may change) and boots the whole guide on the headless
// driver with that site as its content base, optionally over content installed by
// an earlier run.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Guide.h"
#include "platform/core/Console.h"
#include "platform/testing/Driver.h"
#include "tools/contentserver/ContentServer.h"

namespace update_test {

namespace fs = std::filesystem;
using nlohmann::json;

inline constexpr std::uint64_t kSeed = 20260615;
inline constexpr const char* kDate = "2026-06-15";
inline constexpr const char* kStamp = "2026-06-15";
inline constexpr const char* kNewStamp = "2026-06-16";
inline constexpr const char* kNow = "2026-06-15 10:00";
// Where a run that installed something ends: the re-initialisation goes on to the new-features pages at once.
inline constexpr const char* kAfterReInit = "screens.showFeatures";

// What the run's generator made and the server that serves it (made on first use).
struct Content {
    fs::path root;
    fs::path generated;  // the generator's output folder
    std::map<std::string, fs::path> installed;  // by language: a documents folder with every package unpacked
    std::unique_ptr<valdoria::contentserver::ContentServer> server;
};
Content& content();

// Leaves in a documents folder what an earlier run in that language left: every package
// unpacked, the versions file, and its stamps in the settings (which the caller writes).
void installEarlierRun(const fs::path& docs, const std::string& language, const json& versions, json& settings);

// One test's part of the server: "<server>/<name>/valdoria/...".
class Site {
public:
    explicit Site(const std::string& name);
    ~Site();

    std::string base() const;
    // The server path of the versions file and of a package ("/s3/valdoria/content/fr/data.zip").
    std::string versionsPath() const;
    std::string packagePath(const std::string& lang, const std::string& name) const;
    fs::path packageFile(const std::string& lang, const std::string& name) const;
    // Puts bytes (or nothing, when absent) where the package was, without touching the shared copy.
    void replacePackage(const std::string& lang, const std::string& name, const std::optional<std::string>& bytes);

    // The versions file the site serves; write() publishes changes, writeRaw() any bytes.
    json versions;
    void write() const { writeRaw(versions.dump(2)); }
    void writeRaw(const std::string& bytes) const;

private:
    std::string name_;
    fs::path folder_;
};

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Boots the guide in language; with installedLanguage, over the content of an earlier run
    // in that language, its stamps (those the site lists now) and its versions file.
    platform::Driver& boot(const std::string& language = "fr",
                           const std::optional<std::string>& installedLanguage = std::nullopt,
                           json settings = json::object());

    valdoria::Guide& guide() { return static_cast<valdoria::Guide&>(driver->app()); }
    valdoria::UpdateApp& update() { return *guide().updateApp; }
    platform::System& sys() { return driver->system(); }
    fs::path documents() { return sys().folders().documents; }

    // Lets workers finish and moves the clock in poll steps until done() holds; false when it
    // never does within a minute of the virtual clock.
    bool runUntil(const std::function<bool()>& done);
    // Until the running update has nothing more to do: no run, no download, no poll.
    bool settle();

    // The packages of this site that were asked for, as "<lang>/<name>", in order.
    std::vector<std::string> packageRequests() const;
    std::vector<std::string> siteRequests() const;
    // Every content file of the documents folder with a digest of its bytes.
    std::map<std::string, std::string> installedFiles() { return filesIn(documents()); }
    static std::map<std::string, std::string> filesIn(const fs::path& folder);
    // The names whose digests differ or that only one side has; empty when the two agree.
    static std::string differences(const std::map<std::string, std::string>& actual,
                                   const std::map<std::string, std::string>& expected);
    // The content reads back through the queries, and start-up would find it usable.
    void expectContentReadable();
    std::optional<platform::AlertInfo> alert() { return sys().native().currentAlert(); }
    json stamp(const std::string& name) { return guide().appProps->get(std::string("dbFile-") + name); }
    bool consoleHas(const std::string& part) const;
    // The UI context's hour-glass: every call of this boot ({"mode", "value", "title"}), and whether it is up.
    std::vector<json> hourGlassCalls() { return sys().recorder().callsOf("hourGlass"); }
    bool hourGlassShown() { return static_cast<bool>(guide().uiLib->displayHourGlassObj); }

    // A new site, with the packages as generated and their stamps.
    void freshSite();

    std::unique_ptr<Site> site;
    std::unique_ptr<platform::Driver> driver;
    std::vector<std::string> console;

private:
    platform::ConsoleSink previousSink_;
};

// A closed loopback port: nothing answers there.
int deadPort();

}  // namespace update_test
