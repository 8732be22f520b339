// The home screen draws its texts over generated pictures: the app's name in white over
// the header, the dark scheme's light grey tile labels over the backdrop. Over many
// territories, the brightest pixel where those texts lie keeps a contrast of 4.5:1
// (the WCAG level for normal text) with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/contentgen/PackageWriter.h"

namespace valdoria::contentgen {
namespace {

constexpr double kMinContrast = 4.5;
constexpr double kWhiteLuminance = 1.0;
constexpr double kLightGreyLuminance = 0.787;  // the dark scheme's tile text, 0.9 grey
constexpr int kSeeds = 24;

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(std::uint32_t argb) {
    auto c = [argb](int shift) { return linear(((argb >> shift) & 0xff) / 255.0); };
    return 0.2126 * c(16) + 0.7152 * c(8) + 0.0722 * c(0);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The lowest contrast of text of textLuminance over the rows where a picture's texts lie.
double worstContrast(const PictureSpec& spec, double textLuminance) {
    const auto pixels = drawPicture(spec);
    const auto band = *textBandOf(spec.style);
    const int top = static_cast<int>(band.top * spec.height), bottom = static_cast<int>(band.bottom * spec.height);
    double brightest = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < spec.width; ++x) brightest = std::max(brightest, luminance(pixels[y * spec.width + x]));
    }
    return contrast(textLuminance, brightest);
}

TEST(PictureContrast, TextsOverTheHomePicturesKeepTheirContrastWhateverTheSeed) {
    struct Case {
        FramePicture picture;
        double textLuminance;
    };
    const std::vector<Case> cases = {{kHeaderPictures[0], kWhiteLuminance},
                                     {kHeaderPictures[1], kWhiteLuminance},
                                     {kBackdropPicture, kLightGreyLuminance}};
    for (const auto& c : cases) {
        double worst = 100;
        for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
            worst = std::min(worst, worstContrast(pictureSpecOf(c.picture, seed), c.textLuminance));
        }
        EXPECT_GE(worst, kMinContrast) << c.picture.name;
    }
}

TEST(PictureContrast, AllPalettesOfABackdropHoldTheirContrastToo) {
    for (int palette = 0; palette < 8; ++palette) {
        FramePicture backdrop = kBackdropPicture;
        backdrop.palette = palette;
        FramePicture header = kHeaderPictures[0];
        header.palette = palette;
        EXPECT_GE(worstContrast(pictureSpecOf(backdrop, 7), kLightGreyLuminance), kMinContrast) << palette;
        EXPECT_GE(worstContrast(pictureSpecOf(header, 7), kWhiteLuminance), kMinContrast) << palette;
    }
}

}  // namespace
}  // namespace valdoria::contentgen
