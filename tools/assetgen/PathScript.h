#pragma once
// A pictogram is written as a short drawing script on a 48 x 48 design grid, so
// that the whole set shares one grid, one line weight and one way of drawing.
// A script is a list of layers separated by ';'. Each layer starts with its pen:
//   f fill          h half-tone fill (the second tone of two-tone pictograms)
//   s stroke        t thin stroke        w wide stroke
//   e erase fill    x erase stroke       y erase wide stroke
// followed by path commands with absolute coordinates:
//   M x y  L x y  H x  V y  C x1 y1 x2 y2 x y  Q x1 y1 x y  Z
//   A cx cy r a0 a1   arc clockwise, degrees (N: counter-clockwise)
//   O cx cy r         circle            E cx cy rx ry     ellipse
//   R x y w h r       rounded rectangle
//   S cx cy ro ri n   star of n points  P cx cy r n       regular polygon, a vertex on top
//   G cx cy ro ri n   gear of n teeth
// Strokes have round caps and joins. Everything is drawn in white, so that the app
// colours a pictogram by tinting it.
#include <cairo.h>

#include <string>
#include <string_view>

namespace assetgen {

// The design grid the scripts are written on.
inline constexpr double kDesignGrid = 48;

// Draws the script centred in the box (x, y, w, h) of the target, scaled so the grid
// fits the box's smaller side. Returns false, with a message, for a malformed script.
bool drawScript(cairo_t* cr, std::string_view script, double x, double y, double w, double h, std::string& error);

}  // namespace assetgen
