// The property store: the get/set rules that keep absent, false, 0 and "" apart,
// the file that changes only on save, and what load does with a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/libs/propertyMgr.h"
#include "platform/core/Console.h"
#include "platform/storage/Folders.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using valdoria::PropertyMgr;

// Default name for the helpers below; the damaged-file test adds .bad to it.
constexpr const char* kFile = "appSettings.params";

// Gives each test its own documents folder and collects console lines in console_, so a test can
// check both the file on disk and what was reported.
class PropertyMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = tmp_.path();
        // Stops the test before the folders are derived from an empty path, which would no longer
        // point into the temporary folder.
        ASSERT_FALSE(root_.empty());
        folders_ = platform::Folders::underRoot(root_, root_ / "resources");
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture is destroyed; a later console line would otherwise reach a dead object.
        previousSink_ = platform::setConsoleSink([this](const std::string& line) { console_.push_back(line); });
    }
    void TearDown() override {
        platform::setConsoleSink(previousSink_);
    }

    fs::path docs(const std::string& name) const { return folders_.documents / name; }
    void writeDoc(const std::string& name, const std::string& text) const {
        // Binary mode keeps the bytes exact for the comparisons of damaged files. The temporary
        // stream closes at the end of the statement, so the text is on disk before the next load.
        std::ofstream(docs(name), std::ios::binary) << text;
    }
    // A missing file reads as an empty text, so a test that cares about the difference checks
    // fs::exists as well.
    std::string readDoc(const std::string& name) const {
        std::ifstream in(docs(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    json fileJson(const std::string& name = kFile) const { return json::parse(readDoc(name)); }
    // Every call makes a separate store, empty until load(); a second one on the same name acts
    // like the next start of the app.
    std::unique_ptr<PropertyMgr> store(const std::string& name = kFile) const {
        return valdoria::initNewPropertyMgr(folders_, name);
    }

    test_support::TempDir tmp_;
    fs::path root_;
    platform::Folders folders_;
    std::vector<std::string> console_;
    platform::ConsoleSink previousSink_;
};

TEST_F(PropertyMgrTest, GetGivesTheDefaultOnlyForAnAbsentKeyAndNeverAFalseDefault) {
    auto props = store();
    struct Case {
        const char* what;
        json defaultValue;
        json expected;
    };
    // Only a default of false is turned into null; 0 and an empty text come back as given. Callers
    // that pass false must therefore treat null as false.
    const std::vector<Case> absent = {
        {"no default", nullptr, nullptr},   {"false", false, nullptr}, {"true", true, true},
        {"zero", 0, 0},                     {"empty text", "", ""},    {"text", "aroundMe", "aroundMe"},
    };
    for (const auto& c : absent) {
        json got = props->get("queryWhere", c.defaultValue);
        EXPECT_EQ(got, c.expected) << c.what;
        // Equality is not enough, because nlohmann::json finds 0 and 0.0 equal; the type check
        // catches a number that changed its kind.
        EXPECT_EQ(got.type(), c.expected.type()) << c.what;
    }
    EXPECT_TRUE(props->prop().empty()) << "reading with a default stores nothing";

    // A stored value always wins over the default, a stored false included.
    props->set("uiQuickTransition", false);
    props->set("queryRadius", 0);
    props->set("queryCityName", "");
    EXPECT_EQ(props->get("uiQuickTransition", true), json(false));
    EXPECT_EQ(props->get("queryRadius", 25), json(0));
    EXPECT_EQ(props->get("queryCityName", "Lac-Bleu"), json(""));
}

TEST_F(PropertyMgrTest, SetIfNilOnlyKeepsAStoredFalseZeroOrEmptyText) {
    auto props = store();
    // Unlike a false default passed to get, a false given here is really stored, and it then
    // blocks the later true.
    props->setIfNilOnly("uiQuickTransition", false);
    EXPECT_EQ(props->get("uiQuickTransition"), json(false));
    props->setIfNilOnly("uiQuickTransition", true);
    EXPECT_EQ(props->get("uiQuickTransition"), json(false));

    props->set("queryRadius", 0);
    props->set("queryCityName", "");
    props->setIfNilOnly("queryRadius", 25);
    props->setIfNilOnly("queryCityName", "Lac-Bleu");
    EXPECT_EQ(props->get("queryRadius"), json(0));
    EXPECT_EQ(props->get("queryCityName"), json(""));

    props->setIfNilOnly("mapType", nullptr);
    // Looks in prop() because get would return null both for a missing key and for a stored null.
    EXPECT_FALSE(props->prop().contains("mapType"));
}

TEST_F(PropertyMgrTest, AnAbsentValueOrRemovePropForgetsTheKey) {
    auto props = store();
    props->set("accountCity", "Port-Valdor");
    props->set("accountCountry", "Valdoria");
    // Setting null erases the key instead of storing a null, so it has the same effect as
    // removeProp.
    props->set("accountCity", nullptr);
    props->removeProp("accountCountry");
    // Removing a key that was never stored is allowed and changes nothing.
    props->removeProp("neverStored");
    EXPECT_TRUE(props->get("accountCity").is_null());
    EXPECT_TRUE(props->get("accountCountry").is_null());
    EXPECT_TRUE(props->prop().empty());
}

TEST_F(PropertyMgrTest, TheFileChangesOnlyOnSave) {
    auto props = store();
    props->load();
    props->set("queryRadius", 25);
    props->removeProp("queryRadius");
    props->set("language", "fr");
    EXPECT_FALSE(fs::exists(docs(kFile))) << "set and removeProp never save";
    // Read before the save on purpose: the saved file then shows that the default did not slip
    // into the store.
    EXPECT_EQ(props->get("queryWhere", "aroundMe"), json("aroundMe"));

    props->save();
    EXPECT_EQ(fileJson(), json({{"language", "fr"}})) << "a default read is not written";

    // Unsaved changes are lost by a load, which brings back the file's values.
    props->set("language", "en");
    props->set("mapType", "mapGoogle");
    props->load();
    // The load replaces the whole store and does not merge: language returns to "fr" and mapType,
    // absent from the file, is gone.
    EXPECT_EQ(props->prop(), json({{"language", "fr"}}));
}

TEST_F(PropertyMgrTest, ANewStoreIsEmptyUntilLoadAndAMissingFileLoadsEmpty) {
    writeDoc(kFile, R"({"queryRadius": 40})");
    auto props = store();
    // The file already exists, yet creating the store does not read it; code that forgets load()
    // sees no settings.
    EXPECT_TRUE(props->prop().empty());
    EXPECT_EQ(props->propFileName(), kFile);
    EXPECT_EQ(props->fileLocation(), folders_.documents);
    props->load();
    EXPECT_EQ(props->get("queryRadius"), json(40));

    auto fresh = store("userPref.params");
    fresh->set("home.hotel", 3);
    // Loading a missing file still empties the store, so the home.hotel value just set is lost.
    fresh->load();
    EXPECT_TRUE(fresh->prop().empty());
    EXPECT_TRUE(console_.empty()) << "a missing file is the first start, not a fault";
}

TEST_F(PropertyMgrTest, SavingThenLoadingGivesBackEveryValueUnchanged) {
    auto props = store();
    // Picked to expose a lossy round trip: a latitude with many decimals, a negative number, a
    // false, accented letters, an empty text, and keys with dots, dashes or colons, which must
    // stay plain names and not become paths.
    const json values = {
        {"queryRadius", 25},
        {"queryCityLat", 46.812345678901},
        {"queryCityLon", -71.2},
        {"uiQuickTransition", false},
        {"appCustomized", 1},
        {"queryCityName", "Saint-Éloi-des-Pins l'Ancien"},
        {"accountFullName", ""},
        {"dbFile-data", "2026-06-01T10:00:00"},
        {"sondage:12:3", "oui"},
    };
    for (auto& [key, value] : values.items()) props->set(key, value);
    props->save();

    // A second store has to take everything from the file, so values left in the first one's
    // memory cannot make the test pass.
    auto again = store();
    again->load();
    EXPECT_EQ(again->prop(), values);
    // 25 would also equal 25.0, so the kind of number is checked apart from its value.
    EXPECT_TRUE(again->get("queryRadius").is_number_integer());
    EXPECT_TRUE(again->get("uiQuickTransition").is_boolean());
}

TEST_F(PropertyMgrTest, SaveReplacesTheFileWholeReadableByItsOwnerOnly) {
    writeDoc(kFile, R"({"accountSessionToken": "old", "queryRadius": 10})");
    // Starts from a file that everyone can read (0644), to show that the save does not carry the
    // old permissions over but ends at 0600.
    fs::permissions(docs(kFile), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::others_read);
    auto props = store();
    props->set("accountSessionToken", "r:abc");
    props->save();

    // queryRadius is gone because this store never loaded the file: a save writes only what is in
    // memory. Call load() before set and save to keep the other keys.
    EXPECT_EQ(fileJson(), json({{"accountSessionToken", "r:abc"}}));
    EXPECT_EQ(fs::status(docs(kFile)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    std::vector<std::string> names;
    // Lists the whole folder, so a leftover would show under whatever name it had.
    for (auto& entry : fs::directory_iterator(folders_.documents)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{kFile}) << "no temporary file is left behind";
}

TEST_F(PropertyMgrTest, AFailedSaveKeepsTheOldFileAndSaysSoOnTheConsole) {
    // A folder where the file should be: the rename over it fails like a full disk would.
    fs::create_directory(docs(kFile));
    auto props = store();
    props->set("queryRadius", 25);
    // The failure does not reach the caller as an exception; the console line is the sign of it
    // that this test checks.
    props->save();
    EXPECT_TRUE(fs::is_directory(docs(kFile)));
    ASSERT_EQ(console_.size(), 1u);
    EXPECT_NE(console_[0].find("cannot save appSettings.params"), std::string::npos) << console_[0];
}

TEST_F(PropertyMgrTest, AFileThatIsNotAJsonObjectIsKeptAsideAndTheStoreStartsEmpty) {
    // Covers an empty file, an object cut short, valid JSON of another kind (an array and a text)
    // and plain words; all must be treated alike.
    const std::vector<std::string> damaged = {"", "{\"queryRadius\": 2", "[1, 2]", "\"text\"", "not json at all"};
    for (const auto& text : damaged) {
        SCOPED_TRACE("file: " + text);
        console_.clear();
        // From the second round on, this overwrites the file saved by the round before, and a .bad
        // copy already exists. The check of its text shows that the newest damaged file replaces
        // the older copy.
        writeDoc(kFile, text);
        auto props = store();
        props->load();
        EXPECT_TRUE(props->prop().empty());
        EXPECT_FALSE(fs::exists(docs(kFile)));
        EXPECT_EQ(readDoc(std::string(kFile) + ".bad"), text);
        ASSERT_EQ(console_.size(), 1u);
        EXPECT_NE(console_[0].find("appSettings.params.bad"), std::string::npos) << console_[0];

        // The next save writes a fresh file and leaves the damaged one for a person to look at.
        props->set("queryRadius", 25);
        props->save();
        EXPECT_EQ(fileJson(), json({{"queryRadius", 25}}));
        EXPECT_EQ(readDoc(std::string(kFile) + ".bad"), text);
    }
}

TEST_F(PropertyMgrTest, NullMembersOfTheFileAreAbsentValues) {
    writeDoc(kFile, R"({"accountCity": null, "queryRadius": 25})");
    auto props = store();
    props->load();
    // Nulls are dropped while loading, so a file cannot bring in a state that set would never
    // produce.
    EXPECT_EQ(props->prop(), json({{"queryRadius", 25}}));
}

TEST_F(PropertyMgrTest, InitRebindsTheStoreToAnotherFileAndEmptiesIt) {
    writeDoc("iCircuit.params", R"({"c12": 3})");
    auto props = store();
    props->set("queryRadius", 25);
    // init returns the same store for chaining and discards the values in memory. The new file is
    // not read until load(), as with a new store.
    PropertyMgr& same = props->init("iCircuit.params");
    EXPECT_EQ(&same, props.get());
    EXPECT_TRUE(props->prop().empty());
    props->load();
    EXPECT_EQ(props->get("c12"), json(3));
}

TEST_F(PropertyMgrTest, ANameThatLeavesTheDocumentsFolderIsNeverReadOrWritten) {
    fs::path outside = root_ / "outside.params";
    std::ofstream(outside) << R"({"stolen": true})";
    for (const std::string name : {"../outside.params", "/tmp/x.params", "sub/x.params", ""}) {
        SCOPED_TRACE(name);
        auto props = store(name);
        props->load();
        EXPECT_TRUE(props->prop().empty());
        // Gives the save something to write, so an untouched disk does not come merely from an
        // empty store.
        props->set("queryRadius", 25);
        props->save();
    }
    EXPECT_EQ(json::parse(std::ifstream(outside)), json({{"stolen", true}}));
    // A subfolder is refused too, although it would stay inside the documents folder, and it is
    // not created on the way. A store name has to be a plain file name.
    EXPECT_FALSE(fs::exists(folders_.documents / "sub"));
}

}  // namespace
