// How long one frame of a busy screen takes to draw: 300 display objects, 40 of
// them wrapped text blocks, at 640 x 1136 pixels (a 320 x 568 stage at pixel
// scale 2). The figure to watch is the median time per frame; the app draws at
// 60 frames a second, so it must stay well below 16 ms.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/display/Display.h"
#include "platform/render/CairoImageLoader.h"
#include "platform/render/FontSetup.h"
#include "platform/render/Renderer.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr double kContentWidth = 320, kContentHeight = 568, kPixelScale = 2;
constexpr int kTexts = 40, kImages = 60, kRects = 80, kRoundedRects = 70, kCircles = 50;
constexpr int kSheetIcons = 8;
constexpr double kIconSize = 32;  // sheet units; the file is drawn at 2x
constexpr int kRepetitions = 15;

static_assert(kTexts + kImages + kRects + kRoundedRects + kCircles == 300);

const char* const kBlurbs[] = {
    "Le vieux port de Valdoria, ses ruelles pavées et ses fontaines du dix-septième siècle.",
    "The citadel overlooks the bay; guided tours leave every hour from the north gate.",
    "Marché couvert : produits de la mer, fromages de montagne et pâtisseries aux amandes.",
    "A short walk along the ramparts leads to the lighthouse and its small museum.",
    "Église Saint-Aubin, nef romane et vitraux restaurés, ouverte tous les jours.",
};

// A sheet of coloured icons written once for the run, in a folder removed at the end.
struct SheetFile {
    fs::path dir;
    SheetFile() {
        std::string pattern = (fs::temp_directory_path() / "valdoria-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        int px = static_cast<int>(kIconSize * 2);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px * kSheetIcons, px);
        cairo_t* cr = cairo_create(s);
        for (int i = 0; i < kSheetIcons; ++i) {
            cairo_set_source_rgba(cr, (i % 3) / 2.0, (i % 5) / 4.0, (i % 2), 1);
            cairo_arc(cr, px * i + px / 2.0, px / 2.0, px / 2.0 - 2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, (dir / "icons@2x.png").c_str());
        cairo_surface_destroy(s);
        // The 1x name must exist for the @2x twin to be picked.
        fs::copy_file(dir / "icons@2x.png", dir / "icons.png", fs::copy_options::overwrite_existing);
    }
    ~SheetFile() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

struct BusyScreen {
    SheetFile sheetFile;
    Folders folders = Folders::underRoot(sheetFile.dir / "root", sheetFile.dir);
    Stage stage{kContentWidth, kContentHeight};
    PangoTextEngine text;
    CairoImageLoader images;
    Display display{stage, folders, text, images};
    Renderer renderer{text};
    Frame frame{static_cast<int>(kContentWidth * kPixelScale), static_cast<int>(kContentHeight * kPixelScale)};
    int objects = 0;

    BusyScreen() {
        display.setPixelScale(kPixelScale);
        SheetOptions opts;
        for (int i = 0; i < kSheetIcons; ++i) opts.frames.push_back({i * kIconSize, 0, kIconSize, kIconSize});
        auto sheet = display.newImageSheet("icons.png", BaseDir::Resource, opts);

        // Ten cards down the screen, each a rounded panel with a picture, a text
        // block, a few badges and dots: the shape of the guide's list screens.
        for (int i = 0; i < kRects; ++i) {
            Rect* r = display.newRect(nullptr, 160, 14 + i * 7, 320, 6);
            r->setFillColor({0.9, 0.92 - 0.001 * i, 0.95, 1});
            if (i % 4 == 0) r->setFillGradient({0.2, 0.4, 0.8, 1}, {0.5, 0.8, 0.9, 1});
        }
        for (int i = 0; i < kRoundedRects; ++i) {
            RoundedRect* r = display.newRoundedRect(nullptr, 20 + (i % 7) * 46, 20 + (i / 7) * 56, 40, 48, 8);
            r->setFillColor({1, 1, 1, 0.9});
            r->strokeWidth = 1;
            r->setStrokeColor({0.7, 0.7, 0.75, 1});
        }
        for (int i = 0; i < kCircles; ++i) {
            Circle* c = display.newCircle(nullptr, 12 + (i % 10) * 32, 30 + (i / 10) * 110, 6);
            c->setFillColor({0.95, 0.4, 0.2, 1});
        }
        for (int i = 0; i < kImages; ++i) {
            Image* img = display.newImageFromSheet(nullptr, sheet, 1 + i % kSheetIcons, kIconSize, kIconSize);
            if (!img) continue;
            img->x = 24 + (i % 6) * 54;
            img->y = 40 + (i / 6) * 54;
        }
        for (int i = 0; i < kTexts; ++i) {
            TextOptions t;
            t.text = kBlurbs[i % 5];
            t.font = i % 3 == 0 ? "Roboto Medium" : "Roboto";
            t.fontSize = 12 + i % 3;
            t.width = 140;
            t.align = i % 2 ? TextAlign::Left : TextAlign::Center;
            t.x = 80 + (i % 2) * 160;
            t.y = 30 + (i / 2) * 27;
            display.newText(nullptr, t)->setFillColor({0.1, 0.1, 0.15, 1});
        }
        objects = static_cast<int>(stage.sceneLayer().numChildren());
    }

    void draw() { renderer.render(stage, frame, kPixelScale, {1, 1, 1, 1}); }
};

void BM_RenderBusyFrame(benchmark::State& state) {
    std::string error;
    if (!FontSetup::registerBundledFonts(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BusyScreen screen;
    if (screen.objects != 300) {
        state.SkipWithError("the benchmark screen did not get its 300 objects");
        return;
    }
    screen.draw();  // the first frame lays the texts out; steady frames reuse them
    // Lets a person look at what is being timed.
    if (const char* snapshot = std::getenv("VALDORIA_BENCH_SNAPSHOT")) screen.frame.savePng(snapshot);
    for (auto _ : state) {
        screen.draw();
        benchmark::DoNotOptimize(screen.frame.data());
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = screen.objects;
}

}  // namespace

BENCHMARK(BM_RenderBusyFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

BENCHMARK_MAIN();
