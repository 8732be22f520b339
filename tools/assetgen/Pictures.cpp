#include "tools/assetgen/Pictures.h"

#include <cairo.h>

#include <cmath>
#include <memory>
#include <string_view>

#include "tools/assetgen/PathScript.h"
#include "tools/assetgen/Surface.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Scroll bar: three 10 x 10 frames (top cap, middle, bottom cap) of a thin pill,
// in a grey that shows on the dark and on the white backgrounds alike.
constexpr int kScrollFrame = 10;
constexpr double kScrollBarWidth = 4;
constexpr Rgba kScrollBarColour{0.55, 0.56, 0.6, 0.85};

// Hotel stars: gold with a darker rim, the same in both schemes.
constexpr int kRatingStar = 16, kRatingGap = 2, kMostStars = 5;
constexpr Rgba kStarColour{1, 0.78, 0.1};
constexpr Rgba kStarRim{0.78, 0.52, 0.02};
constexpr std::string_view kStarFill = "f S 24 25.5 21 9.5 5";
constexpr std::string_view kStarRimScript = "t S 24 25.5 21 9.5 5";

// Accessibility icons: the usual white pictogram on a blue tile.
constexpr int kMobilitySide = 32;
constexpr Rgba kMobilityTile{0.05, 0.38, 0.72};
constexpr double kMobilityCorner = 5;
struct MobilityIcon {
    const char* file;
    std::string_view script;
};
constexpr MobilityIcon kMobility[] = {
    {"icons/mobility/accessibility.png",
     "f O 22 8.5 3.8; w M21 14 V27 H31 L35 37; s M21 20 H29; w M15 22 C 10 25 9 32 13 36.5 C 17 41 25 41 28.5 36.5"},
    {"icons/mobility/assist.png",
     "f O 16 9 4 O 32 11 4; w M16 15 V29 L12 41 M16 29 L20 41; w M32 17 V30 L28 41 M32 30 L36 41; w M16 19.5 L32 21.5"},
    {"icons/mobility/blind.png", "f O 21 8 4; w M21 14 L19 27 L14 41 M19 27 L25 41 M20.5 17.5 L30 25; t M30 25 L37.5 43"},
    {"icons/mobility/deaf.png",
     "s M15.5 18 C 15.5 11 21 7 26.5 7 C 32 7 36 11 36 17 C 36 24 29 26 29 32 C 29 37 25.5 40 21.5 39;"
     "t M21 18 C 21 14 23.5 12 26.5 12 C 29.5 12 31 14.5 31 17; w M9 9 L39 39"},
};

bool writeScrollBar(const fs::path& root, int scale, std::string& error) {
    const double side = kScrollFrame * scale, barW = kScrollBarWidth * scale, r = barW / 2;
    Canvas c(static_cast<int>(side), static_cast<int>(3 * side));
    cairo_t* cr = c.cr.get();
    const double x0 = (side - barW) / 2;
    cairo_set_source_rgba(cr, kScrollBarColour.r, kScrollBarColour.g, kScrollBarColour.b, kScrollBarColour.a);
    // Top cap: rounded at its top and running out at the frame's bottom edge.
    cairo_arc(cr, x0 + r, side * 0.3 + r, r, M_PI, 2 * M_PI);
    cairo_line_to(cr, x0 + barW, side);
    cairo_line_to(cr, x0, side);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, x0, side, barW, side);
    cairo_fill(cr);
    cairo_move_to(cr, x0, 2 * side);
    cairo_line_to(cr, x0 + barW, 2 * side);
    cairo_arc(cr, x0 + r, 3 * side - side * 0.3 - r, r, 0, M_PI);
    cairo_close_path(cr);
    cairo_fill(cr);
    fs::path file = "icons/app/scrollBar.png";
    return savePng(c.surface.get(), root / pictureFileFor(file, scale), error);
}

bool writeRating(const fs::path& root, int stars, int scale, std::string& error) {
    const int side = kRatingStar * scale, gap = kRatingGap * scale;
    // Every count on the canvas of five, its stars from the left: the screens draw each
    // picture in one box of that shape, so fewer stars keep their shape instead of being
    // stretched across it.
    Canvas c(kMostStars * side + (kMostStars - 1) * gap, side);
    for (int i = 0; i < stars; ++i) {
        const double x = i * (side + gap);
        if (!drawScriptInColour(c.cr.get(), kStarFill, x, 0, side, side, kStarColour, error) ||
            !drawScriptInColour(c.cr.get(), kStarRimScript, x, 0, side, side, kStarRim, error)) {
            return false;
        }
    }
    fs::path file = "icons/rating/" + std::to_string(stars) + ".png";
    return savePng(c.surface.get(), root / pictureFileFor(file, scale), error);
}

bool writeMobility(const fs::path& root, const MobilityIcon& icon, int scale, std::string& error) {
    const double side = kMobilitySide * scale, radius = kMobilityCorner * scale;
    Canvas c(static_cast<int>(side), static_cast<int>(side));
    cairo_t* cr = c.cr.get();
    cairo_new_sub_path(cr);
    cairo_arc(cr, side - radius, radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, side - radius, side - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, radius, side - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, radius, radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, kMobilityTile.r, kMobilityTile.g, kMobilityTile.b);
    cairo_fill(cr);
    const double inset = side * 0.12;
    if (!drawScript(cr, icon.script, inset, inset, side - 2 * inset, side - 2 * inset, error)) return false;
    fs::path file = icon.file;
    return savePng(c.surface.get(), root / pictureFileFor(file, scale), error);
}

// Distance slider sheets, one per scheme: 203 x 35 holding the left end, the
// middle and the right end of the track, the fill left of the handle (each 16 x 5,
// at x 0, 40, 80 and 124) and the round handle (35 x 35 at x 168).
struct SliderLook {
    const char* file;
    Rgba track, fill, handle, handleRim;
};
constexpr SliderLook kSliders[] = {
    {"icons/app/sliderSheet.png", {0.78, 0.78, 0.8, 0.9}, {0.72, 0.86, 0.1}, {0.95, 0.95, 0.96}, {0.3, 0.32, 0.4}},
    {"icons/app/blackSliderSheet.png", {0.25, 0.26, 0.3, 0.9}, {0.12, 0.38, 0.6}, {0.2, 0.22, 0.27}, {0.9, 0.9, 0.92}},
};
constexpr double kSliderSheetW = 203, kSliderSheetH = 35, kSliderFrameW = 16, kSliderFrameH = 5;
constexpr double kSliderHandleX = 168, kSliderHandle = 35;

bool writeSliderSheet(const fs::path& root, const SliderLook& look, int scale, std::string& error) {
    Canvas c(static_cast<int>(kSliderSheetW * scale), static_cast<int>(kSliderSheetH * scale));
    cairo_t* cr = c.cr.get();
    cairo_scale(cr, scale, scale);
    const double h = kSliderFrameH, r = h / 2;
    auto colour = [cr](const Rgba& k) { cairo_set_source_rgba(cr, k.r, k.g, k.b, k.a); };
    // Left end: rounded at its left; right end: rounded at its right.
    colour(look.fill);
    cairo_arc(cr, r, r, r, M_PI / 2, 3 * M_PI / 2);
    cairo_rectangle(cr, r, 0, kSliderFrameW - r, h);
    cairo_fill(cr);
    colour(look.track);
    cairo_rectangle(cr, 40, 0, kSliderFrameW, h);
    cairo_fill(cr);
    cairo_arc(cr, 80 + kSliderFrameW - r, r, r, -M_PI / 2, M_PI / 2);
    cairo_rectangle(cr, 80, 0, kSliderFrameW - r, h);
    cairo_fill(cr);
    colour(look.fill);
    cairo_rectangle(cr, 124, 0, kSliderFrameW, h);
    cairo_fill(cr);
    const double cx = kSliderHandleX + kSliderHandle / 2, cy = kSliderHandle / 2;
    cairo_arc(cr, cx, cy, kSliderHandle / 2 - 2, 0, 2 * M_PI);
    colour(look.handle);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    colour(look.handleRim);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 5, 0, 2 * M_PI);
    colour(look.fill);
    cairo_fill(cr);
    fs::path file = look.file;
    return savePng(c.surface.get(), root / pictureFileFor(file, scale), error);
}

}  // namespace

bool writePictures(const fs::path& root, std::string& error) {
    for (int scale : {1, 2}) {
        if (!writeScrollBar(root, scale, error)) return false;
        for (int stars = 1; stars <= kMostStars; ++stars) {
            if (!writeRating(root, stars, scale, error)) return false;
        }
        for (const auto& icon : kMobility) {
            if (!writeMobility(root, icon, scale, error)) return false;
        }
        for (const auto& look : kSliders) {
            if (!writeSliderSheet(root, look, scale, error)) return false;
        }
    }
    return true;
}

}  // namespace assetgen
