// The browsing road on the scale-20 content, headless, in process: opening a theme
// (the look-ups of its tiles' enabled set and the tiles, up to the first drawn frame),
// the tap on a category tile and on the tile of all up to the first drawn frame of
// their lists (their first page; the rest comes after that frame), and the frame time
// while a list of more than 1,000 rows glides after a flick (each frame: the list
// moves, the rows coming into view are drawn, the frame is rendered). Beside them, in
// the sqlite3 shell on the same database (the shell's start included, as a user of
// the shell would see it): the whole theme's query, the tiles' look-ups and the
// category's list, these two with the guide's index attached.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "app/screens/whatToDo.h"
#include "platform/testing/Driver.h"

namespace {

namespace fs = std::filesystem;
using benchruns::Clock;
using benchruns::msSince;

using benchcontent::kLanguage;
constexpr int kScale = 20;
constexpr double kLat = 45.99, kLon = -73.27;
// The theme with the most places, so that the list passes 1,000 rows.
constexpr const char* kTheme = "v";
// One of its categories, of about 900 places.
constexpr const char* kCategory = "v12";
constexpr double kFrameMs = 1000.0 / 60;

// Offline: the list's pictures stay placeholders, no fetch runs beside the frames.
const benchcontent::ContentSetup kContent{kScale, {{"offlineMode", "yes"}}};

// The guide on the home screen over the installed content, with a location fix.
std::unique_ptr<platform::Driver> bootGuide() {
    platform::DriverOptions options;
    options.language = kLanguage;
    options.resourceDir = benchcontent::resourceDir();
    options.settings["contentBase"] = benchcontent::kNoServer;
    const fs::path docs = benchcontent::installedDocuments(kContent);
    options.beforeStart = [docs](platform::System& sys) {
        fs::copy(docs, sys.folders().documents, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        benchcontent::buildContentIndexes(sys.folders().documents);
    };
    auto driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
    driver->idle();
    driver->system().location().setPosition(kLat, kLon);
    driver->advance(0);
    return driver;
}

// One guide for the whole run (its boot copies and indexes 50 MB); each benchmark leaves it on home.
platform::Driver& sharedGuide() {
    static auto driver = bootGuide();
    return *driver;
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

// Home tile to the browser's first frame: the theme's query, the sort, the tiles, the drawing.
void BM_OpenThemeToFirstFrame(benchmark::State& state) {
    platform::Driver* driver = &sharedGuide();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        openTheme(*driver);
        driver->advance(0);
        benchmark::DoNotOptimize(driver->snapshot());
        const double ms = msSince(start);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        state.counters["enabled"] = static_cast<double>(browser(*driver)->catIdTable.size());
        state.PauseTiming();
        driver->back();
        driver->idle();
        state.ResumeTiming();
    }
    benchruns::reportMedian(state, times);
}
BENCHMARK(BM_OpenThemeToFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// A tile's work (as its callback runs it: the list pane built with its first page of
// rows) up to the first drawn frame of the list; the rest is read after it, untimed.
void timeTileToFirstList(benchmark::State& state, const std::string& code) {
    platform::Driver* driver = &sharedGuide();
    openTheme(*driver);
    driver->idle();
    std::vector<double> times;
    for (auto _ : state) {
        valdoria::WhatToDo* b = browser(*driver);
        const auto start = Clock::now();
        b->currentCatKey = code;
        b->onBuildScreen2(true);
        benchmark::DoNotOptimize(driver->snapshot());
        const double ms = msSince(start);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        driver->idle();
        state.counters["rows"] = static_cast<double>(b->itemTable->size());
        // The theme opened again, so that the tile's rows are read again.
        driver->back();
        driver->idle();
        driver->back();
        driver->idle();
        openTheme(*driver);
        driver->idle();
        state.ResumeTiming();
    }
    driver->back();
    driver->idle();
    benchruns::reportMedian(state, times);
}

void BM_CategoryListBuildAndFrame(benchmark::State& state) { timeTileToFirstList(state, valdoria::kAllCategories); }
BENCHMARK(BM_CategoryListBuildAndFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_CategoryTileToFirstList(benchmark::State& state) { timeTileToFirstList(state, kCategory); }
BENCHMARK(BM_CategoryTileToFirstList)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// Frame time while a list of more than 1,000 rows glides after a flick.
void BM_FlickFrame(benchmark::State& state) {
    platform::Driver* driver = &sharedGuide();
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
    driver->idle();
    for (int page = 0; page < 2; ++page) {
        driver->back();
        driver->idle();
    }
    benchruns::reportMedian(state, times);
}
BENCHMARK(BM_FlickFrame)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

// The browser's area and theme condition (around the fix, 100 km).
std::string themeWhere() {
    const valdoria::BoundingBox box = valdoria::GpsLib::gpsGetBoundingBox(kLat, kLon, 100);
    char sql[512];
    std::snprintf(sql, sizeof sql,
                  "lat >= %.10f AND lat <= %.10f AND lon >= %.10f AND lon <= %.10f AND eType LIKE '%%%s%%' ESCAPE '\\'",
                  box.latMin, box.latMax, box.lonMin, box.lonMax, kTheme);
    return sql;
}

// The theme's query of the browser in the sqlite3 shell, every column as the shell reads it.
void BM_Sqlite3ShellSameQuery(benchmark::State& state) {
    benchruns::timeSqliteShell(state, benchcontent::installedDocuments(kContent) / "data.db",
                               "SELECT * FROM poi WHERE " + themeWhere() + ";");
}
BENCHMARK(BM_Sqlite3ShellSameQuery)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// The guide's index of the places, built once into a work folder; the shell attaches it as
// the guide does.
std::string attachIndex() {
    static benchcontent::WorkFolder folder(benchcontent::newWorkFolder("browse-index"));
    static const fs::path index = [] {
        const fs::path built = folder.root / "data.db";
        std::string error;
        if (!valdoria::contentIndex::build(benchcontent::installedDocuments(kContent) / "data.db", built, {}, &error))
            throw std::runtime_error(error);
        return built;
    }();
    return "ATTACH DATABASE '" + index.string() + "' AS " + valdoria::contentIndex::kSchema + "; ";
}

// The tiles' enabled set in the shell: one look-up per code among that code's rows.
void BM_Sqlite3ShellTileLookups(benchmark::State& state) {
    std::string sql = attachIndex();
    for (const std::string& code : valdoria::WhatToDo::themeCodes(kTheme)) {
        sql += "SELECT 1 FROM contentIndex.codes_poi AS c CROSS JOIN poi ON poi.rowid = c.catRow WHERE c.catList = 'eCat' "
               "AND c.catCode = '" + code + "' AND " + themeWhere() + " LIMIT 1; ";
    }
    benchruns::timeSqliteShell(state, benchcontent::installedDocuments(kContent) / "data.db", sql);
}
BENCHMARK(BM_Sqlite3ShellTileLookups)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// The category's whole list in the shell, with the list's columns, through the index's codes.
void BM_Sqlite3ShellCategoryList(benchmark::State& state) {
    std::string columns;
    for (const auto& field : valdoria::contentFields::poiList()) columns += (columns.empty() ? "\"" : ", \"") + std::string(field.column) + "\"";
    const std::string code = kCategory;
    const std::string sql = attachIndex() + "SELECT " + columns +
                            " FROM poi WHERE rowid IN (SELECT catRow FROM contentIndex.codes_poi WHERE catList = 'eCat' AND catCode IN "
                            "(SELECT catCode FROM contentIndex.codeNames_poi WHERE catList = 'eCat' AND instr(catCode, '" + code +
                            "') > 0)) AND " + themeWhere() + " AND instr(eCat, '" + code + "') > 0;";
    benchruns::timeSqliteShell(state, benchcontent::installedDocuments(kContent) / "data.db", sql);
}
BENCHMARK(BM_Sqlite3ShellCategoryList)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
