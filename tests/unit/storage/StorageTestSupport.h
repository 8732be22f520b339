#pragma once
// Helpers for the storage tests: a temporary folder per test, zips built entry by
// entry with libzip (including entries no honest archiver would write), a folder
// tree read back into a map, and a bounded pump of the event loop.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TempDir.h"

namespace storage_test {

namespace fs = std::filesystem;

using test_support::TempDir;

inline void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under root with its content; folders as "name/" with an empty value.
inline std::map<std::string, std::string> readTree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string rel = it->path().lexically_relative(root).generic_string();
        if (it->is_symlink()) tree[rel] = "->" + fs::read_symlink(it->path()).string();
        else if (it->is_directory()) tree[rel + "/"] = "";
        else tree[rel] = readText(it->path());
    }
    return tree;
}

inline std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct ZipEntry {
    std::string name;  // a trailing '/' makes a folder entry
    std::string data;
    std::optional<mode_t> unixMode;  // recorded in the external attributes when set
};

// Writes the entries as given: no name is cleaned up, which is the point.
inline void makeZip(const fs::path& zipPath, const std::vector<ZipEntry>& entries) {
    int code = 0;
    zip_t* za = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    for (const auto& e : entries) {
        zip_int64_t index;
        if (!e.name.empty() && e.name.back() == '/') {
            index = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
            index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_RAW);
        }
        ASSERT_GE(index, 0) << e.name << ": " << zip_strerror(za);
        if (e.unixMode) {
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(*e.unixMode) << 16);
        }
    }
    ASSERT_EQ(zip_close(za), 0);
}

using test_support::pumpUntil;

}  // namespace storage_test
