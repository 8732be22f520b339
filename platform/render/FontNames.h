#pragma once
// Turns the font names the app uses into a face of the bundled families. The app
// names fonts both the desktop way ("Roboto Medium", "Roboto Condensed") and by
// file ("Roboto-Bold", "RobotoCondensed-Regular"); both kinds resolve here, and
// any other name falls back to Roboto Regular so that text never changes face
// with what a machine has installed.
#include <string>
#include <string_view>

namespace platform {

struct FontFace {
    std::string family;  // "Roboto" or "Roboto Condensed"
    int weight = 400;    // CSS weights: 100 thin ... 400 regular, 500 medium, 700 bold, 900 black
    bool italic = false;
    bool operator==(const FontFace&) const = default;
};

inline constexpr std::string_view kDefaultFontFamily = "Roboto";

FontFace resolveFontName(std::string_view name);

}  // namespace platform
