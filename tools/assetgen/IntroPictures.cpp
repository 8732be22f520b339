/*
 * Paints each season's landscape twice, upright and turned, from one table of colours. writeIntro
 * derives a unit and a horizon from the picture's size, then paints from back to front: sky, sun,
 * mountains, hills, trees and specks. Each layer covers part of the one before, so the order of
 * the calls matters. The trees and specks draw from one shared Dice, so an extra or missing draw
 * in one tree shifts everything random that follows it.
 */
#include "tools/assetgen/IntroPictures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "tools/assetgen/Surface.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Upright pictures are 720 x 1080 and turned ones 1080 x 720: the slideshow scales
// them to cover the screen, so they keep their interest near the middle.
constexpr int kLongSide = 1080, kShortSide = 720;

struct Season {
    // Used for the file name, for the seed and for the winter tests in the tree code, so renaming
    // a season changes more than its file.
    const char* name;
    Rgba skyTop, skyHorizon, sun, farHills, nearHills, meadow, foliage, trunk;
    // Turns on the snow on the mountains. It is set for spring as well as winter, so the pines
    // check the name too before they get snow.
    bool snowCaps;
    Rgba specks;  // blossoms, leaves or snowflakes
    int speckCount;
};

constexpr Season kSeasons[] = {
    {"spring", {0.36, 0.62, 0.86}, {0.85, 0.92, 0.95}, {1, 0.97, 0.85}, {0.55, 0.66, 0.74}, {0.42, 0.66, 0.38},
     {0.55, 0.78, 0.4}, {0.96, 0.72, 0.82}, {0.38, 0.28, 0.22}, true, {1, 0.86, 0.92, 0.9}, 140},
    {"summer", {0.1, 0.38, 0.78}, {0.62, 0.82, 0.96}, {1, 0.93, 0.55}, {0.38, 0.5, 0.62}, {0.22, 0.5, 0.26},
     {0.36, 0.62, 0.24}, {0.16, 0.42, 0.18}, {0.34, 0.24, 0.16}, false, {1, 0.95, 0.4, 0.8}, 40},
    {"fall", {0.42, 0.44, 0.62}, {0.98, 0.75, 0.52}, {1, 0.82, 0.5}, {0.5, 0.42, 0.5}, {0.62, 0.36, 0.16},
     {0.74, 0.52, 0.2}, {0.88, 0.34, 0.1}, {0.3, 0.2, 0.14}, false, {0.95, 0.5, 0.12, 0.95}, 160},
    {"winter", {0.5, 0.6, 0.76}, {0.88, 0.9, 0.95}, {1, 1, 0.96}, {0.7, 0.75, 0.84}, {0.86, 0.9, 0.95},
     {0.95, 0.96, 0.99}, {0.2, 0.34, 0.3}, {0.3, 0.26, 0.24}, true, {1, 1, 1, 0.95}, 260},
};

// Shared by all seasons, unlike the foliage colour, which only leafy trees use.
constexpr Rgba kEvergreen{0.17, 0.36, 0.24};

// A small fixed generator, so every build draws the same pictures.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    // Steps a linear congruential generator; the unsigned arithmetic wraps at 2^32, which is part
    // of the method. The low 8 bits are dropped and the remaining 24 divided by 2^24, so the
    // result is at least 0 and below 1. From state 0 the first step gives 1013904223, which
    // becomes about 0.236.
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24);
    }
    double between(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    std::uint32_t state_;
};

void setColour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// A ridge from the left edge to the right one, filled down to the bottom.
template <class Height>
void ridge(cairo_t* cr, double w, double h, Height heightAt) {
    constexpr int kSteps = 120;
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= kSteps; ++i) {
        const double x = w * i / kSteps;
        cairo_line_to(cr, x, heightAt(x));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
}

void drawSky(cairo_t* cr, double w, double horizon, const Season& s) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, horizon);
    cairo_pattern_add_color_stop_rgb(sky, 0, s.skyTop.r, s.skyTop.g, s.skyTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, s.skyHorizon.r, s.skyHorizon.g, s.skyHorizon.b);
    // Goes 2 pixels past the horizon, where the gradient holds its last colour. The rest of the
    // canvas is covered later by the mountains, whose fill runs to the bottom.
    cairo_rectangle(cr, 0, 0, w, horizon + 2);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
}

// The glow fades from 0.55 opacity to nothing at 3.2 radii. The solid disc is painted after it and
// hides the glow's brightest part.
void drawSun(cairo_t* cr, double x, double y, double r, const Season& s) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, r * 0.6, x, y, r * 3.2);
    cairo_pattern_add_color_stop_rgba(glow, 0, s.sun.r, s.sun.g, s.sun.b, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, s.sun.r, s.sun.g, s.sun.b, 0);
    cairo_arc(cr, x, y, r * 3.2, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColour(cr, s.sun);
    cairo_fill(cr);
}

void drawMountains(cairo_t* cr, double w, double h, double horizon, double unit, const Season& s) {
    // The skyline stays between 0.2 and 3.25 units above the horizon: 1.6 less 0.9 and 0.5 at the
    // lowest, 1.6 plus 0.9, 0.5 and 0.25 at the highest. As it never drops below the horizon, no
    // gap opens under the sky. The snow below reuses this function, so both follow the same
    // outline.
    auto peaks = [&](double x) {
        const double u = x / unit;
        return horizon - unit * (1.6 + 0.9 * std::sin(u * 0.9 + 0.4) + 0.5 * std::sin(u * 2.3 + 1.1) +
                                 0.25 * std::fabs(std::sin(u * 5.1)));
    };
    ridge(cr, w, h, peaks);
    setColour(cr, s.farHills);
    cairo_fill(cr);
    if (!s.snowCaps) return;
    // Snow on the peaks, down to a wavy line.
    cairo_save(cr);
    ridge(cr, w, h, peaks);
    // Where the skyline is lower than the snow line, the snow shape lies above the mountains. The
    // clip discards that part, so only peaks that reach the line turn white.
    cairo_clip(cr);
    constexpr int kSteps = 120;
    // The upper edge runs 1 pixel above the skyline and the clip trims it back, so the snow
    // reaches right up to the outline.
    cairo_move_to(cr, 0, peaks(0) - 1);
    for (int i = 0; i <= kSteps; ++i) cairo_line_to(cr, w * i / kSteps, peaks(w * i / kSteps) - 1);
    for (int i = kSteps; i >= 0; --i) {
        const double x = w * i / kSteps;
        // Walks back from right to left to close the band. The line lies 2.17 to 2.53 units above
        // the horizon, about 156 to 182 pixels with a unit of 72.
        cairo_line_to(cr, x, horizon - unit * (2.35 + 0.18 * std::sin(x / unit * 2.7)));
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
    // A clip can only be narrowed, so restoring the saved state is what lets the hills and trees
    // be painted outside the mountains again.
    cairo_restore(cr);
}

void drawHills(cairo_t* cr, double w, double h, double horizon, double unit, const Season& s) {
    ridge(cr, w, h, [&](double x) {
        const double u = x / unit;
        return horizon - unit * (0.5 + 0.35 * std::sin(u * 0.7 + 2.0) + 0.2 * std::sin(u * 1.9));
    });
    setColour(cr, s.nearHills);
    cairo_fill(cr);
    // The meadow in front, lighter, rising gently towards the middle.
    const double meadowTop = horizon + unit * 0.9;
    cairo_pattern_t* meadow = cairo_pattern_create_linear(0, meadowTop, 0, h);
    cairo_pattern_add_color_stop_rgb(meadow, 0, s.meadow.r, s.meadow.g, s.meadow.b);
    // The meadow darkens to 70 percent of its colour at the bottom edge.
    cairo_pattern_add_color_stop_rgb(meadow, 1, s.meadow.r * 0.7, s.meadow.g * 0.7, s.meadow.b * 0.7);
    ridge(cr, w, h, [&](double x) { return meadowTop + unit * 0.25 * std::cos((x / w - 0.5) * M_PI); });
    cairo_set_source(cr, meadow);
    cairo_fill(cr);
    cairo_pattern_destroy(meadow);
}

void drawPine(cairo_t* cr, double x, double base, double size, const Season& s) {
    setColour(cr, s.trunk);
    cairo_rectangle(cr, x - size * 0.06, base - size * 0.25, size * 0.12, size * 0.25);
    cairo_fill(cr);
    // Pines stay green whatever the season.
    setColour(cr, kEvergreen);
    for (int tier = 0; tier < 3; ++tier) {
        // The tiers overlap and widen downwards. In parts of size, the first spans 1.1 to 0.45
        // above the base with half width 0.22, the last 0.66 to 0.21 with half width 0.38. The
        // last one reaches below the trunk's top at 0.25, so trunk and branches join.
        const double top = base - size * (1.1 - tier * 0.22), bottom = base - size * (0.45 - tier * 0.12);
        const double half = size * (0.22 + tier * 0.08);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + half, bottom);
        cairo_line_to(cr, x - half, bottom);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // Comparing through string_view compares the text; two plain char pointers would compare
    // addresses.
    if (s.snowCaps && s.name == std::string_view("winter")) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_move_to(cr, x, base - size * 1.1);
        cairo_line_to(cr, x + size * 0.1, base - size * 0.95);
        cairo_line_to(cr, x - size * 0.1, base - size * 0.95);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// Takes six numbers from the dice for each of the five blobs: two for the place, one for the
// radius and three for the tint. A factor of 1.05 can lift a channel just above 1, as with
// spring's red of 0.96, and cairo clamps it.
void drawLeafyTree(cairo_t* cr, double x, double base, double size, const Season& s, Dice& dice) {
    setColour(cr, s.trunk);
    cairo_rectangle(cr, x - size * 0.05, base - size * 0.55, size * 0.1, size * 0.55);
    cairo_fill(cr);
    for (int blob = 0; blob < 5; ++blob) {
        const double bx = x + dice.between(-0.25, 0.25) * size, by = base - size * dice.between(0.65, 1.0);
        cairo_arc(cr, bx, by, size * dice.between(0.18, 0.28), 0, 2 * M_PI);
        setColour(cr, {s.foliage.r * dice.between(0.85, 1.05), s.foliage.g * dice.between(0.85, 1.05),
                       s.foliage.b * dice.between(0.85, 1.05), 1});
        cairo_fill(cr);
    }
}

void drawTrees(cairo_t* cr, double w, double horizon, double unit, const Season& s, Dice& dice) {
    constexpr int kTrees = 9;
    for (int i = 0; i < kTrees; ++i) {
        // Two clumps, left and right of the middle, so the middle stays open.
        const double side = i % 2 == 0 ? dice.between(0.02, 0.34) : dice.between(0.66, 0.98);
        const double x = side * w;
        // The meadow's edge lies 0.9 to 1.15 units below the horizon, so a base of at least 1.2
        // keeps each tree standing on it.
        const double base = horizon + unit * dice.between(1.2, 2.6);
        // Trees lower in the picture look nearer and are drawn larger: the random size is
        // multiplied by the base's depth over 1.8 units. A base 1.2 units down gives a factor of
        // 0.67, one 2.6 units down 1.44.
        const double size = unit * dice.between(1.2, 2.0) * (base - horizon) / (unit * 1.8);
        // Outside winter, trees 0, 3 and 6 are pines and the other six leafy.
        if (s.name == std::string_view("winter") || i % 3 == 0) {
            drawPine(cr, x, base, size, s);
        } else {
            drawLeafyTree(cr, x, base, size, s, dice);
        }
    }
}

void drawSpecks(cairo_t* cr, double w, double h, double unit, const Season& s, Dice& dice) {
    setColour(cr, s.specks);
    for (int i = 0; i < s.speckCount; ++i) {
        cairo_arc(cr, dice.between(0, w), dice.between(0, h), unit * dice.between(0.03, 0.08), 0, 2 * M_PI);
        // Filling each speck by itself clears the path, so the next arc does not get joined to it
        // by a line.
        cairo_fill(cr);
    }
}

bool writeIntro(const fs::path& root, const Season& s, bool turned, std::string& error) {
    const int w = turned ? kLongSide : kShortSide, h = turned ? kShortSide : kLongSide;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr.get();
    // The shorter side is 720 either way, so the unit is 72 pixels in both orientations and trees
    // and hills keep their size when the picture is turned.
    const double unit = std::min(w, h) / 10.0;
    const double horizon = h * 0.56;
    // The seed comes from the length of the name and the orientation: upright "fall" starts at 4 *
    // 7919 = 31676, and turned at 31707.
    Dice dice(static_cast<std::uint32_t>(std::string_view(s.name).size() * 7919 + (turned ? 31 : 0)));
    drawSky(cr, w, horizon, s);
    drawSun(cr, w * 0.68, horizon - unit * 3.6, unit * 0.55, s);
    drawMountains(cr, w, h, horizon, unit, s);
    drawHills(cr, w, h, horizon, unit, s);
    drawTrees(cr, w, horizon, unit, s, dice);
    drawSpecks(cr, w, h, unit, s, dice);
    const fs::path file = std::string("backgrounds/intro_") + s.name + (turned ? "_l.png" : ".png");
    return savePng(canvas.surface.get(), root / file, error);
}

}  // namespace

bool writeIntroPictures(const fs::path& root, std::string& error) {
    for (const Season& season : kSeasons) {
        for (bool turned : {false, true}) {
            if (!writeIntro(root, season, turned, error)) return false;
        }
    }
    return true;
}

}  // namespace assetgen
