// The account screen on a phone, headless, in process, against the real local backend
// (parse-server on PostgreSQL on loopback; the one VALDORIA_BACKEND_INFO names, or one
// this binary starts with backend/server and stops at its end):
//   - sign-in: from the log-in button's tap, the form filled, to the first drawn frame
//     of the logged-in panel;
//   - backup: from the backup button's tap, with user databases holding 500 marks and
//     20 trips, to the first drawn frame of its confirmation (the archive packed,
//     uploaded, linked to the user).
// The screen learns each answer at its next 200 ms poll; the headless clock is virtual,
// so that wait is not in these times (on a device it adds up to 200 ms, 100 on average).
// Beside each, the same requests sent by curl, spawned, in the same run: "server_ms" is
// curl's own time of the transfers (the server's time on loopback), the iteration's
// time is the spawned curl's wall time; the app's overhead is its median over server_ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchRuns.h"
#include "InstalledContent.h"
#include "app/Guide.h"
#include "app/screens/myAccount.h"
#include "platform/native/NativeUI.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteTransaction.h"
#include "platform/testing/Driver.h"

namespace {

namespace fs = std::filesystem;
using benchruns::Clock;
using benchruns::msSince;
using nlohmann::json;
using valdoria::MyAccount;

constexpr const char* kPassword = "secret1";
constexpr int kFavorites = 200, kToSee = 200, kVisited = 100;  // 500 marks
constexpr int kTrips = 20, kDaysPerTrip = 5;
// Real time a request may take before the run is given up.
constexpr double kAnswerMs = 20000;

struct Backend {
    std::string serverUrl, appId, restKey;
    fs::path ownRun;  // set when this binary started the server
};

Backend readInfo(const fs::path& file) {
    std::ifstream in(file);
    const json info = json::parse(in, nullptr, false);
    if (!info.is_object()) throw std::runtime_error("no backend description in " + file.string());
    return {info.value("serverURL", ""), info.value("appId", ""), info.value("restKey", ""), {}};
}

fs::path serverScript() { return fs::path(VALDORIA_SOURCE_DIR) / "backend/server"; }

// Set before the benchmarks run.
Backend& backend() {
    static Backend b;
    return b;
}

// The server named by VALDORIA_BACKEND_INFO, or one started in a folder of this run's;
// its start overlaps the generation of the content.
void setUpBackendAndContent() {
    if (const char* info = std::getenv("VALDORIA_BACKEND_INFO"); info && *info) {
        backend() = readInfo(info);
        benchcontent::installedDocuments();
        return;
    }
    static const benchcontent::WorkFolder folder(benchcontent::newWorkFolder("backend"));
    const fs::path run = folder.root / "run";
    benchruns::Child starting = benchruns::startProgram({serverScript().string(), "start", run.string()});
    backend().ownRun = run;
    try {
        benchcontent::installedDocuments();
    } catch (...) {
        benchruns::finishProgram(starting);
        throw;
    }
    benchruns::finishProgram(starting);
    backend() = readInfo(run / "server.json");
    backend().ownRun = run;
}

void stopOwnBackend() {
    Backend& b = backend();
    if (b.ownRun.empty()) return;
    benchruns::runProgram({serverScript().string(), "stop", b.ownRun.string()});
    b.ownRun.clear();
}

// A file only its owner reads, for what curl must not show on its command line.
fs::path privateFile(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    return file;
}

// One guide for the whole run, on the account screen of a user with the marks and trips.
struct AccountRun {
    std::unique_ptr<platform::Driver> driver;
    std::string address;
    fs::path work;

    platform::System& sys() { return driver->system(); }
    valdoria::Guide& guide() { return static_cast<valdoria::Guide&>(driver->app()); }
    valdoria::Cloud& cloud() { return *guide().cloud; }
    std::string text(const std::string& key) { return guide().uiLib->text(key); }
    MyAccount* screen() { return dynamic_cast<MyAccount*>(sys().scenes().getScene(MyAccount::kSceneName)); }
    MyAccount::View view() {
        MyAccount* s = screen();
        return s && sys().scenes().currentSceneName() == MyAccount::kSceneName ? s->view() : MyAccount::View::None;
    }

    // Waits in real time for the client's requests, handing each answer to the guide.
    void answered() {
        const auto start = Clock::now();
        while (cloud().busy()) {
            if (msSince(start) > kAnswerMs) throw std::runtime_error("the backend did not answer");
            sys().loop().waitForPost(50);
            driver->advance(0);
        }
    }
    // The answers, then the screen's next poll.
    void answeredAndPolled() {
        answered();
        driver->advance(MyAccount::kPollMs);
    }
    void tap(const std::string& key) {
        if (!driver->tapText(text(key))) throw std::runtime_error("no \"" + text(key) + "\" on the account screen");
    }
    void fillPassword() {
        tap("account.pswdHint");
        platform::NativeUI& native = sys().native();
        while (native.focusedField() && !native.focusedField()->text().empty()) native.deleteBackward();
        if (!driver->type(kPassword)) throw std::runtime_error("no password field");
    }
    void openScreen() {
        valdoria::goToScreen(sys().scenes(), MyAccount::kSceneName, platform::SceneOptions{"", 0, nullptr});
        driver->advance(0);
        answeredAndPolled();
        driver->idle();
    }
    void toPanel() {
        if (view() != MyAccount::View::Panel) openScreen();
        if (view() != MyAccount::View::Panel) throw std::runtime_error("the account screen shows no panel");
        driver->idle();
    }
    void toLogInForm() {
        toPanel();
        tap("account.logOut");
        answered();
        tap("account.logIn");
        driver->idle();
        fillPassword();
        if (view() != MyAccount::View::LogIn) throw std::runtime_error("no log-in form");
    }
    std::string prop(const char* key) {
        const json v = guide().appProps->get(key);
        return v.is_string() ? v.get<std::string>() : std::string();
    }
};

// Written straight into the guide's user databases, one transaction a file: the app
// commits each mark on its own, which costs seconds of disk syncs for 500 of them.
void addMarksAndTrips(AccountRun& run) {
    const fs::path docs = run.sys().folders().documents;
    const auto places = benchcontent::firstIds(docs / "data.db", "poi", kFavorites);
    const auto events = benchcontent::firstIds(docs / "events.db", "events", 1);
    auto fail = [](const char* what) { throw std::runtime_error(std::string("cannot write the ") + what); };
    {
        auto db = platform::Database::openReadWrite(docs / valdoria::Cloud::kUserDatabase, false);
        if (!db) fail("marks");
        platform::Transaction transaction(*db);
        for (const auto& [list, count] : {std::pair{"favorite", kFavorites}, {"toSee", kToSee}, {"visited", kVisited}}) {
            for (int i = 0; i < count; ++i) {
                auto st = db->prepare(std::string("INSERT INTO ") + list + " (itemId, type) VALUES (:id, 0)");
                if (!st) fail("marks");
                st->bind("id", places[static_cast<std::size_t>(i)]);
                st->step();
            }
        }
        if (!transaction.commit()) fail("marks");
    }
    auto db = platform::Database::openReadWrite(docs / valdoria::Cloud::kTripDatabase, false);
    if (!db) fail("trips");
    platform::Transaction transaction(*db);
    std::string columns = "tripID, dayNum", values = ":trip, :day";
    for (const auto& slot : valdoria::tripSlots()) {
        columns += ", " + std::string(slot.idColumn) + ", " + std::string(slot.typeColumn);
        values += ", :ids, :types";
    }
    for (int t = 1; t <= kTrips; ++t) {
        auto trip = db->prepare("INSERT INTO trip (name, description) VALUES (:name, '')");
        if (!trip) fail("trips");
        trip->bind("name", "Voyage " + std::to_string(t));
        trip->step();
        const std::int64_t id = db->lastInsertRowId();
        for (int d = 1; d <= kDaysPerTrip; ++d) {
            auto day = db->prepare("INSERT INTO day (" + columns + ") VALUES (" + values + ")");
            if (!day) fail("trips");
            day->bind("trip", id);
            day->bind("day", static_cast<std::int64_t>(d));
            day->bind("ids", places[static_cast<std::size_t>(t)] + "," + places[static_cast<std::size_t>(t) + 1] + "," +
                                 events[0] + ",");
            day->bind("types", std::string("0,0,1,"));
            day->step();
        }
    }
    if (!transaction.commit()) fail("trips");
    // Read back through the app, as the backup will find them.
    const valdoria::UserDB& user = *run.guide().userDB;
    const std::size_t marks = user.queryRawUserchoiceItems("favorite").size() +
                              user.queryRawUserchoiceItems("toSee").size() +
                              user.queryRawUserchoiceItems("visited").size();
    if (marks != kFavorites + kToSee + kVisited) fail("marks");
    if (user.getAllMyTrip().size() != kTrips) fail("trips");
}

AccountRun& accountRun() {
    static std::unique_ptr<AccountRun> run;
    if (run) return *run;
    const Backend& b = backend();
    run = std::make_unique<AccountRun>();
    run->work = benchcontent::installedTemplate() / "account";
    fs::create_directories(run->work);
    fs::permissions(run->work, fs::perms::owner_all, fs::perm_options::replace);
    platform::DriverOptions options;
    options.language = benchcontent::kLanguage;
    options.now = benchcontent::kNow;
    options.resourceDir = benchcontent::resourceDir();
    options.settings = {{"contentBase", benchcontent::kNoServer},
                        {"backendUrl", b.serverUrl},
                        {"backendAppId", b.appId},
                        {"backendRestKey", b.restKey}};
    const fs::path docs = benchcontent::installedDocuments();
    options.beforeStart = [docs](platform::System& sys) {
        fs::copy(docs, sys.folders().documents, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    };
    run->driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
    run->driver->idle();
    addMarksAndTrips(*run);
    run->address = "bench." + std::to_string(std::random_device{}()) + "@valdoria-bench.example";
    run->cloud().createUser(run->address, kPassword, "Anne Roy", "CA", "Rivebourg");
    run->answered();
    if (run->cloud().userCreate != std::optional<std::string>("ok")) throw std::runtime_error("no account made");
    run->cloud().resetNotification();
    return *run;
}

// What curl sends with every request: the app's keys (and the session), from a file.
fs::path curlConfig(AccountRun& run, const std::string& name, bool withSession) {
    const Backend& b = backend();
    std::string config = "silent\nshow-error\nheader = \"X-Parse-Application-Id: " + b.appId +
                         "\"\nheader = \"X-Parse-REST-API-Key: " + b.restKey + "\"\n";
    if (withSession) config += "header = \"X-Parse-Session-Token: " + run.prop("accountSessionToken") + "\"\n";
    return privateFile(run.work / name, config);
}

struct CurlRun {
    double wallMs = 0, transferMs = 0;
    json answer;
};

// One request by a spawned curl; the answer's body is read when asked for.
CurlRun curl(const fs::path& config, std::vector<std::string> args, const std::string& url, const fs::path& answerFile) {
    std::vector<std::string> argv = {"curl", "-K", config.string(), "-o",
                                     answerFile.empty() ? "/dev/null" : answerFile.string(), "-w",
                                     "%{http_code} %{time_total}"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(url);
    const benchruns::ProgramRun p = benchruns::runProgram(argv, benchruns::Output::Keep);
    int status = 0;
    double seconds = 0;
    if (std::sscanf(p.out.c_str(), "%d %lf", &status, &seconds) != 2 || status < 200 || status >= 300)
        throw std::runtime_error("curl: " + url + " answered " + p.out);
    CurlRun r{p.ms, seconds * 1000, json()};
    if (!answerFile.empty()) {
        std::ifstream in(answerFile);
        r.answer = json::parse(in, nullptr, false);
    }
    return r;
}

// Where a tap's time went: its own work until the requests leave ("tap_ms": for the
// backup, the archive packed), the requests as the app sees them ("requests_ms"), and
// the screen's poll with the first drawn frame after it ("frame_ms").
struct Phases {
    std::vector<double> total, tap, requests, frame;

    void report(benchmark::State& state) const {
        benchruns::reportMedian(state, total);
        benchruns::reportMedian(state, tap, "tap_ms");
        benchruns::reportMedian(state, requests, "requests_ms");
        benchruns::reportMedian(state, frame, "frame_ms");
    }
};

// The tap on the button with that text up to the first frame drawn after the answers.
void timeTap(benchmark::State& state, AccountRun& run, const std::string& key, Phases& phases) {
    const auto start = Clock::now();
    run.tap(key);
    const double tapped = msSince(start);
    run.answered();
    const double answered = msSince(start);
    run.driver->advance(MyAccount::kPollMs);
    benchmark::DoNotOptimize(run.driver->snapshot());
    const double ms = msSince(start);
    phases.total.push_back(ms);
    phases.tap.push_back(tapped);
    phases.requests.push_back(answered - tapped);
    phases.frame.push_back(ms - answered);
    state.SetIterationTime(ms / 1000);
}

void BM_SignInToLoggedInPanel(benchmark::State& state) {
    AccountRun& run = accountRun();
    Phases phases;
    for (auto _ : state) {
        state.PauseTiming();
        run.toLogInForm();
        state.ResumeTiming();
        timeTap(state, run, "account.logIn", phases);
        if (run.view() != MyAccount::View::Panel) {
            state.SkipWithError("no logged-in panel after the log-in");
            return;
        }
    }
    phases.report(state);
}
BENCHMARK(BM_SignInToLoggedInPanel)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The log-in request of the sign-in.
void BM_CurlSignIn(benchmark::State& state) {
    AccountRun& run = accountRun();
    const fs::path config = curlConfig(run, "curl-keys", false);
    const fs::path body =
        privateFile(run.work / "login.json", json{{"username", run.address}, {"password", kPassword}}.dump());
    std::vector<double> walls, transfers;
    for (auto _ : state) {
        CurlRun r = curl(config, {"-H", "Content-Type: application/json", "--data-binary", "@" + body.string()},
                         backend().serverUrl + "/login", {});
        walls.push_back(r.wallMs);
        transfers.push_back(r.transferMs);
        state.SetIterationTime(r.wallMs / 1000);
    }
    benchruns::reportMedian(state, walls);
    benchruns::reportMedian(state, transfers, "server_ms");
}
BENCHMARK(BM_CurlSignIn)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_BackupToConfirmation(benchmark::State& state) {
    AccountRun& run = accountRun();
    Phases phases;
    for (auto _ : state) {
        state.PauseTiming();
        run.toPanel();
        state.ResumeTiming();
        timeTap(state, run, "account.upload", phases);
        if (!run.driver->shows(run.text("account.saveSuccess"))) {
            state.SkipWithError("no confirmation of the backup");
            return;
        }
        state.PauseTiming();
        // The confirmation closes itself and the screen has gone back.
        run.driver->advance(7000);
        run.driver->idle();
        state.ResumeTiming();
    }
    const fs::path docs = run.sys().folders().documents;
    state.counters["backup_kB"] =
        static_cast<double>(fs::file_size(docs / "user.db") + fs::file_size(docs / "myTrip.db")) / 1024;
    phases.report(state);
}
BENCHMARK(BM_BackupToConfirmation)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

// The backup's two requests: the archive's upload, then its link on the user.
void BM_CurlBackup(benchmark::State& state) {
    AccountRun& run = accountRun();
    run.toPanel();
    const fs::path config = curlConfig(run, "curl-session", true);
    // The archive the app sends, written for curl to read.
    std::string why;
    const std::optional<std::string> bytes = run.cloud().packUserData(&why);
    if (!bytes) throw std::runtime_error(why);
    const fs::path archive = privateFile(run.work / valdoria::Cloud::userDataFile, *bytes);
    const std::string user = backend().serverUrl + "/users/" + run.prop("accountObjectId");
    const fs::path answer = run.work / "upload-answer.json";
    std::vector<double> walls, transfers;
    for (auto _ : state) {
        CurlRun upload = curl(config,
                              {"-H", std::string("Content-Type: ") + valdoria::Cloud::kUserDataContentType,
                               "--data-binary", "@" + archive.string()},
                              backend().serverUrl + "/files/" + valdoria::Cloud::userDataFile, answer);
        const std::string name = upload.answer.value("name", "");
        if (name.empty()) {
            state.SkipWithError("the upload gave no file name");
            return;
        }
        const json link = {{"userData", {{"__type", "File"}, {"name", name}}}};
        CurlRun linked = curl(config, {"-X", "PUT", "-H", "Content-Type: application/json", "--data-binary", link.dump()},
                              user, {});
        walls.push_back(upload.wallMs + linked.wallMs);
        transfers.push_back(upload.transferMs + linked.transferMs);
        state.SetIterationTime(walls.back() / 1000);
    }
    benchruns::reportMedian(state, walls);
    benchruns::reportMedian(state, transfers, "server_ms");
}
BENCHMARK(BM_CurlBackup)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int status = 0;
    try {
        setUpBackendAndContent();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_account: %s\n", e.what());
        status = 1;
    }
    benchmark::Shutdown();
    try {
        stopOwnBackend();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_account: %s\n", e.what());
        status = 1;
    }
    return status;
}
