/*
 * Checks the file operations that take a base folder and a relative name, and above all that no
 * name or link leads them outside that base. Each test builds a fresh set of folders under a
 * temporary root, puts files or links in place directly, and then calls the operations. Refusals
 * are checked twice: by the result, and by reading the disk afterwards to see that nothing was
 * changed.
 */
#include <gtest/gtest.h>

#include "platform/storage/FileOps.h"
#include "StorageTestSupport.h"

using namespace platform;
using storage_test::readText;
using storage_test::readTree;
using storage_test::writeText;
namespace fs = std::filesystem;

class FileOpsTest : public ::testing::Test {
protected:
    // Declared first because folders is built from its path, and docs in turn refers into folders.
    storage_test::TempDir tmp;
    Folders folders = Folders::underRoot(tmp / "root", tmp / "res");
    const fs::path& docs = folders.documents;
};

TEST_F(FileOpsTest, EveryOperationRefusesNamesThatLeaveTheFolder) {
    // The secret file and the tree folder really exist, so a refusal of ../secret or ../tree
    // cannot come from a missing target.
    writeText(tmp / "root/secret", "keep");
    writeText(docs / "ok.txt", "ok");
    fs::create_directories(tmp / "root/tree");
    // The empty name and the dot mean the base folder itself, which is refused too; otherwise
    // removeFolderTree could delete the whole base. a/../.. looks harmless at its start but
    // resolves to the parent.
    for (const char* name : {"", ".", "..", "../secret", "a/../..", "/etc/passwd", "../tree"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(listFolder(folders, BaseDir::Documents, name).has_value());
        EXPECT_FALSE(removeFile(folders, BaseDir::Documents, name));
        EXPECT_FALSE(removeFolderTree(folders, BaseDir::Documents, name));
        EXPECT_FALSE(makeFolders(folders, BaseDir::Documents, name));
        EXPECT_FALSE(copyFile(folders, BaseDir::Documents, name, BaseDir::Documents, "copy"));
        // The bad name is tried as the source above and as the target here, since each side of a
        // copy has to be checked.
        EXPECT_FALSE(copyFile(folders, BaseDir::Documents, "ok.txt", BaseDir::Documents, name));
    }
    EXPECT_EQ(readText(tmp / "root/secret"), "keep");
    EXPECT_TRUE(fs::is_directory(tmp / "root/tree"));
    EXPECT_EQ(readTree(docs), (std::map<std::string, std::string>{{"ok.txt", "ok"}}));
}

TEST_F(FileOpsTest, ListsSortedWithFoldersMarkedAndLinksCountedAsFiles) {
    writeText(docs / "b.txt", "");
    fs::create_directories(docs / "a/inner");
    fs::create_directory_symlink(tmp / "root", docs / "c-link");
    // With the name left out, the base folder itself is listed, although an explicit empty name is
    // refused.
    auto entries = listFolder(folders, BaseDir::Documents);
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(*entries, (std::vector<FolderEntry>{{"a", true}, {"b.txt", false}, {"c-link", false}}));
    EXPECT_EQ(listFolder(folders, BaseDir::Documents, "a"), (std::vector<FolderEntry>{{"inner", true}}));
    EXPECT_FALSE(listFolder(folders, BaseDir::Documents, "b.txt").has_value());
    // The link points at a real folder outside documents. Listing it is refused, in line with its
    // being reported as a file above.
    EXPECT_FALSE(listFolder(folders, BaseDir::Documents, "c-link").has_value());
}

TEST_F(FileOpsTest, RemovesFilesAndTreesWithoutFollowingLinksOut) {
    writeText(tmp / "outside/keep.txt", "keep");
    writeText(docs / "pack/img/a.png", "png");
    fs::create_directory_symlink(tmp / "outside", docs / "pack/link");
    writeText(docs / "note.txt", "n");

    EXPECT_FALSE(removeFile(folders, BaseDir::Documents, "pack"));  // a folder, not a file
    EXPECT_FALSE(removeFile(folders, BaseDir::Documents, "missing.txt"));
    EXPECT_TRUE(removeFile(folders, BaseDir::Documents, "note.txt"));
    EXPECT_FALSE(removeFolderTree(folders, BaseDir::Documents, "pack/link"));  // a link, not a folder
    // Removing the tree takes the link inside it away but does not go through it, so keep.txt
    // survives.
    EXPECT_TRUE(removeFolderTree(folders, BaseDir::Documents, "pack"));
    EXPECT_TRUE(readTree(docs).empty());
    EXPECT_EQ(readText(tmp / "outside/keep.txt"), "keep");
}

TEST_F(FileOpsTest, CopiesAcrossBasesButNeverWritesTheResourceFolder) {
    writeText(folders.resource / "data/base.db", "db-bytes");
    // An unusual mode, so that the check below can tell permissions copied from the source from
    // default ones or those of the file being replaced.
    fs::permissions(folders.resource / "data/base.db", fs::perms(0640));
    writeText(docs / "base.db", "old");
    EXPECT_TRUE(copyFile(folders, BaseDir::Resource, "data/base.db", BaseDir::Documents, "base.db"));
    EXPECT_EQ(readText(docs / "base.db"), "db-bytes");
    EXPECT_EQ(fs::status(docs / "base.db").permissions(), fs::perms(0640));
    // Just the one name is left, so the copy over the old file leaves no temporary behind.
    EXPECT_EQ(storage_test::namesIn(docs), std::vector<std::string>{"base.db"});

    EXPECT_FALSE(copyFile(folders, BaseDir::Documents, "base.db", BaseDir::Resource, "x.db"));
    EXPECT_FALSE(copyFile(folders, BaseDir::Documents, "missing", BaseDir::Caches, "x"));
    // A copy does not create missing parent folders; makeFolders has to be called first.
    EXPECT_FALSE(copyFile(folders, BaseDir::Documents, "base.db", BaseDir::Caches, "no/such/folder"));
    EXPECT_FALSE(removeFile(folders, BaseDir::Resource, "data/base.db"));
    EXPECT_FALSE(makeFolders(folders, BaseDir::Resource, "new"));
    EXPECT_TRUE(fs::exists(folders.resource / "data/base.db"));
    // Neither of the two failed copies into caches left anything there.
    EXPECT_TRUE(readTree(folders.caches).empty());
}

TEST_F(FileOpsTest, MakeFoldersCreatesParentsButNotThroughAFileOrALink) {
    EXPECT_TRUE(makeFolders(folders, BaseDir::Caches, "tiles/12/2048"));
    EXPECT_TRUE(makeFolders(folders, BaseDir::Caches, "tiles/12"));  // already there
    EXPECT_TRUE(fs::is_directory(folders.caches / "tiles/12/2048"));

    writeText(folders.caches / "file", "");
    fs::create_directory(tmp / "outside");
    fs::create_directory_symlink(tmp / "outside", folders.caches / "link");
    EXPECT_FALSE(makeFolders(folders, BaseDir::Caches, "file/sub"));
    // Creating sub here would really create it in the outside folder, so a link on the way is
    // refused even though it leads to a folder.
    EXPECT_FALSE(makeFolders(folders, BaseDir::Caches, "link/sub"));
    EXPECT_TRUE(fs::is_empty(tmp / "outside"));
}
