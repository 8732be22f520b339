/*
 * Covers packing and unpacking of zip archives on real files, above all that a refused, broken or
 * cancelled archive changes nothing. The fixture prepares a destination with old content and an
 * empty folder beside it, and remembers the destination's tree; after a failure, expectUntouched()
 * compares the disk with that state. Two forms of unpacking are told apart: unpack replaces the
 * destination as a whole, while unpackInto merges into it file by file. Archives come from the
 * shared helper, and some have their bytes altered afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>

#include "platform/storage/Zip.h"
#include "StorageTestSupport.h"

using namespace platform;
using storage_test::makeZip;
using storage_test::namesIn;
using storage_test::readText;
using storage_test::readTree;
using storage_test::writeText;
using storage_test::ZipEntry;
using Tree = std::map<std::string, std::string>;
namespace fs = std::filesystem;

namespace {

// A zip whose two entry names are the same: libzip will not write one, so the
// second name is patched in the bytes (local header and central directory alike).
void makeZipWithDuplicateNames(const fs::path& zipPath) {
    // Both names are nine characters long, so the patch shifts no offset and no recorded name
    // length. The checksums cover the contents, not the names, and stay valid.
    makeZip(zipPath, {{"dup-a.txt", "one", {}}, {"dup-b.txt", "two", {}}});
    std::string bytes = readText(zipPath);
    // The search resumes at the same position, which is enough: the bytes there no longer match,
    // so the loop ends after the last occurrence.
    for (size_t at = bytes.find("dup-b.txt"); at != std::string::npos; at = bytes.find("dup-b.txt", at)) {
        bytes.replace(at, 9, "dup-a.txt");
    }
    writeText(zipPath, bytes);
}

}  // namespace

// dest and zip are built from tmp by their initializers, so tmp must stay declared before them.
class ZipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Writing the file also creates the destination folder, so unpacking here always meets
        // existing content.
        writeText(dest / "old.txt", "old content");
        fs::create_directory(tmp / "outside");
        oldTree = readTree(dest);
    }
    // Nothing of a refused archive may appear: the destination as before, no staging folder beside it.
    void expectUntouched() {
        // Usable only in tests that have written in.zip and put nothing else beside the
        // destination, since the folder listing must match exactly. Changes made to the
        // destination on purpose need a new oldTree first.
        EXPECT_EQ(readTree(dest), oldTree);
        EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"content", "in.zip", "outside"}));
        // Escaping entries such as ../outside/x aim at this folder, so a file in it would show
        // that one got through.
        EXPECT_TRUE(fs::is_empty(tmp / "outside"));
    }

    storage_test::TempDir tmp;
    fs::path dest = tmp / "content";
    fs::path zip = tmp / "in.zip";
    Tree oldTree;
};

TEST_F(ZipTest, AnArchiveWithOneBadEntryIsRefusedWholeByBothForms) {
    // A valid entry goes first in each archive, so a refusal that came only after writing it would
    // leave good.txt behind.
    const ZipEntry good{"good.txt", "good", {}};
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
    };
    // Each case has one fault. The nested escape starts inside a, but two steps up lead out of the
    // root: a/../../outside/x is ../outside/x. For the link, the device and the folder mode, the
    // fault lies in the Unix mode and not in the name.
    const std::vector<Case> cases = {
        {"parent escape", {good, {"../outside/x", "evil", {}}}},
        {"nested escape", {good, {"a/../../outside/x", "evil", {}}}},
        {"absolute path", {good, {"/tmp/evil", "evil", {}}}},
        {"symbolic link", {good, {"link", "../outside", S_IFLNK | 0777}}},
        {"device", {good, {"dev", "", S_IFCHR | 0600}}},
        {"backslash", {good, {"..\\outside\\x", "evil", {}}}},
        {"drive letter", {good, {"C:/outside/x", "evil", {}}}},
        {"dot part", {good, {"./x", "x", {}}}},
        {"empty part", {good, {"a//x", "x", {}}}},
        {"control character", {good, {"a\nb", "x", {}}}},
        {"file and folder", {good, {"good.txt/inner", "x", {}}}},
        {"folder mode without a slash", {good, {"dir", "x", S_IFDIR | 0755}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeZip(zip, c.entries);
        std::string error;
        EXPECT_FALSE(Zip::unpack(zip, dest, nullptr, &error));
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
        expectUntouched();
        // Cleared so that the message of the first form cannot satisfy the check on the second.
        error.clear();
        EXPECT_FALSE(Zip::unpackInto(zip, dest, nullptr, &error));
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
        expectUntouched();
    }

    // libzip itself refuses such an archive when opening it; either way nothing is written.
    makeZipWithDuplicateNames(zip);
    std::string error;
    EXPECT_FALSE(Zip::unpack(zip, dest, nullptr, &error));
    // Only some message is required here, not the word refused, because the error may come from
    // libzip before any entry is looked at.
    EXPECT_FALSE(error.empty());
    expectUntouched();
}

TEST_F(ZipTest, SizeAndCountLimitsRefuseBeforeWriting) {
    // Two entries of 1000 bytes, 2000 in total; each case below sets one limit just under these
    // figures and leaves the others wide.
    makeZip(zip, {{"a.bin", std::string(1000, 'a'), {}}, {"b.bin", std::string(1000, 'b'), {}}});
    struct Case {
        const char* what;
        // The limits are, in order, the number of entries, the bytes of one entry and the bytes of
        // all together: 1000 exceeds 999, 2000 exceeds 1999, and two entries exceed one.
        ZipLimits limits;
    } cases[] = {
        {"entry too large", {100, 999, 1 << 20}},
        {"total too large", {100, 1 << 20, 1999}},
        {"too many entries", {1, 1 << 20, 1 << 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnpackOptions options;
        options.limits = c.limits;
        std::string error;
        EXPECT_FALSE(Zip::unpack(zip, dest, options, &error));
        EXPECT_FALSE(error.empty());
        expectUntouched();
    }
}

TEST_F(ZipTest, BrokenArchivesGiveAClearErrorAndChangeNothing) {
    makeZip(zip, {{"a.txt", std::string(5000, 'x'), {}}, {"b.txt", "bee", {}}});
    const std::string whole = readText(zip);
    // A zip is read from the record at its end, 22 bytes long without an archive comment. Cutting
    // off 10 bytes already leaves that record incomplete, although the entries before it are
    // whole.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"cut before the end record", whole.substr(0, whole.size() - 10)},
        {"garbage", std::string(300, '\x5a')},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(zip, c.bytes);
        std::string error;
        EXPECT_FALSE(Zip::unpack(zip, dest, nullptr, &error));
        EXPECT_NE(error.find("zip"), std::string::npos) << error;
        expectUntouched();
    }
    std::string error;
    EXPECT_FALSE(Zip::unpack(tmp / "missing.zip", dest, nullptr, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ZipTest, DamagedDataInsideAnEntryIsCaughtWhileUnpacking) {
    // Noise does not compress, so the byte flipped below lies inside the entry's stored data.
    std::string data(20000, '\0');
    // A fixed seed gives the same bytes, and so the same archive contents, on each run.
    std::uint32_t seed = 12345;
    for (auto& c : data) {
        // Unsigned arithmetic wraps at 32 bits, which is well defined. The top byte is used
        // because the low bits of such a generator repeat after short cycles.
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    makeZip(zip, {{"first.txt", "fine", {}}, {"data.bin", data, {}}});
    std::string bytes = readText(zip);
    // The name occurs again in the central directory, but that lies behind all the data, so the
    // first match is the local header.
    size_t at = bytes.find("data.bin");  // the local header name; its data follows shortly after
    ASSERT_NE(at, std::string::npos);
    // The name takes 8 bytes, so 200 bytes on is past the header and well inside the 20000 bytes
    // of data. An XOR with a non-zero value is certain to change the byte.
    bytes[at + 200] ^= 0x55;
    writeText(zip, bytes);
    std::string error;
    EXPECT_FALSE(Zip::unpack(zip, dest, nullptr, &error));
    // The headers are intact, so the archive opens and the damage shows only when this entry is
    // read; the message has to name it. first.txt is read without trouble and still must not reach
    // the destination.
    EXPECT_NE(error.find("data.bin"), std::string::npos) << error;
    expectUntouched();
}

TEST_F(ZipTest, PackThenUnpackRoundTripsAndReportsProgress) {
    const fs::path src = tmp / "src";
    std::string binary;
    // Runs through all 256 byte values, zero included, so text handling or a stop at a zero byte
    // would be noticed.
    for (int i = 0; i < 3000; ++i) binary += static_cast<char>(i % 256);
    writeText(src / "index.json", "{\"v\":1}");
    writeText(src / "img/pin@2x.png", binary);
    writeText(src / "img/empty.txt", "");
    // An empty folder has no file to imply it, so it survives only if it is packed as an entry of
    // its own.
    fs::create_directories(src / "audio/none");
    fs::create_symlink("/etc/passwd", src / "img/link");  // not packed
    const fs::path out = tmp / "pack.zip";
    std::string error;
    ASSERT_TRUE(Zip::pack(src, out, &error)) << error;
    EXPECT_EQ(fs::status(out).permissions(), fs::perms(0644));

    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    ASSERT_TRUE(Zip::unpack(out, dest, [&](auto done, auto total) { progress.emplace_back(done, total); }, &error))
        << error;
    Tree expected = readTree(src);
    // readTree() lists the link with its target, so it has to be taken out by hand to describe
    // what was packed.
    expected.erase("img/link");
    EXPECT_EQ(readTree(dest), expected);  // old.txt is gone: the folder was replaced
    EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"content", "outside", "pack.zip", "src"}));

    ASSERT_FALSE(progress.empty());
    // index.json has 7 bytes, the picture 3000 and empty.txt none, so the total is 3007.
    const std::uint64_t total = 7 + binary.size();
    for (size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i].second, total);
        if (i > 0) {
            // Equal neighbours are allowed: a report need not bring new bytes, but the count may
            // not go back.
            EXPECT_GE(progress[i].first, progress[i - 1].first);
        }
    }
    EXPECT_EQ(progress.back().first, total);

    // A destination that did not exist yet is created; an empty folder packs to a valid empty zip.
    ASSERT_TRUE(Zip::unpack(out, tmp / "fresh", nullptr, &error)) << error;
    EXPECT_EQ(readTree(tmp / "fresh"), expected);
    fs::create_directory(tmp / "nothing");
    ASSERT_TRUE(Zip::pack(tmp / "nothing", tmp / "empty.zip", &error)) << error;
    // fresh is full from the unpack before, so finding it empty afterwards shows that even an
    // empty archive replaces the folder.
    ASSERT_TRUE(Zip::unpack(tmp / "empty.zip", tmp / "fresh", nullptr, &error)) << error;
    EXPECT_TRUE(fs::is_empty(tmp / "fresh"));
}

TEST_F(ZipTest, PackingNamedFilesKeepsTheirNamesAndRefusesNamesOutside) {
    writeText(tmp / "base/db/user.db", "u");
    writeText(tmp / "base/props.json", "p");
    writeText(tmp / "secret", "s");
    std::string error;
    ASSERT_TRUE(Zip::pack(tmp / "base", {"db/user.db", "props.json"}, tmp / "backup.zip", &error)) << error;
    ASSERT_TRUE(Zip::unpack(tmp / "backup.zip", tmp / "restored", nullptr, &error)) << error;
    // Only two files were named, yet db/ appears as well, since the file inside it needs the
    // folder.
    EXPECT_EQ(readTree(tmp / "restored"), (Tree{{"db/", ""}, {"db/user.db", "u"}, {"props.json", "p"}}));

    // Stands in for an earlier backup, which a failed pack must neither truncate nor remove.
    writeText(tmp / "backup.zip", "previous");
    // The first name is fine and the file behind the second exists, so it is refused for leading
    // out of the base folder, not for being missing.
    EXPECT_FALSE(Zip::pack(tmp / "base", {"props.json", "../secret"}, tmp / "backup.zip", &error));
    EXPECT_FALSE(Zip::pack(tmp / "base", {"missing"}, tmp / "backup.zip", &error));
    EXPECT_EQ(readText(tmp / "backup.zip"), "previous");
}

TEST_F(ZipTest, AnArchiveBuiltInMemoryUnpacksToItsFilesAndRefusesBadNames) {
    std::string binary;
    // Because 7 and 256 share no factor, each run of 256 bytes holds every value once. The length
    // of 70000 is more than 16 bits can count.
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7) % 256);
    std::string error;
    auto bytes = Zip::packInMemory({{"myTrip.db", binary}, {"user.db", "u"}, {"empty", ""}}, &error);
    ASSERT_TRUE(bytes) << error;
    writeText(tmp / "sent.zip", *bytes);
    ASSERT_TRUE(Zip::unpack(tmp / "sent.zip", tmp / "restored", nullptr, &error)) << error;
    EXPECT_EQ(readTree(tmp / "restored"), (Tree{{"myTrip.db", binary}, {"user.db", "u"}, {"empty", ""}}));

    auto none = Zip::packInMemory({}, &error);
    ASSERT_TRUE(none) << error;
    writeText(tmp / "none.zip", *none);
    ASSERT_TRUE(Zip::unpack(tmp / "none.zip", tmp / "nothing", nullptr, &error)) << error;
    EXPECT_TRUE(fs::is_empty(tmp / "nothing"));

    for (const char* bad : {"../user.db", "/etc/passwd", ""}) {
        error.clear();
        // The bad name follows a good one, so the call must give up the whole archive and not just
        // skip an entry.
        EXPECT_FALSE(Zip::packInMemory({{"user.db", "u"}, {bad, "x"}}, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(ZipTest, UnpackIntoMergesFileByFileAndKeepsWhatTheArchiveLacks) {
    writeText(dest / "pack1/img/a.png", "old a");
    writeText(dest / "pack1/keep.txt", "keep");
    // pack1 exists in the destination and pack2 does not; a.png is in both, b.png only in the
    // archive and keep.txt only in the destination.
    makeZip(zip, {{"pack1/", "", {}}, {"pack1/img/a.png", "new a", {}}, {"pack1/img/b.png", "b", {}},
                  {"pack2/index.json", "{}", {}}});
    std::vector<std::uint64_t> seen;
    std::string error;
    ASSERT_TRUE(Zip::unpackInto(zip, dest, [&](auto done, auto) { seen.push_back(done); }, &error)) << error;
    EXPECT_EQ(readTree(dest), (Tree{{"old.txt", "old content"},
                                    {"pack1/", ""},
                                    {"pack1/img/", ""},
                                    {"pack1/img/a.png", "new a"},
                                    {"pack1/img/b.png", "b"},
                                    {"pack1/keep.txt", "keep"},
                                    {"pack2/", ""},
                                    {"pack2/index.json", "{}"}}));
    // 5 bytes for a.png, 1 for b.png and 2 for index.json; the folder entry adds nothing.
    EXPECT_EQ(seen.back(), 8u);
    EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"content", "in.zip", "outside"}));

    // A missing destination is made.
    ASSERT_TRUE(Zip::unpackInto(zip, tmp / "new", nullptr, &error)) << error;
    EXPECT_EQ(readText(tmp / "new/pack2/index.json"), "{}");
}

TEST_F(ZipTest, UnpackIntoRefusesConflictsWithTheFolderBeforeMovingAnyFile) {
    fs::create_directory_symlink(tmp / "outside", dest / "link");
    writeText(dest / "plain", "a file");
    fs::create_directory(dest / "folder");
    // Taken again because the destination has changed since SetUp, and expectUntouched() compares
    // against this tree.
    oldTree = readTree(dest);
    struct Case {
        const char* what;
        const char* entry;
    } cases[] = {
        {"a link on the way", "link/x.txt"},
        {"a file where a folder goes", "plain/x.txt"},
        {"a folder where a file goes", "folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // first.txt conflicts with nothing; if files were moved before all entries had been
        // checked, it would turn up in the destination.
        makeZip(zip, {{"first.txt", "1", {}}, {c.entry, "x", {}}});
        std::string error;
        EXPECT_FALSE(Zip::unpackInto(zip, dest, nullptr, &error));
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
        expectUntouched();
    }
}

TEST_F(ZipTest, ACancelledUnpackLeavesTheDestinationAsItWas) {
    makeZip(zip, {{"a.txt", "a", {}}, {"b.txt", "b", {}}});
    // The options hold only a pointer to the flag, so it has to outlive both unpacks.
    std::atomic<bool> cancelled{false};
    UnpackOptions options;
    options.cancelled = &cancelled;
    // The first progress report sets the flag, so the cancellation falls in the middle of the work
    // and not before it.
    options.onProgress = [&](std::uint64_t, std::uint64_t) { cancelled = true; };
    std::string error;
    EXPECT_FALSE(Zip::unpack(zip, dest, options, &error));
    EXPECT_NE(error.find("cancel"), std::string::npos) << error;
    expectUntouched();
    // The flag is still set from the first run, so this form is cancelled from the outset.
    EXPECT_FALSE(Zip::unpackInto(zip, dest, options, &error));
    expectUntouched();
}
