// The toolkit gallery: the UI context and its widgets on their own, without the
// guide's start-up, for flows that take the reference snapshots of every part.
#include <cairo.h>

#include <cmath>
#include <filesystem>

#include "platform/host/RunHost.h"
#include "tests/gallery/GalleryScene.h"

namespace {

// The background picture the content packages would install, drawn here: a dusk
// sky over two ranges of hills.
void writeBackground(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    const int w = 360, h = 540;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.16, 0.22, 0.42);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.55, 0.45, 0.55);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.85, 0.6, 0.45);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    const double tones[2][3] = {{0.22, 0.3, 0.36}, {0.1, 0.16, 0.2}};
    for (int range = 0; range < 2; ++range) {
        cairo_move_to(cr, 0, h);
        for (int x = 0; x <= w; x += 6) {
            const double y = h * (0.62 + 0.12 * range) - 40 * std::sin(x / (60.0 + 30 * range) + range * 2);
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, tones[range][0], tones[range][1], tones[range][2]);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
}

}  // namespace

int main(int argc, char** argv) {
    return platform::runHost(argc, argv, [] {
        auto app = std::make_unique<valdoria::testing::UiTestApp>();
        app->onStart = [](valdoria::testing::UiTestApp& a) {
            writeBackground(a.sys->folders().documents / "app" / "whatToDo.jpg");
            a.sys->scenes().registerScene("gallery",
                                          [&a] { return std::make_unique<gallery::GalleryScene>(a, *a.gpsLib); });
            a.sys->scenes().gotoScene("gallery");
        };
        return app;
    });
}
