// The circuit player on a phone, headless, in process, over the installed scale-1
// content and the first circuit's generated package (its stops, pictures and spoken
// commentary) unpacked as a download leaves it:
//   - the guidance tick: a new position and heading arrive, the player's 500 ms of
//     guidance run (the arrow turned, the distance to the selected stop written again,
//     the slider's ticks) and the host's kept frame is brought up to date; goal under
//     1 ms. "tree_ms" is the same without the drawing;
//   - opening the downloaded circuit up to the player's first drawn frame (the stop
//     database read, the nearest stop chosen, the list, the bar and the stop page
//     built, the pictures decoded); goal under 50 ms.
// Beside them, the tick's arrow and text drawn by a bare cairo and pango program over
// the bottom bar's rectangle, and the player's stop query in the sqlite3 shell (its
// start included, as a user of the shell would see it).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchRuns.h"
#include "InstalledContent.h"
#include "app/Guide.h"
#include "app/screens/iCircuit.h"
#include "platform/display/Text.h"
#include "platform/render/FontSetup.h"
#include "platform/storage/Zip.h"
#include "platform/testing/Driver.h"
#include "tools/contentgen/CircuitPackages.h"

namespace {

namespace fs = std::filesystem;
using benchruns::Clock;
using benchruns::msSince;
using valdoria::ICircuit;

// Each tick the user is this much nearer to the stop and turned by this much.
constexpr double kStepDegrees = 0.00002, kTurnDegrees = 7;

struct Package {
    fs::path unpacked;  // the documents folder part: the circuit's own folder below it
    std::string id, downloadFull;
    double stopLat = 0, stopLon = 0;  // the first stop
};

// The first circuit's French package, generated from the content's own world and
// unpacked once into a folder of its own.
const Package& installedPackage() {
    static const Package package = [] {
        const fs::path work = benchcontent::installedTemplate();
        valdoria::contentgen::GeneratorOptions options;
        options.territoryFile = fs::path(VALDORIA_SOURCE_DIR) / "data/territory.json";
        options.seed = benchcontent::kSeed;
        options.date = benchcontent::kDate;
        valdoria::contentgen::World world;
        std::string error;
        if (!valdoria::contentgen::buildContentWorld(options, &world, &error) ||
            !valdoria::contentgen::writeCircuitPackages(world, work / "circuits", 1, nullptr, &error)) {
            throw std::runtime_error(error);
        }
        const auto& circuit = world.circuits.at(0);
        const auto first = valdoria::contentgen::circuitStopPosition(circuit, 1);
        Package p{work / "circuit-documents", std::to_string(circuit.id), circuit.downloadFull, first.lat, first.lon};
        const fs::path zip = work / "circuits" / valdoria::contentgen::kPackagesFolder / benchcontent::kLanguage /
                             "iCircuits" / (circuit.downloadFull + ".zip");
        fs::create_directories(p.unpacked);
        if (!platform::Zip::unpackInto(zip, p.unpacked, platform::ZipProgressFn{}, &error)) throw std::runtime_error(error);
        return p;
    }();
    return package;
}

struct Player {
    std::unique_ptr<platform::Driver> driver;
    double lat = 0, lon = 0, heading = 0;

    platform::System& sys() { return driver->system(); }
    ICircuit* screen() { return dynamic_cast<ICircuit*>(sys().scenes().getScene(ICircuit::kSceneName)); }
    void open() {
        const Package& p = installedPackage();
        valdoria::goToScreen(sys().scenes(), ICircuit::kSceneName,
                             platform::SceneOptions{"", 0, {{"item", {{"id", p.id}, {"downloadFull", p.downloadFull}}},
                                                            {"mainCircuitFolder", ""}}});
    }
};

// The guide on the home screen with the package installed, the user 300 m south of
// the first stop.
Player bootPlayer() {
    const Package& package = installedPackage();
    platform::DriverOptions options;
    options.language = benchcontent::kLanguage;
    options.now = benchcontent::kNow;
    options.resourceDir = benchcontent::resourceDir();
    options.settings["contentBase"] = benchcontent::kNoServer;
    const fs::path docs = benchcontent::installedDocuments();
    options.beforeStart = [docs, package](platform::System& sys) {
        for (const fs::path& from : {docs, package.unpacked}) {
            fs::copy(from, sys.folders().documents, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    };
    Player player;
    player.driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
    player.driver->idle();
    player.lat = package.stopLat - 0.0027;
    player.lon = package.stopLon;
    player.sys().location().setPosition(player.lat, player.lon);
    player.driver->advance(0);
    player.driver->idle();
    return player;
}

void BM_GuidanceTickToDrawnFrame(benchmark::State& state) {
    Player player = bootPlayer();
    player.open();
    player.driver->idle();
    ICircuit* screen = player.screen();
    if (!screen || screen->itemTable.empty()) throw std::runtime_error("no circuit player over the package");
    std::vector<double> frames, trees;
    std::string first;
    for (auto _ : state) {
        player.lat += kStepDegrees;
        player.heading = std::fmod(player.heading + kTurnDegrees, 360);
        const auto start = Clock::now();
        player.sys().location().setPosition(player.lat, player.lon);
        player.sys().heading().setHeading(player.heading);
        player.driver->advance(ICircuit::kGpsTickMs);
        const double tree = msSince(start);
        benchmark::DoNotOptimize(player.driver->drawnFrame().data());
        const double ms = msSince(start);
        frames.push_back(ms);
        trees.push_back(tree);
        state.SetIterationTime(ms / 1000);
        if (first.empty() && screen->headingText) first = screen->headingText->text();
    }
    const platform::Text* text = screen->headingText;
    if (!text || !text->isVisible || text->text() == first) throw std::runtime_error("the distance did not follow the walk");
    benchruns::reportMedian(state, frames);
    benchruns::reportMedian(state, trees, "tree_ms");
    state.counters["stops"] = static_cast<double>(screen->itemTable.size());
}
BENCHMARK(BM_GuidanceTickToDrawnFrame)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

// The bottom bar's rectangle painted again with the arrow turned and the distance laid
// out and drawn anew, at the player's places and sizes, on a frame of the same size.
void BM_BareCairoArrowAndText(benchmark::State& state) {
    Player player = bootPlayer();
    player.open();
    player.driver->idle();
    ICircuit* screen = player.screen();
    if (!screen || !screen->headingIcon || !screen->headingText) throw std::runtime_error("no arrow or distance");
    const platform::Frame sized = player.driver->snapshot();
    const double scale = player.sys().device().pixelScale;
    const valdoria::UiLib& ui = *static_cast<valdoria::Guide&>(player.driver->app()).uiLib;
    const double barH = ICircuit::kBottomBarHeight * ui.sizeRatio, barTop = ui.screenH - barH;
    const double side = screen->headingIcon->width(), arrowX = screen->headingIcon->x, arrowY = screen->headingIcon->y;
    const double textY = screen->headingText->y;
    const fs::path arrowFile = benchcontent::resourceDir() / ICircuit::kCompassFile;

    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sized.width, sized.height);
    cairo_surface_t* arrow = cairo_image_surface_create_from_png(arrowFile.c_str());
    if (cairo_surface_status(arrow) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read the arrow");
    if (!platform::FontSetup::registerBundledFonts()) throw std::runtime_error("no bundled fonts");
    PangoContext* context = pango_font_map_create_context(platform::FontSetup::fontMap());
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "Roboto");
    pango_font_description_set_absolute_size(font, ui.fontSmallSize * PANGO_SCALE);
    double heading = 0;
    int metres = 300;
    for (auto _ : state) {
        heading = std::fmod(heading + kTurnDegrees, 360);
        metres = metres > 10 ? metres - 2 : 300;
        cairo_t* cr = cairo_create(target);
        cairo_scale(cr, scale, scale);
        cairo_rectangle(cr, 0, barTop, ui.screenW, barH);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_paint(cr);
        cairo_save(cr);
        cairo_translate(cr, arrowX, arrowY);
        cairo_rotate(cr, heading * M_PI / 180);
        cairo_scale(cr, side / cairo_image_surface_get_width(arrow), side / cairo_image_surface_get_height(arrow));
        cairo_translate(cr, -cairo_image_surface_get_width(arrow) / 2.0, -cairo_image_surface_get_height(arrow) / 2.0);
        cairo_set_source_surface(cr, arrow, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        char distance[32];
        std::snprintf(distance, sizeof distance, "1: %d m", metres);
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_text(layout, distance, -1);
        int w = 0, h = 0;
        pango_layout_get_size(layout, &w, &h);
        cairo_move_to(cr, arrowX - w / 2.0 / PANGO_SCALE, textY - h / 2.0 / PANGO_SCALE);
        cairo_set_source_rgb(cr, 1, 1, 1);
        pango_cairo_update_context(cr, context);
        pango_cairo_show_layout(cr, layout);
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    pango_font_description_free(font);
    g_object_unref(context);
    cairo_surface_destroy(arrow);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_BareCairoArrowAndText)->Iterations(60)->Unit(benchmark::kMillisecond);

// From the start button's go-to to the player's first drawn frame.
void BM_OpenDownloadedCircuitToFirstFrame(benchmark::State& state) {
    Player player = bootPlayer();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        player.open();
        player.driver->advance(0);
        benchmark::DoNotOptimize(player.driver->snapshot());
        const double ms = msSince(start);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        ICircuit* screen = player.screen();
        if (!screen || player.sys().scenes().currentSceneName() != ICircuit::kSceneName || screen->itemTable.empty())
            throw std::runtime_error("the player did not open over the package");
        state.counters["stops"] = static_cast<double>(screen->itemTable.size());
        player.driver->idle();
        player.driver->back();
        player.driver->idle();
        state.ResumeTiming();
    }
    benchruns::reportMedian(state, times);
}
BENCHMARK(BM_OpenDownloadedCircuitToFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// The player's stop query on the package's stop database.
void BM_Sqlite3ShellStopQuery(benchmark::State& state) {
    const Package& p = installedPackage();
    benchruns::timeSqliteShell(state, p.unpacked / p.downloadFull / benchcontent::kLanguage / "poi.db",
                               "SELECT *, CAST(lat AS TEXT) AS latText, CAST(lon AS TEXT) AS lonText FROM \"poi\";");
}
BENCHMARK(BM_Sqlite3ShellStopQuery)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
