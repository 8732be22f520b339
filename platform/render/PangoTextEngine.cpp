/*
 * Turns a text and its settings into a pango layout with its measurements in content units. Both
 * measuring and fetching a layout go through lay(), which clamps the settings into a key, looks
 * that key up in the cache and has layOut() build what is absent. The layouts share one pango
 * context, set up once in the constructor before any of them exists.
 */
#include "platform/render/PangoTextEngine.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <functional>

#include "platform/render/FontNames.h"
#include "platform/render/FontSetup.h"

namespace platform {

namespace {

// Texts are shaped the same way whatever the machine's locale says.
constexpr const char* kLayoutLanguage = "en";

PangoAlignment toPango(TextAlign align) {
    switch (align) {
        case TextAlign::Center: return PANGO_ALIGN_CENTER;
        case TextAlign::Right: return PANGO_ALIGN_RIGHT;
        case TextAlign::Left: break;
    }
    return PANGO_ALIGN_LEFT;
}

// Unhinted outlines and unrounded metrics: a text then measures the same at any
// pixel scale, and only its pixels get sharper on a denser screen.
void setDeterministicOptions(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Without this pango would round glyph advances to whole units, and widths would no longer
    // scale evenly with the font size.
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_language(context, pango_language_from_string(kLayoutLanguage));
    pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
}

}  // namespace

void PangoTextEngine::LayoutDeleter::operator()(_PangoLayout* layout) const { g_object_unref(layout); }

// Covers the same five fields that Key compares. Each step mixes in the hash so far, so order
// counts: swapping text and font gives another value.
size_t PangoTextEngine::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string>{}(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(k.font));
    mix(std::hash<double>{}(k.fontSize));
    mix(std::hash<double>{}(k.wrapWidth));
    mix(static_cast<size_t>(k.align));
    return h;
}

PangoTextEngine::PangoTextEngine() {
    bundled_ = FontSetup::registerBundledFonts(nullptr);
    PangoFontMap* map = bundled_ ? FontSetup::fontMap() : pango_cairo_font_map_get_default();
    // The context is a reference this engine owns, given back in the destructor.
    context_ = pango_font_map_create_context(map);
    setDeterministicOptions(context_);
}

PangoTextEngine::~PangoTextEngine() {
    cache_.clear();  // the layouts hold the context
    g_object_unref(context_);
}

PangoTextEngine::Laid PangoTextEngine::layOut(const Key& key) const {
    Laid laid;
    laid.layout.reset(pango_layout_new(context_));
    PangoLayout* layout = laid.layout.get();

    FontFace face = resolveFontName(key.font);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, face.family.c_str());
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(face.weight));
    pango_font_description_set_style(desc, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // A content unit is a pixel at scale 1, so the size is absolute, not in points.
    pango_font_description_set_absolute_size(desc, key.fontSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);

    // A width of 0 means no wrapping: pango's width is then left unset and lines break only at the
    // text's own line breaks.
    if (key.wrapWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(key.wrapWidth * PANGO_SCALE));
        // Breaks between words first, and inside a word only when it is too long for a line.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, toPango(key.align));
    pango_layout_set_text(layout, key.text.data(), static_cast<int>(key.text.size()));

    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    auto units = [](int v) { return static_cast<double>(v) / PANGO_SCALE; };
    // Pango counts in 1/1024 of a unit: an ink x of -512 with width 2048 becomes -0.5 to 1.5.
    laid.ink = {units(ink.x), units(ink.y), units(ink.x + ink.width), units(ink.y + ink.height)};
    laid.size = {static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
    laid.offsetX = key.wrapWidth > 0 ? 0 : static_cast<double>(logical.x) / PANGO_SCALE;
    return laid;
}

const PangoTextEngine::Laid& PangoTextEngine::lay(const std::string& text, const std::string& font, double fontSize,
                                                  double wrapWidth, TextAlign align) {
    // Clamping before the lookup lets equal results share an entry: sizes 0.2 and 0.5 both become
    // 0.5, and any negative width becomes 0.
    Key key{text, font, std::max(fontSize, kMinFontSize), std::max(wrapWidth, 0.0), align};
    if (Laid* hit = cache_.find(key)) return *hit;
    Laid laid = layOut(key);
    // A text laid out again after eviction gets a new number, so pixels keyed by the old one are
    // not matched to it. Counting starts at 1, leaving 0 for a Laid not yet numbered.
    laid.serial = nextSerial_++;
    return cache_.insert(key, std::move(laid));
}

TextEngine::Size PangoTextEngine::measure(const std::string& text, const std::string& font, double fontSize,
                                          double wrapWidth, TextAlign align) {
    // Tested before lay(), which would raise the size to kMinFontSize and report a real extent.
    if (fontSize <= 0) return {};
    return lay(text, font, fontSize, wrapWidth, align).size;
}

}  // namespace platform
