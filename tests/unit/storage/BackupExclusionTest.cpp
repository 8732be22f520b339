/*
 * Checks the mark that keeps a file or folder out of backups, first through the general calls on
 * two file systems and then through the sidecar, a JSON file in the same folder that lists the
 * marked names. The general tests look only at what is reported back and not at how the mark is
 * stored, so they hold for either way of recording it.
 */
#include <gtest/gtest.h>

#include "platform/storage/BackupExclusion.h"
#include "platform/storage/JsonFile.h"
#include "StorageTestSupport.h"

using namespace platform;
using storage_test::writeText;
namespace fs = std::filesystem;

// The mark must work on the disk (ext4 here) and in memory (tmpfs), whichever way each records it.
class BackupExclusionOnFileSystem : public ::testing::TestWithParam<const char*> {};

TEST_P(BackupExclusionOnFileSystem, MarksAndUnmarksFilesAndFolders) {
    std::error_code ec;
    // A machine without this folder skips the case and does not fail it; the error code overload
    // keeps the check from throwing.
    if (!fs::is_directory(GetParam(), ec)) GTEST_SKIP() << GetParam() << " is not here";
    storage_test::TempDir tmp(GetParam());
    writeText(tmp / "pack.zip", "z");
    fs::create_directory(tmp / "content");
    for (const fs::path& p : {tmp / "pack.zip", tmp / "content"}) {
        SCOPED_TRACE(p.string());
        EXPECT_FALSE(isExcludedFromBackup(p));
        std::string error;
        ASSERT_TRUE(setExcludedFromBackup(p, true, &error)) << error;
        EXPECT_TRUE(isExcludedFromBackup(p));
        ASSERT_TRUE(setExcludedFromBackup(p, false));
        EXPECT_FALSE(isExcludedFromBackup(p));
        EXPECT_TRUE(setExcludedFromBackup(p, false));  // unmarking twice is fine
    }
    std::string error;
    // A mark needs something to sit on: a missing path is refused with a message, and asking about
    // it simply answers no.
    EXPECT_FALSE(setExcludedFromBackup(tmp / "missing", true, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(isExcludedFromBackup(tmp / "missing"));
}

INSTANTIATE_TEST_SUITE_P(Disks, BackupExclusionOnFileSystem, ::testing::Values("/tmp", "/dev/shm"));

TEST(BackupExclusion, TheSidecarRecordsEachNameOnceAndGoesAwayWhenEmpty) {
    storage_test::TempDir tmp;
    writeText(tmp / "a.jpg", "");
    writeText(tmp / "b.jpg", "");
    const fs::path sidecar = tmp / kBackupSidecarFileName;
    ASSERT_TRUE(setExcludedInSidecar(tmp / "a.jpg", true));
    // Marking the same name again succeeds but adds no second entry, as the exact comparison below
    // shows.
    ASSERT_TRUE(setExcludedInSidecar(tmp / "a.jpg", true));
    ASSERT_TRUE(setExcludedInSidecar(tmp / "b.jpg", true));
    EXPECT_TRUE(isExcludedInSidecar(tmp / "a.jpg"));
    EXPECT_EQ(loadJson(sidecar), (nlohmann::json{{"excluded", {"a.jpg", "b.jpg"}}}));

    ASSERT_TRUE(setExcludedInSidecar(tmp / "a.jpg", false));
    EXPECT_FALSE(isExcludedInSidecar(tmp / "a.jpg"));
    EXPECT_TRUE(isExcludedInSidecar(tmp / "b.jpg"));
    // Taking out the last name deletes the sidecar, so no empty list is left in the folder.
    ASSERT_TRUE(setExcludedInSidecar(tmp / "b.jpg", false));
    EXPECT_FALSE(fs::exists(sidecar));

    writeText(sidecar, "not json");  // a damaged record counts as no record, and is rewritten
    EXPECT_FALSE(isExcludedInSidecar(tmp / "a.jpg"));
    EXPECT_TRUE(setExcludedInSidecar(tmp / "a.jpg", true));
    EXPECT_TRUE(isExcludedInSidecar(tmp / "a.jpg"));
    EXPECT_FALSE(setExcludedInSidecar(tmp / "missing", true));
}
