// The content generator: the same seed gives the same bytes in every file, and the
// content holds what the guide reads: every package of both languages, every theme
// letter and sub-category, every code of the label tables, well-formed opening
// dates, events around the generation date, the versions file, and the circuits'
// stops laid round their loop.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/JsonFile.h"
#include "platform/storage/Sqlite.h"
#include "platform/storage/Zip.h"
#include "tools/contentgen/CircuitPackages.h"
#include "tools/contentgen/CivilDate.h"
#include "tools/contentgen/Codes.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/Names.h"

namespace {

namespace fs = std::filesystem;
using namespace valdoria::contentgen;

// The generation date for all the content here: the version expected for each package, and the day
// around which the events must lie.
constexpr const char* kDate = "2026-06-15";

fs::path tempFolder() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and pattern
    // holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "valdoria-contentgen-XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    return pattern;
}

// Only the folder and the seed vary between calls; territory and date stay fixed, so differences
// between two outputs come from the seed.
GeneratorOptions options(const fs::path& out, std::uint64_t seed) {
    GeneratorOptions o;
    o.territoryFile = fs::path(VALDORIA_SOURCE_DIR) / "data/territory.json";
    o.outDir = out;
    o.seed = seed;
    o.date = kDate;
    return o;
}

// Every file under root, relative name to bytes.
std::map<std::string, std::string> contentsOf(const fs::path& root) {
    // Keys are relative and use forward slashes, so the trees of two output folders can be
    // compared entry by entry.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = *platform::readFile(entry.path());
    }
    return files;
}

// Content is generated once for the suite, with seed 5 in folder "a", and shared by its tests.
// They must leave "a" as it is; a test that needs other content generates it in a folder of its
// own.
class ContentgenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new fs::path(tempFolder());
        std::string error;
        ASSERT_TRUE(generateContent(options(*root_ / "a", 5), nullptr, &error)) << error;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // The error_code form does not throw, so a folder that can't be removed does not disturb
        // the end of the suite.
        fs::remove_all(*root_, ec);
        delete root_;
    }
    // The packages of one language unpacked as the app unpacks them.
    static fs::path unpacked(const std::string& language) {
        fs::path docs = *root_ / ("docs-" + language);
        // The first call for a language unpacks and later calls reuse the folder, so the tests
        // share these databases and should only read them.
        if (fs::exists(docs)) return docs;
        fs::create_directories(docs);
        for (const auto& name : packageNames()) {
            std::string error;
            // The packages of a language go into one common folder, which is why the tests find
            // the files of different packages side by side.
            EXPECT_TRUE(platform::Zip::unpackInto(*root_ / "a" / kPackagesFolder / language / (name + ".zip"), docs,
                                                  platform::ZipProgressFn{}, &error))
                << name << ": " << error;
        }
        return docs;
    }
    // Returns each value as text, with NULL as an empty string. A database that doesn't open or a
    // query that doesn't prepare gives no rows instead of an error.
    static std::vector<std::vector<std::string>> rows(const fs::path& file, const std::string& sql) {
        auto db = platform::Database::openReadOnly(file);
        std::vector<std::vector<std::string>> out;
        auto st = db ? db->prepare(sql) : std::nullopt;
        while (st && st->step()) {
            std::vector<std::string> row;
            for (int i = 0; i < st->columnCount(); ++i) row.push_back(st->text(i).value_or(""));
            out.push_back(std::move(row));
        }
        return out;
    }
    // Collects the distinct codes from comma-separated values, whatever row or column they stand
    // in. For "a,,b," it yields a and b: the empty piece in the middle and the one after the last
    // comma are skipped.
    static std::set<std::string> pieces(const std::vector<std::vector<std::string>>& rows) {
        std::set<std::string> out;
        for (const auto& row : rows) {
            for (const auto& value : row) {
                std::size_t start = 0;
                while (start <= value.size()) {
                    // The min turns "no further comma" into the end of the text. The start then
                    // becomes size + 1, which is what ends the loop.
                    std::size_t comma = std::min(value.find(',', start), value.size());
                    if (comma > start) out.insert(value.substr(start, comma - start));
                    start = comma + 1;
                }
            }
        }
        return out;
    }
    static fs::path* root_;
};
fs::path* ContentgenTest::root_ = nullptr;

TEST_F(ContentgenTest, TheSameSeedGivesTheSameBytesAndAnotherSeedOthers) {
    std::string error;
    ASSERT_TRUE(generateContent(options(*root_ / "b", 5), nullptr, &error)) << error;
    auto first = contentsOf(*root_ / "a"), second = contentsOf(*root_ / "b");
    // With equal counts, checking each file of the first tree against the second is enough; an
    // extra file in the second could not go unnoticed.
    ASSERT_EQ(first.size(), second.size());
    // Compares through a bool so that a mismatch prints the file's name and not the bytes of a
    // whole archive.
    for (const auto& [name, bytes] : first) EXPECT_TRUE(second[name] == bytes) << name;
    EXPECT_EQ(first.count(".contentgen-staging"), 0u);

    ASSERT_TRUE(generateContent(options(*root_ / "c", 6), nullptr, &error)) << error;
    auto other = contentsOf(*root_ / "c");
    EXPECT_NE(other["valdoria/content/fr/data.zip"], first["valdoria/content/fr/data.zip"]);
}

TEST_F(ContentgenTest, TheServerFolderHoldsTheVersionsFileAndEveryPackage) {
    auto versions = platform::loadJson(*root_ / "a" / kVersionsFile);
    ASSERT_TRUE(versions.has_value());
    EXPECT_EQ((*versions)["path"], "http://127.0.0.1:8765/valdoria/content");
    for (const auto& name : packageNames()) {
        // The version of a package is simply the generation date, so content generated for another
        // date carries another version.
        EXPECT_EQ((*versions)[name], kDate) << name;
        for (const std::string language : {"fr", "en"}) {
            EXPECT_TRUE(fs::is_regular_file(*root_ / "a" / kPackagesFolder / language / (name + ".zip"))) << name;
        }
    }
    EXPECT_TRUE(versions->contains("travelOffer"));
    auto docs = unpacked("fr");
    for (const char* file : {"data.db", "events.db", "regionsInfo.db", "newFeatures/features.db", "iCircuit.db",
                             "travelOffer.db", "whereAreYou.db", "infoPratique.db", "helpApp.db", "app/whatToDo.jpg",
                             "app/home.jpg", "app/home_l.jpg"}) {
        EXPECT_TRUE(fs::is_regular_file(docs / file)) << file;
    }
    // Remote pictures that the rows name are served beside the packages.
    for (const auto& row : rows(docs / "data.db", "SELECT img FROM poi WHERE img IS NOT NULL LIMIT 50")) {
        // The column can hold several pictures separated by commas; the first is checked.
        // "x/a.jpg,x/b.jpg" gives "x/a.jpg" and then "a.jpg"; without a comma or a slash the whole
        // text is kept.
        std::string first = row[0].substr(0, row[0].find(','));
        std::string name = first.substr(first.rfind('/') + 1);
        EXPECT_TRUE(fs::is_regular_file(*root_ / "a" / kPicturesFolder / name)) << first;
    }
}

TEST_F(ContentgenTest, EveryThemeSubCategoryAndLabelCodeIsUsed) {
    auto docs = unpacked("fr");
    auto poi = docs / "data.db";
    auto count = rows(poi, "SELECT count(*) FROM poi");
    EXPECT_GE(std::stoi(count[0][0]), 2800);
    std::set<std::string> themes;
    // The first letter of eType is the theme. The comparison below is exact, so an unknown letter
    // fails just as a missing one does.
    for (const auto& row : rows(poi, "SELECT DISTINCT eType FROM poi")) themes.insert(row[0].substr(0, 1));
    EXPECT_EQ(themes, (std::set<std::string>{"n", "v", "a", "r", "h", "m", "z", "s"}));
    // The codes of both columns are pooled, so a theme's code counts as used whether it appears in
    // eCat or in eFood.
    auto categories = pieces(rows(poi, "SELECT eCat, eFood FROM poi"));
    for (const auto& theme : placeThemes()) {
        for (const auto& code : theme.codes) EXPECT_TRUE(categories.count(code)) << code;
    }
    auto eventCats = pieces(rows(docs / "events.db", "SELECT eCat FROM events"));
    for (const auto& code : eventCodes()) EXPECT_TRUE(eventCats.count(code)) << code;

    const LabelCodes& labels = labelCodes();
    // Pairs each column with the codes it must show. A new label list needs an entry here to be
    // covered.
    const std::pair<const char*, const std::vector<std::string>*> columns[] = {
        {"eAct", &labels.activities}, {"eBHour", &labels.businessHours}, {"eLocation", &labels.locations},
        {"resType", &labels.reservations}, {"paiment", &labels.payments}, {"service", &labels.services},
        {"uPickUp", &labels.uPick}, {"rMob", &labels.mobility}};
    for (const auto& [column, codes] : columns) {
        auto used = pieces(rows(poi, std::string("SELECT ") + column + " FROM poi"));
        for (const auto& code : *codes) EXPECT_TRUE(used.count(code)) << column << " " << code;
    }
    std::set<std::string> prices;
    for (const auto& row : rows(poi, "SELECT DISTINCT restoPrice FROM poi WHERE restoPrice IS NOT NULL")) prices.insert(row[0]);
    // Stricter than the checks above: a price code in the data that the label table lacks fails as
    // well.
    EXPECT_EQ(prices, std::set<std::string>(labels.restoPrices.begin(), labels.restoPrices.end()));
    auto stars = rows(poi, "SELECT DISTINCT hStars FROM poi WHERE hStars IS NOT NULL ORDER BY hStars");
    EXPECT_EQ(stars.size(), 5u);
}

TEST_F(ContentgenTest, RowsAreConsistentWithWhatTheGuideParses) {
    auto docs = unpacked("fr");
    for (const auto& row : rows(docs / "data.db", "SELECT name, stripName, openDate FROM poi")) {
        // The stripped name is stored and not worked out on reading, so it must match what
        // Names::stripName gives for the same name.
        EXPECT_EQ(row[1], Names::stripName(row[0]));
        std::size_t start = 0;
        while (start < row[2].size()) {  // each opening line: fixed positions, months 01 to 12
            std::size_t end = std::min(row[2].find('\n', start), row[2].size());
            std::string line = row[2].substr(start, end - start);
            // 29 is 10 + 1 + 10 + 1 + 7: a start date at 0 to 9, an end date at 11 to 20 and seven
            // flags, each 0 or 1, at 22 to 28, with one separator between the parts. Longer lines
            // are accepted.
            EXPECT_GE(line.size(), 29u) << line;
            EXPECT_TRUE(CivilDate::parse(line.substr(0, 10)) && CivilDate::parse(line.substr(11, 10))) << line;
            EXPECT_EQ(line.substr(22, 7).find_first_not_of("01"), std::string::npos) << line;
            start = end + 1;
        }
    }
    // Events spread over the year around the date, some running on it.
    long date = CivilDate::parse(kDate)->dayNumber();
    int runningToday = 0;
    for (const auto& row : rows(docs / "events.db", "SELECT bDate, eDate FROM events")) {
        long b = CivilDate::parse(row[0])->dayNumber(), e = CivilDate::parse(row[1])->dayNumber();
        EXPECT_LE(b, e);
        // For 2026-06-15 the allowed first days run from 2026-03-17 to 2027-05-16. Only the start
        // is bounded; an event may end later.
        EXPECT_GE(b, date - 90);
        EXPECT_LE(b, date + 335);
        // Adds 1 when the date lies between the first and last day, both included.
        runningToday += b <= date && date <= e;
    }
    EXPECT_GE(runningToday, 3);
    auto settings = rows(docs / "data.db", "SELECT dbVersion, countryCode FROM settings");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0][0], "4");
    // Both languages: same ids, translated texts.
    auto en = unpacked("en");
    auto frRegions = rows(docs / "regionsInfo.db", "SELECT regId, title FROM regions");
    auto enRegions = rows(en / "regionsInfo.db", "SELECT regId, title FROM regions");
    ASSERT_EQ(frRegions.size(), enRegions.size());
    EXPECT_EQ(frRegions[0][0], enRegions[0][0]);
    EXPECT_NE(frRegions[0][1], enRegions[0][1]);
    // Neither query sorts, so the two databases must also give their places in the same order, not
    // merely hold the same ids.
    EXPECT_EQ(rows(docs / "data.db", "SELECT id FROM poi"), rows(en / "data.db", "SELECT id FROM poi"));
}

// Builds the world in memory and counts there, without reading packages. Twice the scale must give
// exactly 1200 events and at least 5600 places, double the minimum of 2800 asked of the normal
// content.
TEST(ContentgenScale, ScaleMultipliesPlacesAndEvents) {
    GeneratorOptions o = options(fs::temp_directory_path(), 5);
    o.scale = 2;
    valdoria::contentgen::World world;
    std::string error;
    ASSERT_TRUE(buildContentWorld(o, &world, &error)) << error;
    EXPECT_EQ(world.events.size(), 1200u);
    EXPECT_GE(world.places.size(), 5600u);
    // A well-formed date that the calendar doesn't have; the build must refuse it rather than move
    // it into March.
    o.date = "2026-02-30";
    EXPECT_FALSE(buildContentWorld(o, &world, &error));
}

}  // namespace

TEST(ContentgenCircuits, StopsStandRoundALoopFromTheCircuitWithNeighboursApart) {
    // A single stop is the degenerate loop; the other sizes show that the spacing holds however
    // many stops share it.
    for (int numPoi : {1, 6, 9, 14}) {
        SCOPED_TRACE(numPoi);
        Circuit circuit;
        circuit.numPoi = numPoi;
        circuit.position = {46.0, -73.2};
        // Ranks start at 1, and the first stop is the circuit's own position, compared exactly and
        // without a tolerance.
        const GeoPoint first = circuitStopPosition(circuit, 1);
        EXPECT_EQ(first.lat, circuit.position.lat);
        EXPECT_EQ(first.lon, circuit.position.lon);
        for (int rank = 1; rank <= numPoi; ++rank) {
            const GeoPoint a = circuitStopPosition(circuit, rank);
            // Wraps round to close the loop: with 6 stops, rank 5 is paired with 6 and rank 6 with
            // 1. Distances are taken directly in degrees of latitude and longitude.
            const GeoPoint b = circuitStopPosition(circuit, rank % numPoi + 1);
            // A lone stop is its own neighbour at distance 0, so the spacing can't apply to it.
            if (numPoi == 1) break;
            // Far enough apart that their pins stand clear of each other on the closest map.
            EXPECT_NEAR(std::hypot(a.lat - b.lat, a.lon - b.lon), kStopSpacingDegrees, 1e-5) << rank;
        }
    }
}
