/*
 * Draws the content's pictures procedurally with cairo and hands them out as JPEG files, PNG files
 * or raw pixels. Both public drawing functions refuse an empty size, then go through one routine
 * that creates the surface, seeds a generator from the spec, picks a colour set and calls the
 * painter of the style. Painters build the picture back to front with small shared shapes, so the
 * order of their calls decides what covers what. They also take their random numbers in turn from
 * that one generator, so adding, removing or moving a draw changes everything drawn after it for
 * the same seed.
 */
#include "tools/contentgen/Pictures.h"

#include <cairo.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <vector>

#include "tools/contentgen/Random.h"

namespace valdoria::contentgen {

namespace {

// On libjpeg's scale of 0 to 100. A change alters the bytes of every JPEG, even where the drawing
// stays the same.
constexpr int kJpegQuality = 82;
constexpr double kPi = 3.14159265358979323846;

// Channels run from 0 to 1, as cairo takes them, not from 0 to 255.
struct Rgb {
    double r, g, b;
};

// The sets below are filled by position, so the order of these fields must not change. The far and
// near colours fill the two ridges; accent is used for the sun, lights and circles.
struct Palette {
    Rgb skyTop, skyBottom, far, near, accent;
};

// One colour set per theme and region, picked by index.
const std::vector<Palette>& palettes() {
    // Built once, on the first call, and never changed, so references into it stay valid. The
    // index is taken modulo the number of sets: a ninth one would give a spec with palette 8 new
    // colours, where it now wraps to set 0.
    static const std::vector<Palette> p = {
        {{0.38, 0.62, 0.86}, {0.80, 0.90, 0.97}, {0.42, 0.60, 0.45}, {0.18, 0.40, 0.22}, {1.00, 0.86, 0.40}},
        {{0.55, 0.66, 0.82}, {0.95, 0.88, 0.78}, {0.66, 0.58, 0.50}, {0.45, 0.36, 0.30}, {0.98, 0.76, 0.45}},
        {{0.45, 0.70, 0.90}, {0.98, 0.93, 0.75}, {0.78, 0.70, 0.32}, {0.55, 0.58, 0.20}, {1.00, 0.80, 0.30}},
        {{0.70, 0.45, 0.40}, {0.99, 0.82, 0.62}, {0.62, 0.38, 0.30}, {0.40, 0.22, 0.20}, {1.00, 0.70, 0.35}},
        {{0.25, 0.48, 0.78}, {0.78, 0.88, 0.96}, {0.35, 0.50, 0.62}, {0.15, 0.30, 0.42}, {0.98, 0.92, 0.70}},
        {{0.52, 0.45, 0.75}, {0.92, 0.85, 0.95}, {0.55, 0.48, 0.65}, {0.35, 0.28, 0.48}, {0.98, 0.80, 0.90}},
        {{0.30, 0.62, 0.68}, {0.82, 0.95, 0.93}, {0.30, 0.55, 0.55}, {0.12, 0.36, 0.38}, {0.95, 0.95, 0.75}},
        {{0.45, 0.52, 0.62}, {0.86, 0.88, 0.92}, {0.50, 0.55, 0.60}, {0.30, 0.34, 0.40}, {0.95, 0.90, 0.80}},
    };
    return p;
}

void setColour(cairo_t* cr, const Rgb& c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Covers the whole picture with an opaque gradient, so it has to come before anything else a
// painter draws.
void sky(cairo_t* cr, int w, int h, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    // The context keeps its own reference to the source pattern, so this one can be given up here.
    cairo_pattern_destroy(g);
}

// A ridge line: the sum of two waves of random phase, filled down to the bottom.
void hills(cairo_t* cr, int w, int h, double baseline, double amplitude, const Rgb& colour, Random& rng) {
    // Each ridge takes four numbers from the generator: two wave counts across the width and two
    // phases.
    double f1 = rng.between(1.0, 2.5), f2 = rng.between(3.0, 6.0);
    double p1 = rng.between(0.0, 2 * kPi), p2 = rng.between(0.0, 2 * kPi);
    cairo_move_to(cr, 0, h);
    // The faster wave has at most 6 periods across the width, so each period gets at least 8
    // straight segments and still looks round.
    constexpr int kSteps = 48;
    for (int i = 0; i <= kSteps; ++i) {
        double x = w * static_cast<double>(i) / kSteps;
        double t = static_cast<double>(i) / kSteps * 2 * kPi;
        // The weights 0.65 and 0.35 add up to 1, so the ridge never leaves baseline plus or minus
        // amplitude. The far ridge of a landscape, 0.58 with 0.12, thus stays between 0.46 and
        // 0.70 of the height.
        double y = baseline - amplitude * (0.65 * std::sin(f1 * t + p1) + 0.35 * std::sin(f2 * t + p2));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill(cr);
}

// A triangle standing on base and 0.7 of its size wide. The tip is at base - size because y grows
// downwards.
void tree(cairo_t* cr, double x, double base, double size, const Rgb& colour) {
    cairo_move_to(cr, x, base - size);
    cairo_line_to(cr, x + size * 0.35, base);
    cairo_line_to(cr, x - size * 0.35, base);
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill(cr);
}

// The header's title band: shaded evenly down to its bottom, then fading out above the ridges.
constexpr double kTitleBandBottom = 0.42, kTitleShadeFadeEnd = 0.56, kTitleShade = 0.62;
// The backdrop's veil: light grey texts keep 4.5:1 over the brightest of its palettes.
constexpr double kBackdropVeil = 0.64;

struct SunPlace {
    double low, high;  // the sun's centre, as fractions of the height
};
constexpr SunPlace kSkySun{0.15, 0.35};
constexpr SunPlace kSettingSun{0.47, 0.53};  // half behind the far ridge, under the title band

void veil(cairo_t* cr, int w, double top, double bottom, double alpha) {
    cairo_rectangle(cr, 0, top, w, bottom - top);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    cairo_fill(cr);
}

// Paints from back to front: sky, sun, far ridge, perhaps a lake, near ridge, trees. The sun must
// come before the far ridge, which hides its lower part when it is set low. The header, backdrop
// and banner painters start from this one and lay their shading or panel on top.
void landscape(cairo_t* cr, int w, int h, const Palette& p, Random& rng, SunPlace sun = kSkySun) {
    sky(cr, w, h, p.skyTop, p.skyBottom);
    setColour(cr, p.accent, 0.95);
    cairo_arc(cr, w * rng.between(0.15, 0.85), h * rng.between(sun.low, sun.high), h * 0.09, 0, 2 * kPi);
    cairo_fill(cr);
    hills(cr, w, h, h * 0.58, h * 0.12, p.far, rng);
    if (rng.chance(0.5)) {  // a lake between the two ridges
        // The far ridge dips to 0.70 of the height at most, so a lake starting there never leaves
        // a strip of sky above it. The near ridge is filled afterwards and covers the water
        // wherever it rises above 0.78.
        cairo_rectangle(cr, 0, h * 0.70, w, h * 0.08);
        setColour(cr, {p.skyTop.r * 0.8, p.skyTop.g * 0.9, p.skyTop.b}, 0.9);
        cairo_fill(cr);
    }
    hills(cr, w, h, h * 0.80, h * 0.07, p.near, rng);
    int trees = rng.between(3, 9);
    for (int i = 0; i < trees; ++i) {
        double x = w * rng.unit();
        // The trees take the near ridge's colour at 70 percent, so that they stand out against the
        // hill they are on.
        tree(cr, x, h * rng.between(0.84, 0.98), h * rng.between(0.12, 0.22), {p.near.r * 0.7, p.near.g * 0.7, p.near.b * 0.7});
    }
}

void header(cairo_t* cr, int w, int h, const Palette& p, Random& rng) {
    landscape(cr, w, h, p, rng, kSettingSun);
    // The even shade must end exactly where the gradient below begins, and with the same alpha, or
    // a seam would show. At a height of 450 the band reaches down to 189 and the fade ends at 252.
    veil(cr, w, 0, h * kTitleBandBottom, kTitleShade);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, h * kTitleBandBottom, 0, h * kTitleShadeFadeEnd);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, kTitleShade);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
    cairo_set_source(cr, fade);
    cairo_rectangle(cr, 0, h * kTitleBandBottom, w, h * (kTitleShadeFadeEnd - kTitleBandBottom));
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
}

void backdrop(cairo_t* cr, int w, int h, const Palette& p, Random& rng) {
    landscape(cr, w, h, p, rng);
    veil(cr, w, 0, h, kBackdropVeil);
}

void festival(cairo_t* cr, int w, int h, const Palette& p, Random& rng) {
    sky(cr, w, h, {0.06, 0.08, 0.20}, {0.25, 0.18, 0.38});
    int bursts = rng.between(3, 6);
    for (int b = 0; b < bursts; ++b) {
        double cx = w * rng.unit(), cy = h * rng.between(0.15, 0.55), r = h * rng.between(0.10, 0.22);
        // The bounds are written for the eight colour sets, and the vector is indexed without a
        // check. If sets are added or removed, the 7 has to follow.
        const Palette& colour = palettes()[static_cast<std::size_t>(rng.between(0, 7))];
        setColour(cr, colour.accent);
        cairo_set_line_width(cr, 2);
        for (int ray = 0; ray < 12; ++ray) {
            // Twelve rays, 30 degrees apart, each from 0.3 of the radius outwards, which leaves
            // the middle of the burst dark.
            double a = ray * kPi / 6;
            cairo_move_to(cr, cx + r * 0.3 * std::cos(a), cy + r * 0.3 * std::sin(a));
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        // Stroking also clears the path, so the next burst starts afresh with its own colour.
        cairo_stroke(cr);
    }
    hills(cr, w, h, h * 0.85, h * 0.05, {0.05, 0.05, 0.10}, rng);
    setColour(cr, p.accent, 0.8);
    for (int i = 0; i < 14; ++i) {
        // Lamps sit in the middle of 14 equal columns: a width of 1400 puts them at 50, 150 and so
        // on to 1350. The sine moves them up or down by 3 pixels at most and takes nothing from
        // the generator.
        cairo_arc(cr, w * (i + 0.5) / 14, h * 0.9 + 3 * std::sin(i), 2.5, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

void banner(cairo_t* cr, int w, int h, const Palette& p, Random& rng) {
    landscape(cr, w, h, p, rng);
    cairo_rectangle(cr, 0, h * 0.30, w * 0.55, h * 0.40);
    setColour(cr, {1, 1, 1}, 0.82);
    cairo_fill(cr);
    setColour(cr, p.near);
    for (int i = 0; i < 3; ++i) {  // lines standing in for the ad's words
        // The panel covers 0.30 to 0.70 of the height. The bars start at 0.36, 0.47 and 0.58 and
        // the last ends at 0.64, each shorter than the one before, so all of them stay inside.
        cairo_rectangle(cr, w * 0.04, h * (0.36 + i * 0.11), w * (0.42 - i * 0.08), h * 0.06);
        cairo_fill(cr);
    }
}

void logo(cairo_t* cr, int w, int h, const Palette& p, Random& rng) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, {0.97, 0.96, 0.93});
    cairo_fill(cr);
    double r = std::min(w, h) * 0.36;
    cairo_arc(cr, w / 2.0, h / 2.0, r, 0, 2 * kPi);
    setColour(cr, p.near);
    cairo_fill(cr);
    // A leaf: two arcs meeting at the tips.
    double lw = r * rng.between(0.9, 1.3);
    // From the left tip over the top to the right tip and back underneath. Such a curve reaches
    // three quarters of its control points' height, here 0.525 of the radius, and half the length
    // is at most 0.65 of it, so the leaf stays inside the badge.
    cairo_move_to(cr, w / 2.0 - lw / 2, h / 2.0);
    cairo_curve_to(cr, w / 2.0 - lw / 4, h / 2.0 - r * 0.7, w / 2.0 + lw / 4, h / 2.0 - r * 0.7, w / 2.0 + lw / 2, h / 2.0);
    cairo_curve_to(cr, w / 2.0 + lw / 4, h / 2.0 + r * 0.7, w / 2.0 - lw / 4, h / 2.0 + r * 0.7, w / 2.0 - lw / 2, h / 2.0);
    setColour(cr, p.accent);
    cairo_fill(cr);
}

// Paints no ground, so the surface keeps the transparency it was created with. Neither the seed
// nor the palette has an effect here. Measures are fractions of the shorter side, which keeps the
// glyph's shape in a picture that isn't square.
void icon(cairo_t* cr, int w, int h, int glyph) {
    double s = std::min(w, h);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, s * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    double cx = w / 2.0, cy = h / 2.0;
    // Glyph numbers wrap: 7 draws the cross again. Whatever matches no case, such as remainder 5
    // or a negative one, becomes the calendar.
    switch (glyph % 6) {
        case 0:  // a coach
            cairo_rectangle(cr, cx - s * 0.34, cy - s * 0.26, s * 0.68, s * 0.42);
            cairo_stroke(cr);
            cairo_arc(cr, cx - s * 0.18, cy + s * 0.24, s * 0.07, 0, 2 * kPi);
            // cairo joins this arc to the first by a straight line. Filled, that line encloses no
            // area; stroked, it would show as an axle.
            cairo_arc(cr, cx + s * 0.18, cy + s * 0.24, s * 0.07, 0, 2 * kPi);
            cairo_fill(cr);
            break;
        case 1:  // a cross
            cairo_rectangle(cr, cx - s * 0.10, cy - s * 0.32, s * 0.20, s * 0.64);
            cairo_rectangle(cr, cx - s * 0.32, cy - s * 0.10, s * 0.64, s * 0.20);
            // Both bars go into one fill. Under cairo's default winding rule their overlap stays
            // filled.
            cairo_fill(cr);
            break;
        case 2:  // a coin
            cairo_arc(cr, cx, cy, s * 0.30, 0, 2 * kPi);
            cairo_stroke(cr);
            cairo_move_to(cr, cx, cy - s * 0.16);
            cairo_line_to(cr, cx, cy + s * 0.16);
            cairo_stroke(cr);
            break;
        case 3:  // a sun
            cairo_arc(cr, cx, cy, s * 0.16, 0, 2 * kPi);
            cairo_fill(cr);
            for (int i = 0; i < 8; ++i) {
                double a = i * kPi / 4;
                cairo_move_to(cr, cx + s * 0.24 * std::cos(a), cy + s * 0.24 * std::sin(a));
                cairo_line_to(cr, cx + s * 0.36 * std::cos(a), cy + s * 0.36 * std::sin(a));
            }
            cairo_stroke(cr);
            break;
        case 4:  // an "i"
            cairo_arc(cr, cx, cy - s * 0.24, s * 0.06, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_move_to(cr, cx, cy - s * 0.08);
            cairo_line_to(cr, cx, cy + s * 0.30);
            cairo_stroke(cr);
            break;
        default:  // a calendar
            cairo_rectangle(cr, cx - s * 0.30, cy - s * 0.24, s * 0.60, s * 0.54);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - s * 0.30, cy - s * 0.08);
            cairo_line_to(cr, cx + s * 0.30, cy - s * 0.08);
            cairo_stroke(cr);
            break;
    }
}

void page(cairo_t* cr, int w, int h, const Palette& p, Random& rng) {
    sky(cr, w, h, p.near, p.skyTop);
    for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, w * rng.unit(), h * rng.unit(), std::min(w, h) * rng.between(0.15, 0.45), 0, 2 * kPi);
        // Each circle is filled on its own, so the tint builds up where they overlap: two layers
        // of 0.18 cover about 0.33.
        setColour(cr, p.accent, 0.18);
        cairo_fill(cr);
    }
}

bool writeJpeg(cairo_surface_t* surface, const std::filesystem::path& file, std::string* error) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // This call needs the colour space set above, and it resets the other parameters, so quality
    // and transform have to be set after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    cinfo.dct_method = JDCT_ISLOW;  // the exact integer transform, the same on every machine
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline, which is what ends the loop. Rows are found
        // by the stride, as cairo may pad them beyond four bytes a pixel.
        const unsigned char* src = data + static_cast<std::size_t>(cinfo.next_scanline) * stride;
        for (int x = 0; x < w; ++x) {
            std::uint32_t px;
            std::memcpy(&px, src + x * 4, 4);  // opaque pictures: no alpha to divide out
            // cairo keeps a pixel as one native 32-bit number, so shifting gives the channels in
            // any byte order: 0xFF336699 becomes 0x33, 0x66, 0x99.
            row[x * 3 + 0] = static_cast<unsigned char>((px >> 16) & 0xff);
            row[x * 3 + 1] = static_cast<unsigned char>((px >> 8) & 0xff);
            row[x * 3 + 2] = static_cast<unsigned char>(px & 0xff);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Buffered data may reach the disk only on closing, so a full disk can show up here first.
    bool ok = std::fclose(out) == 0;
    if (!ok && error) *error = "cannot finish " + file.string();
    return ok;
}

// The caller owns the returned surface and must destroy it. Sizes must already have been checked
// as positive.
cairo_surface_t* drawSurface(const PictureSpec& spec) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
    cairo_t* cr = cairo_create(surface);
    Random rng(spec.seed);
    // Wraps instead of failing: palette 9 uses set 1.
    const Palette& p = palettes()[static_cast<std::size_t>(spec.palette) % palettes().size()];
    // A new style needs a case here, or its picture stays fully transparent.
    switch (spec.style) {
        case PictureStyle::Landscape: landscape(cr, spec.width, spec.height, p, rng); break;
        case PictureStyle::Header: header(cr, spec.width, spec.height, p, rng); break;
        case PictureStyle::Backdrop: backdrop(cr, spec.width, spec.height, p, rng); break;
        case PictureStyle::Festival: festival(cr, spec.width, spec.height, p, rng); break;
        case PictureStyle::Banner: banner(cr, spec.width, spec.height, p, rng); break;
        case PictureStyle::Logo: logo(cr, spec.width, spec.height, p, rng); break;
        case PictureStyle::Icon: icon(cr, spec.width, spec.height, spec.glyph); break;
        case PictureStyle::Page: page(cr, spec.width, spec.height, p, rng); break;
    }
    cairo_destroy(cr);
    // cairo requires a flush before the pixel data is read directly, as both the JPEG writer and
    // drawPicture do.
    cairo_surface_flush(surface);
    return surface;
}

}  // namespace

std::optional<TextBand> textBandOf(PictureStyle style) {
    // Uses the same constant as the header painter, so the band reported always matches the evenly
    // shaded part; the fade below it is left out.
    if (style == PictureStyle::Header) return TextBand{0, kTitleBandBottom};
    if (style == PictureStyle::Backdrop) return TextBand{0, 1};
    return std::nullopt;
}

std::vector<std::uint32_t> drawPicture(const PictureSpec& spec) {
    if (spec.width <= 0 || spec.height <= 0) return {};
    cairo_surface_t* surface = drawSurface(spec);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(spec.width) * spec.height);
    for (int y = 0; y < spec.height; ++y) {
        // Copied row by row, because the surface's rows may be padded while the result is packed.
        std::memcpy(&pixels[static_cast<std::size_t>(y) * spec.width], data + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(spec.width) * 4);
    }
    cairo_surface_destroy(surface);
    return pixels;
}

bool renderPicture(const PictureSpec& spec, const std::filesystem::path& file, std::string* error) {
    if (spec.width <= 0 || spec.height <= 0) {
        if (error) *error = "a picture needs a size: " + file.string();
        return false;
    }
    cairo_surface_t* surface = drawSurface(spec);
    bool ok;
    // The comparison is exact: ".jpeg" or ".JPG" gives a PNG. An icon written as ".jpg" loses its
    // transparency and gets a black ground.
    if (file.extension() == ".jpg") {
        ok = writeJpeg(surface, file, error);
    } else {
        ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
        if (!ok && error) *error = "cannot write " + file.string();
    }
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace valdoria::contentgen
