// The search screens on the scale-20 content with the guide's content index, headless,
// in process: around me at the largest radius (its query, the distance sort and the
// first tab's list, up to the first drawn frame), and one keystroke of the text search
// (its query, the sort and the redrawn list, up to the drawn frame, once the debounce
// is due). Beside each, the same SQL in the sqlite3 shell on the same database (the
// shell's start included, as a user of the shell would see it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Guide.h"
#include "app/database/contentIndex.h"
#include "app/screens/aroundMe.h"
#include "app/screens/mainSearch.h"
#include "platform/storage/Zip.h"
#include "platform/testing/Driver.h"
#include "InstalledContent.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/Generator.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

using benchcontent::kDate;
using benchcontent::kLanguage;
using benchcontent::kSeed;
using benchcontent::WorkFolder;
constexpr int kScale = 20;
constexpr double kLat = 45.99, kLon = -73.27;
constexpr double kLargestRadiusKm = 225;
// The typed text before the measured key, and the key.
constexpr const char* kTyped = "cedre";
constexpr const char* kKey = "s";

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The documents folder of an earlier run with the scale-20 French content installed.
const fs::path& installedDocuments() {
    static const WorkFolder folder = [] {
        std::string pattern = (fs::temp_directory_path() / "valdoria-bench-search-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        const fs::path work = pattern;
        valdoria::contentgen::GeneratorOptions options;
        options.territoryFile = fs::path(VALDORIA_SOURCE_DIR) / "data/territory.json";
        options.outDir = work / "server";
        options.seed = kSeed;
        options.scale = kScale;
        options.date = kDate;
        std::string error;
        if (!valdoria::contentgen::generateContent(options, nullptr, &error)) throw std::runtime_error(error);
        const fs::path docs = work / "documents";
        fs::create_directories(docs);
        for (const auto& name : valdoria::UpdateApp::dbTable) {
            fs::path zip = options.outDir / valdoria::contentgen::kPackagesFolder / kLanguage / (name + ".zip");
            if (!platform::Zip::unpackInto(zip, docs, platform::ZipProgressFn{}, &error)) throw std::runtime_error(error);
        }
        std::ifstream in(options.outDir / valdoria::contentgen::kVersionsFile);
        const json versions = json::parse(in);
        // Offline: the list's pictures stay placeholders, no fetch runs beside the frames.
        json settings = {{"language", kLanguage}, {"offlineMode", "yes"}, {"queryRadius", kLargestRadiusKm}};
        for (const auto& name : valdoria::UpdateApp::dbTable) settings["dbFile-" + name] = versions[name];
        std::ofstream(docs / "dbVersions") << versions.dump();
        std::ofstream(docs / "appSettings.params") << settings.dump();
        return WorkFolder{work};
    }();
    return folder.root;
}

std::unique_ptr<platform::Driver> bootGuide() {
    platform::DriverOptions options;
    options.language = kLanguage;
    options.resourceDir = benchcontent::resourceDir();
    options.settings["contentBase"] = benchcontent::kNoServer;
    const fs::path docs = installedDocuments() / "documents";
    options.beforeStart = [docs](platform::System& sys) {
        const fs::path& own = sys.folders().documents;
        fs::copy(docs, own, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The index records the file it was built from: it is built on the copies, as a
        // package install builds it on the files it moves into place.
        fs::create_directories(own / valdoria::contentIndex::kFolder);
        std::string error;
        for (const char* file : {"data.db", "events.db"}) {
            if (!valdoria::contentIndex::build(own / file, valdoria::contentIndex::indexPathFor(own, file), {}, &error))
                throw std::runtime_error(error);
        }
    };
    auto driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
    driver->idle();
    driver->system().location().setPosition(kLat, kLon);
    driver->advance(0);
    driver->idle();
    return driver;
}

template <class S>
S* scene(platform::Driver& d, const char* name) {
    return dynamic_cast<S*>(d.system().scenes().getScene(name));
}

void report(benchmark::State& state, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
}

// The query and the first tab's list at the largest radius, up to the first drawn frame.
void BM_AroundMeLargestRadiusToFirstFrame(benchmark::State& state) {
    auto driver = bootGuide();
    valdoria::goToScreen(driver->system().scenes(), valdoria::AroundMe::kSceneName, platform::SceneOptions{"", 0, nullptr});
    driver->idle();
    auto* screen = scene<valdoria::AroundMe>(*driver, valdoria::AroundMe::kSceneName);
    if (!screen) throw std::runtime_error("no around-me screen");
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        screen->doQuery();
        screen->onBuildResultList();
        driver->advance(0);
        benchmark::DoNotOptimize(driver->snapshot());
        const double ms = msSince(start);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        state.counters["places"] = static_cast<double>(screen->itemTable->size());
        state.counters["events"] = static_cast<double>(screen->eventTable->size());
    }
    report(state, times);
}
BENCHMARK(BM_AroundMeLargestRadiusToFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// One key of the name search, from the debounce's turn to the redrawn list's frame.
void BM_SearchKeystrokeToRedrawnList(benchmark::State& state) {
    auto driver = bootGuide();
    valdoria::goToScreen(driver->system().scenes(), valdoria::MainSearch::kSceneName,
                         platform::SceneOptions{"", 0, {{"searchMode", "restricted"}}});
    driver->idle();
    auto* screen = scene<valdoria::MainSearch>(*driver, valdoria::MainSearch::kSceneName);
    if (!screen) throw std::runtime_error("no search screen");
    std::vector<double> times;
    for (auto _ : state) {
        screen->text = std::string(kTyped) + kKey;
        const auto start = Clock::now();
        screen->onUpdateList();
        driver->advance(0);
        benchmark::DoNotOptimize(driver->snapshot());
        const double ms = msSince(start);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        state.counters["rows"] = static_cast<double>(screen->itemTable->size());
    }
    report(state, times);
}
BENCHMARK(BM_SearchKeystrokeToRedrawnList)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void runShell(benchmark::State& state, const std::string& dbFile, const std::string& sql) {
    const std::string dbPath = (installedDocuments() / "documents" / dbFile).string();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"sqlite3", dbPath.c_str(), sql.c_str(), nullptr};
        if (posix_spawnp(&pid, "sqlite3", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0)
            throw std::runtime_error("no sqlite3 shell");
        int status = 0;
        ::waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        const double ms = msSince(start);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    report(state, times);
}

std::string boxSql(double km) {
    const valdoria::BoundingBox b = valdoria::GpsLib::gpsGetBoundingBox(kLat, kLon, km);
    char sql[256];
    std::snprintf(sql, sizeof sql, "lat >= %.10f AND lat <= %.10f AND lon >= %.10f AND lon <= %.10f", b.latMin,
                  b.latMax, b.lonMin, b.lonMax);
    return sql;
}

// The around-me places query at the largest radius in the shell (the events' is smaller).
void BM_Sqlite3ShellAroundMe(benchmark::State& state) {
    runShell(state, "data.db", "SELECT * FROM poi WHERE " + boxSql(kLargestRadiusKm) + ";");
}
BENCHMARK(BM_Sqlite3ShellAroundMe)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// The name search of the keystroke in the shell, in the around-me scope.
void BM_Sqlite3ShellNameSearch(benchmark::State& state) {
    runShell(state, "data.db",
             std::string("SELECT * FROM poi WHERE stripName LIKE '%") + kTyped + kKey + "%' ESCAPE '\\' AND " +
                 boxSql(valdoria::Query::kSearchRadiusKm) + ";");
}
BENCHMARK(BM_Sqlite3ShellNameSearch)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
