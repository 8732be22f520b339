// Whether installed content is usable, which decides the first screen, and the
// content settings row that initDB reads into updateApp.info.
#include <fstream>

#include "platform/storage/Sqlite.h"
#include "tests/unit/app/database/UpdateFixture.h"

namespace update_test {
namespace {

using valdoria::ContentSettings;
using valdoria::UpdateApp;

// Each test lays out a documents folder first and starts the whole app over it, so the content is
// judged in the state a real start would find it.
class ContentValidityTest : public UpdateTest {
protected:
    // Boots over documents made by prepare (the versions file is written unless told not to).
    void bootOver(const std::function<void(const fs::path&)>& prepare) {
        platform::DriverOptions options;
        options.now = kNow;
        // The files have to be in place before the start, because the first scene already depends
        // on them.
        options.beforeStart = [prepare](platform::System& sys) { prepare(sys.folders().documents); };
        driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
    }
    static void placeDatabase(const fs::path& docs, const char* sql) {
        // This both creates data.db and, in later calls on the same folder, changes the existing
        // file, so a test can alter its content step by step.
        auto db = platform::Database::openReadWrite(docs / "data.db", true);
        // A failed ASSERT leaves only this helper, not the test that called it; the test is marked
        // failed but runs on.
        ASSERT_TRUE(db.has_value());
        char* message = nullptr;
        ASSERT_EQ(sqlite3_exec(db->raw(), sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    }
    // An empty JSON object is enough: the format 4 cases pass with it, while the same database
    // without the file is refused.
    static void placeVersions(const fs::path& docs) { std::ofstream(docs / "dbVersions") << "{}"; }
};

TEST_F(ContentValidityTest, OnlyASettingsRowOfFormatFourMakesTheContentUsable) {
    struct Case {
        std::string name;
        bool versions;
        const char* sql;  // nullptr: no data.db; "" : a file that is not a database
        int expected;
    };
    // The stored type of dbVersion matters as well as its value: 4 and 4.0 are accepted, but a
    // TEXT column keeps '4' as text and that is refused. Each refused case breaks one condition
    // and leaves the others as they are, except where the database itself is absent or unreadable.
    const std::vector<Case> cases = {
        {"format 4", true, "CREATE TABLE settings (dbVersion INTEGER); INSERT INTO settings VALUES (4);", 0},
        {"format 4 as a real", true, "CREATE TABLE settings (dbVersion REAL); INSERT INTO settings VALUES (4.0);", 0},
        {"only the first row counts", true,
         "CREATE TABLE settings (dbVersion); INSERT INTO settings VALUES (4); INSERT INTO settings VALUES (3);", 0},
        {"no versions file", false, "CREATE TABLE settings (dbVersion INTEGER); INSERT INTO settings VALUES (4);", -1},
        {"no place database", true, nullptr, -1},
        {"not a database", true, "", -1},
        {"no settings table", true, "CREATE TABLE poi (id TEXT);", -1},
        {"a settings table without a row", true, "CREATE TABLE settings (dbVersion INTEGER);", -1},
        {"format 3", true, "CREATE TABLE settings (dbVersion INTEGER); INSERT INTO settings VALUES (3);", -1},
        {"format 4 as text", true, "CREATE TABLE settings (dbVersion TEXT); INSERT INTO settings VALUES ('4');", -1},
        {"no format", true, "CREATE TABLE settings (countryCode TEXT); INSERT INTO settings VALUES ('VA');", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bootOver([&c](const fs::path& docs) {
            if (c.versions) placeVersions(docs);
            // The null test comes first because the second half reads the first character. A null
            // sql matches neither this line nor the next, so no data.db is written.
            if (c.sql && *c.sql) placeDatabase(docs, c.sql);
            if (c.sql && !*c.sql) std::ofstream(docs / "data.db") << "not a database at all";
        });
        EXPECT_EQ(update().validateDBIntegrity(), c.expected);
        // The verdict must also show in what the user sees: 0 leads to the home screen and -1 to
        // the first install, so a change to validateDBIntegrity changes the start of the app too.
        EXPECT_EQ(sys().scenes().currentSceneName(), c.expected == 0 ? "screens.home" : "screens.firstInstall");
    }
}

TEST_F(ContentValidityTest, InitDBReadsTheFirstSettingsRowAndKeepsTheLastOneWhenARowIsMissing) {
    bootOver([](const fs::path& docs) {
        placeVersions(docs);
        // The show columns are declared without a type, so SQLite keeps each value as written:
        // showMeteo stays the text '1' and showHotelReservation the real 1.0. That is what lets
        // the checks below tell a numeric flag, which is on, from a text one, which is not. The
        // extra column shows that an unknown one does no harm.
        placeDatabase(docs,
                      "CREATE TABLE settings (dbVersion INTEGER, countryCode TEXT, countryAdminCode TEXT, countryName TEXT,"
                      " showAccount, showMeteo, showComments, showHotelReservation, hotelReservationTargetUrl TEXT,"
                      " hotelReservationDefaultUrl TEXT, facebookSharePoi TEXT, twitterSharePoi TEXT, extra TEXT);"
                      "INSERT INTO settings VALUES (4, 'VA', 'VA-NO', 'Valdoria', 1, '1', 0, 1.0, 'https://book/%id',"
                      " 'https://book', 'Look at %name', NULL, 'ignored');");
    });
    // Starting the app may already have filled info, so it is cleared; the values checked below
    // can then only come from this initDB call.
    update().info.reset();
    ASSERT_EQ(update().initDB(), UpdateApp::kContentUsable);
    ASSERT_TRUE(update().info.has_value());
    const ContentSettings& info = *update().info;
    EXPECT_EQ(info.dbVersion, 4);
    EXPECT_EQ(info.countryCode, "VA");
    EXPECT_EQ(info.countryAdminCode, "VA-NO");
    EXPECT_EQ(info.countryName, "Valdoria");
    EXPECT_TRUE(ContentSettings::isOn(info.showAccount));
    EXPECT_FALSE(ContentSettings::isOn(info.showMeteo)) << "a flag written as text is not on";
    EXPECT_FALSE(ContentSettings::isOn(info.showComments));
    EXPECT_TRUE(ContentSettings::isOn(info.showHotelReservation));
    EXPECT_EQ(info.hotelReservationTargetUrl, "https://book/%id");
    EXPECT_EQ(info.hotelReservationDefaultUrl, "https://book");
    EXPECT_EQ(info.facebookSharePoi, "Look at %name");
    // A NULL column gives an empty optional, not an empty string.
    EXPECT_FALSE(info.twitterSharePoi.has_value());

    placeDatabase(documents(), "DELETE FROM settings;");
    // initDB is more lenient here than validateDBIntegrity, which gives -1 for a table without a
    // row in the cases above. The table can be read, so the content counts as usable and the
    // earlier row stays in info.
    EXPECT_EQ(update().initDB(), UpdateApp::kContentUsable);
    ASSERT_TRUE(update().info.has_value()) << "a table without rows leaves info as it was";
    EXPECT_EQ(update().info->countryCode, "VA");

    placeDatabase(documents(), "DROP TABLE settings;");
    // A database without the table and, below, no database at all give the same answer, so callers
    // cannot tell the two apart.
    EXPECT_EQ(update().initDB(), UpdateApp::kContentMissing);
    fs::remove(documents() / "data.db");
    EXPECT_EQ(update().initDB(), UpdateApp::kContentMissing);
}

}  // namespace
}  // namespace update_test
