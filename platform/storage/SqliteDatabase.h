#pragma once
// A SQLite database file. Values never go into SQL text: statements are
// prepared with placeholders and values are bound (SqliteStatement.h); exec()
// takes only SQL written into the program, for schema statements.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Statement;

// SQL text fixed at compile time. Its constructor only accepts a constant, so a
// string assembled at run time (and any value in it) cannot reach exec().
class FixedSql {
public:
    consteval FixedSql(const char* text) : text_(text) {}  // NOLINT: implicit by design
    const char* text() const { return text_; }

private:
    const char* text_;
};

class Database {
public:
    // An existing file, read-only. A missing file is an error and is never created.
    static std::optional<Database> openReadOnly(const std::filesystem::path& path, std::string* error = nullptr);
    // Read-write; create decides whether a missing file is made.
    static std::optional<Database> openReadWrite(const std::filesystem::path& path, bool create,
                                                 std::string* error = nullptr);

    // A new file holding schema, made whole or not at all, readable by its owner alone:
    // the schema is written into a hidden temporary beside path with no journal and no
    // syncs (nothing else sees that file), which is then synced once and put in under
    // path only where no file is there yet, and the folder synced. A crash leaves either
    // no file at path or a whole one; an interrupted temporary is one that
    // sweepInterruptedSaves removes. AlreadyThere when another maker came first.
    enum class NewFile { Made, AlreadyThere, Failed };
    static NewFile createWhole(const std::filesystem::path& path, FixedSql schema, std::string* error = nullptr);

    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;

    // Runs fixed statements (one or several, separated by ';') that take no values.
    bool exec(FixedSql sql, std::string* error = nullptr);
    // A statement with placeholders (?, ?N, :name, @name, $name) for every value.
    std::optional<Statement> prepare(std::string_view sql, std::string* error = nullptr);

    bool tableExists(std::string_view table);
    // The table's columns in order; empty when there is no such table.
    std::vector<std::string> columnNames(std::string_view table);

    // The whole main database as the bytes of a database file, read in one read
    // transaction: what was committed when it began, whatever other connections or
    // processes write meanwhile, with a write-ahead log's pages folded in. Nothing
    // when it cannot be read.
    std::optional<std::string> snapshot(std::string* error = nullptr);

    std::int64_t lastInsertRowId() const;
    int changes() const;
    std::string lastError() const;
    sqlite3* raw() const { return db_.get(); }

private:
    struct Closer {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    explicit Database(sqlite3* db) : db_(db) {}
    static std::optional<Database> open(const std::filesystem::path& path, int flags, std::string* error);

    std::unique_ptr<sqlite3, Closer> db_;
};

// Escapes text for a LIKE pattern so that a typed '%' or '_' matches itself; use with
// "... LIKE ?1 ESCAPE '\'" (or the escape character given).
std::string escapeLike(std::string_view text, char escapeChar = '\\');

}  // namespace platform
