// From process start to the first drawn frame of the home screen, headless, with the
// scale-1 content installed. Each iteration starts this binary anew as a child (the
// guide on the headless host), which draws the home screen's first frame and says so
// through a pipe; the time runs from the fork to that word, and the child's peak
// resident memory is read when it has ended.
//   cold: a fresh copy of the installed content, as after an update: the user
//         databases and the caches are made during the start;
//   warm: a data root that has started once already, as on every later start.
// Beside each start, in the same iteration, the reference child starts: this same
// binary (so the same libraries are loaded) drawing one cairo frame with one text at
// the phone's size, and nothing else. Reported: the median of each ("median_ms",
// "reference_ms"), their ratio, and the largest peak of the guide's children.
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

#include <cairo.h>
#include <pango/pangocairo.h>

#include "InstalledContent.h"
#include "app/Guide.h"
#include "platform/core/Console.h"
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
constexpr const char* kReferenceFlag = "--bare-frame-child";
constexpr int kIterations = 9;
constexpr char kDrawnWord = 'D';

// The child: the guide starts, shows its first screen, draws one frame and says so.
int runChild(const fs::path& dataRoot, int reportFd) {
    // The daily check fails against the closed port after the word; its line is no figure.
    platform::setConsoleSink([](const std::string&) {});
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
    host->system().runtime().system.emit(platform::SystemEvent{platform::SystemEventType::ApplicationStart, ""});
    host->wait(0);
    if (host->system().scenes().currentSceneName() != "screens.home") return 3;
    // The host's own frame: a copy would add a frame's worth of page faults no host makes.
    const platform::Frame& frame = host->drawFrame();
    if (frame.width == 0 || ::write(reportFd, &kDrawnWord, 1) != 1) return 4;
    ::close(reportFd);
    // What waits for the first frame (the user databases, the daily check) runs after the
    // word, as in a guide that goes on, so that a warm start finds what a first one leaves.
    host->idle();
    app.reset();
    host.reset();
    return 0;
}

// The reference: one frame of the phone's size, filled and with one line of text.
int runReferenceChild(int reportFd) {
    const platform::DeviceInfo device = platform::makeDevice("phone", false, platform::kPlatformAndroid, kLanguage);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, device.pixelWidth, device.pixelHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.92);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans 24");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "Valdoria", -1);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, 40, 40);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    const bool drawn = cairo_image_surface_get_data(surface)[0] != 0;
    cairo_surface_destroy(surface);
    if (!drawn || ::write(reportFd, &kDrawnWord, 1) != 1) return 4;
    ::close(reportFd);
    return 0;
}

struct ChildRun {
    double msToFrame = 0;
    long peakRssKb = 0;
};

// A child started with the given flag (and data root, for the guide), timed to its word.
ChildRun startChild(const char* flag, const fs::path& dataRoot) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("no pipe");
    const std::string self = selfPath().string(), root = dataRoot.string(), fd = std::to_string(fds[1]);
    const auto started = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::execl(self.c_str(), self.c_str(), flag, root.c_str(), fd.c_str(), static_cast<char*>(nullptr));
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
    if (!drawn || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(std::string(flag) + " drew nothing");
    return {std::chrono::duration<double, std::milli>(drawnAt - started).count(), usage.ru_maxrss};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One start of the guide and one of the reference per iteration; warm starts reuse one
// data root that has started once before the timing begins.
void measureStarts(benchmark::State& state, bool warm) {
    const fs::path work = installedTemplate();
    const fs::path warmRoot = work / "warm";
    if (warm) {
        fs::remove_all(warmRoot);
        fs::copy(work / "template", warmRoot, fs::copy_options::recursive);
        startChild(kChildFlag, warmRoot);
    }
    std::vector<double> times, references;
    long peakKb = 0;
    for (auto _ : state) {
        fs::path root = warmRoot;
        if (!warm) {
            root = work / ("cold-" + std::to_string(times.size()));
            fs::remove_all(root);
            fs::copy(work / "template", root, fs::copy_options::recursive);
        }
        ChildRun run = startChild(kChildFlag, root);
        references.push_back(startChild(kReferenceFlag, root).msToFrame);
        state.SetIterationTime(run.msToFrame / 1000);
        times.push_back(run.msToFrame);
        peakKb = std::max(peakKb, run.peakRssKb);
        if (!warm) fs::remove_all(root);
    }
    fs::remove_all(warmRoot);
    state.counters["median_ms"] = median(times);
    state.counters["reference_ms"] = median(references);
    state.counters["ratio"] = median(times) / median(references);
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024;
}

void BM_ColdStartToFirstHomeFrame(benchmark::State& state) { measureStarts(state, false); }
void BM_WarmStartToFirstHomeFrame(benchmark::State& state) { measureStarts(state, true); }
BENCHMARK(BM_ColdStartToFirstHomeFrame)->UseManualTime()->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmStartToFirstHomeFrame)->UseManualTime()->Iterations(kIterations)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == kChildFlag) return runChild(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::string(argv[1]) == kReferenceFlag) return runReferenceChild(std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
