// How long one frame of a busy screen takes to draw: 300 display objects, 40 of
// them wrapped text blocks, at 640 x 1136 pixels (a 320 x 568 stage at pixel
// scale 2). The figure to watch is the median time per frame; the app draws at
// 60 frames a second, so it must stay well below 16 ms.
//   - BM_RenderBusyFrame: the whole frame drawn from scratch;
//   - BM_RetainedBusyFrameOneMoved: one of its objects moved each frame, the
//     retained frame brought up to date (goal: at most 1 ms);
//   - BM_BareCairoBusyFrameOneMoved, the reference: a bare cairo program that
//     knows its own 300 shapes and redraws the same moved object's old and new
//     place, clipped, with only the shapes that touch it.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>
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
    const Frame& update() { return renderer.update(stage, frame.width, frame.height, kPixelScale, {1, 1, 1, 1}); }
    // The object moved each frame: a circle among the cards, sent to and fro by a point.
    DisplayObject* moving() { return stage.sceneLayer().child(kRects + kRoundedRects + 7); }
};

bool ready(benchmark::State& state) {
    std::string error;
    if (!FontSetup::registerBundledFonts(&error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_RetainedBusyFrameOneMoved(benchmark::State& state) {
    if (!ready(state)) return;
    BusyScreen screen;
    screen.update();
    DisplayObject* obj = screen.moving();
    int step = 0;
    for (auto _ : state) {
        obj->x += (step++ % 2) ? -1 : 1;
        benchmark::DoNotOptimize(screen.update().data());
        benchmark::ClobberMemory();
    }
    long area = 0;
    for (const auto& b : screen.renderer.lastDamage()) area += b.area();
    state.counters["damaged_px"] = static_cast<double>(area);
}

// The same 300 shapes as plain cairo drawing, each with its box, so that a redraw
// can skip what misses the damaged rectangle.
struct BareBusyScreen {
    struct Shape {
        std::function<void(cairo_t*)> paint;
        double x0, y0, x1, y1;  // content units
    };
    std::vector<Shape> shapes;
    cairo_surface_t* target;
    cairo_surface_t* sheet;
    std::vector<cairo_surface_t*> icons;
    std::vector<PangoLayout*> layouts;
    PangoContext* pango = nullptr;

    explicit BareBusyScreen(const fs::path& sheetFile) {
        target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kContentWidth * kPixelScale),
                                            static_cast<int>(kContentHeight * kPixelScale));
        sheet = cairo_image_surface_create_from_png(sheetFile.c_str());
        // Each icon cut out once at its drawn size, as a careful program would.
        int px = static_cast<int>(kIconSize * kPixelScale);
        for (int i = 0; i < kSheetIcons; ++i) {
            cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px, px);
            cairo_t* cr = cairo_create(icon);
            cairo_set_source_surface(cr, sheet, -i * px, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            icons.push_back(icon);
        }
        pango = pango_font_map_create_context(pango_cairo_font_map_get_default());
        for (int i = 0; i < kRects; ++i) {
            double y = 14 + i * 7;
            bool gradient = i % 4 == 0;
            double g = 0.92 - 0.001 * i;
            shapes.push_back({[=](cairo_t* cr) {
                                  cairo_rectangle(cr, 0, y - 3, 320, 6);
                                  if (gradient) {
                                      cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 320, 0);
                                      cairo_pattern_add_color_stop_rgba(p, 0, 0.2, 0.4, 0.8, 1);
                                      cairo_pattern_add_color_stop_rgba(p, 1, 0.5, 0.8, 0.9, 1);
                                      cairo_set_source(cr, p);
                                      cairo_pattern_destroy(p);
                                  } else {
                                      cairo_set_source_rgba(cr, 0.9, g, 0.95, 1);
                                  }
                                  cairo_fill(cr);
                              },
                              0, y - 3, 320, y + 3});
        }
        for (int i = 0; i < kRoundedRects; ++i) {
            double cx = 20 + (i % 7) * 46, cy = 20 + (i / 7) * 56;
            shapes.push_back({[=](cairo_t* cr) {
                                  double x0 = cx - 20, y0 = cy - 24, x1 = cx + 20, y1 = cy + 24, r = 8;
                                  cairo_new_sub_path(cr);
                                  cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
                                  cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
                                  cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
                                  cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
                                  cairo_close_path(cr);
                                  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
                                  cairo_fill_preserve(cr);
                                  cairo_set_source_rgba(cr, 0.7, 0.7, 0.75, 1);
                                  cairo_set_line_width(cr, 1);
                                  cairo_stroke(cr);
                              },
                              cx - 21, cy - 25, cx + 21, cy + 25});
        }
        for (int i = 0; i < kCircles; ++i) {
            double cx = 12 + (i % 10) * 32, cy = 30 + (i / 10) * 110;
            shapes.push_back({[=](cairo_t* cr) {
                                  cairo_arc(cr, cx, cy, 6, 0, 2 * M_PI);
                                  cairo_set_source_rgba(cr, 0.95, 0.4, 0.2, 1);
                                  cairo_fill(cr);
                              },
                              cx - 6, cy - 6, cx + 6, cy + 6});
        }
        for (int i = 0; i < kImages; ++i) {
            double cx = 24 + (i % 6) * 54, cy = 40 + (i / 6) * 54;
            cairo_surface_t* icon = icons[static_cast<size_t>(i % kSheetIcons)];
            shapes.push_back({[=](cairo_t* cr) {
                                  cairo_save(cr);
                                  cairo_identity_matrix(cr);
                                  cairo_set_source_surface(cr, icon, (cx - kIconSize / 2) * kPixelScale,
                                                           (cy - kIconSize / 2) * kPixelScale);
                                  cairo_paint(cr);
                                  cairo_restore(cr);
                              },
                              cx - kIconSize / 2, cy - kIconSize / 2, cx + kIconSize / 2, cy + kIconSize / 2});
        }
        for (int i = 0; i < kTexts; ++i) {
            PangoLayout* layout = pango_layout_new(pango);
            PangoFontDescription* font = pango_font_description_from_string(i % 3 == 0 ? "Roboto Medium" : "Roboto");
            pango_font_description_set_absolute_size(font, (12 + i % 3) * PANGO_SCALE);
            pango_layout_set_font_description(layout, font);
            pango_font_description_free(font);
            pango_layout_set_width(layout, 140 * PANGO_SCALE);
            pango_layout_set_alignment(layout, i % 2 ? PANGO_ALIGN_LEFT : PANGO_ALIGN_CENTER);
            pango_layout_set_text(layout, kBlurbs[i % 5], -1);
            layouts.push_back(layout);
            int w, h;
            pango_layout_get_size(layout, &w, &h);
            double cx = 80 + (i % 2) * 160, cy = 30 + (i / 2) * 27, hh = h / double(PANGO_SCALE);
            shapes.push_back({[=](cairo_t* cr) {
                                  cairo_move_to(cr, cx - 70, cy - hh / 2);
                                  cairo_set_source_rgba(cr, 0.1, 0.1, 0.15, 1);
                                  pango_cairo_show_layout(cr, layout);
                              },
                              cx - 72, cy - hh / 2 - 2, cx + 72, cy + hh / 2 + 2});
        }
    }
    ~BareBusyScreen() {
        for (auto* l : layouts) g_object_unref(l);
        if (pango) g_object_unref(pango);
        for (auto* i : icons) cairo_surface_destroy(i);
        cairo_surface_destroy(sheet);
        cairo_surface_destroy(target);
    }
    BareBusyScreen(const BareBusyScreen&) = delete;
    BareBusyScreen& operator=(const BareBusyScreen&) = delete;

    // Redraws the device rectangle x, y, w, h: the background, then every shape that touches it.
    void redraw(double x, double y, double w, double h) {
        cairo_t* cr = cairo_create(target);
        cairo_rectangle(cr, x, y, w, h);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, kPixelScale, kPixelScale);
        for (const auto& s : shapes) {
            if (s.x1 * kPixelScale < x || s.x0 * kPixelScale > x + w || s.y1 * kPixelScale < y ||
                s.y0 * kPixelScale > y + h) {
                continue;
            }
            s.paint(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(target);
    }
};

void BM_BareCairoBusyFrameOneMoved(benchmark::State& state) {
    if (!ready(state)) return;
    SheetFile sheetFile;
    BareBusyScreen bare(sheetFile.dir / "icons@2x.png");
    bare.redraw(0, 0, kContentWidth * kPixelScale, kContentHeight * kPixelScale);
    // The circle the retained benchmark moves: 24 px across, moving by a point (2 px);
    // its old and new place with a few pixels around.
    const double cx = (12 + 7 * 32) * kPixelScale, cy = 30 * kPixelScale, r = 6 * kPixelScale;
    for (auto _ : state) {
        bare.redraw(cx - r - 4, cy - r - 3, 2 * r + 8, 2 * r + 6);  // the 960 pixels the retained one redraws
        benchmark::DoNotOptimize(cairo_image_surface_get_data(bare.target));
        benchmark::ClobberMemory();
    }
}

void BM_RenderBusyFrame(benchmark::State& state) {
    if (!ready(state)) return;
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

BENCHMARK(BM_RetainedBusyFrameOneMoved)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareCairoBusyFrameOneMoved)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
