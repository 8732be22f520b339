/*
 * Checks how a relative name is joined to a base folder and which names are refused. A table of
 * names runs through both safeJoin, which allows subfolders, and isPlainFileName, which accepts a
 * single name without separators. Folders then combines the join with a choice of base.
 */
#include <gtest/gtest.h>

#include "platform/storage/Folders.h"
#include "StorageTestSupport.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// One name with the answer expected from each of the two checks.
struct NameCase {
    const char* name;
    std::optional<const char*> joined;  // relative to base; nothing when refused
    bool plain;
};

const NameCase kNames[] = {
    {"", std::nullopt, false},
    {".", std::nullopt, false},
    {"..", std::nullopt, false},
    {"a/../..", std::nullopt, false},
    {"a/..", std::nullopt, false},
    {"/etc/passwd", std::nullopt, false},
    {"../documents/x", std::nullopt, false},
    {"a/b", "a/b", false},
    {"a/../b", "b", false},
    {"./a", "a", false},
    {"a", "a", true},
    {"a\\b", "a\\b", false},  // a backslash is an ordinary character here, but never a plain name
};

}  // namespace

TEST(Folders, SafeJoinKeepsEveryNameInsideItsBase) {
    const fs::path base = "/data/app/documents";
    for (const auto& c : kNames) {
        SCOPED_TRACE(c.name);
        auto joined = safeJoin(base, c.name);
        if (c.joined) {
            ASSERT_TRUE(joined.has_value());
            EXPECT_EQ(*joined, base / *c.joined);
        } else {
            EXPECT_FALSE(joined.has_value()) << *joined;
        }
        EXPECT_EQ(isPlainFileName(c.name), c.plain);
    }
    // The length is given because a plain C string would end at the zero byte and be read as the
    // valid name a.
    EXPECT_FALSE(safeJoin(base, std::string_view("a\0b", 3)).has_value());
    EXPECT_FALSE(isPlainFileName(std::string_view("a\0b", 3)));
}

TEST(Folders, UnderRootMakesTheWritableFoldersAndJoinPicksTheBase) {
    storage_test::TempDir tmp;
    Folders folders = Folders::underRoot(tmp.path(), tmp / "res");
    for (BaseDir dir : {BaseDir::Documents, BaseDir::Temporary, BaseDir::Caches}) {
        EXPECT_TRUE(fs::is_directory(folders.base(dir)));
    }
    EXPECT_FALSE(fs::exists(folders.resource));  // shipped with the app, never made here
    EXPECT_EQ(folders.join(BaseDir::Caches, "x.png"), folders.caches / "x.png");
    EXPECT_EQ(folders.join(BaseDir::Resource, "img/a.png"), folders.resource / "img/a.png");
    EXPECT_FALSE(folders.join(BaseDir::Documents, "../caches/x").has_value());
}
