// Text utilities: character counts and cuts of UTF-8 texts, the case and accent
// tables entry by entry, trimming, and the ellipsis cut of a drawn text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/libs/strLib.h"
#include "platform/display/Text.h"

namespace {

using valdoria::StrLib;

TEST(StrLibLength, CountsCharactersNotBytes) {
    struct Case {
        std::string text;
        std::size_t chars;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"abc", 3},
        {"été", 3},         // 5 bytes
        {"Montréal", 8},
        {"€uro", 4},        // a three-byte letter
        {"a😀b", 3},        // a four-byte letter
        {"\xC3\xA9\xFF", 2},  // a byte that starts nothing counts once
    };
    for (const auto& c : cases) EXPECT_EQ(StrLib::len(c.text), c.chars) << c.text;
    EXPECT_EQ(std::string("été").size(), 5u);
}

TEST(StrLibSub, CutsWholeCharacters) {
    struct Case {
        std::optional<long> first;
        long last;
        std::string expected;
    };
    const std::string word = "éèàçù";  // five two-byte letters
    const std::vector<Case> cases = {
        {1, -1, "éèàçù"}, {2, 3, "èà"},     {2, -2, "èàç"}, {-2, -1, "çù"}, {0, 2, "éè"},
        {1, 99, "éèàçù"}, {3, 2, ""},       {6, 9, ""},      {std::nullopt, 3, ""}, {-99, 1, "é"},
        {1, 0, ""},       {5, 5, "ù"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrLib::sub(word, c.first, c.last), c.expected) << c.first.value_or(-1000) << ".." << c.last;
    EXPECT_EQ(StrLib::sub(word, 3), "àçù");  // last defaults to the end
}

TEST(StrLibSub, LimitsALongFieldToFiveHundredCharacters) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "aé";  // 600 characters, 900 bytes
    std::string cut = StrLib::sub(text, 1, 500);
    EXPECT_EQ(StrLib::len(cut), 500u);
    EXPECT_EQ(cut.size(), 750u);
    EXPECT_EQ(StrLib::sub(cut, -1), "é");  // ends on a whole letter
}

TEST(StrLibCharbytes, ReportsTheLengthAFirstByteAnnounces) {
    const std::string text = "aé€😀";
    EXPECT_EQ(StrLib::charbytes(text), 1);
    EXPECT_EQ(StrLib::charbytes(text, 2), 2);
    EXPECT_EQ(StrLib::charbytes(text, 3), std::nullopt);  // a continuation byte
    EXPECT_EQ(StrLib::charbytes(text, 4), 3);
    EXPECT_EQ(StrLib::charbytes(text, 7), 4);
    for (unsigned char b : {0, 128, 191, 192, 193, 245, 255})
        EXPECT_EQ(StrLib::charbytes(std::string(1, char(b))), std::nullopt) << int(b);
    EXPECT_EQ(StrLib::charbytes(text, 99), std::nullopt);
}

// The 22 pairs of the case tables, in the order of the table.
const std::vector<std::pair<std::string, std::string>> kCasePairs = {
    {"à", "À"}, {"á", "Á"}, {"â", "Â"}, {"ã", "Ã"}, {"ä", "Ä"}, {"ç", "Ç"}, {"è", "È"}, {"é", "É"},
    {"ê", "Ê"}, {"ë", "Ë"}, {"ì", "Ì"}, {"í", "Í"}, {"î", "Î"}, {"ï", "Ï"}, {"ò", "Ò"}, {"ó", "Ó"},
    {"ô", "Ô"}, {"ö", "Ö"}, {"ù", "Ù"}, {"ú", "Ú"}, {"û", "Û"}, {"ü", "Ü"},
};

TEST(StrLibCase, MapsEveryPairOfTheCaseTablesBothWays) {
    EXPECT_EQ(StrLib::tableStrUpper().size(), 22u);
    EXPECT_EQ(StrLib::tableStrLower().size(), 22u);
    for (const auto& [small, capital] : kCasePairs) {
        EXPECT_EQ(StrLib::utf8Upper(small), capital) << small;
        EXPECT_EQ(StrLib::utf8Lower(capital), small) << capital;
        EXPECT_EQ(StrLib::utf8Upper(capital), capital) << capital;
        EXPECT_EQ(StrLib::utf8Lower(small), small) << small;
    }
}

TEST(StrLibCase, MapsWordsAndLeavesLettersOutsideTheTables) {
    EXPECT_EQ(StrLib::utf8Upper("école à côté"), "ÉCOLE À CÔTÉ");
    EXPECT_EQ(StrLib::utf8Lower("ÉTÉ"), "été");
    EXPECT_EQ(StrLib::utf8Upper("Rivière-aux-Hérons 42"), "RIVIÈRE-AUX-HÉRONS 42");
    // No pair for these: they keep their case.
    for (const char* kept : {"ñ", "õ", "ý", "ÿ", "œ", "æ"}) EXPECT_EQ(StrLib::utf8Upper(kept), kept);
    for (const char* kept : {"Ñ", "Õ", "Ý", "Ÿ", "Œ"}) EXPECT_EQ(StrLib::utf8Lower(kept), kept);
}

TEST(StrLibAccents, ReplacesEachOfTheFiftyOneLettersByItsBase) {
    struct Row {
        std::vector<std::string> letters;
        std::string base;
    };
    const std::vector<Row> rows = {
        {{"à", "á", "â", "ã", "ä"}, "a"}, {{"ç"}, "c"}, {{"è", "é", "ê", "ë"}, "e"}, {{"ì", "í", "î", "ï"}, "i"},
        {{"ñ"}, "n"}, {{"ò", "ó", "ô", "õ", "ö"}, "o"}, {{"ù", "ú", "û", "ü"}, "u"}, {{"ý", "ÿ"}, "y"},
        {{"À", "Á", "Â", "Ã", "Ä"}, "A"}, {{"Ç"}, "C"}, {{"È", "É", "Ê", "Ë"}, "E"}, {{"Ì", "Í", "Î", "Ï"}, "I"},
        {{"Ñ"}, "N"}, {{"Ò", "Ó", "Ô", "Õ", "Ö"}, "O"}, {{"Ù", "Ú", "Û", "Ü"}, "U"}, {{"Ý"}, "Y"},
    };
    std::size_t entries = 0;
    for (const auto& row : rows)
        for (const auto& letter : row.letters) {
            EXPECT_EQ(StrLib::stripAccents(letter), row.base) << letter;
            ++entries;
        }
    EXPECT_EQ(entries, 51u);
    EXPECT_EQ(StrLib::stripAccentTable().size(), 51u);
    EXPECT_EQ(StrLib::stripAccents("Évènement"), "Evenement");
    EXPECT_EQ(StrLib::stripAccents("ÿ"), "y");
    EXPECT_EQ(StrLib::stripAccents("Œuvre, Ÿ"), "Œuvre, Ÿ");  // neither is in the table
}

TEST(StrLibAccents, SearchFormsOfDifferentlyWrittenNamesMatch) {
    auto searchForm = [](const std::string& s) { return StrLib::utf8Lower(StrLib::stripAccents(s)); };
    EXPECT_EQ(searchForm("SAINT-AUBIN-DES-PRÉS"), searchForm("saint-aubin-des-pres"));
    EXPECT_EQ(searchForm("Île-Verdelle"), "ile-verdelle");
}

TEST(StrLibWalks, DropBytesThatNeitherStartNorContinueACharacter) {
    // 0xC0 and 0xFF start nothing; a lone continuation byte follows no first byte.
    const std::string damaged = "a\xC0" "b\xFF" "c\x80" "é\xA9";
    EXPECT_EQ(StrLib::utf8Upper(damaged), "ABCÉ");
    EXPECT_EQ(StrLib::utf8Lower(damaged), "abcé");
    EXPECT_EQ(StrLib::stripAccents(damaged), "abce");
}

// Damaged texts from content must never break the walks: for any bytes, the cuts of sub
// at every position put back together give the text again, and each piece has the length asked.
TEST(StrLibWalks, SubPartitionsAnyBytesConsistentlyWithLen) {
    std::uint32_t state = 0x5eed;
    auto nextByte = [&state] {
        state = state * 1664525u + 1013904223u;
        return char(state >> 24);
    };
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int i = round % 23; i > 0; --i) text += nextByte();
        if (round % 3 == 0) text += "éÀ€😀";
        long length = long(StrLib::len(text));
        for (long k = 0; k <= length; ++k) {
            std::string head = StrLib::sub(text, 1, k), tail = StrLib::sub(text, k + 1);
            ASSERT_EQ(head + tail, text) << round << " at " << k;
            ASSERT_EQ(long(StrLib::len(head)), k) << round;
        }
        // The mapping walks drop bytes, never add any beyond the longer capitals.
        EXPECT_LE(StrLib::stripAccents(text).size(), text.size());
        EXPECT_LE(StrLib::utf8Lower(text).size(), text.size());
        EXPECT_LE(StrLib::utf8Upper(text).size(), text.size());
    }
}

TEST(StrLibTrim, RtrimStripsTheJoinerAndTrimSpaceOnlySpaces) {
    std::string joined = std::string("Car") + ", " + "Bike" + ", ";
    EXPECT_EQ(StrLib::rtrim(StrLib::rtrim(joined, " "), ","), "Car, Bike");
    EXPECT_EQ(StrLib::rtrim("word \t\n"), "word");
    EXPECT_EQ(StrLib::rtrim("   "), "");
    EXPECT_EQ(StrLib::rtrim("", ","), "");
    EXPECT_EQ(StrLib::trimSpace("  two words  here "), "twowordshere");
    EXPECT_EQ(StrLib::trimSpace(" a\tb\nc "), "a\tb\nc");
}

// Every character is ten units wide; the engine keeps each text it measured.
class FixedWidthEngine : public platform::TextEngine {
public:
    static constexpr double kCharWidth = 10;
    std::vector<std::string> measuredTexts;
    Size measure(const std::string& text, const std::string&, double, double, platform::TextAlign) override {
        measuredTexts.push_back(text);
        return {kCharWidth * double(StrLib::len(text)), 12};
    }
};

struct StrLibEllipsis : ::testing::Test {
    FixedWidthEngine engine;
    platform::Text textOf(const std::string& s) { return platform::Text(&engine, platform::TextOptions{s}); }
};

TEST_F(StrLibEllipsis, LeavesAFittingTextAlone) {
    auto t = textOf("Brumeval");
    StrLib::formatTextEllipsis(t, 80);
    EXPECT_EQ(t.text(), "Brumeval");
}

TEST_F(StrLibEllipsis, CutsOneThenTwoCharactersAStepUntilItFits) {
    auto t = textOf("Saint-Gildas-des-Blés");  // 21 characters: 110 units too wide for 100
    StrLib::formatTextEllipsis(t, 100);
    std::vector<std::size_t> lengths;
    for (const auto& s : engine.measuredTexts) lengths.push_back(StrLib::len(s));
    EXPECT_EQ(lengths, (std::vector<std::size_t>{21, 20, 18, 16, 14, 12, 10}));
    EXPECT_EQ(t.text(), "Saint-Gild...");
}

TEST_F(StrLibEllipsis, EndsAsDotsAloneForAnyWidthThatNothingFits) {
    for (double width : {5.0, 0.0, -1.0, -1000.0}) {
        auto t = textOf("Rivière-aux-Hérons");
        StrLib::formatTextEllipsis(t, width);
        EXPECT_EQ(t.text(), "...") << width;
    }
    auto one = textOf("é");
    StrLib::formatTextEllipsis(one, -5);
    EXPECT_EQ(one.text(), "...");
}

}  // namespace
