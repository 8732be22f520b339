/*
 * Resolves a font name by squashing it to lowercase without separators, then taking the family off
 * the front and "italic" off the end. What remains must be exactly a known style, or the default
 * face is returned.
 */
#include "platform/render/FontNames.h"

#include <array>
#include <cctype>

namespace platform {

namespace {

struct StyleWeight {
    std::string_view style;
    int weight;
};

// Styles the bundled files come in, written without spaces or hyphens.
constexpr std::array<StyleWeight, 7> kStyles{{
    {"", 400},
    {"regular", 400},
    {"thin", 100},
    {"light", 300},
    {"medium", 500},
    {"bold", 700},
    {"black", 900},
}};

// "Roboto Condensed-Bold Italic" -> "robotocondensedbolditalic": the desktop and
// the file spellings of one face become the same string.
std::string squash(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == ' ' || c == '-' || c == '_') continue;
        // Through unsigned char, because tolower is undefined for negative values other than EOF.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

bool consumePrefix(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

bool consumeSuffix(std::string_view& s, std::string_view suffix) {
    // The length is checked first: the subtraction would wrap around on a shorter string and
    // substr would throw.
    if (s.size() < suffix.size() || s.substr(s.size() - suffix.size()) != suffix) return false;
    s.remove_suffix(suffix.size());
    return true;
}

}  // namespace

FontFace resolveFontName(std::string_view name) {
    const FontFace fallback{std::string(kDefaultFontFamily), 400, false};
    std::string squashed = squash(name);
    // A view into squashed, which must stay alive while rest is used.
    std::string_view rest = squashed;

    FontFace face;
    // The longer family goes first; "roboto" would also match and leave "condensedbold", which is
    // no style.
    if (consumePrefix(rest, "robotocondensed")) {
        face.family = "Roboto Condensed";
    } else if (consumePrefix(rest, "roboto")) {
        face.family = "Roboto";
    } else {
        return fallback;
    }
    // "Roboto-BoldItalic" leaves "bold", weight 700; "Roboto Italic" leaves nothing, which the
    // empty style maps to 400.
    face.italic = consumeSuffix(rest, "italic");
    for (const auto& s : kStyles) {
        if (rest == s.style) {
            face.weight = s.weight;
            return face;
        }
    }
    // An unknown style drops the family and italic already found.
    return fallback;
}

}  // namespace platform
