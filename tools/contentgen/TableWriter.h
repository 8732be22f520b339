#pragma once
// Writes SQLite files whose bytes depend only on their rows: tables are created and
// filled in a fixed order inside one transaction, then the file is vacuumed, which
// lays the pages out afresh.
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace valdoria::contentgen {

// NULL, an integer, a real or a text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

// Empty texts are stored as NULL: a column the content does not fill is absent, not "".
inline Value text(const std::string& s) { return s.empty() ? Value{} : Value{s}; }
inline Value integer(std::int64_t v) { return Value{v}; }
inline Value real(double v) { return Value{v}; }

struct Column {
    std::string name, type;  // type: "TEXT", "INTEGER", "REAL", or with "PRIMARY KEY"
};

struct Table {
    std::string name;
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;  // one value per column, in column order
    std::vector<std::string> indexedColumns;
};

// Creates file (which must not exist yet) holding the tables.
bool writeDatabase(const std::filesystem::path& file, const std::vector<Table>& tables, std::string* error);

}  // namespace valdoria::contentgen
