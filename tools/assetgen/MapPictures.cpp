/*
 * Draws map markers, zoom buttons and a position dot with cairo and saves each at two scales.
 * Every writer makes a canvas of the scaled size, then scales the context, so all coordinates and
 * line widths below are in scale 1 pixels. writeMapPictures calls the writers in turn and stops at
 * the first that fails, leaving the files already saved in place.
 */
#include "tools/assetgen/MapPictures.h"

#include <cairo.h>

#include <cmath>

#include "tools/assetgen/Surface.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

constexpr double kPinW = 27, kPinH = 32;
constexpr Rgba kPinFill{0.86, 0.2, 0.18};
constexpr Rgba kNativePinFill{0.15, 0.45, 0.85};
constexpr Rgba kPinRim{0.45, 0.08, 0.06};
constexpr double kButton = 40;
constexpr double kYouAreHere = 28;

void setColour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// A drop: a round head over a point at the bottom middle, with a white disc or a number.
bool writePin(const fs::path& root, const fs::path& file, Rgba fill, int number, int scale, std::string& error) {
    Canvas c(static_cast<int>(kPinW * scale), static_cast<int>(kPinH * scale));
    cairo_t* cr = c.cr.get();
    cairo_scale(cr, scale, scale);
    // The head spans 2 to 25 across and starts 1 pixel from the top, which leaves room in the 27 x
    // 32 picture for half of the 1.2 wide rim.
    const double cx = kPinW / 2, cy = 12.5, r = 11.5;
    // The outline starts at the tip, climbs the left side to the head's leftmost point, goes over
    // the top and mirrors the first curve on the way down. With y pointing down, the arc from pi
    // to 2 pi runs over the top.
    cairo_move_to(cr, cx, kPinH - 0.5);
    cairo_curve_to(cr, cx - 4, 24, cx - r, 19, cx - r, cy);
    cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
    cairo_curve_to(cr, cx + r, 19, cx + 4, 24, cx, kPinH - 0.5);
    cairo_close_path(cr);
    setColour(cr, fill);
    // Keeps the path so that the rim can be stroked along the same outline.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, kPinRim);
    cairo_stroke(cr);
    // Zero or less means a plain pin with a white disc; writeMapPictures passes 0 for it.
    if (number <= 0) {
        cairo_arc(cr, cx, cy, 4.2, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    } else {
        const std::string digits = std::to_string(number);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        // Two digits get a smaller size so that they fit inside the head.
        cairo_set_font_size(cr, digits.size() > 1 ? 11 : 13);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, digits.c_str(), &ext);
        // Centres the number by its advance width, and sets the baseline half the text's height
        // below the head's centre because cairo places text by its baseline.
        cairo_move_to(cr, cx - ext.x_advance / 2, cy + ext.height / 2);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_show_text(cr, digits.c_str());
    }
    return savePng(c.surface.get(), root / pictureFileFor(file, scale), error);
}

// A round white button with a minus or a plus.
bool writeZoomButton(const fs::path& root, const fs::path& file, bool plus, int scale, std::string& error) {
    Canvas c(static_cast<int>(kButton * scale), static_cast<int>(kButton * scale));
    cairo_t* cr = c.cr.get();
    cairo_scale(cr, scale, scale);
    const double mid = kButton / 2;
    // The radius of 18 leaves 2 pixels around the disc, enough for the outer half of the 1.5 wide
    // outline.
    cairo_arc(cr, mid, mid, mid - 2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgb(cr, 0.35, 0.37, 0.42);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, mid - 9, mid);
    cairo_line_to(cr, mid + 9, mid);
    // The upright bar is added to the same path, so a single stroke draws both bars. Each is 18
    // long plus the round caps, 21.5 in all.
    if (plus) {
        cairo_move_to(cr, mid, mid - 9);
        cairo_line_to(cr, mid, mid + 9);
    }
    cairo_stroke(cr);
    return savePng(c.surface.get(), root / pictureFileFor(file, scale), error);
}

// A blue dot in a white ring inside a pale halo.
bool writeYouAreHere(const fs::path& root, int scale, std::string& error) {
    Canvas c(static_cast<int>(kYouAreHere * scale), static_cast<int>(kYouAreHere * scale));
    cairo_t* cr = c.cr.get();
    cairo_scale(cr, scale, scale);
    const double mid = kYouAreHere / 2;
    // Painted from the largest disc to the smallest. The halo's radius of 14 fills the picture,
    // and the radii 8 and 6 leave a white ring 2 pixels wide.
    cairo_arc(cr, mid, mid, mid, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.2, 0.5, 1, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, mid, mid, 8, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, mid, mid, 6, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.12, 0.45, 0.95);
    cairo_fill(cr);
    return savePng(c.surface.get(), root / pictureFileFor("youAreHere.png", scale), error);
}

}  // namespace

bool writeMapPictures(const fs::path& root, std::string& error) {
    for (int scale : {1, 2}) {
        if (!writePin(root, "icons/maps/pin.png", kPinFill, 0, scale, error) ||
            !writeZoomButton(root, "icons/maps/mapZoomMoins.png", false, scale, error) ||
            !writeZoomButton(root, "icons/maps/mapZoomPlus.png", true, scale, error) ||
            !writeYouAreHere(root, scale, error)) {
            return false;
        }
        // Each number is drawn twice, in a different fill and folder but under the same file name.
        // With the four pictures above that makes 66 files per scale.
        for (int n = 1; n <= kNumberedPins; ++n) {
            const std::string name = "pin" + std::to_string(n) + ".png";
            if (!writePin(root, fs::path("icons/maps") / name, kPinFill, n, scale, error) ||
                !writePin(root, fs::path("icons/maps/google") / name, kNativePinFill, n, scale, error)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace assetgen
