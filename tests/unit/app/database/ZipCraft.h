#pragma once
// Zips that the content generator would never make: entries with any name, and
// databases changed after they were generated. Written with libzip directly, since
// the platform's packer refuses the names these tests need.
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/AtomicFile.h"

namespace update_test {

// The bytes of a zip holding the entries as named.
inline std::string craftZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string path = (std::filesystem::temp_directory_path() / "valdoria-craft-XXXXXX").string();
    int fd = ::mkstemp(path.data());
    if (fd < 0) throw std::runtime_error("cannot make a temporary file");
    ::close(fd);
    int err = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_TRUNCATE, &err);
    if (!archive) throw std::runtime_error("cannot open a zip for writing");
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name);
        }
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write the zip");
    auto bytes = platform::readFile(path);
    std::filesystem::remove(path);
    return bytes.value_or("");
}

// A copy of the database file with sql run on it, as bytes.
inline std::string changedDatabase(const std::filesystem::path& original, const char* sql) {
    std::filesystem::path copy = std::filesystem::temp_directory_path() / ("valdoria-db-" + std::to_string(::getpid()));
    std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    if (sqlite3_open(copy.c_str(), &db) != SQLITE_OK || sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error(std::string("cannot change the database: ") + sql);
    }
    sqlite3_close(db);
    auto bytes = platform::readFile(copy);
    std::filesystem::remove(copy);
    return bytes.value_or("");
}

// The bytes of a database file whose last page has its header and cell pointers overwritten:
// the schema still reads, a query that walks that page finds the damage.
inline std::string damagedDatabase(const std::filesystem::path& original) {
    std::string bytes = platform::readFile(original).value_or("");
    constexpr std::size_t kPageSizeOffset = 16, kDamagedBytes = 60;
    if (bytes.size() < 100) throw std::runtime_error("not a database file");
    std::size_t pageSize = (static_cast<unsigned char>(bytes[kPageSizeOffset]) << 8) |
                           static_cast<unsigned char>(bytes[kPageSizeOffset + 1]);
    if (pageSize == 1) pageSize = 65536;
    if (bytes.size() < 2 * pageSize) throw std::runtime_error("the database has a single page");
    std::size_t lastPage = (bytes.size() / pageSize - 1) * pageSize;
    for (std::size_t i = 0; i < kDamagedBytes; ++i) bytes[lastPage + i] = '\xff';
    return bytes;
}

}  // namespace update_test
