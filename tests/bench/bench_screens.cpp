// Frames of the real guide on a phone (640 x 1136 pixels) over the installed
// scale-1 content, drawn by the retained renderer:
//   - BM_HomeSteadyFrame: the home screen at rest brought up to date (goal: at
//     most 0.5 ms);
//   - BM_HomeFrameFromScratch: the same screen drawn whole with the renderer's
//     caches warm, what a window that was covered costs;
//   - BM_SlideFrame: a frame of the slide from home to the about screen and back
//     (goal: at most 4 ms).
// The references in the same run are bare cairo programs doing the same drawing
// from ready pictures: the home screen's pixels copied whole, and the two screens
// of a slide copied side by side at the slide's offset.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "InstalledContent.h"
#include "app/Guide.h"
#include "platform/host/DeviceSetup.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/Renderer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRepetitions = 5;
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kSlideMs = 400;
constexpr const char* kOtherScreen = "screens.about";
const platform::Color kBlack{0, 0, 0, 1};

struct GuideOnHome {
    benchcontent::WorkFolder work{benchcontent::newWorkFolder("screens")};
    std::unique_ptr<platform::HeadlessHost> host;
    std::unique_ptr<platform::App> app;
    std::unique_ptr<platform::Renderer> renderer;
    int w = 0, h = 0;
    double scale = 2;

    GuideOnHome() {
        const fs::path dataRoot = work.root / "data";
        fs::copy(benchcontent::installedTemplate() / "template", dataRoot, fs::copy_options::recursive);
        platform::SystemConfig config;
        config.device = platform::makeDevice("phone", false, platform::kPlatformAndroid, benchcontent::kLanguage);
        config.dataRoot = dataRoot;
        config.resourceDir = benchcontent::resourceDir();
        config.settings = {{"contentBase", benchcontent::kNoServer}};
        platform::WallTime start;
        platform::parseLocalTime(benchcontent::kNow, start);
        host = std::make_unique<platform::HeadlessHost>(config, start);
        app = valdoria::makeGuide();
        app->start(host->system());
        host->system().runtime().system.emit(platform::SystemEvent{platform::SystemEventType::ApplicationStart, ""});
        host->wait(0);
        host->idle();
        host->wait(1000);  // past the first frames and the daily check's failure
        platform::System& sys = host->system();
        scale = sys.device().pixelScale;
        w = static_cast<int>(std::lround(sys.stage().contentWidth() * scale));
        h = static_cast<int>(std::lround(sys.stage().contentHeight() * scale));
        renderer = std::make_unique<platform::Renderer>(sys.pangoTextEngine());
    }
    ~GuideOnHome() {
        renderer.reset();
        app.reset();
        host.reset();
    }
    // Back on the home screen, at rest, whatever the last benchmark left.
    bool onHome() {
        platform::SceneManager& scenes = host->system().scenes();
        host->idle();
        if (scenes.currentSceneName() != "screens.home") {
            scenes.gotoScene("screens.home");
            host->idle();
        }
        return scenes.currentSceneName() == "screens.home";
    }
    const platform::Frame& update() { return renderer->update(host->system().stage(), w, h, scale, kBlack); }
};

// One guide for the whole run: starting it is what takes long.
GuideOnHome& guide() {
    static GuideOnHome g;
    return g;
}

void BM_HomeSteadyFrame(benchmark::State& state) {
    GuideOnHome& g = guide();
    if (!g.onHome()) return state.SkipWithError("the guide did not reach its home screen");
    g.update();
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.update().data());
        benchmark::ClobberMemory();
    }
}

void BM_HomeFrameFromScratch(benchmark::State& state) {
    GuideOnHome& g = guide();
    if (!g.onHome()) return state.SkipWithError("the guide did not reach its home screen");
    platform::Frame frame(g.w, g.h);
    g.renderer->render(g.host->system().stage(), frame, g.scale, kBlack);
    for (auto _ : state) {
        g.renderer->render(g.host->system().stage(), frame, g.scale, kBlack);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}

// The bare program's whole home frame: its pixels, ready, copied onto the target.
void BM_BareCairoHomeFrame(benchmark::State& state) {
    GuideOnHome& g = guide();
    if (!g.onHome()) return state.SkipWithError("the guide did not reach its home screen");
    platform::Frame shot = g.update();
    cairo_surface_t* picture =
        cairo_image_surface_create_for_data(shot.data(), CAIRO_FORMAT_ARGB32, shot.width, shot.height, shot.stride);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, g.w, g.h);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(target);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    cairo_surface_destroy(target);
    cairo_surface_destroy(picture);
}

// Times the frames drawn while the scene manager slides to the other screen and back.
void BM_SlideFrame(benchmark::State& state) {
    GuideOnHome& g = guide();
    if (!g.onHome()) return state.SkipWithError("the guide did not reach its home screen");
    platform::SceneManager& scenes = g.host->system().scenes();
    g.update();
    bool there = false;
    long frames = 0;
    for (auto _ : state) {
        if (!scenes.busy()) {
            g.host->idle();
            scenes.gotoScene(there ? "screens.home" : kOtherScreen, {there ? "slideRight" : "slideLeft", kSlideMs, {}});
            there = !there;
            g.host->wait(0);  // the new screen is built before the slide's first frame
        }
        g.host->wait(kFrameMs);
        auto start = Clock::now();
        benchmark::DoNotOptimize(g.update().data());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        ++frames;
    }
    state.counters["frames"] = static_cast<double>(frames);
}

// The bare program's slide frame: the two screens, ready, copied side by side.
void BM_BareCairoSlideFrame(benchmark::State& state) {
    GuideOnHome& g = guide();
    if (!g.onHome()) return state.SkipWithError("the guide did not reach its home screen");
    platform::Frame home = g.update();
    g.host->system().scenes().gotoScene(kOtherScreen);
    g.host->idle();
    platform::Frame other = g.update();
    auto surfaceOf = [](platform::Frame& f) {
        return cairo_image_surface_create_for_data(f.data(), CAIRO_FORMAT_ARGB32, f.width, f.height, f.stride);
    };
    cairo_surface_t* a = surfaceOf(home);
    cairo_surface_t* b = surfaceOf(other);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, g.w, g.h);
    int step = 0;
    for (auto _ : state) {
        double shift = std::round(g.w * ((step++ % 24) + 0.5) / 24);
        cairo_t* cr = cairo_create(target);
        cairo_set_source_surface(cr, a, -shift, 0);
        cairo_paint(cr);
        cairo_set_source_surface(cr, b, g.w - shift, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    cairo_surface_destroy(target);
    cairo_surface_destroy(b);
    cairo_surface_destroy(a);
}

}  // namespace

BENCHMARK(BM_HomeSteadyFrame)->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_HomeFrameFromScratch)->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareCairoHomeFrame)->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_SlideFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(96)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareCairoSlideFrame)->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
