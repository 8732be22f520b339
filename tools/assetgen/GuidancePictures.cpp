/*
 * Draws a fixed set of PNGs from constant tables: icons described by short drawing scripts, and
 * slider sheets painted with direct cairo calls. writeGuidancePictures walks the three tables at
 * scale 1 and again at scale 2, handing each row to writeScriptPicture or writeSliderSheet. Both
 * make a fresh Canvas per picture, draw on it and save it, so pictures share nothing but the
 * constants. The first failure ends the run with false, and files saved before it stay on disk.
 */
#include "tools/assetgen/GuidancePictures.h"

#include <cairo.h>

#include <cmath>
#include <string_view>

#include "tools/assetgen/PathScript.h"
#include "tools/assetgen/Surface.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

struct ScriptPicture {
    const char* file;
    // Size in pixels at scale 1; the 98 x 66 entry becomes 196 x 132 at scale 2.
    int width, height;
    // Coordinates here are independent of width and height: the 12 x 12 bullet is placed at 24 24.
    // Changing a picture's size therefore needs no new script.
    std::string_view script;
};

constexpr std::string_view kSun = "f O 24 24 9; w M24 6 V9 M24 39 V42 M6 24 H9 M39 24 H42 M11 11 L13 13 M35 35 L37 37 "
                                  "M11 37 L13 35 M35 13 L37 11";
constexpr std::string_view kCloud = "f M12 36 C 5 36 5 26 12 26 C 12 18 24 16 27 23 C 31 17 41 20 39 28 C 45 29 44 36 38 36 Z";

// The weather service's daytime codes; every other code has no picture.
constexpr ScriptPicture kWeather[] = {
    {"icons/meteo/01d.png", 84, 84, kSun},
    {"icons/meteo/02d.png", 98, 66, "f O 17 17 7; w M17 4 V6 M4 17 H6 M8 8 L9.5 9.5 M26 8 L24.5 9.5; "
                                     "f M14 40 C 8 40 8 31 14 31 C 14 24 25 22 28 28 C 32 23 41 26 39 33 C 44 34 43 40 38 40 Z"},
    {"icons/meteo/03d.png", 98, 60, kCloud},
    {"icons/meteo/04d.png", 100, 60, "h M18 30 C 12 30 12 22 18 22 C 18 15 29 13 32 19 C 36 14 45 17 43 24 C 48 25 47 30 43 30 Z; "
                                      "f M8 40 C 2 40 2 31 8 31 C 8 24 19 22 22 28 C 26 23 35 26 33 33 C 38 34 37 40 32 40 Z"},
    {"icons/meteo/09d.png", 98, 100, "f M12 28 C 5 28 5 18 12 18 C 12 10 24 8 27 15 C 31 9 41 12 39 20 C 45 21 44 28 38 28 Z; "
                                      "s M16 33 L13 41 M24 33 L21 41 M32 33 L29 41"},
    {"icons/meteo/10d.png", 94, 92, "f O 33 13 6; f M12 30 C 5 30 5 20 12 20 C 12 12 24 10 27 17 C 31 11 41 14 39 22 C 45 23 44 30 38 30 Z; "
                                     "s M18 35 L16 41 M28 35 L26 41"},
    {"icons/meteo/11d.png", 100, 100, "f M12 26 C 5 26 5 16 12 16 C 12 8 24 6 27 13 C 31 7 41 10 39 18 C 45 19 44 26 38 26 Z; "
                                       "f M25 28 L17 37 H23 L20 45 L31 34 H25 L28 28 Z"},
    {"icons/meteo/13d.png", 100, 94, "w M24 6 V42 M8.5 15 L39.5 33 M8.5 33 L39.5 15; s M19 8 L24 12 L29 8 M19 40 L24 36 L29 40"},
    {"icons/meteo/50d.png", 100, 100, "w M8 14 H40 M6 22 H36 M12 30 H42 M8 38 H38"},
};

// The compass arrow points to the right edge when unrotated.
constexpr ScriptPicture kIcons[] = {
    {"icons/app/compass.png", 40, 40, "f M6 24 L42 24 L14 36 L20 24 L14 12 L42 24 Z"},
    {"icons/app/download.png", 20, 20, "w M24 7 V30 M14 21 L24 31 L34 21 M9 39 H39"},
    {"icons/app/delete.png", 20, 20, "w M9 13 H39 M19 13 V8 H29 V13; s M13 13 L15 41 H33 L35 13 M21 20 V34 M27 20 V34"},
    {"icons/app/start.png", 20, 20, "f M14 7 L38 24 L14 41 Z"},
    {"icons/app/showMap.png", 40, 40, "s M6 12 L17 8 L31 13 L42 9 V36 L31 40 L17 35 L6 39 Z M17 8 V35 M31 13 V40"},
    {"icons/app/showList.png", 40, 40, "f O 9 13 2.5 O 9 24 2.5 O 9 35 2.5; w M16 13 H41 M16 24 H41 M16 35 H41"},
    {"icons/imgCarousel/bullet.png", 12, 12, "f O 24 24 14"},
};

// The script is drawn into the whole canvas, with the area given in output pixels, so scale 2 is
// drawn afresh from the script and not enlarged from the small picture. When drawScript fails,
// nothing is saved for this row.
bool writeScriptPicture(const fs::path& root, const ScriptPicture& p, int scale, std::string& error) {
    Canvas canvas(p.width * scale, p.height * scale);
    if (!drawScript(canvas.cr.get(), p.script, 0, 0, p.width * scale, p.height * scale, error)) return false;
    return savePng(canvas.surface.get(), root / pictureFileFor(p.file, scale), error);
}

// The slider sheet: 203 x 35, frames at x 0, 40, 80 (track ends and middle, 16 x 5),
// 124 (the filled part, 16 x 5) and 168 (the handle, 35 x 35).
constexpr int kSheetW = 203, kSheetH = 35, kTrackW = 16, kTrackH = 5;
// Left edges at scale 1. Each piece is 16 wide, so the first covers 0 to 16 and the next starts at
// 40; the columns between are left undrawn.
constexpr int kTrackX[] = {0, 40, 80};
// The handle ends at 168 + 35 = 203, exactly the sheet's width, so moving or widening it means
// changing kSheetW too.
constexpr int kFilledX = 124, kHandleX = 168, kHandleSide = 35;

struct SliderSheet {
    const char* file;
    Rgba track, filled, handle;
    bool pauseMark;  // the paused sheet's handle shows the pause bars
};

// The names do not give the colour drawn: kDarkTrack is translucent white, while kWhiteTrack is
// translucent black and goes into the two sheets whose file names start with "black".
constexpr Rgba kDarkTrack{1, 1, 1, 0.35}, kWhiteTrack{0, 0, 0, 0.25};
constexpr Rgba kAccent{1, 0.83, 0.31}, kWhiteAccent{0.85, 0.45, 0.05};
constexpr Rgba kDarkHandle{1, 1, 1}, kWhiteHandle{0.15, 0.15, 0.15};
constexpr SliderSheet kSliders[] = {
    {"icons/app/audiosliderSheet.png", kDarkTrack, kAccent, kDarkHandle, false},
    {"icons/app/audioPauseSliderSheet.png", kDarkTrack, kAccent, kDarkHandle, true},
    {"icons/app/blackAudioSliderSheet.png", kWhiteTrack, kWhiteAccent, kWhiteHandle, false},
    {"icons/app/blackAudioPauseSliderSheet.png", kWhiteTrack, kWhiteAccent, kWhiteHandle, true},
};

void fill(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Positions are multiplied by the scale one by one here, as the context itself is not scaled. The
// handle comes after the track pieces, and its mark last, because the mark lies on top of the
// disc.
bool writeSliderSheet(const fs::path& root, const SliderSheet& sheet, int scale, std::string& error) {
    const double s = scale;
    Canvas canvas(kSheetW * scale, kSheetH * scale);
    cairo_t* cr = canvas.cr.get();
    fill(cr, sheet.track);
    for (int x : kTrackX) cairo_rectangle(cr, x * s, 0, kTrackW * s, kTrackH * s);
    cairo_fill(cr);
    fill(cr, sheet.filled);
    cairo_rectangle(cr, kFilledX * s, 0, kTrackW * s, kTrackH * s);
    cairo_fill(cr);
    // The handle's disc is centred in its frame: at scale 1 the centre is 168 + 17.5 = 185.5
    // across and 17.5 down, with radius 14, which leaves 3.5 pixels free on each side.
    const double c = (kHandleX + kHandleSide / 2.0) * s, cy = kHandleSide / 2.0 * s, r = kHandleSide * 0.4 * s;
    fill(cr, sheet.handle);
    cairo_arc(cr, c, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    fill(cr, sheet.filled);
    if (sheet.pauseMark) {
        // Two bars mirrored about the centre, from 0.12 to 0.4 of the radius on either side. With
        // radius 14 each is 3.92 wide and 12.6 high, with a gap of 3.36 between them.
        cairo_rectangle(cr, c - r * 0.4, cy - r * 0.45, r * 0.28, r * 0.9);
        cairo_rectangle(cr, c + r * 0.12, cy - r * 0.45, r * 0.28, r * 0.9);
    } else {
        cairo_arc(cr, c, cy, r * 0.35, 0, 2 * M_PI);
    }
    cairo_fill(cr);
    return savePng(canvas.surface.get(), root / pictureFileFor(sheet.file, scale), error);
}

}  // namespace

bool writeGuidancePictures(const fs::path& root, std::string& error) {
    // Scale 1 writes the plain pictures and scale 2 their twins; with 9 weather icons, 7 other
    // icons and 4 sheets, a full run saves 40 files.
    for (int scale : {1, 2}) {
        for (const auto& p : kWeather) {
            if (!writeScriptPicture(root, p, scale, error)) return false;
        }
        for (const auto& p : kIcons) {
            if (!writeScriptPicture(root, p, scale, error)) return false;
        }
        for (const auto& sheet : kSliders) {
            if (!writeSliderSheet(root, sheet, scale, error)) return false;
        }
    }
    return true;
}

}  // namespace assetgen
