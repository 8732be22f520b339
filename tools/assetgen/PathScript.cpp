/*
 * Turns a drawing script into white shapes on a cairo target. drawScript sets up the grid's scale
 * and clip, then takes the layers in order: the first letter picks a pen, and buildPath reads the
 * rest through a Reader and adds it to cairo's current path, which is then filled or stroked. The
 * path and its current point live in the cairo context, so each layer starts by clearing them. A
 * malformed layer stops the drawing with a message, but the layers before it stay on the target.
 */
#include "tools/assetgen/PathScript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace assetgen {

namespace {

constexpr double kStrokeWidth = 3.2;
constexpr double kThinStrokeWidth = 2.2;
constexpr double kWideStrokeWidth = 4.6;
constexpr double kHalfToneAlpha = 0.45;
constexpr double kDegrees = M_PI / 180.0;

// The width matters only when fill is false. An erasing pen removes what lies under it, whatever
// its colour.
struct Pen {
    bool fill = true;
    bool erase = false;
    double alpha = 1;
    double width = 0;
};

// Leaves pen untouched when the letter is unknown.
bool penFor(char c, Pen& pen) {
    switch (c) {
        case 'f': pen = {true, false, 1, 0}; return true;
        case 'h': pen = {true, false, kHalfToneAlpha, 0}; return true;
        case 's': pen = {false, false, 1, kStrokeWidth}; return true;
        case 't': pen = {false, false, 1, kThinStrokeWidth}; return true;
        case 'w': pen = {false, false, 1, kWideStrokeWidth}; return true;
        case 'e': pen = {true, true, 1, 0}; return true;
        case 'x': pen = {false, true, 1, kStrokeWidth}; return true;
        case 'y': pen = {false, true, 1, kWideStrokeWidth}; return true;
        default: return false;
    }
}

// Reads the numbers of one command from a layer's text.
class Reader {
public:
    // Keeps a view, so the text must outlive the reader.
    explicit Reader(std::string_view text) : text_(text) {}

    // Commas count as space, so "1,2" and "1 2" read alike.
    void skipSpace() {
        while (pos_ < text_.size() && (std::isspace(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == ',')) ++pos_;
    }
    bool atEnd() {
        skipSpace();
        return pos_ >= text_.size();
    }
    // Moves on only when it finds a letter; on failure the position stays at the offending
    // character.
    bool command(char& c) {
        skipSpace();
        if (pos_ >= text_.size() || !std::isalpha(static_cast<unsigned char>(text_[pos_]))) return false;
        c = text_[pos_++];
        return true;
    }
    bool numbers(double* out, int count) {
        for (int i = 0; i < count; ++i) {
            skipSpace();
            // Copied into a string because strtod needs a terminating zero, which a view does not
            // promise.
            std::string piece;
            while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.' ||
                                           text_[pos_] == '-')) {
                piece.push_back(text_[pos_++]);
            }
            if (piece.empty()) return false;
            char* end = nullptr;
            out[i] = std::strtod(piece.c_str(), &end);
            // The whole piece must be one number. "10-5" is gathered as a single piece and
            // refused, so a negative number needs a separator before it.
            if (!end || *end != '\0') return false;
        }
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int n) {
    for (int i = 0; i < 2 * n; ++i) {
        double r = (i % 2 == 0) ? ro : ri;
        // Starts at the top, as y grows downwards. With n = 5 the step is 36 degrees: an outer
        // point at -90, an inner one at -54, and so on.
        double a = -M_PI / 2 + i * M_PI / n;
        double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, px, py);
        else cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, double cx, double cy, double r, int n) {
    for (int i = 0; i < n; ++i) {
        // With n = 4 the corners fall at the top, right, bottom and left, which gives a diamond
        // and not an upright square.
        double a = -M_PI / 2 + i * 2 * M_PI / n;
        double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, px, py);
        else cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

// Teeth are trapezoids: each covers a quarter of its pitch at the tip and half at the root.
void gearPath(cairo_t* cr, double cx, double cy, double ro, double ri, int n) {
    // With 8 teeth the pitch is 45 degrees: the first tooth's root spans -101.25 to -78.75, and
    // the arc after it runs to -56.25, exactly where the second tooth begins.
    const double pitch = 2 * M_PI / n;
    for (int i = 0; i < n; ++i) {
        double a = -M_PI / 2 + i * pitch;
        const double pts[4][2] = {{ri, a - pitch * 0.25}, {ro, a - pitch * 0.14}, {ro, a + pitch * 0.14}, {ri, a + pitch * 0.25}};
        for (int k = 0; k < 4; ++k) {
            double px = cx + pts[k][0] * std::cos(pts[k][1]), py = cy + pts[k][0] * std::sin(pts[k][1]);
            if (i == 0 && k == 0) cairo_move_to(cr, px, py);
            else cairo_line_to(cr, px, py);
        }
        cairo_arc(cr, cx, cy, ri, a + pitch * 0.25, a + pitch * 0.75);
    }
    cairo_close_path(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps the corners from overlapping: a 10 x 6 box with radius 5 gets radius 3.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would draw a line from the current point to the first arc. The
    // straight sides come from that same joining between the arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Adds to the path already in cr, so the caller must clear it first. Every command needs its own
// letter: "L 1 2 3 4" fails at the 3.
bool buildPath(cairo_t* cr, std::string_view text, std::string& error) {
    Reader in(text);
    // Six is the most numbers a command takes, for C.
    double v[6] = {};
    double lastX = 0, lastY = 0;
    while (!in.atEnd()) {
        char c = 0;
        if (!in.command(c)) {
            error = "expected a command in \"" + std::string(text) + "\"";
            return false;
        }
        bool ok = true;
        switch (c) {
            case 'M': ok = in.numbers(v, 2); if (ok) cairo_move_to(cr, v[0], v[1]); lastX = v[0]; lastY = v[1]; break;
            case 'L': ok = in.numbers(v, 2); if (ok) cairo_line_to(cr, v[0], v[1]); lastX = v[0]; lastY = v[1]; break;
            // Asks cairo for the current point, because curves, arcs and closed shapes move it
            // without updating lastX and lastY.
            case 'H': ok = in.numbers(v, 1); if (ok) { cairo_get_current_point(cr, &lastX, &lastY); cairo_line_to(cr, v[0], lastY); } break;
            case 'V': ok = in.numbers(v, 1); if (ok) { cairo_get_current_point(cr, &lastX, &lastY); cairo_line_to(cr, lastX, v[0]); } break;
            case 'C': ok = in.numbers(v, 6); if (ok) cairo_curve_to(cr, v[0], v[1], v[2], v[3], v[4], v[5]); break;
            case 'Q':
                ok = in.numbers(v, 4);
                if (ok) {
                    // A quadratic curve is the cubic with its control point pulled two thirds of the way.
                    cairo_get_current_point(cr, &lastX, &lastY);
                    // From (0,0) with control (3,3) to (6,0), the cubic's control points become
                    // (2,2) and (4,2).
                    cairo_curve_to(cr, lastX + 2.0 / 3 * (v[0] - lastX), lastY + 2.0 / 3 * (v[1] - lastY),
                                   v[2] + 2.0 / 3 * (v[0] - v[2]), v[3] + 2.0 / 3 * (v[1] - v[3]), v[2], v[3]);
                }
                break;
            case 'Z': cairo_close_path(cr); break;
            // Starts no new sub-path, so a line joins the current point to the arc's start; O does
            // start one and stands apart.
            case 'A': ok = in.numbers(v, 5); if (ok) cairo_arc(cr, v[0], v[1], v[2], v[3] * kDegrees, v[4] * kDegrees); break;
            case 'N': ok = in.numbers(v, 5); if (ok) cairo_arc_negative(cr, v[0], v[1], v[2], v[3] * kDegrees, v[4] * kDegrees); break;
            case 'O': ok = in.numbers(v, 3); if (ok) { cairo_new_sub_path(cr); cairo_arc(cr, v[0], v[1], v[2], 0, 2 * M_PI); cairo_close_path(cr); } break;
            case 'E':
                ok = in.numbers(v, 4);
                if (ok) {
                    // The path keeps its points when the scale is restored, so a later stroke has
                    // an even width around the ellipse. Both radii must be non-zero, as cairo
                    // refuses a scale of zero.
                    cairo_save(cr);
                    cairo_translate(cr, v[0], v[1]);
                    cairo_scale(cr, v[2], v[3]);
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                    cairo_close_path(cr);
                    cairo_restore(cr);
                }
                break;
            case 'R': ok = in.numbers(v, 5); if (ok) roundedRectPath(cr, v[0], v[1], v[2], v[3], v[4]); break;
            case 'S': ok = in.numbers(v, 5); if (ok) starPath(cr, v[0], v[1], v[2], v[3], static_cast<int>(v[4])); break;
            case 'P': ok = in.numbers(v, 4); if (ok) polygonPath(cr, v[0], v[1], v[2], static_cast<int>(v[3])); break;
            case 'G': ok = in.numbers(v, 5); if (ok) gearPath(cr, v[0], v[1], v[2], v[3], static_cast<int>(v[4])); break;
            // Lower-case letters end here too; there are no relative commands.
            default: ok = false;
        }
        if (!ok) {
            error = std::string("bad command '") + c + "' in \"" + std::string(text) + "\"";
            return false;
        }
    }
    return true;
}

// The returned views point into script. Blank layers are dropped, so a trailing ';' does no harm
// and each layer has a first character to use as its pen.
std::vector<std::string_view> splitLayers(std::string_view script) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= script.size()) {
        size_t end = script.find(';', start);
        if (end == std::string_view::npos) end = script.size();
        std::string_view part = script.substr(start, end - start);
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.remove_prefix(1);
        if (!part.empty()) out.push_back(part);
        start = end + 1;
    }
    return out;
}

}  // namespace

bool drawScript(cairo_t* cr, std::string_view script, double x, double y, double w, double h, std::string& error) {
    // A 96 x 60 box gives a scale of 1.25; the grid is then 60 pixels wide and starts 18 pixels in
    // from the left.
    const double scale = std::min(w, h) / kDesignGrid;
    // Keeps the scale, clip, operator and colour changes from reaching the caller. The current
    // path is not part of this state, so any path the caller had begun is lost.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x + (w - kDesignGrid * scale) / 2, y + (h - kDesignGrid * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    bool ok = true;
    for (std::string_view layer : splitLayers(script)) {
        Pen pen;
        if (!penFor(layer.front(), pen)) {
            error = "unknown pen in \"" + std::string(layer) + "\"";
            // Breaks instead of returning, so that the restore at the end still runs.
            ok = false;
            break;
        }
        cairo_new_path(cr);
        if (!buildPath(cr, layer.substr(1), error)) {
            ok = false;
            break;
        }
        // Clearing cuts through everything beneath it in the box, including what the target held
        // before this call, so an erase layer must follow the layers it cuts.
        cairo_set_operator(cr, pen.erase ? CAIRO_OPERATOR_CLEAR : CAIRO_OPERATOR_OVER);
        cairo_set_source_rgba(cr, 1, 1, 1, pen.alpha);
        if (pen.fill) {
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, pen.width);
            cairo_stroke(cr);
        }
    }
    // A layer that failed midway leaves a partial path, which must not leak into the caller's next
    // drawing.
    cairo_new_path(cr);
    cairo_restore(cr);
    return ok;
}

}  // namespace assetgen
