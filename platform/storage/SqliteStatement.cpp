/*
 * Owns one SQLite statement handle: values are bound, step() or run() executes it, and the columns
 * of the current row are read before the next step. A failed bind or step stores its message in
 * error_ and returns false. That message stays until reset(), so a bind that failed earlier also
 * makes run() return false.
 */
#include "platform/storage/SqliteStatement.h"

#include <utility>

namespace platform {

Statement::~Statement() { finalize(); }

// The source keeps a null handle, so its destructor finalizes nothing.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), error_(std::move(other.error_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this test, a self-assignment would finalize the very handle it is meant to keep.
    if (this != &other) {
        finalize();
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

void Statement::finalize() {
    if (stmt_) sqlite3_finalize(std::exchange(stmt_, nullptr));
}

bool Statement::fail(std::string why) {
    error_ = std::move(why);
    return false;
}

bool Statement::check(int rc) { return rc == SQLITE_OK || fail(sqlite3_errmsg(db_)); }

bool Statement::bindNull(int index) { return check(sqlite3_bind_null(stmt_, index)); }

bool Statement::bindInt64(int index, std::int64_t value) { return check(sqlite3_bind_int64(stmt_, index, value)); }

bool Statement::bindDouble(int index, double value) { return check(sqlite3_bind_double(stmt_, index, value)); }

bool Statement::bindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need only live for this call.
    return check(sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

int Statement::parameterIndex(std::string_view name) const {
    // A bare "id" is looked up as ":id", while "@id" is passed unchanged. SQLite answers 0 for an
    // unknown name, which bind() turns into an error.
    bool prefixed = !name.empty() && std::string_view(":@$?").find(name[0]) != std::string_view::npos;
    std::string key = prefixed ? "" : ":";
    key += name;
    return sqlite3_bind_parameter_index(stmt_, key.c_str());
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) fail(sqlite3_errmsg(db_));
    return false;
}

bool Statement::run() {
    while (step()) {
    }
    return !failed();
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    error_.clear();
}

void Statement::clearBindings() { sqlite3_clear_bindings(stmt_); }

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::columnName(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? name : "";
}

std::optional<int> Statement::columnIndex(std::string_view name) const {
    for (int i = 0, n = columnCount(); i < n; ++i) {
        if (columnName(i) == name) return i;
    }
    return std::nullopt;
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::optional<std::string> Statement::text(int column) const {
    if (isNull(column)) return std::nullopt;
    // The text is fetched before its size, because converting the value to text can change its
    // byte count.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    int size = sqlite3_column_bytes(stmt_, column);
    return std::string(data ? data : "", static_cast<size_t>(size));
}

std::optional<std::int64_t> Statement::int64(int column) const {
    if (isNull(column)) return std::nullopt;
    return sqlite3_column_int64(stmt_, column);
}

std::optional<double> Statement::real(int column) const {
    if (isNull(column)) return std::nullopt;
    return sqlite3_column_double(stmt_, column);
}

}  // namespace platform
