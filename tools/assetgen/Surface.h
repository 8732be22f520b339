#pragma once
// Small cairo helpers shared by the sheet and picture writers.
#include <cairo.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace assetgen {

struct Rgba {
    double r, g, b, a = 1;
};

// Writes a PNG through a temporary file, so a reader never sees half a picture.
bool savePng(cairo_surface_t* surface, const std::filesystem::path& file, std::string& error);

// Draws a white script in the box, then paints it in the colour instead of white.
bool drawScriptInColour(cairo_t* cr, std::string_view script, double x, double y, double w, double h, Rgba colour,
                        std::string& error);

}  // namespace assetgen
