#include "tools/contentgen/TableWriter.h"

#include "platform/storage/Sqlite.h"

namespace valdoria::contentgen {

namespace {

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// The alternative held by the variant picks the bind overload; an empty Value goes in as nullptr,
// which stores NULL.
bool bindValue(platform::Statement& st, int index, const Value& v) {
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return st.bind(index, nullptr);
            else return st.bind(index, x);
        },
        v);
}

bool writeTable(platform::Database& db, const Table& table, std::string* error) {
    std::string create = "CREATE TABLE \"" + table.name + "\" (";
    std::string insert = "INSERT INTO \"" + table.name + "\" (";
    std::string marks;
    // Both statements are built in step, so a value's place in its row matches its numbered mark.
    // Columns id and name of type TEXT give ("id" TEXT, "name" TEXT) and VALUES (?1, ?2).
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const auto& c = table.columns[i];
        create += (i ? ", \"" : "\"") + c.name + "\" " + c.type;
        insert += (i ? ", \"" : "\"") + c.name + "\"";
        marks += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    create += ")";
    insert += ") VALUES (" + marks + ")";
    std::string why;
    auto createStatement = db.prepare(create, &why);
    if (!createStatement || !createStatement->run()) return fail(error, "cannot create " + table.name + ": " + db.lastError());
    auto st = db.prepare(insert, &why);
    if (!st) return fail(error, "cannot prepare the rows of " + table.name + ": " + why);
    for (const auto& row : table.rows) {
        // A short row would leave marks without a value of their own, and a long one would bind
        // past the last mark.
        if (row.size() != table.columns.size()) return fail(error, "a row of " + table.name + " has the wrong width");
        st->reset();
        for (std::size_t i = 0; i < row.size(); ++i) bindValue(*st, static_cast<int>(i + 1), row[i]);
        if (!st->run()) return fail(error, "cannot insert into " + table.name + ": " + st->error());
    }
    for (const auto& column : table.indexedColumns) {
        auto index = db.prepare("CREATE INDEX \"" + table.name + "_" + column + "\" ON \"" + table.name + "\" (\"" +
                                column + "\")");
        if (!index || !index->run()) return fail(error, "cannot index " + table.name + "." + column);
    }
    return true;
}

}  // namespace

bool writeDatabase(const std::filesystem::path& file, const std::vector<Table>& tables, std::string* error) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return fail(error, file.string() + " already exists");
    std::string why;
    auto db = platform::Database::openReadWrite(file, true, &why);
    if (!db) return fail(error, "cannot create " + file.string() + ": " + why);
    // Set before the first table exists, because SQLite does not change the page size of a filled
    // database until a vacuum.
    if (!db->exec("PRAGMA page_size = 4096; PRAGMA journal_mode = DELETE", &why)) return fail(error, why);
    {
        platform::Transaction transaction(*db);
        for (const auto& table : tables) {
            if (!writeTable(*db, table, error)) return false;
        }
        if (!transaction.commit(&why)) return fail(error, "cannot write " + file.string() + ": " + why);
    }
    // SQLite refuses VACUUM inside an open transaction, so the block above has to end first.
    if (!db->exec("VACUUM", &why)) return fail(error, "cannot vacuum " + file.string() + ": " + why);
    return true;
}

}  // namespace valdoria::contentgen
