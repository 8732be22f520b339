#pragma once
// The content's pictures, drawn with cairo: landscapes for places, regions,
// circuits and backgrounds, banners for ads and offers, logos and icons. A
// picture depends only on its description, so the same seed draws the same bytes.
// Files ending in ".jpg" are written as JPEG, the others as PNG.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace valdoria::contentgen {

enum class PictureStyle {
    Landscape,  // hills, a lake, trees and a sun under a sky
    Header,     // a landscape whose top band is shaded for a white title, the sun below it
    Backdrop,   // a landscape under a dark veil, for light texts and tiles drawn over it
    Festival,   // a night sky with lights, for events
    Banner,     // a wide band with a landscape and a ribbon, for ads and offers
    Logo,       // a round badge on a light plate, for member associations
    Icon,       // a white glyph on a transparent ground, for practical information
    Page,       // a soft gradient with large circles, for the new-features pages
};

struct PictureSpec {
    PictureStyle style = PictureStyle::Landscape;
    int width = 0, height = 0;
    std::uint64_t seed = 0;
    int palette = 0;  // which of the colour sets (themes, regions...)
    int glyph = 0;    // which glyph of an icon
};

bool renderPicture(const PictureSpec& spec, const std::filesystem::path& file, std::string* error);

// The picture's pixels, row by row, as 0xAARRGGBB (premultiplied; the pictures with text
// over them are opaque); empty without a size.
std::vector<std::uint32_t> drawPicture(const PictureSpec& spec);

// Where texts lie over a picture of a style, as fractions of its height: the rows from
// top to bottom that must keep their contrast. Nothing lies over the other styles.
struct TextBand {
    double top = 0, bottom = 0;
};
std::optional<TextBand> textBandOf(PictureStyle style);

}  // namespace valdoria::contentgen
