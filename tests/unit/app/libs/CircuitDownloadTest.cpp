// Circuit package downloads against the content server, over packages that the
// content generator writes (pictures, stop databases and spoken commentary).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/Guide.h"
#include "platform/core/Console.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Zip.h"
#include "platform/testing/Driver.h"
#include "tools/contentgen/CircuitPackages.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentserver/ContentServer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using valdoria::DownloadLib;

// Downloads generated circuit packages through the real app code from a local content server, and
// checks what is kept in memory, on disk and in the saved store. The content and the server are
// made once and shared by the tests, while boot() starts a new app for a test and points its
// "dbVersions" file at the server. A test then starts a download with iCircuit, lets settle() run
// the virtual clock until nothing is busy, and reads the result through getICircuit, the files,
// the console and the server's request list. boot() must come before guide(), downloads() or
// documents(), which all use the driver.
struct Served {
    test_support::TempDir root;
    valdoria::contentgen::World world;
    std::unique_ptr<valdoria::contentserver::ContentServer> server;
};

// The static is initialised on first use, so the costly generation runs once per process. The
// fixed date and seed give the same circuits in each run.
Served& served() {
    static Served* s = [] {
        auto* made = new Served;
        valdoria::contentgen::GeneratorOptions options;
        options.territoryFile = fs::path(VALDORIA_SOURCE_DIR) / "data/territory.json";
        options.date = "2026-06-15";
        options.seed = 7;
        std::string error;
        if (!valdoria::contentgen::buildContentWorld(options, &made->world, &error) ||
            !valdoria::contentgen::writeCircuitPackages(made->world, made->root.path(), 2, nullptr, &error)) {
            // ASSERT macros return without a value and cannot be used in this lambda, which
            // returns a pointer, so failures are only recorded.
            ADD_FAILURE() << error;
        }
        made->server = std::make_unique<valdoria::contentserver::ContentServer>(made->root.path());
        // Port 0 lets the system pick a free port, which is why the tests ask baseUrl() for the
        // address.
        if (!made->server->start("127.0.0.1", 0, &error)) ADD_FAILURE() << error;
        return made;
    }();
    return *s;
}

// Gives the path as the server records it, so it serves both for expected URLs and for expected
// requests. For "fr" and "a.zip" it ends in "/fr/iCircuits/a.zip".
std::string packagePath(const std::string& language, const std::string& archive) {
    return std::string("/") + valdoria::contentgen::kPackagesFolder + "/" + language + "/iCircuits/" + archive;
}

class CircuitDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = platform::setConsoleSink([this](const std::string& line) { console.push_back(line); });
        // The server outlives a test, so faults and requests left by the previous one are cleared
        // here; tests compare the whole request list.
        served().server->clearFaults();
        served().server->clearRequests();
    }
    void TearDown() override {
        // The app goes first, so that lines it writes while shutting down still reach this test's
        // console.
        driver.reset();
        platform::setConsoleSink(previousSink_);
    }

    void boot(const std::string& language = "fr", bool withVersions = true) {
        platform::DriverOptions o;
        o.language = language;
        std::string path = served().server->baseUrl() + "/" + valdoria::contentgen::kPackagesFolder;
        // The file is written before the app starts, so it is already there when the app first
        // looks. The lambda holds copies of its values and does not depend on this call's locals.
        o.beforeStart = [withVersions, path](platform::System& sys) {
            if (withVersions) platform::writeFileAtomic(sys.folders().documents / "dbVersions", json{{"path", path}}.dump());
        };
        driver = std::make_unique<platform::Driver>(valdoria::makeGuide, o);
    }
    valdoria::Guide& guide() { return static_cast<valdoria::Guide&>(driver->app()); }
    DownloadLib& downloads() { return *guide().downloadLib; }
    fs::path documents() { return driver->system().folders().documents; }
    // Handles pending work, then moves the clock by 100 ms, at most 300 times: 30 s of virtual
    // time. False means that a download was still busy at the end, so callers assert the result.
    bool settle() {
        for (int i = 0; i < 300; ++i) {
            driver->idle();
            if (!downloads().busy()) return true;
            driver->advance(100);
        }
        return false;
    }
    const valdoria::contentgen::Circuit& circuit(int i) { return served().world.circuits[static_cast<std::size_t>(i)]; }
    // The parameter is a position in the generated list; the app knows a circuit by its id, as
    // text.
    std::string uId(int i) { return std::to_string(circuit(i).id); }
    std::string archive(int i) { return circuit(i).downloadFull + ".zip"; }
    // Keeps only the parameters of analytics events named "Circuit", in the order they were
    // recorded.
    std::vector<json> circuitEvents() {
        std::vector<json> events;
        for (const auto& call : driver->system().recorder().callsOf("analytics.logEvent")) {
            if (call.value("name", "") == "Circuit") events.push_back(call["params"]);
        }
        return events;
    }
    bool consoleHas(const std::string& part) const {
        return std::any_of(console.begin(), console.end(), [&](const auto& l) { return l.find(part) != std::string::npos; });
    }

    std::unique_ptr<platform::Driver> driver;
    std::vector<std::string> console;

private:
    platform::ConsoleSink previousSink_;
};

TEST_F(CircuitDownloadTest, ADownloadIsInstalledWithItsVersionAndLanguage) {
    boot("fr");
    ASSERT_TRUE(downloads().iCircuit(uId(0), archive(0), circuit(0).versionDate));
    // The second call comes while the first download still runs. It must return false and, as the
    // request list shows further down, not reach the server.
    EXPECT_FALSE(downloads().iCircuit(uId(0), archive(0), circuit(0).versionDate)) << "one download a circuit";
    {
        // During the download the entry has an id and a URL, but no version is stored yet: the
        // version appears only once the package is installed.
        auto [entry, version, language] = downloads().getICircuit(uId(0));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->downloadId);
        EXPECT_EQ(entry->downloadPathUrl, served().server->baseUrl() + packagePath("fr", archive(0)));
        EXPECT_TRUE(version.is_null());
    }
    ASSERT_TRUE(settle());
    auto [entry, version, language] = downloads().getICircuit(uId(0));
    ASSERT_NE(entry, nullptr) << "the entry of a finished download stays for the run";
    EXPECT_FALSE(entry->downloadId);
    EXPECT_FALSE(entry->percentage);
    EXPECT_EQ(version, circuit(0).versionDate);
    EXPECT_EQ(language, "fr");
    const fs::path folder = documents() / circuit(0).downloadFull;
    for (const char* file : {"fr/poi.db", "fr/stop1.wav", "stop1.jpg"}) EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
    EXPECT_TRUE(fs::is_regular_file(folder / (circuit(0).downloadFull + ".db")));
    // The archive passes through the temporary folder and must be gone after the installation.
    EXPECT_FALSE(fs::exists(driver->system().folders().temporary / archive(0)));
    EXPECT_EQ(served().server->requests(), std::vector<std::string>{packagePath("fr", archive(0))});
    ASSERT_EQ(circuitEvents().size(), 1u);
    EXPECT_EQ(circuitEvents()[0]["action"], "download");
    EXPECT_EQ(circuitEvents()[0]["id"], uId(0));

    // Saved at once, for the next run.
    json saved = json::parse(platform::readFile(documents() / DownloadLib::kStoreFile).value_or("null"));
    // The whole object is compared, so a third key in the store would fail the test too.
    EXPECT_EQ(saved, (json{{DownloadLib::kVersionPrefix + uId(0), circuit(0).versionDate},
                           {DownloadLib::kLanguagePrefix + uId(0), "fr"}}));
}

TEST(CircuitDownloadProgress, AWholePercentageAndAHundredWhenTheSizeIsUnknown) {
    struct Case {
        std::uint64_t done, total;
        int percent;
    };
    // The percentage is rounded to the nearest whole number: 4 of 1000 is 0.4 and gives 0, 5 of
    // 1000 is 0.5 and gives 1. A total of 0 gives 100 whatever was done, so there is no division
    // by zero.
    const Case cases[] = {{0, 1000, 0}, {4, 1000, 0}, {5, 1000, 1}, {333, 1000, 33}, {1000, 1000, 100}, {0, 0, 100},
                          {512, 0, 100}};
    for (const auto& c : cases) EXPECT_EQ(DownloadLib::progressPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

TEST_F(CircuitDownloadTest, RemovalForgetsTheCircuitAndSavesTheStore) {
    boot("fr");
    ASSERT_TRUE(downloads().iCircuit(uId(0), archive(0), circuit(0).versionDate));
    ASSERT_TRUE(settle());
    downloads().removeiCircuit(uId(0));
    auto [entry, version, language] = downloads().getICircuit(uId(0));
    EXPECT_EQ(entry, nullptr);
    EXPECT_TRUE(version.is_null());
    EXPECT_TRUE(language.is_null());
    auto saved = json::parse(platform::readFile(documents() / DownloadLib::kStoreFile).value_or("null"));
    // A missing file would parse as null, so an empty object proves that the store was written and
    // holds nothing.
    EXPECT_EQ(saved, json::object());
    // A circuit never downloaded: the store is saved unchanged.
    downloads().removeiCircuit("999");
    EXPECT_EQ(json::parse(platform::readFile(documents() / DownloadLib::kStoreFile).value_or("null")), json::object());
    EXPECT_TRUE(downloads().iCircuit(uId(0), archive(0), circuit(0).versionDate)) << "removed: downloadable again";
    ASSERT_TRUE(settle());
}

TEST_F(CircuitDownloadTest, RefusedArchivesLeaveNothingBehind) {
    boot("fr");
    // An installed version of circuit 0, which the refused archives must not touch.
    ASSERT_TRUE(downloads().iCircuit(uId(0), archive(0), circuit(0).versionDate));
    ASSERT_TRUE(settle());
    // Forgets the circuit but, as the read of poi.db below shows, leaves its files on disk. The
    // version is then set again by hand, so the circuit counts as installed without an entry from
    // this run.
    downloads().removeiCircuit(uId(0));
    downloads().props.set(DownloadLib::kVersionPrefix + uId(0), circuit(0).versionDate);
    const fs::path installed = documents() / circuit(0).downloadFull / "fr" / "poi.db";
    const std::string before = platform::readFile(installed).value_or("");
    // Without this check the comparison at the end could pass on two empty texts.
    ASSERT_FALSE(before.empty());

    const auto userDb = platform::readFile(documents() / "user.db");
    const fs::path site = served().root.path() / valdoria::contentgen::kPackagesFolder / "fr" / "iCircuits";
    const fs::path parts = served().root.path() / "parts";
    // Packs one-byte files under the given entry names and puts the archive where the server
    // offers the French packages. The parts folder is emptied first, so nothing from the previous
    // archive remains. It returns the name so that the table below can build its archives in
    // place.
    auto zipOf = [&](const std::string& name, const std::vector<std::string>& entries) {
        fs::remove_all(parts);
        for (const auto& e : entries) {
            fs::create_directories((parts / e).parent_path());
            platform::writeFileAtomic(parts / e, "x");
        }
        platform::Zip::pack(parts, entries, site / name);
        return name;
    };
    const std::string c = circuit(0).downloadFull;
    struct Case {
        const char* what;
        std::string archive;
    };
    // The first two archives also hold a proper entry under their own folder, so one entry outside
    // it must be enough to refuse the whole archive. "missing.zip" is never written.
    const Case cases[] = {
        {"an entry beside the circuit's folder", zipOf("beside.zip", {"beside/fr/poi.db", "user.db"})},
        {"another circuit's folder", zipOf("beside2.zip", {"beside2/fr/poi.db", c + "/fr/poi.db"})},
        {"no archive at all", [&] { platform::writeFileAtomic(site / "garbage.zip", "not a zip"); return std::string("garbage.zip"); }()},
        {"a missing package", "missing.zip"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        console.clear();
        // All cases use the same id. This call returns true only because the failure before it
        // left no entry behind.
        ASSERT_TRUE(downloads().iCircuit("77", k.archive, "2026-06-15"));
        ASSERT_TRUE(settle());
        auto [entry, version, language] = downloads().getICircuit("77");
        EXPECT_EQ(entry, nullptr) << "a failed download leaves no entry: the screen offers it again";
        EXPECT_TRUE(version.is_null());
        EXPECT_TRUE(consoleHas("is refused"));
        EXPECT_TRUE(downloads().lastFailure.count("77"));
        EXPECT_FALSE(fs::exists(driver->system().folders().temporary / k.archive)) << "the temporary file goes";
        EXPECT_EQ(platform::readFile(documents() / "user.db"), userDb) << "an entry beside the folder lands nowhere";
        // A refused archive is told on the console only; an unreachable server, tested further
        // down, does show an alert.
        EXPECT_FALSE(driver->system().native().currentAlert());
    }
    EXPECT_EQ(platform::readFile(installed).value_or(""), before);
    EXPECT_FALSE(fs::exists(documents() / "beside"));
    // The proper entry of beside.zip must not remain in the staging folder either.
    EXPECT_FALSE(fs::exists(documents() / DownloadLib::kStagingFolder / "beside"));
}

TEST_F(CircuitDownloadTest, NamesThatAreNoPlainCircuitNameStartNothing) {
    boot("fr");
    // Refused are an empty name, a name with nothing before ".zip", one without ".zip", one that
    // starts with a dot, and those with a path in them.
    for (const std::string name : {".zip", "../evil.zip", "a/b.zip", "circuit", ".hidden.zip", ""}) {
        SCOPED_TRACE(name);
        // The result is true although nothing starts, so true alone does not mean that a download
        // is running; the missing entry and the empty request list show it.
        EXPECT_TRUE(downloads().iCircuit("5", name, "2026-06-15"));
        EXPECT_EQ(std::get<0>(downloads().getICircuit("5")), nullptr);
    }
    EXPECT_TRUE(served().server->requests().empty());
    EXPECT_TRUE(circuitEvents().empty());
}

TEST_F(CircuitDownloadTest, WithoutAVersionsFileOrANetworkNothingIsKept) {
    boot("fr", false);
    // Without the versions file there is no server address, so no entry is made and no analytics
    // event is sent, though the call returns true.
    EXPECT_TRUE(downloads().iCircuit(uId(0), archive(0), circuit(0).versionDate));
    EXPECT_EQ(std::get<0>(downloads().getICircuit(uId(0))), nullptr);
    EXPECT_TRUE(consoleHas("we do not have any dbversion file"));
    EXPECT_TRUE(circuitEvents().empty());

    // A versions file that points at a closed port: the network error is told.
    platform::DriverOptions o;
    o.language = "fr";
    o.beforeStart = [](platform::System& sys) {
        platform::writeFileAtomic(sys.folders().documents / "dbVersions", json{{"path", "http://127.0.0.1:1/x"}}.dump());
    };
    driver = std::make_unique<platform::Driver>(valdoria::makeGuide, o);
    EXPECT_TRUE(downloads().iCircuit(uId(0), archive(0), circuit(0).versionDate));
    ASSERT_TRUE(settle());
    EXPECT_EQ(std::get<0>(downloads().getICircuit(uId(0))), nullptr);
    auto alert = driver->system().native().currentAlert();
    // The alert must exist before its buttons are read.
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->buttons.size(), 1u);
}

}  // namespace
