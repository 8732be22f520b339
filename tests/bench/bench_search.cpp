// The search screens on the scale-20 content with the guide's content index, headless,
// in process: around me at the largest radius (the first tab's first page read and drawn
// up to the frame that shows it, then the rest of the lists read and merged; and, for
// comparison, both lists read whole before the list is drawn), and one keystroke of the
// text search (its query, the sort and the redrawn list, up to the drawn frame, once the
// debounce is due: its first page up to the frame that shows it, then the rest). Beside each, the same SQL in the sqlite3 shell on the same database
// (the shell's start included, as a user of the shell would see it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchRuns.h"
#include "InstalledContent.h"
#include "app/Guide.h"
#include "app/database/contentFields.h"
#include "app/database/contentIndex.h"
#include "app/screens/aroundMe.h"
#include "app/screens/mainSearch.h"
#include "platform/testing/Driver.h"

namespace {

namespace fs = std::filesystem;
using benchruns::Clock;
using benchruns::msSince;

using benchcontent::kLanguage;
constexpr int kScale = 20;
constexpr double kLat = 45.99, kLon = -73.27;
constexpr double kLargestRadiusKm = 225;
// The letter of the places the screen's first tab (sport and nature) lists.
constexpr const char* kDefaultTabLetter = "n";
// The typed text before the measured key, and the key.
constexpr const char* kTyped = "cedre";
constexpr const char* kKey = "s";

// Offline: the list's pictures stay placeholders, no fetch runs beside the frames.
const benchcontent::ContentSetup kContent{kScale, {{"offlineMode", "yes"}, {"queryRadius", kLargestRadiusKm}}};

// Booted once per benchmark and kept for its repetitions: each boot copies and indexes 40 MB.
std::unique_ptr<platform::Driver> bootGuide() {
    platform::DriverOptions options;
    options.language = kLanguage;
    options.resourceDir = benchcontent::resourceDir();
    options.settings["contentBase"] = benchcontent::kNoServer;
    const fs::path docs = benchcontent::installedDocuments(kContent);
    options.beforeStart = [docs](platform::System& sys) {
        const fs::path& own = sys.folders().documents;
        fs::copy(docs, own, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        benchcontent::buildContentIndexes(own);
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

// Times a screen's first page up to the drawn frame that shows it ("median_ms"), then,
// apart, the rest of its list read and merged under the drawn rows up to the next frame
// ("rest_median_ms"); each iteration reads the page again with drawPage.
template <class Screen, class DrawPage, class CountRest>
void timePageThenRest(benchmark::State& state, platform::Driver& driver, Screen& screen, DrawPage drawPage,
                      CountRest countRest) {
    std::vector<double> times, rest;
    for (auto _ : state) {
        const auto start = Clock::now();
        drawPage();
        benchmark::DoNotOptimize(driver.snapshot());
        const double ms = msSince(start);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        state.counters["pageRows"] = static_cast<double>(screen.itemTable->size());
        const auto restStart = Clock::now();
        screen.readRest();
        driver.advance(0);
        benchmark::DoNotOptimize(driver.snapshot());
        rest.push_back(msSince(restStart));
        countRest();
    }
    benchruns::reportMedian(state, times);
    benchruns::reportMedian(state, rest, "rest_median_ms");
}

valdoria::AroundMe* openAroundMe(platform::Driver& driver) {
    valdoria::goToScreen(driver.system().scenes(), valdoria::AroundMe::kSceneName, platform::SceneOptions{"", 0, nullptr});
    driver.idle();
    auto* screen = scene<valdoria::AroundMe>(driver, valdoria::AroundMe::kSceneName);
    if (!screen) throw std::runtime_error("no around-me screen");
    return screen;
}

// The first tab's first page at the largest radius, as the screen's query timer reads and
// draws it, up to the drawn frame that shows it (the host draws before the rest is read);
// then, timed apart, the rest of both lists read and merged under the drawn rows, up to
// the next frame.
void BM_AroundMeLargestRadiusToFirstFrame(benchmark::State& state) {
    static auto driver = bootGuide();
    static valdoria::AroundMe* screen = openAroundMe(*driver);
    timePageThenRest(
        state, *driver, *screen,
        [] {
            screen->doFirstPageQuery();
            screen->onBuildResultList();
        },
        [&] {
            state.counters["places"] = static_cast<double>(screen->itemTable->size());
            state.counters["events"] = static_cast<double>(screen->eventTable->size());
        });
}
BENCHMARK(BM_AroundMeLargestRadiusToFirstFrame)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);


// One key of the name search, from the debounce's turn to the redrawn list's frame.
valdoria::MainSearch* openSearch(platform::Driver& driver) {
    valdoria::goToScreen(driver.system().scenes(), valdoria::MainSearch::kSceneName,
                         platform::SceneOptions{"", 0, {{"searchMode", "restricted"}}});
    driver.idle();
    auto* screen = scene<valdoria::MainSearch>(driver, valdoria::MainSearch::kSceneName);
    if (!screen) throw std::runtime_error("no search screen");
    return screen;
}

// The list's first page is drawn before the rest of it is read: the key is timed to the
// drawn frame that shows the page, and the rest of the list, read and merged under the
// drawn rows up to the next frame, apart.
void BM_SearchKeystrokeToRedrawnList(benchmark::State& state) {
    static auto driver = bootGuide();
    static valdoria::MainSearch* screen = openSearch(*driver);
    timePageThenRest(
        state, *driver, *screen,
        [] {
            screen->text = std::string(kTyped) + kKey;
            screen->onUpdateList();
        },
        [&] { state.counters["rows"] = static_cast<double>(screen->itemTable->size()); });
}
BENCHMARK(BM_SearchKeystrokeToRedrawnList)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void runShell(benchmark::State& state, const std::string& dbFile, const std::string& sql) {
    benchruns::timeSqliteShell(state, benchcontent::installedDocuments(kContent) / dbFile, sql);
}

std::string boxSql(double km) {
    const valdoria::BoundingBox b = valdoria::GpsLib::gpsGetBoundingBox(kLat, kLon, km);
    char sql[256];
    std::snprintf(sql, sizeof sql, "lat >= %.10f AND lat <= %.10f AND lon >= %.10f AND lon <= %.10f", b.latMin,
                  b.latMax, b.lonMin, b.lonMax);
    return sql;
}

// The columns the lists read, as the query module selects them.
std::string listColumns() {
    std::string list;
    for (const auto& field : valdoria::contentFields::poiList()) list += (list.empty() ? "\"" : ", \"") + std::string(field.column) + "\"";
    return list;
}

// The around-me places query at the largest radius in the shell (the events' is smaller), read
// through the table as the query module reads a box that holds most of it.
void BM_Sqlite3ShellAroundMe(benchmark::State& state) {
    runShell(state, "data.db", "SELECT " + listColumns() + " FROM poi NOT INDEXED WHERE " + boxSql(kLargestRadiusKm) + ";");
}
BENCHMARK(BM_Sqlite3ShellAroundMe)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The first tab's first page in the shell: the places of its letter in the box, nearest
// first (by a flat distance, which orders a page the same way), the first 49.
void BM_Sqlite3ShellAroundMeFirstPage(benchmark::State& state) {
    char order[256];
    std::snprintf(order, sizeof order, " ORDER BY (lat - %.10f) * (lat - %.10f) + (lon - %.10f) * (lon - %.10f) * %.10f LIMIT %zu;",
                  kLat, kLat, kLon, kLon, std::pow(std::cos(kLat * valdoria::GpsLib::kPi / 180), 2),
                  valdoria::ItemListView::kPageSize);
    runShell(state, "data.db",
             "SELECT " + listColumns() + " FROM poi NOT INDEXED WHERE " + boxSql(kLargestRadiusKm) + " AND instr(eCat, '" +
                 kDefaultTabLetter + "') > 0" + order);
}
BENCHMARK(BM_Sqlite3ShellAroundMeFirstPage)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The name search of the keystroke in the shell, in the around-me scope.
void BM_Sqlite3ShellNameSearch(benchmark::State& state) {
    runShell(state, "data.db",
             "SELECT " + listColumns() + " FROM poi WHERE stripName LIKE '%" + kTyped + kKey + "%' ESCAPE '\\' AND " +
                 boxSql(valdoria::Query::kSearchRadiusKm) + ";");
}
BENCHMARK(BM_Sqlite3ShellNameSearch)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
