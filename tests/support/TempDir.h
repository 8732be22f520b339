/*
 * Gives a test its own uniquely named folder and clears it away in the destructor. The path is set
 * once, on construction; if that fails it stays empty, which tells the destructor to do nothing.
 */
#pragma once
// A new folder for one test, removed with everything in it when the test ends.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

class TempDir {
public:
    explicit TempDir(const std::filesystem::path& root = std::filesystem::temp_directory_path()) {
        std::string pattern = (root / "valdoria-unit-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        // mkdtemp writes the chosen name over the X's, so it needs a writable buffer ending in a
        // zero.
        buf.push_back('\0');
        char* made = ::mkdtemp(buf.data());
        EXPECT_NE(made, nullptr) << "cannot make a folder under " << root;
        if (made) path_ = made;
    }
    ~TempDir() {
        if (path_.empty()) return;
        namespace fs = std::filesystem;
        // Errors go into ec because a throw from a destructor would end the program.
        std::error_code ec;
        // A test may leave a read-only folder behind; make it removable first.
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            // Links are skipped, since changing permissions through one would alter a folder
            // outside this one.
            if (it->is_directory(ec) && !it->is_symlink(ec)) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
            }
        }
        fs::remove_all(path_, ec);
    }
    // A copy would remove the folder while the first object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace test_support
