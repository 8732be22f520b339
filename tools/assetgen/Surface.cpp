/*
 * Names, saves and tints pictures for the writers: a picture goes to disk under a temporary name
 * first, and a tint replaces whatever colours the script used.
 */
#include "tools/assetgen/Surface.h"

#include "tools/assetgen/PathScript.h"

namespace assetgen {

namespace fs = std::filesystem;

fs::path pictureFileFor(const fs::path& file, int scale) {
    if (scale != 2) return file;
    fs::path twin = file;
    twin.replace_filename(file.stem().string() + "@2x" + file.extension().string());
    return twin;
}

bool savePng(cairo_surface_t* surface, const fs::path& file, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path temp = file;
    temp += ".part";
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, temp.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + temp.string();
        return false;
    }
    fs::rename(temp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool drawScriptInColour(cairo_t* cr, std::string_view script, double x, double y, double w, double h, Rgba colour,
                        std::string& error) {
    cairo_push_group(cr);
    bool ok = drawScript(cr, script, x, y, w, h, error);
    // The group is popped even after a failure, or later drawing would still go into it.
    cairo_pattern_t* shape = cairo_pop_group(cr);
    if (ok) {
        cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
        // The mask reads just the alpha of the group, so the script's own colours are lost and its
        // soft edges stay.
        cairo_mask(cr, shape);
    }
    cairo_pattern_destroy(shape);
    return ok;
}

}  // namespace assetgen
