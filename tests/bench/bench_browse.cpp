// The browsing road on the scale-20 content, headless, in process: opening a theme
// (its query, the distance sort and the tiles, up to the first drawn frame), the
// tap on a category tile up to the first drawn frame of its list, and the frame time
// while a list of more than 1,000 rows glides after a flick (each frame: the list
// moves, the rows coming into view are drawn, the frame is rendered). Beside them,
// the theme's query in the sqlite3 shell on the same database (the shell's start
// included, as a user of the shell would see it).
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
#include "app/screens/whatToDo.h"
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
// The theme with the most places, so that the list passes 1,000 rows.
constexpr const char* kTheme = "v";
constexpr double kFrameMs = 1000.0 / 60;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The documents folder of an earlier run with the scale-20 French content installed.
const fs::path& installedDocuments() {
    static const WorkFolder folder = [] {
        std::string pattern = (fs::temp_directory_path() / "valdoria-bench-browse-XXXXXX").string();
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
        json settings = {{"language", kLanguage}, {"offlineMode", "yes"}};
        for (const auto& name : valdoria::UpdateApp::dbTable) settings["dbFile-" + name] = versions[name];
        std::ofstream(docs / "dbVersions") << versions.dump();
        std::ofstream(docs / "appSettings.params") << settings.dump();
        return WorkFolder{work};
    }();
    return folder.root;
}

fs::path resourceDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "resources"; }

// The guide on the home screen over the installed content, with a location fix.
std::unique_ptr<platform::Driver> bootGuide() {
    platform::DriverOptions options;
    options.language = kLanguage;
    options.resourceDir = resourceDir();
    options.settings["contentBase"] = "http://127.0.0.1:9";
    const fs::path docs = installedDocuments() / "documents";
    options.beforeStart = [docs](platform::System& sys) {
        fs::copy(docs, sys.folders().documents, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    };
    auto driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
    driver->idle();
    driver->system().location().setPosition(kLat, kLon);
    driver->advance(0);
    return driver;
}

valdoria::WhatToDo* browser(platform::Driver& d) {
    return dynamic_cast<valdoria::WhatToDo*>(d.system().scenes().getScene(valdoria::WhatToDo::kSceneName));
}

void openTheme(platform::Driver& d) {
    valdoria::goToScreen(d.system().scenes(), valdoria::WhatToDo::kSceneName,
                         platform::SceneOptions{"", 0, {{"catId", kTheme}, {"titleId", "home.visitePatrimoine"}}});
}

const platform::DisplayObject* findNamed(const platform::Group& group, const std::string& name) {
    for (const auto& child : group.children()) {
        if (child->name == name) return child.get();
        if (auto* inner = dynamic_cast<const platform::Group*>(child.get()))
            if (auto* found = findNamed(*inner, name)) return found;
    }
    return nullptr;
}

void report(benchmark::State& state, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
}

// Home tile to the browser's first frame: the theme's query, the sort, the tiles, the drawing.
void BM_OpenThemeToFirstFrame(benchmark::State& state) {
    auto driver = bootGuide();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        openTheme(*driver);
        driver->advance(0);
        benchmark::DoNotOptimize(driver->snapshot());
        const double ms = msSince(start);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        state.counters["rows"] = static_cast<double>(browser(*driver)->itemTable->size());
        state.PauseTiming();
        driver->back();
        driver->idle();
        state.ResumeTiming();
    }
    report(state, times);
}
BENCHMARK(BM_OpenThemeToFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// The category tile's work (as its callback runs it: the list pane built with its first
// page of rows) up to the first drawn frame of the list.
void BM_CategoryListBuildAndFrame(benchmark::State& state) {
    auto driver = bootGuide();
    openTheme(*driver);
    driver->idle();
    std::vector<double> times;
    for (auto _ : state) {
        valdoria::WhatToDo* b = browser(*driver);
        const auto start = Clock::now();
        b->currentCatKey = valdoria::kAllCategories;
        b->onBuildScreen2(true);
        driver->advance(0);
        benchmark::DoNotOptimize(driver->snapshot());
        const double ms = msSince(start);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        driver->idle();
        driver->back();
        driver->idle();
        state.ResumeTiming();
    }
    report(state, times);
}
BENCHMARK(BM_CategoryListBuildAndFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// Frame time while a list of more than 1,000 rows glides after a flick.
void BM_FlickFrame(benchmark::State& state) {
    auto driver = bootGuide();
    openTheme(*driver);
    driver->idle();
    valdoria::WhatToDo* b = browser(*driver);
    b->currentCatKey = valdoria::kAllCategories;
    b->onBuildScreen2(true);
    driver->idle();
    valdoria::ItemListView* list = b->listView();
    while (list->getNumRows() <= 1000 && list->isShowMore(list->getNumRows())) {
        list->scrollToIndex(list->getNumRows());
        driver->idle();
        const auto bounds = list->row(list->getNumRows())->contentBounds();
        driver->tapAt((bounds.xMin + bounds.xMax) / 2, (bounds.yMin + bounds.yMax) / 2);
        driver->idle();
    }
    list->setContentPosition({0, 0});
    state.counters["rows"] = static_cast<double>(list->getNumRows());
    const double w = driver->system().display().contentWidth(), h = driver->system().display().contentHeight();
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        if (list->getContentPosition().y < -list->scrollHeight() * 0.8) list->setContentPosition({0, 0});
        if (!list->isMoving()) driver->drag(w / 2, h * 0.8, w / 2, h * 0.2, 80);
        state.ResumeTiming();
        const auto start = Clock::now();
        driver->advance(kFrameMs);
        benchmark::DoNotOptimize(driver->snapshot());
        const double ms = msSince(start);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    report(state, times);
}
BENCHMARK(BM_FlickFrame)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

// The theme's query of the browser (around the fix, 100 km) in the sqlite3 shell.
void BM_Sqlite3ShellSameQuery(benchmark::State& state) {
    const fs::path db = installedDocuments() / "documents" / "data.db";
    const valdoria::BoundingBox box = valdoria::GpsLib::gpsGetBoundingBox(kLat, kLon, 100);
    char sql[512];
    std::snprintf(sql, sizeof sql,
                  "SELECT * FROM poi WHERE lat >= %.10f AND lat <= %.10f AND lon >= %.10f AND lon <= %.10f "
                  "AND eType LIKE '%%%s%%' ESCAPE '\\';",
                  box.latMin, box.latMax, box.lonMin, box.lonMax, kTheme);
    const std::string dbPath = db.string();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"sqlite3", dbPath.c_str(), sql, nullptr};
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
BENCHMARK(BM_Sqlite3ShellSameQuery)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
