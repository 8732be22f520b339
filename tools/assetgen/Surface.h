#pragma once
// Small cairo helpers shared by the sheet and picture writers.
#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace assetgen {

struct Rgba {
    double r, g, b, a = 1;
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// A transparent ARGB picture and a context drawing into it.
struct Canvas {
    SurfacePtr surface;
    ContextPtr cr;
    Canvas(int w, int h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy),
          cr(cairo_create(surface.get()), cairo_destroy) {}
};

// Where a single picture goes: the file itself at scale 1, its "@2x" twin at scale 2.
std::filesystem::path pictureFileFor(const std::filesystem::path& file, int scale);

// Writes a PNG through a temporary file, so a reader never sees half a picture.
bool savePng(cairo_surface_t* surface, const std::filesystem::path& file, std::string& error);

// Draws a white script in the box, then paints it in the colour instead of white.
bool drawScriptInColour(cairo_t* cr, std::string_view script, double x, double y, double w, double h, Rgba colour,
                        std::string& error);

}  // namespace assetgen
