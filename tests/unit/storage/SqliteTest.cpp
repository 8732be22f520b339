/*
 * Exercises the SQLite wrapper against real files in a temporary folder. The fixture opens one
 * read-write connection to guide.db and creates the places table, so the tests start from an empty
 * table. Rows go in through bound parameters and come back by stepping prepared statements. The
 * later tests add connections of their own to the same file, and check snapshots by writing the
 * bytes to a second file and letting SQLite open and count it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/storage/Sqlite.h"
#include "StorageTestSupport.h"

using namespace platform;
namespace fs = std::filesystem;

// The connection is declared after the folder, so it is destroyed first and the database is closed
// before its folder goes.
class SqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The true lets the open create the file, which does not exist yet; the tests that pass
        // false rely on a missing file being an error.
        auto opened = Database::openReadWrite(tmp / "guide.db", true);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use db
        // without checking it.
        ASSERT_TRUE(opened.has_value());
        db.emplace(std::move(*opened));
        ASSERT_TRUE(db->exec("CREATE TABLE places (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                             "rating REAL, note TEXT)"));
    }

    // An empty optional is stored as NULL. The ASSERT macros return only from this helper, not
    // from the calling test, which goes on after a failed insert.
    void insert(std::string_view name, std::optional<double> rating, std::optional<std::string> note) {
        auto st = db->prepare("INSERT INTO places (name, rating, note) VALUES (:name, :rating, :note)");
        ASSERT_TRUE(st.has_value());
        ASSERT_TRUE(st->bind(":name", name));
        // The name is given here without its colon, and above with it; both spellings have to find
        // the parameter.
        ASSERT_TRUE(st->bind("rating", rating));
        ASSERT_TRUE(st->bind("note", note));
        ASSERT_TRUE(st->run()) << st->error();
    }

    // Uses EXPECT because ASSERT cannot return from a function with a result; the early return
    // does that job. The first column of each row is collected, and a NULL shows up as a question
    // mark instead of being lost.
    std::vector<std::string> namesWhere(std::string_view sql, std::string_view value) {
        std::vector<std::string> names;
        auto st = db->prepare(sql);
        EXPECT_TRUE(st.has_value());
        if (!st) return names;
        EXPECT_TRUE(st->bind(1, value));
        while (st->step()) names.push_back(st->text(0).value_or("?"));
        // step() returns false both after the last row and on an error, so only failed() tells a
        // complete list from one cut short.
        EXPECT_FALSE(st->failed()) << st->error();
        return names;
    }

    storage_test::TempDir tmp;
    std::optional<Database> db;
};

TEST_F(SqliteTest, ReadOnlyOpenOfAMissingFileFailsAndCreatesNothing) {
    std::string error;
    EXPECT_FALSE(Database::openReadOnly(tmp / "missing.db", &error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Database::openReadWrite(tmp / "missing.db", false).has_value());
    // Only the fixture's own file may be there: neither refused open may leave an empty missing.db
    // behind.
    EXPECT_EQ(storage_test::namesIn(tmp.path()), std::vector<std::string>{"guide.db"});

    auto ro = Database::openReadOnly(tmp / "guide.db");
    ASSERT_TRUE(ro.has_value());
    EXPECT_TRUE(ro->tableExists("places"));
    // The file itself is writable, so the refusal has to come from how this connection was opened.
    EXPECT_FALSE(ro->exec("INSERT INTO places (name) VALUES ('x')", &error));
}

TEST_F(SqliteTest, ANewFileIsMadeWholeOnceAndNeverOverAnother) {
    const fs::path path = tmp / "marks.db";
    std::string error;
    ASSERT_EQ(Database::createWhole(path, "CREATE TABLE marks (id INTEGER PRIMARY KEY, itemId TEXT)", &error),
              Database::NewFile::Made)
        << error;
    // Masked to the nine permission bits, the mode must be exactly 0600: read and write for the
    // owner, nothing for group or others.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    {
        // This connection lives only in the inner block, so the row is committed and the file
        // closed before the second createWhole.
        auto made = Database::openReadWrite(path, false);
        ASSERT_TRUE(made && made->exec("INSERT INTO marks (itemId) VALUES ('p1')"));
    }
    // An existing file is a result of its own, not a failure. The row and the absent table checked
    // below prove that the second schema was not run on it.
    EXPECT_EQ(Database::createWhole(path, "CREATE TABLE other (x)"), Database::NewFile::AlreadyThere);
    auto kept = Database::openReadOnly(path);
    ASSERT_TRUE(kept.has_value());
    EXPECT_FALSE(kept->tableExists("other"));
    auto rows = kept->prepare("SELECT count(*) FROM marks");
    ASSERT_TRUE(rows && rows->step());
    EXPECT_EQ(rows->int64(0), 1);

    // The statement breaks off after its keyword, so the schema fails once work on the new file
    // has begun, and the listing below shows that nothing of it remains.
    EXPECT_EQ(Database::createWhole(tmp / "bad.db", "CREATE TABLE", &error), Database::NewFile::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(storage_test::namesIn(tmp.path()), (std::vector<std::string>{"guide.db", "marks.db"}))
        << "no journal, no temporary, nothing of the refused schema";
}

TEST_F(SqliteTest, BoundValuesKeepApostrophesAndNullsAsTheyAre) {
    insert("L'Auberge d'Or", 4.5, std::nullopt);
    insert("Robert'); DROP TABLE places;--", std::nullopt, std::string("it's \"quoted\""));
    // An INTEGER PRIMARY KEY is the rowid, which counts from 1 in an empty table, so the second
    // insert gets 2.
    EXPECT_EQ(db->lastInsertRowId(), 2);

    auto st = db->prepare("SELECT id, name, rating, note FROM places WHERE name = ?1");
    ASSERT_TRUE(st.has_value());
    // Parameters count from 1 while columns count from 0, as in SQLite itself: the name is bound
    // at 1 and read at 1 only because id is column 0.
    ASSERT_TRUE(st->bind(1, "L'Auberge d'Or"));
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->int64(0), 1);
    EXPECT_EQ(st->text(1), "L'Auberge d'Or");
    EXPECT_EQ(st->real(2), 4.5);
    EXPECT_FALSE(st->text(3).has_value());
    EXPECT_TRUE(st->isNull(3));
    EXPECT_EQ(st->columnIndex("note"), 3);
    // One row matches, so the second step reports the end.
    EXPECT_FALSE(st->step());

    // SQLite refuses new values on a statement that has been stepped and not reset, so the reset
    // must come before the next bind.
    st->reset();
    ASSERT_TRUE(st->bind(1, std::string("Robert'); DROP TABLE places;--")));
    ASSERT_TRUE(st->step());
    EXPECT_FALSE(st->real(2).has_value());
    EXPECT_EQ(st->text(3), "it's \"quoted\"");
    EXPECT_TRUE(db->tableExists("places"));

    // The statement has a single parameter, ?1, so both an unknown name and the index 7 are
    // refused, and the failure stays readable on the statement.
    EXPECT_FALSE(st->bind(":nope", 1));
    EXPECT_FALSE(st->bind(7, 1));
    EXPECT_TRUE(st->failed());
}

TEST_F(SqliteTest, ATransactionRollsBackUnlessCommitted) {
    insert("kept", 1.0, std::nullopt);
    {
        Transaction tx(*db);
        ASSERT_TRUE(tx.active());
        // insert() works on db, the connection the transaction was opened on, so this row belongs
        // to it and goes when tx leaves the block uncommitted.
        insert("dropped", 2.0, std::nullopt);
    }
    {
        Transaction tx(*db);
        insert("committed", 3.0, std::nullopt);
        std::string error;
        EXPECT_TRUE(tx.commit(&error)) << error;
        // The transaction has ended, so a second commit has nothing to commit and reports false.
        EXPECT_FALSE(tx.commit());
    }
    EXPECT_EQ(namesWhere("SELECT name FROM places WHERE name <> ?1 ORDER BY id", ""),
              (std::vector<std::string>{"kept", "committed"}));
}

TEST_F(SqliteTest, EscapeLikeMakesWildcardsMatchThemselves) {
    // The names come in near pairs: an unescaped % or _ would match the second of a pair as well
    // as the first.
    for (const char* name : {"100% Bio", "100 Bio", "snake_case", "snakeXcase", "back\\slash"}) {
        insert(name, std::nullopt, std::nullopt);
    }
    const char* like = "SELECT name FROM places WHERE name LIKE ?1 ESCAPE '\\' ORDER BY id";
    // The pattern becomes %0\%%, which asks for a literal 0% somewhere in the name. Unescaped it
    // would be %0%%, and 100 Bio would match too.
    EXPECT_EQ(namesWhere(like, std::string("%").append(escapeLike("0%")).append("%")), std::vector<std::string>{"100% Bio"});
    EXPECT_EQ(namesWhere(like, escapeLike("snake_") + "%"), std::vector<std::string>{"snake_case"});
    // The backslash has to be doubled, or it would escape the closing % and the pattern would
    // match only the literal text back%.
    EXPECT_EQ(namesWhere(like, escapeLike("back\\") + "%"), std::vector<std::string>{"back\\slash"});
    // The escape character is itself escaped: ! becomes !! and % becomes !%, which gives a!!!%b.
    EXPECT_EQ(escapeLike("a!%b", '!'), "a!!!%b");
}

TEST_F(SqliteTest, SchemaQueriesTakeTheTableNameAsAValue) {
    EXPECT_EQ(db->columnNames("places"), (std::vector<std::string>{"id", "name", "rating", "note"}));
    EXPECT_TRUE(db->columnNames("missing").empty());
    // Pasted into the query text, this name would close the quote and make the condition true for
    // any table; as a value it is just a name no table has.
    EXPECT_FALSE(db->tableExists("places' OR '1'='1"));
    EXPECT_FALSE(db->tableExists("missing"));
    std::string error;
    EXPECT_FALSE(db->prepare("SELECT nonsense FROM", &error).has_value());
    EXPECT_FALSE(error.empty());
}

namespace {

// How many places a database given as bytes holds, once SQLite's own check found the
// file sound; nothing when it is not.
std::optional<std::int64_t> placesInBytes(const fs::path& file, const std::string& bytes) {
    // Callers pass the same path again and again. The file is overwritten each time, and the
    // connection to the previous copy was closed when the earlier call returned.
    storage_test::writeText(file, bytes);
    auto copy = Database::openReadWrite(file, false);
    if (!copy) return std::nullopt;
    auto check = copy->prepare("PRAGMA integrity_check");
    // A sound file gives a single row reading ok, while a damaged one gives descriptions of its
    // problems, so the first row decides.
    if (!check || !check->step() || check->text(0) != std::optional<std::string>("ok")) return std::nullopt;
    auto count = copy->prepare("SELECT count(*) FROM places");
    if (!count || !count->step()) return std::nullopt;
    return count->int64(0);
}

}  // namespace

TEST_F(SqliteTest, ASnapshotHoldsWholeTransactionsWhileAnotherConnectionWrites) {
    // Batches of rows big enough that a commit rewrites many pages of the file.
    constexpr int kBatch = 40, kBatches = 40;
    // Written by the writer thread and read by the loop below, hence atomic. writerError is a
    // plain string and may be read here only after the join.
    std::atomic<bool> writing = true;
    std::string writerError;
    std::thread writer([&] {
        auto other = Database::openReadWrite(tmp / "guide.db", false, &writerError);
        for (int b = 0; other && b < kBatches && writerError.empty(); ++b) {
            Transaction tx(*other);
            for (int i = 0; i < kBatch; ++i) {
                auto st = other->prepare("INSERT INTO places (name, note) VALUES (?1, ?2)");
                // Forty notes of 1500 bytes make about 60000 bytes per commit, spread over many
                // pages.
                if (!st || !st->bind(1, "batch " + std::to_string(b)) || !st->bind(2, std::string(1500, 'x')) ||
                    !st->run()) {
                    writerError = other->lastError();
                }
            }
            if (!tx.commit(&writerError)) break;
        }
        // Reached after a failed open and after a break as well, so the snapshot loop always ends.
        writing = false;
    });
    // Checked once the writer is done, so that a failure never leaves it running.
    std::vector<std::optional<std::int64_t>> seen;
    std::string error;
    // The body runs before the flag is read, so at least one snapshot is taken even if the writer
    // finishes first.
    do {
        auto bytes = db->snapshot(&error);
        if (!bytes) break;
        seen.push_back(placesInBytes(tmp / "copy.db", *bytes));
    } while (writing);
    // Must come before any ASSERT: returning with a joinable thread would end the whole program.
    writer.join();
    ASSERT_TRUE(writerError.empty()) << writerError;
    ASSERT_TRUE(error.empty()) << error;
    std::vector<std::int64_t> counts;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        ASSERT_TRUE(seen[i]) << "snapshot " << i << " is not a sound database";
        // The table starts empty and grows by 40 rows per commit, so 80 is two whole batches while
        // 85 would mean five rows of an unfinished one.
        EXPECT_EQ(*seen[i] % kBatch, 0) << "snapshot " << i << " holds part of a transaction";
        counts.push_back(*seen[i]);
    }
    // A later snapshot may equal an earlier one but never hold fewer rows.
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(placesInBytes(tmp / "copy.db", *db->snapshot()), std::optional<std::int64_t>(kBatch * kBatches));
}

TEST_F(SqliteTest, ASnapshotOfAWriteAheadLoggedDatabaseHoldsWhatOnlyTheLogHas) {
    ASSERT_TRUE(db->exec("PRAGMA journal_mode = WAL"));
    // One small commit stays far below SQLite's default checkpoint threshold, and db remains open,
    // so nothing moves the row from the log into guide.db.
    insert("in the log", std::nullopt, std::nullopt);
    // The file alone lacks the committed row, which is still in the log beside it.
    EXPECT_EQ(placesInBytes(tmp / "file-only.db", storage_test::readText(tmp / "guide.db")), std::optional<std::int64_t>(0));
    // The snapshot comes from a second, read-only connection, which has to see the log written by
    // the first.
    auto reader = Database::openReadOnly(tmp / "guide.db");
    ASSERT_TRUE(reader);
    std::string error;
    auto bytes = reader->snapshot(&error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(placesInBytes(tmp / "copy.db", *bytes), std::optional<std::int64_t>(1));
}
