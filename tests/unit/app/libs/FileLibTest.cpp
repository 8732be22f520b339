// File utilities: existence checks, folder removal that leaves sub-folders, the
// backup mark, temporary names, and the refusal of every name that would reach
// outside its base folder (or name the base folder itself).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/libs/fileLib.h"
#include "platform/core/Console.h"
#include "platform/storage/BackupExclusion.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::BaseDir;
using valdoria::FileLib;

// Runs each test on a FileLib whose folders all lie under a fresh temporary root, with console
// output captured in `console` so that tests can check the exact lines logged.
class FileLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = tmp_.path();
        // An empty root would make the paths below relative to the working directory. The
        // assertion ends SetUp here, and gtest then skips the test body.
        ASSERT_FALSE(root_.empty());
        fs::create_directories(root_ / "resources");
        folders_ = platform::Folders::underRoot(root_, root_ / "resources");
        // The lambda holds `this`, so TearDown has to put the old sink back before the fixture
        // dies; a later line would otherwise be pushed into a destroyed vector.
        previousSink_ = platform::setConsoleSink([this](const std::string& line) { console.push_back(line); });
    }
    void TearDown() override {
        platform::setConsoleSink(previousSink_);
    }

    // Parent folders are made first because ofstream does not create them. The temporary stream
    // closes at the end of its statement, so the file is complete on return.
    static void write(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    std::size_t linesStartingWith(const std::string& prefix) const {
        std::size_t n = 0;
        // rfind with position 0 can match only at the start of the line, and the bool adds 0 or 1
        // to the count.
        for (const auto& line : console) n += line.rfind(prefix, 0) == 0;
        return n;
    }

    test_support::TempDir tmp_;
    fs::path root_;
    platform::Folders folders_;
    // Built before SetUp fills `folders_`, so the tests depend on FileLib seeing the folders
    // assigned there later.
    FileLib files{folders_};
    std::vector<std::string> console;

private:
    platform::ConsoleSink previousSink_;
};

// Names that content could carry and that must never reach outside (or be) the base folder.
const std::vector<std::string> kRefusedNames = {"", ".", "..", "./", "a/..", "a/../..", "../outside",
                                                "circuits/../../outside", "/etc", "/"};

TEST_F(FileLibTest, FileExistSeesFilesAndFoldersInEachBase) {
    write(folders_.documents / "data.db");
    fs::create_directories(folders_.documents / "circuits" / "c12");
    write(folders_.temporary / "tmpFile1");
    write(folders_.resource / "youAreHere.png");
    EXPECT_TRUE(files.fileExist("data.db", BaseDir::Documents));
    EXPECT_TRUE(files.fileExist("circuits/c12", BaseDir::Documents));
    EXPECT_TRUE(files.fileExist("tmpFile1", BaseDir::Temporary));
    EXPECT_TRUE(files.fileExist("youAreHere.png", BaseDir::Resource));
    // The same name exists in Documents, so a false here shows that the base folder really takes
    // part in the lookup.
    EXPECT_FALSE(files.fileExist("data.db", BaseDir::Temporary));
    EXPECT_FALSE(files.fileExist("events.db", BaseDir::Documents));
}

TEST_F(FileLibTest, FileExistRefusesNamesThatLeaveOrNameTheBase) {
    // A real file, so a name that leads to it must give false through the refusal and not because
    // nothing is there.
    write(root_ / "outside");
    for (const auto& name : kRefusedNames) {
        // Emptied for each name, so the count of exactly one refusal belongs to that name alone.
        console.clear();
        EXPECT_FALSE(files.fileExist(name, BaseDir::Documents)) << name;
        EXPECT_EQ(linesStartingWith("fileLib: refused"), 1u) << name;
    }
}

TEST_F(FileLibTest, RemoveFolderOfAMissingPathOnlySaysItsName) {
    files.removeFolder("circuits/c404");
    // Comparing the whole console also proves that no error or refusal line follows for a missing
    // path.
    EXPECT_EQ(console, std::vector<std::string>{"fileLib:removeFolder"});
}

// Only files directly in the folder go. Because `fr` stays, the folder itself is not empty and its
// own removal fails, which gives the single error line checked below.
TEST_F(FileLibTest, RemoveFolderDeletesFilesAndKeepsSubFolders) {
    fs::path circuit = folders_.documents / "c12";
    write(circuit / "stops.db");
    write(circuit / "cover.jpg");
    write(circuit / "fr" / "track1.mp3");
    files.removeFolder("c12");
    EXPECT_FALSE(fs::exists(circuit / "stops.db"));
    EXPECT_FALSE(fs::exists(circuit / "cover.jpg"));
    EXPECT_TRUE(fs::exists(circuit / "fr" / "track1.mp3"));
    EXPECT_TRUE(fs::exists(circuit));
    EXPECT_EQ(console.front(), "fileLib:removeFolder");
    // The removal lines are counted, not compared by position, as directory iteration in
    // std::filesystem has no set order.
    EXPECT_EQ(linesStartingWith("cover.jpg removed"), 1u);
    EXPECT_EQ(linesStartingWith("stops.db removed"), 1u);
    // The colon after the path keeps a longer path such as c12/fr from matching. The next count,
    // without a path, shows that this is the only error.
    EXPECT_EQ(linesStartingWith("Error removing file: " + circuit.string() + ":"), 1u);
    EXPECT_EQ(linesStartingWith("Error removing file: "), 1u);
}

TEST_F(FileLibTest, RemoveFolderTakesSubFoldersFirstThenTheCircuit) {
    fs::path circuit = folders_.documents / "c12";
    write(circuit / "fr" / "a.mp3");
    write(circuit / "en" / "a.mp3");
    write(circuit / "stops.db");
    // Order matters: with `fr` and `en` gone, c12 holds just stops.db and can be removed as well.
    // Starting with c12 would leave it in place, as in the test before.
    files.removeFolder("c12/fr");
    files.removeFolder("c12/en");
    files.removeFolder("c12");
    EXPECT_FALSE(fs::exists(circuit));
    EXPECT_EQ(linesStartingWith("Error removing file: "), 0u);
}

TEST_F(FileLibTest, RemoveFolderInTheTemporaryFolder) {
    write(folders_.temporary / "unpack" / "a.json");
    files.removeFolder("unpack", BaseDir::Temporary);
    EXPECT_FALSE(fs::exists(folders_.temporary / "unpack"));
}

TEST_F(FileLibTest, RemoveFolderRefusesNamesThatLeaveOrNameTheBase) {
    // These files lie directly in the base folder, so they would be lost if a name such as "" or
    // "." were taken as the base itself.
    write(folders_.documents / "data.db");
    write(folders_.documents / "user.db");
    write(root_ / "outside" / "keep.txt");
    for (const auto& name : kRefusedNames) {
        console.clear();
        files.removeFolder(name);
        EXPECT_EQ(linesStartingWith("fileLib: refused"), 1u) << name;
    }
    EXPECT_TRUE(fs::exists(folders_.documents / "data.db"));
    EXPECT_TRUE(fs::exists(folders_.documents / "user.db"));
    EXPECT_TRUE(fs::exists(root_ / "outside" / "keep.txt"));
}

TEST_F(FileLibTest, RemoveFolderDoesNotFollowALinkOutOfTheBase) {
    write(root_ / "outside" / "keep.txt");
    // The name c13 has nothing suspicious in its text; only resolving the link shows that it leads
    // outside the base.
    fs::create_directory_symlink(root_ / "outside", folders_.documents / "c13");
    files.removeFolder("c13");
    // A path through the link is refused too, although `sub` does not exist, so it is not treated
    // as a plain missing path.
    files.removeFolder("c13/sub");
    EXPECT_TRUE(fs::exists(root_ / "outside" / "keep.txt"));
    EXPECT_EQ(linesStartingWith("fileLib: refused"), 2u);
}

TEST_F(FileLibTest, RemoveFolderLeavesAPlainFileAndTheResourceFolderAlone) {
    write(folders_.documents / "data.db");
    write(folders_.resource / "icons" / "app.png");
    files.removeFolder("data.db");
    files.removeFolder("icons", BaseDir::Resource);
    EXPECT_TRUE(fs::exists(folders_.documents / "data.db"));
    EXPECT_TRUE(fs::exists(folders_.resource / "icons" / "app.png"));
    // One error for the plain file and one for the resource folder; neither call counts as a
    // refused name.
    EXPECT_EQ(linesStartingWith("Error removing file: "), 2u);
}

TEST_F(FileLibTest, UniqueNamesCountFromOneInEachRun) {
    EXPECT_EQ(files.getUniqueFileName(), "tmpFile1");
    EXPECT_EQ(files.getUniqueFileName(), "tmpFile2");
    // The counter holds the last number given out, not the next one.
    EXPECT_EQ(files.tmpFileCounter, 2);
    // A second object starts again at 1, so names are unique within one FileLib only and can
    // repeat those of an earlier run.
    FileLib nextRun{folders_};
    EXPECT_EQ(nextRun.getUniqueFileName(), "tmpFile1");
}

TEST_F(FileLibTest, TemporaryFilesLiveInTheAppsOwnTemporaryFolder) {
    auto path = files.temporaryPath(files.getUniqueFileName());
    // Fatal, because the optional is dereferenced in the lines below.
    ASSERT_TRUE(path);
    // Path equality compares the text element by element, so the expected folder is brought to
    // normal form first.
    EXPECT_EQ(path->parent_path(), folders_.temporary.lexically_normal());
    EXPECT_EQ(path->filename(), "tmpFile1");
    EXPECT_FALSE(files.temporaryPath("../tmpFile1"));
    EXPECT_FALSE(files.temporaryPath(""));
}

TEST_F(FileLibTest, CloudBackupMarkForEachListedFile) {
    write(folders_.documents / "data.db");
    write(folders_.documents / "events.db");
    // No list and an empty list both do nothing: no console line and no mark on data.db.
    files.setAppleCloudStorageState(std::nullopt);
    files.setAppleCloudStorageState(std::vector<std::string>{});
    EXPECT_TRUE(console.empty());
    EXPECT_FALSE(platform::isExcludedFromBackup(folders_.documents / "data.db"));

    // One call with four outcomes: data.db and events.db are marked, missing.db logs a failure and
    // ../outside a refusal. That events.db is marked shows that a failure does not stop the loop.
    files.setAppleCloudStorageState(std::vector<std::string>{"data.db", "missing.db", "events.db", "../outside"});
    EXPECT_TRUE(platform::isExcludedFromBackup(folders_.documents / "data.db"));
    EXPECT_TRUE(platform::isExcludedFromBackup(folders_.documents / "events.db"));
    EXPECT_EQ(linesStartingWith("unable to disable apple cloud storage: "), 1u);
    EXPECT_EQ(linesStartingWith("fileLib: refused"), 1u);
}

TEST(ContentFile, OnlyAPlainNameLiesInsideItsFolder) {
    EXPECT_EQ(valdoria::contentFile("members", "logo1.png"), "members/logo1.png");
    // Stricter than FileLib, which accepts names like circuits/c12: here even sub/logo.png is
    // refused, as is a backslash, and the answer is nullopt.
    for (const char* name : {"", ".", "..", "../app/home.jpg", "sub/logo.png", "/etc/passwd", "a\\b.png"}) {
        EXPECT_EQ(valdoria::contentFile("members", name), std::nullopt) << name;
    }
}

}  // namespace
