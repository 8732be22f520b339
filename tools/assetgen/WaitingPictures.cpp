/*
 * Draws two white pictures with plain cairo geometry, each at 1x and at 2x. Measures are shares of
 * the side or are multiplied by the scale, so both sizes show the same drawing. Each writer paints
 * on a fresh transparent canvas and hands it to the shared PNG saver. The first failure stops the
 * run and leaves the pictures already written in place.
 */
#include "tools/assetgen/WaitingPictures.h"

#include <cairo.h>

#include <cmath>
#include <memory>

#include "tools/assetgen/Surface.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Spinner: a ring of dots fading from full white, which reads as turning once rotated.
constexpr int kSpinnerSide = 101;
constexpr int kSpinnerDots = 12;
// Ring and dot radius are shares of the side; 0.38 + 0.07 = 0.45 stays below one half, so no dot
// is cut off at the edge.
constexpr double kSpinnerRing = 0.38, kSpinnerDot = 0.07, kSpinnerFaintest = 0.15;

// Placeholder: a framed landscape (a sun over two hills), outlined so that it stays
// light on a screen that is still filling up.
constexpr int kLoaderSide = 50;
constexpr double kLoaderLine = 2.5, kLoaderCorner = 6;

bool writeSpinner(const fs::path& root, int scale, std::string& error) {
    const double side = kSpinnerSide * scale, c = side / 2;
    Canvas canvas(static_cast<int>(side), static_cast<int>(side));
    cairo_t* cr = canvas.cr.get();
    for (int i = 0; i < kSpinnerDots; ++i) {
        const double angle = 2 * M_PI * i / kSpinnerDots - M_PI / 2;
        // Dividing by 11 rather than 12 lets the last dot reach full white: alpha runs from 0.15
        // at the top, clockwise, to 1 just left of the top.
        const double alpha = kSpinnerFaintest + (1 - kSpinnerFaintest) * i / (kSpinnerDots - 1);
        cairo_set_source_rgba(cr, 1, 1, 1, alpha);
        cairo_arc(cr, c + std::cos(angle) * side * kSpinnerRing, c + std::sin(angle) * side * kSpinnerRing,
                  side * kSpinnerDot, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    fs::path file = "icons/app/spinner.png";
    return savePng(canvas.surface.get(), root / pictureFileFor(file, scale), error);
}

bool writeImageLoader(const fs::path& root, int scale, std::string& error) {
    const double s = scale, side = kLoaderSide * s, line = kLoaderLine * s, r = kLoaderCorner * s;
    Canvas canvas(static_cast<int>(side), static_cast<int>(side));
    cairo_t* cr = canvas.cr.get();
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, line);
    const double x0 = line, y0 = side * 0.16, x1 = side - line, y1 = side * 0.84;
    cairo_new_sub_path(cr);
    // Cairo joins consecutive arcs with straight lines, so four corners make the frame clockwise
    // from the top right, and closing the path adds the top edge.
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_arc(cr, side * 0.68, side * 0.36, side * 0.07, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, x0 + line, y1 - line);
    cairo_line_to(cr, side * 0.36, side * 0.45);
    cairo_line_to(cr, side * 0.56, side * 0.66);
    cairo_line_to(cr, side * 0.7, side * 0.54);
    cairo_line_to(cr, x1 - line, y1 - line);
    cairo_close_path(cr);
    cairo_fill(cr);
    fs::path file = "icons/app/imgLoader.png";
    return savePng(canvas.surface.get(), root / pictureFileFor(file, scale), error);
}

}  // namespace

bool writeWaitingPictures(const fs::path& root, std::string& error) {
    for (int scale : {1, 2}) {
        if (!writeSpinner(root, scale, error) || !writeImageLoader(root, scale, error)) return false;
    }
    return true;
}

}  // namespace assetgen
