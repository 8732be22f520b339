// The backup of the user databases to the backend and their restore, whole or not
// at all.
#include "tests/backend/BackendFixture.h"

#include "platform/storage/AtomicFile.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/Zip.h"

namespace backend_test {
namespace {

// A missing file yields a marker text, so comparing it with real contents fails with something
// readable.
std::string bytesOf(const fs::path& p) { return platform::readFile(p).value_or("<missing>"); }

// Gives its tests two ways to put a backup on the server: the guide's own upload, or any bytes
// linked by hand, which lets a test restore archives that the guide would not make itself.
class BackupTest : public BackendTest {
protected:
    // A user with one favourite and one trip, backed up.
    void backUpAUser() {
        boot();
        ASSERT_TRUE(signUp(newAddress("backup"), "secret"));
        guide().userDB->updateFavorite("poi-17", true, 0);
        guide().userDB->addTrip("Weekend in Rivebourg");
        cloud().uploadUserData();
        // Checked before any waiting: the state must turn to running within the call itself.
        EXPECT_EQ(cloud().uploadingUserData, std::optional<int>(valdoria::Cloud::kRunning));
        ASSERT_TRUE(settle());
        ASSERT_EQ(cloud().uploadingUserData, std::optional<int>(valdoria::Cloud::kDone));
        ASSERT_TRUE(cloud().userDataUrl);
    }

    // Links bytes as the signed-in user's backup file, the way the guide's backup does.
    void linkBackup(const std::string& bytes) {
        fs::path file = sys().folders().temporary / "crafted.txt";
        ASSERT_TRUE(platform::writeFileAtomic(file, bytes));
        auto& client = cloud().client();
        std::optional<json> stored;
        // Storing the file does not yet tie it to the user. The answer brings a name and a URL;
        // the name goes into the user's record in the next request.
        platform::Handle up = client.uploadFile("userData.txt", file, "text/plain",
                                                [&](bool, const json& body) { stored = body; });
        ASSERT_TRUE(runUntil([&] { return stored.has_value(); }));
        ASSERT_TRUE(stored->contains("url")) << stored->dump();
        std::optional<json> linked;
        platform::Handle link = client.updateUser(prop("accountObjectId").get<std::string>(),
                                                  {{"userData", platform::ParseClient::fileRef((*stored)["name"])}},
                                                  [&](bool, const json& body) { linked = body; });
        ASSERT_TRUE(runUntil([&] { return linked.has_value(); }));
        ASSERT_FALSE(linked->contains("code")) << linked->dump();
        // Points the guide at the crafted file directly, which spares a new log-in to learn the
        // URL.
        cloud().userDataUrl = (*stored)["url"].get<std::string>();
    }

    fs::path documents() { return sys().folders().documents; }
};

TEST_F(BackupTest, ARestoreBringsBackWhatWasBackedUp) {
    backUpAUser();
    // Copied now because the next boot destroys this guide.
    std::string url = *cloud().userDataUrl;
    json settings = savedSettings();

    // Another device of the same user: its log-in finds the backup, its restore replaces
    // the databases it has.
    boot(settings);
    // A favourite that is not in the backup. Were the restore to merge instead of replace, two
    // favourites would be found below instead of one.
    guide().userDB->updateFavorite("poi-99", true, 0);
    cloud().doUserLogIn("secret");
    ASSERT_TRUE(settle());
    ASSERT_EQ(cloud().userLogInState, std::optional<bool>(true));
    // The log-in must supply the URL, as the restore that follows depends on it.
    EXPECT_EQ(cloud().userDataUrl, std::optional<std::string>(url));

    cloud().downloadUserData();
    ASSERT_TRUE(settle());
    EXPECT_EQ(cloud().downloadUserDataState, std::optional<bool>(true));
    auto favorites = guide().userDB->queryRawUserchoiceItems("favorite");
    ASSERT_EQ(favorites.size(), 1u);
    EXPECT_EQ(favorites[0].itemId, "poi-17");
    ASSERT_EQ(guide().userDB->getAllMyTrip().size(), 1u);
    EXPECT_EQ(guide().userDB->getAllMyTrip()[0].name, "Weekend in Rivebourg");
    EXPECT_FALSE(fs::exists(documents() / valdoria::Cloud::kRestoreStaging));
    for (const char* name : {"user.db", "myTrip.db"}) {
        // The mask keeps only the read, write and execute bits of owner, group and others, so that
        // special mode bits do not disturb the comparison.
        EXPECT_EQ(fs::status(documents() / name).permissions() & fs::perms::all, platform::kOwnerOnlyPerms) << name;
    }

    // Each later backup is a new file; the archive is sent from memory and leaves no
    // file behind, and one that an earlier version left in the temporary folder is no
    // obstacle.
    platform::writeFileAtomic(sys().folders().temporary / "userData.txt", "an earlier archive");
    for (int i = 0; i < 2; ++i) {
        cloud().uploadUserData();
        ASSERT_TRUE(settle());
        EXPECT_EQ(cloud().uploadingUserData, std::optional<int>(valdoria::Cloud::kDone));
        // A backup that wrote over the first file would keep the first URL.
        EXPECT_NE(cloud().userDataUrl, std::optional<std::string>(url));
    }
    // Unchanged contents show that the uploads neither used nor replaced this file.
    EXPECT_EQ(bytesOf(sys().folders().temporary / "userData.txt"), "an earlier archive");
}

TEST_F(BackupTest, ADamagedBackupLeavesTheUserDataAsItWas) {
    backUpAUser();
    const fs::path temp = sys().folders().temporary;
    fs::create_directories(temp / "parts");
    // Packs the given names and bytes into an archive and returns its contents. The folder is
    // emptied first so that no file of the previous archive remains, and the result is read into
    // memory because the next call writes the same zip path.
    auto zipOf = [&](const std::vector<std::pair<std::string, std::string>>& files) {
        fs::path folder = temp / "parts";
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::vector<std::string> names;
        for (const auto& [name, bytes] : files) {
            platform::writeFileAtomic(folder / name, bytes);
            names.push_back(name);
        }
        fs::path zip = temp / "parts.zip";
        EXPECT_TRUE(platform::Zip::pack(folder, names, zip));
        return bytesOf(zip);
    };
    // Real database contents, so that each crafted archive below is wrong in just one respect.
    const std::string userDb = bytesOf(documents() / "user.db");
    const std::string tripDb = bytesOf(documents() / "myTrip.db");
    // A database that opens but lacks the guide's tables.
    fs::path bare = temp / "bare.db";
    { auto db = platform::Database::openReadWrite(bare, true); ASSERT_TRUE(db && db->exec("CREATE TABLE t (a)")); }

    struct Case {
        const char* what;
        std::string archive;
    };
    // The damage goes deeper from case to case: no archive at all, a file too few, a file too
    // many, the right names with contents that are no database, and a real database without the
    // expected tables.
    const Case cases[] = {
        {"not an archive", "this is no zip"},
        {"one database only", zipOf({{"user.db", userDb}})},
        {"a file more", zipOf({{"user.db", userDb}, {"myTrip.db", tripDb}, {"data.db", "x"}})},
        {"a database that is no database", zipOf({{"user.db", "garbage"}, {"myTrip.db", tripDb}})},
        {"a database without its tables", zipOf({{"user.db", bytesOf(bare)}, {"myTrip.db", tripDb}})},
    };
    // What the user has now, different from the backup.
    guide().userDB->updateFavorite("poi-42", true, 0);
    // Taken after the change above, so the comparison fails both for damaged files and for a
    // restore that went back to the backed-up state.
    const std::string userNow = bytesOf(documents() / "user.db");
    const std::string tripNow = bytesOf(documents() / "myTrip.db");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cloud().resetNotification();
        linkBackup(c.archive);
        // Emptied in each round, or the message of an earlier case would satisfy the check below.
        console.clear();
        cloud().downloadUserData();
        ASSERT_TRUE(settle());
        EXPECT_EQ(cloud().downloadUserDataState, std::optional<bool>(false));
        EXPECT_TRUE(consoleHas("the user data stays as it was"));
        // Compared byte for byte: even a restore that replaced one database and then gave up on
        // the other would show.
        EXPECT_EQ(bytesOf(documents() / "user.db"), userNow);
        EXPECT_EQ(bytesOf(documents() / "myTrip.db"), tripNow);
        EXPECT_FALSE(fs::exists(documents() / valdoria::Cloud::kRestoreStaging));
        // The extra file of the third case must not slip into the documents either.
        EXPECT_FALSE(fs::exists(documents() / "data.db"));
        for (const auto& entry : fs::directory_iterator(temp)) {
            // Searching backwards from position 0 can match only at the start of the name, so this
            // tests for the prefix.
            EXPECT_EQ(entry.path().filename().string().rfind("tmpFile", 0), std::string::npos)
                << "the downloaded archive is deleted";
        }
    }
    EXPECT_FALSE(guide().uiLib->displayHourGlassObj) << "every failed restore hides the hour-glass";
}

}  // namespace
}  // namespace backend_test
