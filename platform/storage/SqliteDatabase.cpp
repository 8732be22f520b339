/*
 * Opens SQLite connections, creates new database files whole, and runs or prepares SQL on them.
 * Both public open calls end in the private open, which sets up each connection alike, and the
 * unique_ptr in Database closes it. Errors come back as an empty or false result, with text in the
 * optional error string.
 */
#include "platform/storage/SqliteDatabase.h"

#include "platform/storage/AtomicFile.h"
#include "platform/storage/SqliteStatement.h"
#include "platform/storage/SqliteTransaction.h"

namespace platform {

namespace {
// Waiting this long for a lock held by another connection beats failing at once with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 2000;
}

std::optional<Database> Database::open(const std::filesystem::path& path, int flags, std::string* error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and that handle carries the
        // detailed message. It is null when memory ran out, so the text then comes from the code
        // alone.
        if (error) *error = "cannot open " + path.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // A failed open still leaves a handle to release; closing null does nothing.
        sqlite3_close_v2(db);
        return std::nullopt;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return Database(db);
}

std::optional<Database> Database::openReadOnly(const std::filesystem::path& path, std::string* error) {
    return open(path, SQLITE_OPEN_READONLY, error);
}

std::optional<Database> Database::openReadWrite(const std::filesystem::path& path, bool create,
                                                std::string* error) {
    return open(path, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), error);
}

Database::NewFile Database::createWhole(const std::filesystem::path& path, FixedSql schema, std::string* error) {
    AtomicWriter staging(path);
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return NewFile::Failed;
    };
    if (!staging.isOpen()) return fail(staging.error());
    {
        // The empty temporary is a database with no tables yet; SQLite opens it as one.
        std::string why;
        // The connection lives only in this block, so it is closed before commitNew publishes the
        // file.
        auto db = openReadWrite(staging.tempPath(), false, &why);
        if (!db) return fail(why);
        // These settings have to come before the transaction, since SQLite does not change them
        // inside one.
        if (!db->exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", &why)) return fail(why);
        // Declared after db, so it is destroyed first, while the connection is still open.
        Transaction transaction(*db);
        if (!db->exec(schema, &why) || !transaction.commit(&why)) {
            return fail("cannot write the schema of " + path.filename().string() + ": " + why);
        }
    }
    if (staging.commitNew()) return NewFile::Made;
    // A file already at path is reported as its own outcome and leaves error unset, so callers can
    // go on to open it.
    if (staging.targetExisted()) return NewFile::AlreadyThere;
    return fail(staging.error());
}

bool Database::exec(FixedSql sql, std::string* error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_.get(), sql.text(), nullptr, nullptr, &message);
    // SQLite may fail without supplying a message, hence the fallback to the code's general text.
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    // The message is allocated by SQLite and must be freed with its own function; null is
    // accepted.
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

std::optional<Statement> Database::prepare(std::string_view sql, std::string* error) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
    // Empty text or a lone comment compiles with SQLITE_OK but yields no statement, so the null
    // check is needed as well.
    if (rc != SQLITE_OK || !stmt) {
        if (error) *error = rc != SQLITE_OK ? sqlite3_errmsg(db_.get()) : "the SQL holds no statement";
        sqlite3_finalize(stmt);
        return std::nullopt;
    }
    return Statement(db_.get(), stmt);
}

bool Database::tableExists(std::string_view table) {
    // Only tables match; a view of the same name gives false.
    auto st = prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    return st && st->bind(1, table) && st->step();
}

std::vector<std::string> Database::columnNames(std::string_view table) {
    std::vector<std::string> names;
    // The table-valued form of the pragma takes the table name as a bound value.
    auto st = prepare("SELECT name FROM pragma_table_info(?1) ORDER BY cid");
    // A failed prepare or bind also gives an empty list, so empty does not prove that the table is
    // missing.
    if (!st || !st->bind(1, table)) return names;
    while (st->step()) {
        if (auto name = st->text(0)) names.push_back(*name);
    }
    return names;
}

std::optional<std::string> Database::snapshot(std::string* error) {
    auto failed = [error](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Every page is copied in one step of the backup, which holds one read transaction
    // on this database for all of it and reports any page it cannot read; the copy in
    // memory then gives its bytes.
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(raw);
        return failed("cannot open a database in memory");
    }
    // From here the in-memory connection is closed on every return path.
    std::unique_ptr<sqlite3, Closer> copy(raw);
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", db_.get(), "main");
    if (!backup) return failed("cannot start the copy: " + std::string(sqlite3_errmsg(copy.get())));
    const int stepped = sqlite3_backup_step(backup, -1);
    // Finishing is needed even after a failed step, as it releases the backup object, and it must
    // come before the copy is read.
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        // The step's code is preferred because it names the first cause; the finish code is used
        // only when the step itself was done.
        return failed("cannot copy the database: " + std::string(sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished)));
    }
    sqlite3_int64 size = 0;
    // With flags 0 SQLite returns a buffer of its own making, which the caller must release with
    // sqlite3_free.
    std::unique_ptr<unsigned char, decltype(&sqlite3_free)> bytes(sqlite3_serialize(copy.get(), "main", &size, 0),
                                                                  &sqlite3_free);
    if (!bytes || size < 0) return failed("cannot read the copy of the database");
    // The length is passed explicitly because database bytes contain nulls.
    return std::string(reinterpret_cast<const char*>(bytes.get()), static_cast<std::size_t>(size));
}

// Gives 0 when this connection has not inserted a row yet.
std::int64_t Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_.get()); }

int Database::changes() const { return sqlite3_changes(db_.get()); }

std::string Database::lastError() const { return sqlite3_errmsg(db_.get()); }

std::string escapeLike(std::string_view text, char escapeChar) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The escape character has to be escaped too, or it would act on whatever follows it. With
        // the default, 50%_a becomes 50\%\_a and a\b becomes a\\b.
        if (c == '%' || c == '_' || c == escapeChar) out += escapeChar;
        out += c;
    }
    return out;
}

}  // namespace platform
