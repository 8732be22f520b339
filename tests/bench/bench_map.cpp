// The offline map on a turned tablet (1024 x 768 at pixel scale 2), full screen with
// 30 numbered pins:
//   - a frame while panning: one finger move (the tile pass) and the frame drawn;
//     goal under 4 ms;
//   - a level change: from the zoom-in to its first drawn frame, over tiles that
//     were never loaded before (each run zooms in somewhere new); goal under 50 ms.
// Beside each, the same work in a bare cairo program: the visible tiles and pins
// composited at the same scale (decoded once for the pan, decoded each time for the
// level change), so the ratio tells what the app's layers cost on top of cairo.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/maps/map.h"
#include "app/maps/staticMapLevels.h"
#include "app/maps/staticMapMgr.h"
#include "platform/render/Frame.h"
#include "platform/render/Renderer.h"
#include "tests/support/UiTestApp.h"

namespace {

using valdoria::StaticMapMgr;

constexpr int kPins = 30;
constexpr double kPanStep = 3;
constexpr int kRepetitions = 9;

struct MapScreen {
    valdoria::testing::UiDriver d{"tablet", true};
    std::unique_ptr<valdoria::Map> map;
    std::unique_ptr<valdoria::ScreenMap> screenMap;
    platform::Renderer renderer{d.sys().pangoTextEngine()};
    platform::Frame frame;
    double scale;

    MapScreen() : frame(1, 1) {
        platform::System& sys = d.sys();
        scale = sys.device().pixelScale;
        frame = platform::Frame(static_cast<int>(std::lround(sys.stage().contentWidth() * scale)),
                                static_cast<int>(std::lround(sys.stage().contentHeight() * scale)));
        map = std::make_unique<valdoria::Map>(valdoria::Map::Links{sys, *d.app->uiLib, *d.app->uiWidget,
                                                                   *d.app->gpsLib, *d.app->appProps,
                                                                   [] { return 500.0; }});
        screenMap = map->newScreenMap();
        valdoria::ScreenMap::Params p;
        p.width = sys.stage().contentWidth();
        p.height = sys.stage().contentHeight();
        p.group = &sys.stage().sceneLayer();
        p.pinTouchCallback = [](int) {};
        screenMap->createMap(p);
        std::vector<valdoria::MapItem> items;
        for (int i = 0; i < kPins; ++i) {
            valdoria::MapItem it;
            it.lat = StaticMapMgr::kStartLat + 0.25 * std::sin(i * 2.4) * std::sqrt(i / 30.0);
            it.lon = StaticMapMgr::kStartLon + 0.5 * std::cos(i * 2.4) * std::sqrt(i / 30.0);
            it.eCat = "h15";
            items.push_back(it);
        }
        screenMap->updateMapPOI(items, "wtd.all", std::nullopt, true);
        d.driver->idle();
    }
    StaticMapMgr& mgr() { return *screenMap->staticMap(); }
    void draw() { renderer.render(d.sys().stage(), frame, scale, {0, 0, 0, 1}); }
};

// The bare cairo frame: the tiles that are on screen and the pins, at the same places.
struct BareFrame {
    cairo_surface_t* target;
    struct Part {
        cairo_surface_t* picture;
        double x, y, w, h;
    };
    std::vector<Part> parts;
    double scale;

    explicit BareFrame(int w, int h, double s) : target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), scale(s) {}
    ~BareFrame() {
        for (auto& p : parts) cairo_surface_destroy(p.picture);
        cairo_surface_destroy(target);
    }
    void add(const std::string& file, double x, double y, double w, double h) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
        parts.push_back({s, x, y, w, h});
    }
    void draw(double dx) {
        cairo_t* cr = cairo_create(target);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_scale(cr, scale, scale);
        for (auto& p : parts) {
            cairo_save(cr);
            cairo_translate(cr, p.x + dx, p.y);
            cairo_scale(cr, p.w / cairo_image_surface_get_width(p.picture), p.h / cairo_image_surface_get_height(p.picture));
            cairo_set_source_surface(cr, p.picture, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
    }
};

// The tiles the engine shows now and the pins, as files and places on the screen.
void collect(MapScreen& s, BareFrame& bare) {
    const std::string root = valdoria::testing::builtResources() + "/";
    valdoria::StaticMapEngine& e = *s.mgr().engine();
    for (int r = 0; r < e.rows(); ++r) {
        for (int c = 0; c < e.columns(); ++c) {
            if (!e.tileAt(c, r)) continue;
            bare.add(root + valdoria::staticMapTileFile(valdoria::kStaticMapLevels[2], c, r), c * 512.0 + e.x,
                     r * 512.0 + e.y, 512, 512);
        }
    }
    for (int i = 1; i <= kPins; ++i) bare.add(root + "icons/maps/pin" + std::to_string(i) + "@2x.png", 100 + 20 * i, 300, 27, 32);
}

void BM_MapPanFrame(benchmark::State& state) {
    MapScreen s;
    platform::Stage& stage = s.d.sys().stage();
    const double y = 400;
    double x = 500, dir = kPanStep;
    stage.dispatchTouch(platform::TouchPhase::Began, x, y, 1, 0);
    for (auto _ : state) {
        x += dir;
        if (x > 700 || x < 300) dir = -dir;
        stage.dispatchTouch(platform::TouchPhase::Moved, x, y, 1, 0);
        s.draw();
        benchmark::DoNotOptimize(s.frame.data());
    }
    stage.dispatchTouch(platform::TouchPhase::Ended, x, y, 1, 0);
    state.counters["tiles"] = static_cast<double>(s.mgr().engine()->loadedTiles());
    state.counters["pins"] = kPins;
}

void BM_BareCairoPanFrame(benchmark::State& state) {
    MapScreen s;
    BareFrame bare(s.frame.width, s.frame.height, s.scale);
    collect(s, bare);
    double dx = 0, dir = kPanStep;
    for (auto _ : state) {
        dx += dir;
        if (dx > 100 || dx < -100) dir = -dir;
        bare.draw(dx);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(bare.target));
    }
}

// Each run zooms in from level 2 on a part of the map it has not shown yet.
void BM_MapLevelChange(benchmark::State& state) {
    MapScreen s;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.d.app->gpsLib->currentLevel = 2;
        s.screenMap->removeMap();
        s.screenMap.reset();
        s.screenMap = s.map->newScreenMap();
        valdoria::ScreenMap::Params p;
        p.width = s.d.sys().stage().contentWidth();
        p.height = s.d.sys().stage().contentHeight();
        p.group = &s.d.sys().stage().sceneLayer();
        s.screenMap->createMap(p);
        // Somewhere new on level 2: a strip of the map west to east, row by row.
        s.mgr().engine()->setPos(-1200.0 * (step % 8) - 300, -900.0 * (step / 8 % 5) - 200);
        ++step;
        s.draw();
        state.ResumeTiming();
        s.mgr().zoomIn();
        s.draw();
        benchmark::DoNotOptimize(s.frame.data());
    }
    state.counters["tiles"] = static_cast<double>(s.mgr().engine()->loadedTiles());
}

void BM_BareCairoLevelChange(benchmark::State& state) {
    MapScreen s;
    int step = 0;
    for (auto _ : state) {
        BareFrame bare(s.frame.width, s.frame.height, s.scale);
        const std::string root = valdoria::testing::builtResources() + "/";
        // The 3 x 3 tiles a turned tablet shows, decoded now.
        const int c0 = 2 * (step % 20), r0 = 2 * (step / 20 % 9);
        ++step;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                bare.add(root + valdoria::staticMapTileFile(valdoria::kStaticMapLevels[0], c0 + c, r0 + r),
                         c * 512.0 - 100, r * 512.0 - 100, 512, 512);
            }
        }
        bare.draw(0);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(bare.target));
    }
}

template <class F>
void median(F* b, const char* name, int iterations = 0) {
    auto* r = benchmark::RegisterBenchmark(name, b)
                  ->Unit(benchmark::kMillisecond)
                  ->Repetitions(kRepetitions)
                  ->ReportAggregatesOnly(true);
    if (iterations > 0) r->Iterations(iterations);
}

}  // namespace

int main(int argc, char** argv) {
    median(BM_MapPanFrame, "BM_MapPanFrame");
    median(BM_BareCairoPanFrame, "BM_BareCairoPanFrame");
    // Few runs each: every run must find tiles it has not decoded yet.
    median(BM_MapLevelChange, "BM_MapLevelChange", 4);
    median(BM_BareCairoLevelChange, "BM_BareCairoLevelChange", 4);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
