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

#include "InstalledContent.h"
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

using benchcontent::installedTemplate;
using benchcontent::kLanguage;
using benchcontent::kNoServer;
using benchcontent::kNow;
using benchcontent::resourceDir;
using benchcontent::selfPath;
constexpr const char* kChildFlag = "--home-start-child";
constexpr int kIterations = 15;
constexpr char kDrawnWord = 'D';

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
