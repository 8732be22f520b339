// From process start to the first drawn frame of the home screen, headless, with the
// scale-1 content installed: each iteration starts this binary anew as a child (the
// guide on the headless host over a fresh copy of the installed content), which
// draws the home screen's first frame and says so through a pipe. The iteration's
// time runs from the fork to that word; the child's peak resident memory is read
// when it has ended. Reported: the median time of the run ("median_ms") and the
// largest peak of its children ("peak_rss_MB"), beside Google Benchmark's own mean.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Guide.h"
#include "platform/host/DeviceSetup.h"
#include "platform/host/HeadlessHost.h"
#include "platform/storage/Zip.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/Generator.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr std::uint64_t kSeed = 20260615;
constexpr const char* kDate = "2026-06-15";
constexpr const char* kNow = "2026-06-15 10:00";
constexpr const char* kLanguage = "fr";
constexpr const char* kChildFlag = "--home-start-child";
// A closed port: the home screen's daily check fails at once and changes nothing.
constexpr const char* kNoServer = "http://127.0.0.1:9";
constexpr int kIterations = 15;
constexpr char kDrawnWord = 'D';

fs::path selfPath() { return fs::read_symlink("/proc/self/exe"); }

// The shipped pictures beside the binary's folder, as the app finds them in a build tree.
fs::path resourceDir() { return selfPath().parent_path().parent_path() / "resources"; }

// The work folder, removed when the binary ends.
struct WorkFolder {
    fs::path root;
    ~WorkFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// The data root of an earlier run under "template": every French package unpacked, the
// versions file, and its stamps in the settings store (so the daily check finds nothing stale).
const fs::path& installedTemplate() {
    static const WorkFolder folder = [] {
        std::string pattern = (fs::temp_directory_path() / "valdoria-bench-home-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        const fs::path work = pattern;
        valdoria::contentgen::GeneratorOptions options;
        options.territoryFile = fs::path(VALDORIA_SOURCE_DIR) / "data/territory.json";
        options.outDir = work / "server";
        options.seed = kSeed;
        options.date = kDate;
        std::string error;
        if (!valdoria::contentgen::generateContent(options, nullptr, &error)) throw std::runtime_error(error);
        const fs::path docs = work / "template" / "documents";
        fs::create_directories(docs);
        for (const auto& name : valdoria::UpdateApp::dbTable) {
            fs::path zip = options.outDir / valdoria::contentgen::kPackagesFolder / kLanguage / (name + ".zip");
            if (!platform::Zip::unpackInto(zip, docs, platform::ZipProgressFn{}, &error)) throw std::runtime_error(error);
        }
        std::ifstream in(options.outDir / valdoria::contentgen::kVersionsFile);
        const json versions = json::parse(in);
        json settings = {{"language", kLanguage}};
        for (const auto& name : valdoria::UpdateApp::dbTable) settings["dbFile-" + name] = versions[name];
        std::ofstream(docs / "dbVersions") << versions.dump();
        std::ofstream(docs / "appSettings.params") << settings.dump();
        return WorkFolder{work};
    }();
    return folder.root;
}

// The child: the guide starts, shows its first screen, draws one frame and says so.
int runChild(const fs::path& dataRoot, int reportFd) {
    platform::SystemConfig config;
    config.device = platform::makeDevice("phone", false, platform::kPlatformAndroid, kLanguage);
    config.dataRoot = dataRoot;
    config.resourceDir = resourceDir();
    config.settings = {{"contentBase", kNoServer}};
    platform::WallTime start;
    platform::parseLocalTime(kNow, start);
    auto host = std::make_unique<platform::HeadlessHost>(config, start);
    auto app = valdoria::makeGuide();
    app->start(host->system());
    host->system().runtime().system.emit(platform::SystemEvent{"applicationStart", ""});
    host->wait(0);
    if (host->system().scenes().currentSceneName() != "screens.home") return 3;
    platform::Frame frame = host->renderFrame();
    if (frame.width == 0 || ::write(reportFd, &kDrawnWord, 1) != 1) return 4;
    ::close(reportFd);
    app.reset();
    host.reset();
    return 0;
}

struct ChildRun {
    double msToFrame = 0;
    long peakRssKb = 0;
};

ChildRun startChild(const fs::path& dataRoot) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("no pipe");
    const std::string self = selfPath().string(), root = dataRoot.string(), fd = std::to_string(fds[1]);
    const auto started = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::execl(self.c_str(), self.c_str(), kChildFlag, root.c_str(), fd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char word = 0;
    const bool drawn = ::read(fds[0], &word, 1) == 1 && word == kDrawnWord;
    const auto drawnAt = Clock::now();
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!drawn || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the child drew no home screen");
    return {std::chrono::duration<double, std::milli>(drawnAt - started).count(), usage.ru_maxrss};
}

void BM_ProcessStartToFirstHomeFrame(benchmark::State& state) {
    const fs::path work = installedTemplate();
    std::vector<double> times;
    long peakKb = 0;
    for (auto _ : state) {
        const fs::path root = work / ("run-" + std::to_string(times.size()));
        fs::remove_all(root);
        fs::copy(work / "template", root, fs::copy_options::recursive);
        ChildRun run = startChild(root);
        state.SetIterationTime(run.msToFrame / 1000);
        times.push_back(run.msToFrame);
        peakKb = std::max(peakKb, run.peakRssKb);
        fs::remove_all(root);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024;
}
BENCHMARK(BM_ProcessStartToFirstHomeFrame)->UseManualTime()->Iterations(kIterations)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == kChildFlag) return runChild(argv[2], std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
