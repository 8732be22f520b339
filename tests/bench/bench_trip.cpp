// A trip of 30 days with every slot filled (two places and an event in each of the
// six slots of every day), headless, in process, over the installed scale-1 content:
// opening the trip screen up to its first drawn frame, and moving one entry from day 1
// to day 2 (the days read from myTrip.db, both written, the screen built again and the
// frame drawn). Beside them, the same reads and writes of myTrip.db in the sqlite3
// shell (the shell's start included, as a user of the shell would see it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchRuns.h"
#include "InstalledContent.h"
#include "app/Guide.h"
#include "app/screens/userTrip.h"
#include "platform/testing/Driver.h"

namespace {

namespace fs = std::filesystem;
using benchruns::Clock;
using benchruns::msSince;

constexpr int kDays = 30;
constexpr const char* kTripScene = "screens.userTrip";

struct TripRun {
    std::unique_ptr<platform::Driver> driver;
    std::int64_t tripId = 0;
    valdoria::Guide& guide() { return static_cast<valdoria::Guide&>(driver->app()); }
    valdoria::UserTrip* screen() {
        return dynamic_cast<valdoria::UserTrip*>(driver->system().scenes().getScene(kTripScene));
    }
};

// The guide on the home screen with the full trip stored.
TripRun bootWithTrip() {
    platform::DriverOptions options;
    options.language = benchcontent::kLanguage;
    options.now = benchcontent::kNow;
    options.resourceDir = benchcontent::resourceDir();
    options.settings["contentBase"] = benchcontent::kNoServer;
    const fs::path installed = benchcontent::installedDocuments();
    options.beforeStart = [installed](platform::System& sys) {
        fs::copy(installed, sys.folders().documents,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    };
    TripRun run;
    run.driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
    run.driver->idle();
    const fs::path docs = run.driver->system().folders().documents;
    const auto places = benchcontent::firstIds(docs / "data.db", "poi", 2);
    const auto events = benchcontent::firstIds(docs / "events.db", "events", 1);
    valdoria::UserDB& db = *run.guide().userDB;
    run.tripId = db.addTrip("Trente jours").value_or(0);
    for (int d = 2; d <= kDays; ++d) db.addDayToTrip(run.tripId, d);
    // All days in one transaction: a commit a day would sync the file thirty times a boot.
    std::vector<valdoria::TripDayRow> days = db.getTripDayListTable(run.tripId);
    for (valdoria::TripDayRow& day : days) {
        for (const auto& slot : valdoria::tripSlots()) {
            day.*slot.ids = places[0] + "," + places[1] + "," + events[0] + ",";
            day.*slot.types = "0,0,1,";
        }
    }
    db.updateTripDays(days);
    return run;
}

void openTrip(TripRun& run) {
    valdoria::goToScreen(run.driver->system().scenes(), kTripScene,
                         platform::SceneOptions{"", 0, {{"itemID", run.tripId}}});
}

// From the trip list's tap to the trip screen's first drawn frame.
void BM_OpenThirtyDayTripToFirstFrame(benchmark::State& state) {
    TripRun run = bootWithTrip();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        openTrip(run);
        run.driver->advance(0);
        benchmark::DoNotOptimize(run.driver->snapshot());
        const double ms = msSince(start);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        state.counters["rows"] = static_cast<double>(run.screen()->itemTable.size());
        run.driver->idle();
        run.driver->back();
        run.driver->idle();
        state.ResumeTiming();
    }
    benchruns::reportMedian(state, times);
}
BENCHMARK(BM_OpenThirtyDayTripToFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// One entry from day 1's morning to day 2's night and back on the next run: the days
// read, the two days written, the screen built again, the frame drawn.
void BM_MoveBetweenDays(benchmark::State& state) {
    TripRun run = bootWithTrip();
    openTrip(run);
    run.driver->idle();
    valdoria::UserTrip* trip = run.screen();
    std::vector<double> times;
    bool there = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Day 1 shows when the entry leaves it, day 2 when it comes back.
        trip->currentDay = there ? 2 : 1;
        trip->onBuildUI();
        const auto& entry = there ? trip->itemEntries.back() : trip->itemEntries.front();
        trip->moveSource = entry;
        const valdoria::ItemRef item = entry.item;
        const std::string to = there ? "trip.morning" : "trip.night";
        state.ResumeTiming();
        const auto start = Clock::now();
        trip->changePoiInTrip(item.itemId, item.type, run.tripId, there ? 1 : 2, to);
        benchmark::DoNotOptimize(run.driver->snapshot());
        const double ms = msSince(start);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        there = !there;
    }
    benchruns::reportMedian(state, times);
}
BENCHMARK(BM_MoveBetweenDays)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// The sqlite3 shell on a copy of the same myTrip.db.
void runShell(benchmark::State& state, const std::string& sql) {
    TripRun run = bootWithTrip();
    benchruns::timeSqliteShell(state, run.driver->system().folders().documents / "myTrip.db", sql);
}

// What opening reads: the trip and its days.
void BM_Sqlite3ShellOpenReads(benchmark::State& state) {
    runShell(state, "SELECT id, name, description FROM trip WHERE id = 1; SELECT * FROM day WHERE tripID = 1 ORDER BY id;");
}
BENCHMARK(BM_Sqlite3ShellOpenReads)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// What a move reads and writes: the trip's days, then two days in one transaction.
void BM_Sqlite3ShellMoveReadWrite(benchmark::State& state) {
    runShell(state,
             "SELECT * FROM day WHERE tripID = 1 ORDER BY id; BEGIN; "
             "UPDATE day SET morningId = morningId, morningType = morningType WHERE id = 1; "
             "UPDATE day SET nightId = nightId, nightType = nightType WHERE id = 2; COMMIT;");
}
BENCHMARK(BM_Sqlite3ShellMoveReadWrite)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
