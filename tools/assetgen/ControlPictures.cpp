/*
 * Draws the icons for an app's controls with cairo and saves each as a PNG at single and double
 * size. writeControlPictures goes through the kPictures table and gives every entry a fresh canvas
 * with opaque white as the colour, runs its painter and saves the result, stopping at the first
 * failure. Painters place everything as a share of the side, so one function serves both sizes.
 * Those that set no colour draw in the white they are given, and since the canvas is not used
 * again, none needs to put its pen settings back.
 */
#include "tools/assetgen/ControlPictures.h"

#include <cairo.h>

#include <cmath>

#include "tools/assetgen/Surface.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Sides in pixels at scale 1; the bullet comes out at 12 and at 24.
constexpr int kBulletSide = 12;
constexpr int kArrowSide = 32;
constexpr int kActivitySide = 24;
constexpr int kRadioSide = 24;
constexpr int kLogoSide = 96;
constexpr int kAirPlaneSide = 50;
constexpr int kNoFixSide = 50;
constexpr int kBookingSide = 40;

using Painter = void (*)(cairo_t*, double side);

// White with a faint dark rim, so that it shows over white pages too.
void bullet(cairo_t* cr, double side) {
    cairo_arc(cr, side / 2, side / 2, side * 0.38, 0, 2 * M_PI);
    // Filling with preserve keeps the circle as the path, so the rim below can be stroked on it; a
    // plain fill would clear it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    // Half the rim lies outside the circle: at side 12 it reaches 4.56 + 0.48 = 5.04 from the
    // centre, still within the 6 there are.
    cairo_set_line_width(cr, side * 0.08);
    cairo_stroke(cr);
}

// The stroke the line pictures share: round ends and corners, as a pen draws.
void roundPen(cairo_t* cr, double width) {
    // Draws nothing itself. The settings hold for whatever is stroked later in the same picture,
    // so call it after any part that should keep cairo's plain ends and corners.
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// A chevron pointing left; the forward button shows it turned.
void arrow(cairo_t* cr, double side) {
    roundPen(cr, side * 0.12);
    // The tip is in the middle of the height, with the arms 0.3 above and below it, so a half turn
    // keeps the tip at the same height.
    cairo_move_to(cr, side * 0.62, side * 0.2);
    cairo_line_to(cr, side * 0.32, side * 0.5);
    cairo_line_to(cr, side * 0.62, side * 0.8);
    cairo_stroke(cr);
}

// Three quarters of a ring with a fading tail, which reads as turning once rotated.
void activity(cairo_t* cr, double side) {
    constexpr int kSegments = 24;
    const double c = side / 2, r = side * 0.36;
    cairo_set_line_width(cr, side * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A stroke has a single colour, so the fade is built from 24 short arcs with an opacity of
    // their own.
    for (int i = 0; i < kSegments; ++i) {
        // Each arc covers 270 / 24 = 11.25 degrees. Angles start at the right and grow clockwise,
        // as y runs down, so the ring goes by the bottom and the left to the top and leaves the
        // upper right quarter open.
        const double a0 = 1.5 * M_PI * i / kSegments, a1 = 1.5 * M_PI * (i + 1) / kSegments;
        // Runs from 0.15 for the first arc to exactly 1 for the last; dividing by kSegments
        // instead would stop short of full white.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.15 + 0.85 * i / (kSegments - 1));
        cairo_arc(cr, c, c, r, a0, a1);
        // Stroking also clears the path, so the next arc does not hang on to this one.
        cairo_stroke(cr);
    }
}

// Serves both as the picture for off and as the base of the one for on, so the ring does not shift
// between the two.
void radioRing(cairo_t* cr, double side) {
    cairo_set_line_width(cr, side * 0.09);
    cairo_arc(cr, side / 2, side / 2, side * 0.38, 0, 2 * M_PI);
    cairo_stroke(cr);
}

void radioOn(cairo_t* cr, double side) {
    radioRing(cr, side);
    // The ring's inner edge is at 0.38 - 0.045 = 0.335 of the side, which leaves a clear gap
    // around the dot of 0.2.
    cairo_arc(cr, side / 2, side / 2, side * 0.2, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A rounded square; ticked, with a check mark inside.
void checkBox(cairo_t* cr, double side) {
    // a and b are the near and far edges on both axes, r the corner radius. At side 24 the box
    // runs from 3.36 to 20.64 with corners of 2.88.
    const double inset = side * 0.14, r = side * 0.12, a = inset, b = side - inset;
    cairo_set_line_width(cr, side * 0.09);
    cairo_new_sub_path(cr);
    // Just the corners are given, clockwise from the upper right. cairo joins each arc to the one
    // before with a straight line, and closing the path adds the top edge.
    cairo_arc(cr, b - r, a + r, r, -M_PI / 2, 0);
    cairo_arc(cr, b - r, b - r, r, 0, M_PI / 2);
    cairo_arc(cr, a + r, b - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, a + r, a + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_stroke(cr);
}

void checkBoxTicked(cairo_t* cr, double side) {
    // The box comes first, since roundPen would otherwise change how its outline is joined. The
    // box sets its own line width, but not its joins.
    checkBox(cr, side);
    roundPen(cr, side * 0.12);
    // The mark stays between 0.3 and 0.72 across, clear of the box's inner edges at 0.185 and
    // 0.815.
    cairo_move_to(cr, side * 0.3, side * 0.52);
    cairo_line_to(cr, side * 0.45, side * 0.67);
    cairo_line_to(cr, side * 0.72, side * 0.36);
    cairo_stroke(cr);
}

// A chevron pointing down, at something below it.
void arrowDown(cairo_t* cr, double side) {
    roundPen(cr, side * 0.12);
    // Both arms go 0.3 across and 0.3 down, so they meet at a right angle.
    cairo_move_to(cr, side * 0.2, side * 0.38);
    cairo_line_to(cr, side * 0.5, side * 0.68);
    cairo_line_to(cr, side * 0.8, side * 0.38);
    cairo_stroke(cr);
}

// A map folded in three panels.
void foldedMap(cairo_t* cr, double side) {
    cairo_set_line_width(cr, side * 0.07);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Top and bottom of the map. Neighbouring corners differ by 0.06 of the side, which gives the
    // zigzag of the folds.
    const double t = side * 0.2, b = side * 0.8;
    cairo_move_to(cr, side * 0.12, t + side * 0.06);
    cairo_line_to(cr, side * 0.37, t);
    cairo_line_to(cr, side * 0.63, t + side * 0.06);
    cairo_line_to(cr, side * 0.88, t);
    cairo_line_to(cr, side * 0.88, b - side * 0.06);
    cairo_line_to(cr, side * 0.63, b);
    cairo_line_to(cr, side * 0.37, b - side * 0.06);
    cairo_line_to(cr, side * 0.12, b);
    cairo_close_path(cr);
    // The two creases start and end on corners of the outline, so a change to those corners has to
    // be made here too. They join the same path, and one stroke draws it all.
    cairo_move_to(cr, side * 0.37, t);
    cairo_line_to(cr, side * 0.37, b - side * 0.06);
    cairo_move_to(cr, side * 0.63, t + side * 0.06);
    cairo_line_to(cr, side * 0.63, b);
    cairo_stroke(cr);
}

// Three rows of a list, each with its bullet.
void listLines(cairo_t* cr, double side) {
    cairo_set_line_width(cr, side * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        // The rows lie at 0.28, 0.5 and 0.72, so the middle one is centred.
        const double y = side * (0.28 + 0.22 * i);
        cairo_arc(cr, side * 0.2, y, side * 0.05, 0, 2 * M_PI);
        // The bullet is filled and the line stroked, so they need a path each; the fill clears the
        // first one.
        cairo_fill(cr);
        cairo_move_to(cr, side * 0.34, y);
        cairo_line_to(cr, side * 0.82, y);
        cairo_stroke(cr);
    }
}

// A road sign: a diamond with a turning arrow, for driving directions.
void turnSign(cairo_t* cr, double side) {
    const double c = side / 2;
    cairo_set_line_width(cr, side * 0.07);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, c, side * 0.06);
    cairo_line_to(cr, side * 0.94, c);
    cairo_line_to(cr, c, side * 0.94);
    cairo_line_to(cr, side * 0.06, c);
    cairo_close_path(cr);
    cairo_stroke(cr);
    // The shaft goes up and then turns right, as an open line that is stroked; the head is a
    // filled triangle and so comes separately.
    cairo_move_to(cr, side * 0.4, side * 0.68);
    cairo_line_to(cr, side * 0.4, side * 0.48);
    cairo_line_to(cr, side * 0.6, side * 0.48);
    cairo_stroke(cr);
    // The head starts at 0.58, a little before the shaft ends at 0.6, so no gap shows between
    // them.
    cairo_move_to(cr, side * 0.58, side * 0.36);
    cairo_line_to(cr, side * 0.7, side * 0.48);
    cairo_line_to(cr, side * 0.58, side * 0.6);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A location pin struck through, for a device without a position fix.
void noFix(cairo_t* cr, double side) {
    const double c = side / 2, r = side * 0.2, headY = side * 0.4, tipY = side * 0.88;
    roundPen(cr, side * 0.07);
    // The head's arc runs over the top between the two points where the sides leave it.
    const double spread = M_PI / 5;
    // With a spread of 36 degrees the arc runs from 144 to 396 degrees: lower left, over the top,
    // to lower right. Its ends are at about 0.34 and 0.66 across and 0.52 down.
    cairo_arc(cr, c, headY, r, M_PI - spread, 2 * M_PI + spread);
    // This line is the right side of the pin; closing the path draws the left one back to the
    // arc's start.
    cairo_line_to(cr, c, tipY);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_arc(cr, c, headY, r * 0.35, 0, 2 * M_PI);
    cairo_fill(cr);
    // The strike uses the pen set at the top and runs past the pin on both sides.
    cairo_move_to(cr, side * 0.16, side * 0.14);
    cairo_line_to(cr, side * 0.84, side * 0.86);
    cairo_stroke(cr);
}

// A bed seen from the side, for booking a place to stay.
void bed(cairo_t* cr, double side) {
    roundPen(cr, side * 0.08);
    // Headboard and frame down to the legs.
    cairo_move_to(cr, side * 0.12, side * 0.22);
    cairo_line_to(cr, side * 0.12, side * 0.8);
    // A second part of the same path: the frame starts on the headboard's line, and its far end
    // turns down to form the other leg.
    cairo_move_to(cr, side * 0.12, side * 0.62);
    cairo_line_to(cr, side * 0.88, side * 0.62);
    cairo_line_to(cr, side * 0.88, side * 0.8);
    cairo_stroke(cr);
    // The pillow and the sleeper's blanket.
    cairo_arc(cr, side * 0.3, side * 0.48, side * 0.08, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, side * 0.44, side * 0.4);
    cairo_line_to(cr, side * 0.8, side * 0.4);
    // Rounds the blanket's upper right corner alone, from its top at 0.8 across to its right side
    // at 0.88.
    cairo_arc(cr, side * 0.8, side * 0.48, side * 0.08, -M_PI / 2, 0);
    cairo_line_to(cr, side * 0.88, side * 0.56);
    // The blanket ends at 0.56 and the frame's stroke begins at 0.62 - 0.04 = 0.58, so a thin gap
    // keeps the two apart.
    cairo_line_to(cr, side * 0.44, side * 0.56);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Only lays the path and leaves filling or stroking to the caller. Here side is the square's own,
// not the picture's, and radius should be at most half of it for the corners to fit.
void roundedSquare(cairo_t* cr, double x, double y, double side, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + side - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + side - radius, y + side - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + side - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The guide's emblem in its own colours, legible over either scheme: a deep teal
// tile with a white rim, two white peaks under a golden sun.
void logo(cairo_t* cr, double side) {
    // The rim is centred on the tile's edge and as wide as the inset, so it covers 0.02 to 0.06 of
    // the side and is not cut off at the picture's border.
    const double inset = side * 0.04;
    roundedSquare(cr, inset, inset, side - 2 * inset, side * 0.2);
    cairo_set_source_rgb(cr, 0.09, 0.38, 0.45);
    // The path is kept for the rim, which is stroked after the fill so that its inner half is not
    // painted over.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, side * 0.04);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.98, 0.76, 0.25);
    cairo_arc(cr, side * 0.68, side * 0.33, side * 0.1, 0, 2 * M_PI);
    cairo_fill(cr);
    // The sun left its gold as the colour, so white has to be set again for the peaks.
    cairo_set_source_rgb(cr, 1, 1, 1);
    // One outline for both peaks: the tops are at 0.36 and 0.46 down, the dip between them at 0.58
    // and the common foot at 0.76.
    cairo_move_to(cr, side * 0.16, side * 0.76);
    cairo_line_to(cr, side * 0.4, side * 0.36);
    cairo_line_to(cr, side * 0.54, side * 0.58);
    cairo_line_to(cr, side * 0.64, side * 0.46);
    cairo_line_to(cr, side * 0.84, side * 0.76);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// An airliner seen from above, nose up; white, to be tinted.
void airPlane(cairo_t* cr, double side) {
    const double c = side / 2;
    // A single closed outline, down the right side from the nose and back up the left. The points
    // mirror each other about c, so c + 0.18 goes with c - 0.18 and 0.94 with 0.06; change them in
    // pairs or the plane turns lopsided.
    cairo_move_to(cr, c, side * 0.06);
    cairo_curve_to(cr, c + side * 0.06, side * 0.06, c + side * 0.06, side * 0.2, c + side * 0.06, side * 0.3);
    cairo_line_to(cr, side * 0.94, side * 0.56);
    cairo_line_to(cr, side * 0.94, side * 0.64);
    cairo_line_to(cr, c + side * 0.06, side * 0.52);
    cairo_line_to(cr, c + side * 0.05, side * 0.78);
    cairo_line_to(cr, c + side * 0.18, side * 0.88);
    cairo_line_to(cr, c + side * 0.18, side * 0.94);
    // The middle of the tail and the turning point of the outline: points before it are on the
    // right, those after it on the left.
    cairo_line_to(cr, c, side * 0.89);
    cairo_line_to(cr, c - side * 0.18, side * 0.94);
    cairo_line_to(cr, c - side * 0.18, side * 0.88);
    cairo_line_to(cr, c - side * 0.05, side * 0.78);
    cairo_line_to(cr, c - side * 0.06, side * 0.52);
    cairo_line_to(cr, side * 0.06, side * 0.64);
    cairo_line_to(cr, side * 0.06, side * 0.56);
    cairo_line_to(cr, c - side * 0.06, side * 0.3);
    // Runs the first curve backwards, with its control points in reverse order, so both halves of
    // the nose match.
    cairo_curve_to(cr, c - side * 0.06, side * 0.2, c - side * 0.06, side * 0.06, c, side * 0.06);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// file is a path below the output root, side the size at scale 1, and paint the function that
// fills a square of that side once scaled.
struct ControlPicture {
    const char* file;
    int side;
    Painter paint;
};

// A new entry is enough to get a picture written at both sizes. Painters may be shared, as arrow
// is, but a file name used twice would be overwritten by the later entry. The radio and check
// pictures have one side in common, so swapping on for off does not change the size.
constexpr ControlPicture kPictures[] = {
    {"icons/imgCarousel/bullet.png", kBulletSide, bullet},
    {"icons/app/webNavigation.png", kArrowSide, arrow},
    {"icons/app/activity.png", kActivitySide, activity},
    {"icons/app/radioOff.png", kRadioSide, radioRing},
    {"icons/app/radioOn.png", kRadioSide, radioOn},
    {"icons/app/checkOff.png", kRadioSide, checkBox},
    {"icons/app/checkOn.png", kRadioSide, checkBoxTicked},
    {"icons/app/arrow.png", kArrowSide, arrowDown},
    {"icons/app/tripArrow.png", kArrowSide, arrow},
    {"icons/app/showMap.png", kArrowSide, foldedMap},
    {"icons/app/showList.png", kArrowSide, listLines},
    {"icons/app/drivingDirection.png", kArrowSide, turnSign},
    {"icons/app/logo.png", kLogoSide, logo},
    {"icons/app/airPlane.png", kAirPlaneSide, airPlane},
    {"icons/app/noGps.png", kNoFixSide, noFix},
    {"icons/app/hotelReservation.png", kBookingSide, bed},
};

}  // namespace

// Returns false as soon as one picture cannot be saved. Those saved before it stay on disk, and
// the rest are not tried.
bool writeControlPictures(const fs::path& root, std::string& error) {
    for (int scale : {1, 2}) {
        for (const ControlPicture& picture : kPictures) {
            // The painter gets the scaled side, so the double size is drawn afresh with sharp
            // edges and not blown up from the small one; 32 becomes 64.
            const double side = picture.side * scale;
            Canvas canvas(static_cast<int>(side), static_cast<int>(side));
            // Needed before the painter runs: arrow, bed and others set no colour of their own,
            // and cairo would otherwise start with black.
            cairo_set_source_rgba(canvas.cr.get(), 1, 1, 1, 1);
            picture.paint(canvas.cr.get(), side);
            if (!savePng(canvas.surface.get(), root / pictureFileFor(picture.file, scale), error)) return false;
        }
    }
    return true;
}

}  // namespace assetgen
