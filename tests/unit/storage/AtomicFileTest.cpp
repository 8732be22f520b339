/*
 * Checks that a file is replaced as a whole or not at all, and that JSON saved this way comes back
 * unchanged. AtomicWriter collects the bytes in a temporary file beside the target, and commit or
 * commitNew then puts it in place; writeFileAtomic does the whole sequence in one call. After most
 * outcomes the tests list the folder as well as reading the target, because a forgotten temporary
 * would show up only there. The sweep handles temporaries whose writer never got to clean up.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/JsonFile.h"
#include "StorageTestSupport.h"

using namespace platform;
using storage_test::namesIn;
using storage_test::readText;
using storage_test::writeText;
namespace fs = std::filesystem;

namespace {

// Keeps the permission bits with setuid, setgid and sticky, and drops the file type bits that
// st_mode also holds.
mode_t modeOf(const fs::path& p) {
    // Zeroed first, so a failed stat gives mode 0, which matches none of the modes expected below.
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace

TEST(AtomicFile, ReplacesTheFileWithTheAskedPermissionsWhateverTheUmask) {
    storage_test::TempDir tmp;
    const fs::path target = tmp / "settings.json";
    writeText(target, "old");
    // The old file is open to everyone, so 0600 afterwards shows that the new file does not take
    // over the old one's permissions.
    fs::permissions(target, fs::perms::all);
    // The umask belongs to the whole process, so it is put back right after the call, before other
    // checks create files.
    mode_t oldMask = ::umask(0);  // a permissive umask must not widen the token file
    std::string error;
    EXPECT_TRUE(writeFileAtomic(target, "new", kOwnerOnlyPerms, &error)) << error;
    ::umask(oldMask);
    EXPECT_EQ(readText(target), "new");
    EXPECT_EQ(modeOf(target), 0600u);
    EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"settings.json"});

    ASSERT_TRUE(writeFileAtomic(tmp / "shared.txt", "", fs::perms(0644)));
    EXPECT_EQ(modeOf(tmp / "shared.txt"), 0644u);
    // An empty file gives an empty string, while a missing file or a folder gives no value;
    // callers can tell the two apart.
    EXPECT_EQ(readFile(tmp / "shared.txt"), std::string());
    EXPECT_FALSE(readFile(tmp / "missing").has_value());
    EXPECT_FALSE(readFile(tmp.path()).has_value());
}

TEST(AtomicFile, AFailureBeforeTheRenameKeepsTheOldFileAndLeavesNoTemporary) {
    storage_test::TempDir tmp;
    const fs::path target = tmp / "token";
    writeText(target, "old token");

    AtomicWriter writer(target);
    ASSERT_TRUE(writer.isOpen());
    ASSERT_TRUE(writer.append("new token"));
    fs::path seenTemp;
    // Runs as the last step before the rename. Returning false makes commit give up there, which
    // imitates a failure at the latest moment when the old file can still be kept.
    writer.beforeRename = [&](const fs::path& temp) {
        seenTemp = temp;
        EXPECT_EQ(readText(temp), "new token");  // fully written and synced by now
        return false;
    };
    EXPECT_FALSE(writer.commit());
    EXPECT_FALSE(writer.error().empty());
    EXPECT_EQ(seenTemp.parent_path(), tmp.path());  // same folder, so the rename cannot cross file systems
    EXPECT_EQ(readText(target), "old token");
    EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"token"});

    {
        // The destructor has to remove the temporary when neither commit nor abort was called.
        AtomicWriter abandoned(target);
        ASSERT_TRUE(abandoned.append("half"));
    }  // destroyed without commit
    EXPECT_EQ(readText(target), "old token");
    EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"token"});
}

TEST(AtomicFile, AFirstVersionGoesInOnlyWhereNoFileIs) {
    storage_test::TempDir tmp;
    const fs::path target = tmp / "first";
    // Both writers are open on one target at the same time, so each needs a temporary of its own.
    AtomicWriter first(target), second(target);
    ASSERT_TRUE(first.append("the first maker's"));
    ASSERT_TRUE(second.append("the second maker's"));
    EXPECT_TRUE(first.commitNew()) << first.error();
    EXPECT_FALSE(first.targetExisted());
    EXPECT_FALSE(second.commitNew());
    // Tells losing the race from other failures: the caller can go on with the file that is
    // already there.
    EXPECT_TRUE(second.targetExisted());
    EXPECT_EQ(readText(target), "the first maker's");
    EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"first"}) << "the loser's temporary goes";
}

TEST(AtomicFile, WritesThatCannotHappenFailCleanly) {
    storage_test::TempDir tmp;
    fs::create_directory(tmp / "folder");
    writeText(tmp / "folder/inside", "kept");
    struct Case {
        const char* what;
        fs::path target;
    } cases[] = {
        {"the folder is missing", tmp / "missing/file"},
        {"the target is a folder", tmp / "folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(writeFileAtomic(c.target, "bytes", kOwnerOnlyPerms, &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"folder"});
    EXPECT_EQ(readText(tmp / "folder/inside"), "kept");

    if (::geteuid() != 0) {  // the superuser writes into read-only folders anyway
        fs::create_directory(tmp / "ro");
        writeText(tmp / "ro/file", "old");
        // 0500 allows listing and entering but not creating names, so no temporary can be made
        // beside the file.
        fs::permissions(tmp / "ro", fs::perms(0500));
        EXPECT_FALSE(writeFileAtomic(tmp / "ro/file", "new"));
        EXPECT_EQ(readText(tmp / "ro/file"), "old");
        EXPECT_EQ(namesIn(tmp / "ro"), std::vector<std::string>{"file"});
    }
}

TEST(AtomicFile, TheSweepRemovesOnlyWhatInterruptedSavesLeft) {
    storage_test::TempDir dir;
    // A save killed before its rename leaves its temporary; the sweep knows it by its name.
    AtomicWriter interrupted(dir.path() / "settings.params");
    ASSERT_TRUE(interrupted.isOpen() && interrupted.append("half"));
    const fs::path left = interrupted.tempPath();
    fs::copy_file(left, dir.path() / "left-copy");
    // abort deletes the writer's own temporary. That is why a copy is made first and then moved
    // back under the same name: the result looks like the leftover of a killed process, with no
    // writer left to remove it.
    interrupted.abort();
    fs::rename(dir.path() / "left-copy", left);
    // Near misses that must stay: .name.tmp-short has five characters after the dash where a
    // temporary has six, and name.tmp-abcdef lacks the leading dot.
    for (const auto& name : {"settings.params", ".hidden", ".name.tmp-short", "name.tmp-abcdef"}) {
        writeText(dir.path() / name, "keep");
    }
    fs::create_directories(dir.path() / "sub");
    writeText(dir.path() / "sub" / ".user.db.tmp-Q1w2E3", "not swept below the folder");
    writeText(dir.path() / ".user.db.tmp-Q1w2E3", "a second one");

    // Counts the leftover put back above and .user.db.tmp-Q1w2E3; the one of the same name in sub
    // is not reached.
    EXPECT_EQ(sweepInterruptedSaves(dir.path()), 2);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{".hidden", ".name.tmp-short", "name.tmp-abcdef",
                                                            "settings.params", "sub"}));
    EXPECT_TRUE(fs::exists(dir.path() / "sub" / ".user.db.tmp-Q1w2E3"));
    EXPECT_EQ(sweepInterruptedSaves(dir.path() / "missing"), 0);
}

TEST(JsonFile, RoundTripsAndExplainsWhatCannotBeLoaded) {
    storage_test::TempDir tmp;
    nlohmann::json doc = {{"token", "r:abc"}, {"count", 0}, {"none", nullptr}, {"name", "Île d'Or"}};
    std::string error;
    ASSERT_TRUE(saveJson(tmp / "props.json", doc, kOwnerOnlyPerms, &error)) << error;
    EXPECT_EQ(loadJson(tmp / "props.json"), doc);
    EXPECT_EQ(modeOf(tmp / "props.json"), 0600u);

    EXPECT_FALSE(loadJson(tmp / "missing.json", &error).has_value());
    EXPECT_NE(error.find("missing.json"), std::string::npos);

    writeText(tmp / "broken.json", "{\"a\": ");
    // Cleared so that the text found below can only come from this load.
    error.clear();
    EXPECT_FALSE(loadJson(tmp / "broken.json", &error).has_value());
    EXPECT_NE(error.find("parse"), std::string::npos) << error;

    // Invalid UTF-8 from outside must not make the save throw.
    EXPECT_TRUE(saveJson(tmp / "odd.json", nlohmann::json{{"k", std::string("\xff")}}));
    // Only loading is checked, since a lone 0xff byte is not valid UTF-8 and cannot come back as
    // it was.
    EXPECT_TRUE(loadJson(tmp / "odd.json").has_value());
}
