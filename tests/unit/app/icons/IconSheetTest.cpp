// The sheet descriptors, the layout shared with the build-time drawing, the
// shipped sheet images and the theme-icon table.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "app/icons/IconSheet.h"
#include "app/localization/icons.h"
#include "platform/render/Frame.h"

namespace valdoria {
namespace {

// Holds the icon sheets to a fixed table of frame counts and content sizes, for the normal sheet
// and its "@2x" twin. The table drives two tests: one checks the descriptors, including that no
// two frames overlap, and the other loads the PNG files and compares their pixel sizes. Two more
// tests look single frames up by name and check their size and number. The theme tests turn codes
// into frame names through Icons::getThematic, look those names up in the sheet that belongs to
// the code's letter, and then go back from the frames to the codes.
struct SheetFacts {
    const char* module;
    size_t frames;
    double w, h, twinW, twinH;
};

// Twin sizes are written out because doubling does not always give them: iconsAgro is 416 wide,
// but its twin is 831, not 832.
constexpr SheetFacts kFacts[] = {
    {"icons.iconsApp", 61, 496, 314, 992, 628},       {"icons.iconsPoi", 8, 104, 104, 208, 208},
    {"icons.iconsAgro", 15, 416, 106, 831, 212},      {"icons.iconsEvents", 16, 418, 106, 836, 212},
    {"icons.iconsHotels", 9, 470, 54, 940, 108},      {"icons.iconsOthers", 5, 262, 54, 524, 108},
    {"icons.iconsResto", 22, 574, 106, 1148, 212},    {"icons.iconsServices", 7, 366, 54, 732, 108},
    {"icons.iconsSportsNature", 17, 470, 106, 940, 212}, {"icons.iconsStores", 3, 158, 54, 316, 108},
    {"icons.iconsVisits", 13, 678, 54, 1356, 108},    {"icons.iconsSocials", 4, 210, 54, 420, 108},
};

// The comparisons are strict, so frames that only share an edge do not overlap: with a at x 0 and
// 32 wide and b at x 32, b.x < a.x + a.width is 32 < 32, which is false.
bool overlaps(const platform::SheetFrame& a, const platform::SheetFrame& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(IconSheet, EverySheetAndTwinHasItsFramesInsideItsContentWithoutOverlap) {
    for (const auto& f : kFacts) {
        for (bool twin : {false, true}) {
            // A twin is a descriptor of its own, found under the module name with "@2x" added.
            std::string name = std::string(f.module) + (twin ? "@2x" : "");
            SCOPED_TRACE(name);
            const IconSheet* sheet = IconSheet::named(name);
            // The sheet is dereferenced next, so a missing one has to end the test here instead of
            // crashing it.
            ASSERT_NE(sheet, nullptr);
            const auto& rec = sheet->getSheet();
            EXPECT_EQ(rec.frames.size(), f.frames);
            EXPECT_EQ(rec.sheetContentWidth, twin ? f.twinW : f.w);
            EXPECT_EQ(rec.sheetContentHeight, twin ? f.twinH : f.h);
            for (size_t i = 0; i < rec.frames.size(); ++i) {
                const auto& a = rec.frames[i];
                EXPECT_GE(a.x, 0);
                EXPECT_GE(a.y, 0);
                EXPECT_LE(a.x + a.width, rec.sheetContentWidth) << "frame " << i + 1;
                EXPECT_LE(a.y + a.height, rec.sheetContentHeight) << "frame " << i + 1;
                // Starting at i + 1 tests a pair once and never a frame against itself, which
                // would count as an overlap.
                for (size_t j = i + 1; j < rec.frames.size(); ++j) EXPECT_FALSE(overlaps(a, rec.frames[j]));
            }
        }
    }
}

TEST(IconSheet, FrameSizesAndTheTwinExceptions) {
    struct Case {
        const char* module;
        const char* frame;
        double w, h;
    };
    // Twin frames are not all exact doubles: loaderBig goes from 38 to 75 wide and chocolaterie
    // from 48 to 95, while verger reaches the full 100.
    const Case cases[] = {
        {"icons.iconsApp", "BookBar", 32, 32},          {"icons.iconsApp", "add", 48, 48},
        {"icons.iconsApp", "distanceMarker", 26, 31},   {"icons.iconsApp", "loaderBig", 38, 48},
        {"icons.iconsApp", "loaderSmall", 16, 13},      {"icons.iconsApp", "rename", 42, 48},
        {"icons.iconsApp", "menu", 50, 50},             {"icons.iconsApp@2x", "loaderBig", 75, 96},
        {"icons.iconsApp@2x", "rename", 84, 96},        {"icons.iconsApp@2x", "menu", 100, 100},
        {"icons.iconsPoi", "openHour", 32, 32},         {"icons.iconsAgro", "chocolaterie", 48, 50},
        {"icons.iconsAgro@2x", "chocolaterie", 95, 100}, {"icons.iconsAgro@2x", "verger", 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.frame);
        const IconSheet* sheet = IconSheet::named(c.module);
        ASSERT_NE(sheet, nullptr);
        auto index = sheet->getFrameIndex(c.frame);
        ASSERT_TRUE(index);
        // Frame numbers start at 1 and the vector at 0, so BookBar, number 1, is frames[0].
        const auto& r = sheet->getSheet().frames[*index - 1];
        EXPECT_EQ(r.width, c.w);
        EXPECT_EQ(r.height, c.h);
    }
}

TEST(IconSheet, FrameNumbersFollowTheListsAndNamesAreCaseSensitive) {
    struct Case {
        const char* module;
        const char* frame;
        std::optional<size_t> index;
    };
    // A number belongs to one sheet: agrotourism is 8 in iconsApp but 1 in iconsEvents. An empty
    // index means that the sheet has no such name, as for "jardin" beside "Jardin".
    const Case cases[] = {
        {"icons.iconsApp", "BookBar", 1},       {"icons.iconsApp", "menu", 33},
        {"icons.iconsApp", "visitCultural", 61}, {"icons.iconsApp", "agrotourism", 8},
        {"icons.iconsApp@2x", "menu", 33},      {"icons.iconsPoi", "poiUPick", 8},
        {"icons.iconsEvents", "agrotourism", 1}, {"icons.iconsVisits", "Jardin", 1},
        {"icons.iconsVisits", "jardin", {}},    {"icons.iconsResto", "Grecque", 1},
        {"icons.iconsResto", "grecque", {}},    {"icons.iconsResto", "Maghreb", 2},
        {"icons.iconsResto", "Mexique", 3},     {"icons.iconsAgro", "terroirSaveurs", 12},
        {"icons.iconsStores", "terroirSaveurs", {}}, {"icons.iconsSocials", "shareTW", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.frame);
        EXPECT_EQ(IconSheet::named(c.module)->getFrameIndex(c.frame), c.index);
    }
    EXPECT_EQ(IconSheet::named("icons.iconsNone"), nullptr);
    // A theme key may be a letter or a word, and it is not the letter of a theme code: "r" gives
    // iconsResto here, while the codes for that sheet start with q.
    EXPECT_EQ(IconSheet::forTheme("r")->module(), "icons.iconsResto");
    EXPECT_EQ(IconSheet::forTheme("events")->module(), "icons.iconsEvents");
    EXPECT_EQ(IconSheet::forTheme("x"), nullptr);
}

TEST(IconSheet, ShippedImagesHaveTheContentSizeOfTheirDescriptors) {
    const std::filesystem::path resources = std::filesystem::path(VALDORIA_BINARY_DIR) / "resources";
    for (const auto& f : kFacts) {
        const IconSheet* sheet = IconSheet::named(f.module);
        std::filesystem::path file = resources / sheet->imageFile();
        // The twin's file name is derived from the normal image: same folder, same stem, then
        // "@2x.png".
        std::filesystem::path twin = file.parent_path() / (file.stem().string() + "@2x.png");
        auto one = platform::Frame::loadPng(file.string());
        auto two = platform::Frame::loadPng(twin.string());
        // Both images must have loaded before their sizes are read, since an empty result cannot
        // be dereferenced.
        ASSERT_TRUE(one && two) << file;
        EXPECT_EQ(one->width, f.w) << file;
        EXPECT_EQ(one->height, f.h) << file;
        EXPECT_EQ(two->width, f.twinW) << twin;
        EXPECT_EQ(two->height, f.twinH) << twin;
    }
}

// The letter of a code names the theme whose sheet holds its frame.
const std::map<char, std::string> kSheetOfLetter = {
    {'a', "icons.iconsAgro"},     {'z', "icons.iconsOthers"}, {'s', "icons.iconsServices"},
    {'n', "icons.iconsSportsNature"}, {'v', "icons.iconsVisits"}, {'h', "icons.iconsHotels"},
    {'q', "icons.iconsResto"},    {'k', "icons.iconsEvents"}, {'m', "icons.iconsStores"},
};

TEST(ThemeIcons, CodesGiveTheirFrameNames) {
    // Codes may share a frame, and numbers may have gaps: n23 and n25 both give parcNational,
    // while n24 between them gives nothing. The letter's case counts, so A10 gives nothing either.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"wtd.all", "all"},          {"q26", "valdoriaoise"},    {"v99", "kzfwo"},
        {"n23", "parcNational"},     {"n25", "parcNational"},    {"h11", "aubergeJeunesse"},
        {"h13", "aubergeJeunesse"},  {"h14", "centreVacance"},   {"h17", "centreVacance"},
        {"x99", "terroirSaveurs"},   {"k17", "agrotourism"},     {"n24", {}},
        {"q15", {}},                 {"z13", {}},                {"k25", {}},
        {"", {}},                    {"A10", {}},
    };
    for (const auto& [code, frame] : cases) EXPECT_EQ(Icons::getThematic(code), frame) << code;
}

// Works in both directions: first from each possible code to a frame in its sheet, collecting the
// names in "named", then from the frames of the mapped sheets back to those names.
TEST(ThemeIcons, EveryCodeNamesAFrameOfItsThemeSheetAndEveryFrameIsNamed) {
    // The codes whose frame lies in no sheet of their own theme.
    const std::set<std::string> strays = {"v98", "m98", "x99"};
    std::map<std::string, std::set<std::string>> named;  // module -> frames some code names
    int codes = 0;
    for (char letter : std::string("azsnvhqkmx")) {
        for (int n = 0; n < 100; ++n) {
            // Codes have two digits, so 7 becomes "07" from 7 / 10 and 7 % 10.
            std::string code = letter + std::to_string(n / 10) + std::to_string(n % 10);
            auto frame = Icons::getThematic(code);
            if (!frame) continue;
            ++codes;
            // Strays are counted above but skipped before the sheet lookup. That order matters for
            // x99: x has no entry in kSheetOfLetter, and at() would throw.
            if (strays.count(code)) continue;
            const IconSheet* sheet = IconSheet::named(kSheetOfLetter.at(letter));
            EXPECT_TRUE(sheet->getFrameIndex(*frame)) << code << " -> " << *frame;
            named[sheet->module()].insert(*frame);
        }
    }
    // The loop builds only a letter and two digits, so it cannot reach "wtd.all"; it must find the
    // other 103 codes itself.
    EXPECT_EQ(codes + 1, 104);  // with "wtd.all"
    for (const auto& [letter, module] : kSheetOfLetter) {
        const IconSheet* sheet = IconSheet::named(module);
        const auto& frames = sheet->getSheet().frames;
        for (size_t i = 1; i <= frames.size(); ++i) {
            for (const auto& f : iconSheetCatalog()) {
                if (module != f.module) continue;
                std::string name = f.frames[i - 1].name;
                // "all" is exempt because only "wtd.all" gives it, a code the loop does not build.
                // eventSports is accepted in iconsServices without a code.
                bool exempt = name == "all" || (module == "icons.iconsServices" && name == "eventSports");
                EXPECT_TRUE(exempt || named[module].count(name)) << module << " " << name;
            }
        }
    }
}

}  // namespace
}  // namespace valdoria
