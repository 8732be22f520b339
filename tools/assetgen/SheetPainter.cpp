/*
 * Paints icon sheets as PNG files, and overview pictures on which people can look the sheets over.
 * Both writers take the frame rectangles from the catalog's layout, look up each frame's script by
 * its name and run it scaled to its rectangle. A sheet keeps the scripts' own colours on a
 * transparent ground, while the overview repaints each shape in one flat colour per background.
 * Rectangles and frames are matched by index, so their order must agree. An unknown name or a
 * failing script ends the work before the picture is saved.
 */
#include "tools/assetgen/SheetPainter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "tools/assetgen/PathScript.h"
#include "tools/assetgen/Pictograms.h"
#include "tools/assetgen/Surface.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// The file of a sheet or of its twin, relative to the resource folder.
fs::path sheetFile(const valdoria::SheetSpec& sheet, bool twin) {
    fs::path file = sheet.file;
    if (twin) file.replace_filename(file.stem().string() + "@2x" + file.extension().string());
    return file;
}

bool drawFrame(cairo_t* cr, const valdoria::FrameSpec& frame, const valdoria::FrameRect& r, std::string& error) {
    std::string_view script = pictogramFor(frame.name);
    if (script.empty()) {
        error = std::string("no pictogram for the frame \"") + frame.name + "\"";
        return false;
    }
    if (!drawScript(cr, script, r.x, r.y, r.width, r.height, error)) {
        error = std::string(frame.name) + ": " + error;
        return false;
    }
    return true;
}

// The review's look of each scheme: its background and the tint its tiles give icons.
constexpr Rgba kDarkBackground{40 / 255.0, 42 / 255.0, 60 / 255.0};
constexpr Rgba kDarkIcon{0.9, 0.9, 0.9};
constexpr Rgba kWhiteBackground{1, 1, 1};
constexpr Rgba kWhiteIcon{0.3, 0.3, 0.3};
constexpr int kReviewColumns = 6;
// A cell is 176 wide and needs 4 + 110 + 4 + 54 = 172 for margin, twin box, gap and small boxes;
// below the 110 high twin box, 24 remain for the label.
constexpr int kReviewCellW = 176, kReviewCellH = 134;
constexpr int kReviewTwinBox = 110, kReviewSmallBox = 54;

void fillBox(cairo_t* cr, double x, double y, double w, double h, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Draws the frame centred in a box at the frame's own size, in the colour.
bool reviewFrame(cairo_t* cr, std::string_view script, double boxX, double boxY, double box, double fw, double fh,
                 Rgba colour, std::string& error) {
    // Half of the leftover space goes on each side: a frame 64 wide in a box of 110 starts 23 in.
    // A frame larger than the box gets a negative offset and spills over evenly.
    return drawScriptInColour(cr, script, boxX + (box - fw) / 2, boxY + (box - fh) / 2, fw, fh, colour, error);
}

}  // namespace

bool writeSheet(const valdoria::SheetSpec& sheet, bool twin, const fs::path& root, std::string& error) {
    const int w = twin ? sheet.twinContentWidth : sheet.contentWidth;
    const int h = twin ? sheet.twinContentHeight : sheet.contentHeight;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    ContextPtr cr(cairo_create(surface.get()), cairo_destroy);
    auto rects = valdoria::layoutSheetFrames(sheet, twin);
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        if (!drawFrame(cr.get(), sheet.frames[i], rects[i], error)) return false;
    }
    return savePng(surface.get(), root / sheetFile(sheet, twin), error);
}

bool writeSheetReview(const valdoria::SheetSpec& sheet, const fs::path& file, std::string& error) {
    const int n = static_cast<int>(sheet.frames.size());
    // Rounds up, so a part-filled last row gets its space: 13 frames give 18 / 6 = 3 rows, and a
    // height of 3 * 134 + 30 = 432.
    const int rows = (n + kReviewColumns - 1) / kReviewColumns;
    const int w = kReviewColumns * kReviewCellW, h = rows * kReviewCellH + 30;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    ContextPtr owner(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = owner.get();
    fillBox(cr, 0, 0, w, h, {0.93, 0.93, 0.93});
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, 8, 20);
    std::string title = std::string(sheet.module) + "  " + std::to_string(sheet.contentWidth) + " x " +
                        std::to_string(sheet.contentHeight) + "  (@2x " + std::to_string(sheet.twinContentWidth) +
                        " x " + std::to_string(sheet.twinContentHeight) + ")";
    cairo_show_text(cr, title.c_str());
    cairo_set_font_size(cr, 10.5);

    auto rects = valdoria::layoutSheetFrames(sheet, false);
    auto twins = valdoria::layoutSheetFrames(sheet, true);
    for (int i = 0; i < n; ++i) {
        const auto& frame = sheet.frames[i];
        std::string_view script = pictogramFor(frame.name);
        if (script.empty()) {
            error = std::string("no pictogram for the frame \"") + frame.name + "\"";
            return false;
        }
        // Frames fill the rows from left to right under the 30 high title strip: index 7 lands in
        // column 1, row 1, at x 180 and y 164.
        const double cx = (i % kReviewColumns) * kReviewCellW + 4, cy = 30 + (i / kReviewColumns) * kReviewCellH;
        fillBox(cr, cx, cy, kReviewTwinBox, kReviewTwinBox, kDarkBackground);
        fillBox(cr, cx + kReviewTwinBox + 4, cy, kReviewSmallBox, kReviewSmallBox, kDarkBackground);
        fillBox(cr, cx + kReviewTwinBox + 4, cy + kReviewSmallBox + 2, kReviewSmallBox, kReviewSmallBox, kWhiteBackground);
        bool ok = reviewFrame(cr, script, cx, cy, kReviewTwinBox, twins[i].width, twins[i].height, kDarkIcon, error) &&
                  reviewFrame(cr, script, cx + kReviewTwinBox + 4, cy, kReviewSmallBox, rects[i].width, rects[i].height,
                              kDarkIcon, error) &&
                  reviewFrame(cr, script, cx + kReviewTwinBox + 4, cy + kReviewSmallBox + 2, kReviewSmallBox,
                              rects[i].width, rects[i].height, kWhiteIcon, error);
        if (!ok) return false;
        // The last icon left its tint as the source colour, so the dark text colour has to be set
        // anew for each label.
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_move_to(cr, cx, cy + kReviewTwinBox + 16);
        std::string label = std::to_string(i + 1) + " " + frame.name;
        cairo_show_text(cr, label.c_str());
    }
    return savePng(surface.get(), file, error);
}

}  // namespace assetgen
