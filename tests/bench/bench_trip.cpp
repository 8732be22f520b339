// A trip of 30 days with every slot filled (two places and an event in each of the
// six slots of every day), headless, in process, over the installed scale-1 content:
// opening the trip screen up to its first drawn frame, and moving one entry from day 1
// to day 2 (the days read from myTrip.db, both written, the screen built again and the
// frame drawn). Beside them, the same reads and writes of myTrip.db in the sqlite3
// shell (the shell's start included, as a user of the shell would see it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "InstalledContent.h"
#include "app/Guide.h"
#include "app/screens/userTrip.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/testing/Driver.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDays = 30;
constexpr const char* kTripScene = "screens.userTrip";

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void report(benchmark::State& state, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
}

std::vector<std::string> firstIds(const fs::path& file, const char* table, int count) {
    auto db = platform::Database::openReadOnly(file);
    std::vector<std::string> ids;
    auto st = db ? db->prepare(std::string("SELECT id FROM ") + table + " ORDER BY id LIMIT :n") : std::nullopt;
    if (st) st->bind("n", static_cast<std::int64_t>(count));
    while (st && st->step()) ids.push_back(st->text(0).value_or(""));
    if (static_cast<int>(ids.size()) < count) throw std::runtime_error(std::string("too few rows in ") + table);
    return ids;
}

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
    const fs::path root = benchcontent::installedTemplate() / "template";
    options.beforeStart = [root](platform::System& sys) {
        fs::copy(root / "documents", sys.folders().documents,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    };
    TripRun run;
    run.driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
    run.driver->idle();
    const fs::path docs = run.driver->system().folders().documents;
    const auto places = firstIds(docs / "data.db", "poi", 2);
    const auto events = firstIds(docs / "events.db", "events", 1);
    valdoria::UserDB& db = *run.guide().userDB;
    run.tripId = db.addTrip("Trente jours").value_or(0);
    for (int d = 2; d <= kDays; ++d) db.addDayToTrip(run.tripId, d);
    for (valdoria::TripDayRow day : db.getTripDayListTable(run.tripId)) {
        for (const auto& slot : valdoria::tripSlots()) {
            day.*slot.ids = places[0] + "," + places[1] + "," + events[0] + ",";
            day.*slot.types = "0,0,1,";
        }
        db.updateTripDay(day);
    }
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
    report(state, times);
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
    report(state, times);
}
BENCHMARK(BM_MoveBetweenDays)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// The sqlite3 shell on a copy of the same myTrip.db.
void runShell(benchmark::State& state, const std::string& sql) {
    TripRun run = bootWithTrip();
    const std::string db = (run.driver->system().folders().documents / "myTrip.db").string();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"sqlite3", db.c_str(), sql.c_str(), nullptr};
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
