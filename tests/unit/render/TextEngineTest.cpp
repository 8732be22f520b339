/*
 * Checks that the bundled Roboto fonts are found, scanned and cached, that font names resolve to
 * the right faces, and that text laid out with them gets stable sizes. The fontconfig tests build
 * their own FcConfig objects, read the application font set out of them and destroy them by hand.
 * The cache tests work in temporary folders and tell a fresh scan from a reused one by the cache
 * files that appear and by the style read back from the font. The engine tests ask pango which
 * face it really loaded, so a silent substitution shows up.
 */
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RenderFixtures.h"
#include "platform/render/FontNames.h"
#include "platform/render/FontSetup.h"
#include "platform/render/PangoTextEngine.h"

using namespace platform;

namespace {

// Has spaces, so it can wrap between words, and no newline, so at width 0 it stays on one line,
// which the height checks below rely on.
constexpr const char* kSentence = "Le vieux port de Valdoria, ses ruelles et ses fontaines";

// The face pango actually picked for the first run of a text in that font.
FontFace loadedFace(PangoTextEngine& engine, const std::string& font) {
    // The layout belongs to the smart pointer in laid, so only the iterator and the font
    // description are freed here. Width 0 means no wrapping.
    const auto& laid = engine.lay("Valdoria", font, 20, 0, TextAlign::Left);
    PangoLayoutIter* iter = pango_layout_get_iter(laid.layout.get());
    // Pango gives a null run for a line without text; the default FontFace is then returned and
    // the caller's comparison fails instead of crashing.
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    FontFace face;
    if (run) {
        // pango_font_describe returns a new description that the caller must free. The family
        // string lives inside it, so it has to be read before the free.
        PangoFontDescription* desc = pango_font_describe(run->item->analysis.font);
        face.family = pango_font_description_get_family(desc);
        // Pango's weight values use the usual scale, 400 for normal and 700 for bold, so they
        // compare directly with FontFace weights.
        face.weight = pango_font_description_get_weight(desc);
        // Oblique counts as italic too, since anything but the normal style sets the flag.
        face.italic = pango_font_description_get_style(desc) != PANGO_STYLE_NORMAL;
        pango_font_description_free(desc);
    }
    pango_layout_iter_free(iter);
    return face;
}

}  // namespace

TEST(FontSetup, RegistersTheBundledFontsOnceAndSaysWhenTheyAreMissing) {
    std::string error;
    ASSERT_TRUE(FontSetup::registerBundledFonts(&error)) << error;
    // A repeated call must still report success, and the error text is optional.
    EXPECT_TRUE(FontSetup::registerBundledFonts(nullptr));
    EXPECT_NE(FontSetup::fontMap(), nullptr);

    rendertest::TempDir empty;
    // A folder without fonts must give no config at all, and the message must name both the file
    // that was sought and the folder searched.
    FcConfig* config = FontSetup::buildConfig({empty.path()}, &error);
    EXPECT_EQ(config, nullptr);
    EXPECT_NE(error.find("Roboto-Regular.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find(empty.path().string()), std::string::npos) << error;
}

TEST(FontSetup, TheFontSetHoldsOnlyTheBundledFiles) {
    std::string error;
    FcConfig* config = FontSetup::buildConfig(FontSetup::fontFolders(), &error);
    ASSERT_NE(config, nullptr) << error;
    // The set belongs to the config, so it is not freed by itself and must not be used after
    // FcConfigDestroy.
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    ASSERT_NE(fonts, nullptr);
    // Keeps the loop below from passing on an empty or nearly empty set.
    EXPECT_GT(fonts->nfont, 4);
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        ASSERT_EQ(FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family), FcResultMatch);
        // rfind from position 0 is a prefix test: "Roboto Condensed" gives 0 and passes, while "My
        // Roboto" gives npos and fails.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(family)).rfind("Roboto", 0), 0u) << family;
    }
    FcConfigDestroy(config);
}

namespace {

// Gives an empty string when the set is null, holds no font or several, or the font has no style.
// A comparison with "Regular" or "Bold" therefore also checks that exactly one font was found. The
// result is a copy, so it outlives the config.
std::string styleOfOnlyFont(FcConfig* config) {
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    FcChar8* style = nullptr;
    if (!fonts || fonts->nfont != 1 || FcPatternGetString(fonts->fonts[0], FC_STYLE, 0, &style) != FcResultMatch) return "";
    return reinterpret_cast<char*>(style);
}

// Both streams are binary so that no newline translation alters the font. The output stream is a
// temporary that closes at the end of its statement, so the new contents are written out before
// the next scan.
void copyBytes(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::ifstream in(from, std::ios::binary);
    // Rewritten in place: the folder's own time does not change.
    std::ofstream(to, std::ios::binary | std::ios::trunc) << in.rdbuf();
}

// The bundled file of that name; empty when the bundle lacks it.
std::filesystem::path bundledFont(const std::string& name) {
    for (const auto& f : FontSetup::findFontFiles(FontSetup::fontFolders())) {
        // The whole file name must match, extension included, and the first match in the order of
        // the list wins.
        if (f.filename() == name) return f;
    }
    return {};
}

}  // namespace

// The scan kept in the cache folder gives, in a later process, the very fonts (every
// property) in the very order that reading each bundled file gives.
TEST(FontSetup, TheCachedScanEqualsReadingEveryFile) {
    std::string error;
    // Built without a cache folder, this is the reference for both passes. It must live until the
    // end of the test because the expected set belongs to it.
    FcConfig* plain = FontSetup::buildConfig(FontSetup::fontFolders(), &error);
    ASSERT_NE(plain, nullptr) << error;
    // Compared as text: FcPatternEqual cannot compare a pattern of a cache file with one in memory.
    auto described = [](FcPattern* font) {
        // FcNameUnparse hands over a malloc'd string, hence std::free; a null result becomes an
        // empty text, and freeing null does nothing.
        FcChar8* text = FcNameUnparse(font);
        std::string out = text ? reinterpret_cast<char*>(text) : "";
        std::free(text);
        return out;
    };
    FcFontSet* expected = FcConfigGetFonts(plain, FcSetApplication);
    rendertest::TempDir dir;
    const auto cache = dir.path() / "fonts";
    // The first pass starts without a cache folder and has to scan; the second starts with what
    // the first one left there.
    for (const char* pass : {"scanned", "from the cache"}) {
        FcConfig* config = FontSetup::buildConfig(FontSetup::fontFolders(), &error, cache);
        ASSERT_NE(config, nullptr) << error;
        FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
        ASSERT_NE(fonts, nullptr) << pass;
        // Must stop the test when the counts differ, because the loop uses the same index in both
        // sets and could read past the end of the shorter one.
        ASSERT_EQ(fonts->nfont, expected->nfont) << pass;
        for (int i = 0; i < fonts->nfont; ++i) {
            EXPECT_EQ(described(fonts->fonts[i]), described(expected->fonts[i])) << pass << ", font " << i;
        }
        FcConfigDestroy(config);
    }
    int cacheFiles = 0;
    // Each entry adds 1 or 0. Fontconfig puts ".cache-" and a format version in the names of its
    // cache files.
    for (const auto& entry : std::filesystem::directory_iterator(cache)) cacheFiles += entry.path().string().find(".cache-") != std::string::npos;
    // Without this check, two passes that both read every file would also pass.
    EXPECT_GT(cacheFiles, 0) << "fontconfig wrote no cache";
    FcConfigDestroy(plain);
}

// A font file rewritten in place keeps its folder's time, which is all fontconfig
// checks; its new size and time make the scan run again.
TEST(FontSetup, AFontFileRewrittenInPlaceIsScannedAgain) {
    // A missing bundled font gives an empty path, from which nothing could be copied, so the test
    // stops here.
    ASSERT_FALSE(bundledFont("Roboto-Bold.ttf").empty());
    rendertest::TempDir dir;
    const auto folder = dir.path() / "fonts-folder", cache = dir.path() / "cache";
    std::filesystem::create_directories(folder);
    copyBytes(bundledFont(FontSetup::kRequiredFile), folder / FontSetup::kRequiredFile);
    std::string error;
    // This build fills the cache that the second one could wrongly reuse.
    FcConfig* first = FontSetup::buildConfig({folder}, &error, cache);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(styleOfOnlyFont(first), "Regular");
    FcConfigDestroy(first);

    // The file keeps its name and only its contents change. The style comes from inside the font,
    // so reading "Bold" proves that the old scan was not used.
    copyBytes(bundledFont("Roboto-Bold.ttf"), folder / FontSetup::kRequiredFile);
    FcConfig* second = FontSetup::buildConfig({folder}, &error, cache);
    ASSERT_NE(second, nullptr) << error;
    EXPECT_EQ(styleOfOnlyFont(second), "Bold");
    FcConfigDestroy(second);
}

// The scan the build ships is read by a process with an empty cache of its own, which
// then scans nothing and writes nothing; once the files differ from the shipped scan's,
// it is left aside and the files are read again.
TEST(FontSetup, AShippedScanServesAFirstProcessWhileItIsOfTheSameFiles) {
    ASSERT_FALSE(bundledFont("Roboto-Bold.ttf").empty());
    rendertest::TempDir dir;
    const auto folder = dir.path() / "fonts-folder", shipped = dir.path() / "shipped";
    std::filesystem::create_directories(folder);
    copyBytes(bundledFont(FontSetup::kRequiredFile), folder / FontSetup::kRequiredFile);
    std::string error;
    ASSERT_TRUE(FontSetup::writeShippedCache({folder}, shipped, &error)) << error;
    // The error_code forms make a folder that was not created count as 0 instead of throwing,
    // which matters for the "own" cache that may not exist.
    auto scansIn = [](const std::filesystem::path& cache) {
        int n = 0;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec)) {
            n += it->path().string().find(".cache-") != std::string::npos;
        }
        return n;
    };
    // Makes sure there is a shipped scan to read, so the zero expected further down means it was
    // used.
    ASSERT_GT(scansIn(shipped), 0);

    // The process's own cache is a separate folder, so any cache file in it must come from this
    // build.
    FcConfig* first = FontSetup::buildConfig({folder}, &error, dir.path() / "own", shipped);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(styleOfOnlyFont(first), "Regular");
    EXPECT_EQ(scansIn(dir.path() / "own"), 0) << "nothing scanned";
    FcConfigDestroy(first);

    copyBytes(bundledFont("Roboto-Bold.ttf"), folder / FontSetup::kRequiredFile);
    // A new folder for its own cache, so that the count starts from zero and nothing kept by the
    // build above can serve this one.
    FcConfig* changed = FontSetup::buildConfig({folder}, &error, dir.path() / "own-later", shipped);
    ASSERT_NE(changed, nullptr) << error;
    EXPECT_EQ(styleOfOnlyFont(changed), "Bold");
    EXPECT_GT(scansIn(dir.path() / "own-later"), 0) << "read again and kept in its own cache";
    FcConfigDestroy(changed);
}

TEST(FontNames, DesktopAndFileNamesResolveToTheSameFaces) {
    struct Case {
        const char* name;
        FontFace face;
    };
    // Names with spaces and names in file style must give the same face. The last three rows are
    // the fallback: an unbundled family, an unknown suffix and an empty name all become Roboto 400
    // upright.
    const std::vector<Case> cases = {
        {"Roboto", {"Roboto", 400, false}},
        {"Roboto-Regular", {"Roboto", 400, false}},
        {"Roboto Medium", {"Roboto", 500, false}},
        {"Roboto-Medium", {"Roboto", 500, false}},
        {"Roboto-Bold", {"Roboto", 700, false}},
        {"Roboto-BoldItalic", {"Roboto", 700, true}},
        {"Roboto Condensed", {"Roboto Condensed", 400, false}},
        {"RobotoCondensed-Regular", {"Roboto Condensed", 400, false}},
        {"RobotoCondensed-Bold", {"Roboto Condensed", 700, false}},
        {"Helvetica Neue", {"Roboto", 400, false}},
        {"Roboto-Wide", {"Roboto", 400, false}},
        {"", {"Roboto", 400, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(resolveFontName(c.name), c.face) << c.name;
}

TEST(PangoTextEngine, LoadsTheFaceEachNameAsksFor) {
    PangoTextEngine engine;
    // With system fonts in play, the faces checked below would depend on the machine.
    ASSERT_TRUE(engine.usesBundledFonts());
    // The parentheses around the braced face are needed: the macro would otherwise split its
    // argument at the commas.
    EXPECT_EQ(loadedFace(engine, "Roboto"), (FontFace{"Roboto", 400, false}));
    EXPECT_EQ(loadedFace(engine, "Roboto Medium"), (FontFace{"Roboto", 500, false}));
    EXPECT_EQ(loadedFace(engine, "Roboto-Bold"), (FontFace{"Roboto", 700, false}));
    EXPECT_EQ(loadedFace(engine, "RobotoCondensed-Bold"), (FontFace{"Roboto Condensed", 700, false}));
    EXPECT_EQ(loadedFace(engine, "Roboto Condensed"), (FontFace{"Roboto Condensed", 400, false}));
    // An unbundled family must end at Roboto regular, whether or not the machine has that font
    // installed.
    EXPECT_EQ(loadedFace(engine, "Comic Sans MS"), (FontFace{"Roboto", 400, false}));
}

TEST(PangoTextEngine, MetricsAreStableAndFollowTheFont) {
    PangoTextEngine a, b;
    auto regular = a.measure(kSentence, "Roboto", 16, 0, TextAlign::Left);
    // A second engine (a fresh app) measures exactly the same.
    auto again = b.measure(kSentence, "Roboto", 16, 0, TextAlign::Left);
    // Exact equality is meant here, since the same text, font and size must give the same numbers
    // in any engine.
    EXPECT_EQ(regular.width, again.width);
    EXPECT_EQ(regular.height, again.height);
    // Roboto at 16 px: one line about 19 px high; the sentence is a few hundred px wide.
    EXPECT_NEAR(regular.height, 19, 1.5);
    EXPECT_GT(regular.width, 300);
    EXPECT_LT(regular.width, 500);
    // Size scales the text linearly: metrics are unhinted.
    auto twice = a.measure(kSentence, "Roboto", 32, 0, TextAlign::Left);
    // The tolerance covers rounding only: a width of 400 at 16 px must give 799.5 to 800.5 at 32
    // px.
    EXPECT_NEAR(twice.width, 2 * regular.width, 0.5);

    auto bold = a.measure(kSentence, "Roboto-Bold", 16, 0, TextAlign::Left);
    auto condensed = a.measure(kSentence, "Roboto Condensed", 16, 0, TextAlign::Left);
    auto unknown = a.measure(kSentence, "No Such Font", 16, 0, TextAlign::Left);
    // The different widths show that separate faces are in use, while an unknown name must measure
    // exactly as Roboto does.
    EXPECT_GT(bold.width, regular.width);
    EXPECT_LT(condensed.width, regular.width);
    EXPECT_EQ(unknown.width, regular.width);
    EXPECT_EQ(unknown.height, regular.height);
}

TEST(PangoTextEngine, WrapsAtTheWidthAndHonoursNewlines) {
    PangoTextEngine engine;
    auto oneLine = engine.measure(kSentence, "Roboto", 16, 0, TextAlign::Left);
    auto wrapped = engine.measure(kSentence, "Roboto", 16, 120, TextAlign::Left);
    EXPECT_LE(wrapped.width, 120);
    // The sentence is over 300 px wide, so lines of at most 120 px need at least three of them
    // (300 / 120 = 2.5). The half pixel allows for rounding.
    EXPECT_GE(wrapped.height, 3 * oneLine.height - 0.5);

    auto twoLines = engine.measure("Port\nFontaines", "Roboto", 16, 0, TextAlign::Left);
    // A newline breaks the line even at width 0, where nothing wraps.
    EXPECT_NEAR(twoLines.height, 2 * oneLine.height, 0.5);
    EXPECT_LT(twoLines.width, oneLine.width);

    // A word longer than the width is broken inside rather than overflowing.
    auto longWord = engine.measure("Anticonstitutionnellement", "Roboto", 16, 60, TextAlign::Left);
    EXPECT_LE(longWord.width, 60);
    // The extra height shows that the rest of the word went on to another line and was not cut
    // off.
    EXPECT_GT(longWord.height, oneLine.height);

    // Size 0 is accepted and gives a width of 0.
    EXPECT_EQ(engine.measure("x", "Roboto", 0, 0, TextAlign::Left).width, 0);
}

TEST(PangoTextEngine, ReusesLayoutsAndKeepsTheCacheBounded) {
    PangoTextEngine engine;
    // Kept only to compare addresses. The loop below may evict this layout, so the pointer is not
    // used after it.
    const auto* first = engine.lay(kSentence, "Roboto", 14, 100, TextAlign::Center).layout.get();
    engine.lay(kSentence, "Roboto", 14, 100, TextAlign::Left);
    EXPECT_EQ(engine.lay(kSentence, "Roboto", 14, 100, TextAlign::Center).layout.get(), first);
    // Three calls but two entries: alignment is part of what tells layouts apart, and the repeated
    // request reused the first one.
    EXPECT_EQ(engine.cachedLayouts(), 2u);
    // These texts all differ, so with the two layouts above there are 12 more than the cache may
    // hold; its count must stop exactly at the capacity.
    for (size_t i = 0; i < PangoTextEngine::kLayoutCacheCapacity + 10; ++i) {
        engine.measure("label " + std::to_string(i), "Roboto", 14, 0, TextAlign::Left);
    }
    EXPECT_EQ(engine.cachedLayouts(), PangoTextEngine::kLayoutCacheCapacity);
}
