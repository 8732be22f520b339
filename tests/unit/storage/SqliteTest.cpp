#include <gtest/gtest.h>

#include "platform/storage/Sqlite.h"
#include "StorageTestSupport.h"

using namespace platform;
namespace fs = std::filesystem;

class SqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = Database::openReadWrite(tmp / "guide.db", true);
        ASSERT_TRUE(opened.has_value());
        db.emplace(std::move(*opened));
        ASSERT_TRUE(db->exec("CREATE TABLE places (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                             "rating REAL, note TEXT)"));
    }

    void insert(std::string_view name, std::optional<double> rating, std::optional<std::string> note) {
        auto st = db->prepare("INSERT INTO places (name, rating, note) VALUES (:name, :rating, :note)");
        ASSERT_TRUE(st.has_value());
        ASSERT_TRUE(st->bind(":name", name));
        ASSERT_TRUE(st->bind("rating", rating));
        ASSERT_TRUE(st->bind("note", note));
        ASSERT_TRUE(st->run()) << st->error();
    }

    std::vector<std::string> namesWhere(std::string_view sql, std::string_view value) {
        std::vector<std::string> names;
        auto st = db->prepare(sql);
        EXPECT_TRUE(st.has_value());
        if (!st) return names;
        EXPECT_TRUE(st->bind(1, value));
        while (st->step()) names.push_back(st->text(0).value_or("?"));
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
    EXPECT_EQ(storage_test::namesIn(tmp.path()), std::vector<std::string>{"guide.db"});

    auto ro = Database::openReadOnly(tmp / "guide.db");
    ASSERT_TRUE(ro.has_value());
    EXPECT_TRUE(ro->tableExists("places"));
    EXPECT_FALSE(ro->exec("INSERT INTO places (name) VALUES ('x')", &error));
}

TEST_F(SqliteTest, BoundValuesKeepApostrophesAndNullsAsTheyAre) {
    insert("L'Auberge d'Or", 4.5, std::nullopt);
    insert("Robert'); DROP TABLE places;--", std::nullopt, std::string("it's \"quoted\""));
    EXPECT_EQ(db->lastInsertRowId(), 2);

    auto st = db->prepare("SELECT id, name, rating, note FROM places WHERE name = ?1");
    ASSERT_TRUE(st.has_value());
    ASSERT_TRUE(st->bind(1, "L'Auberge d'Or"));
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->int64(0), 1);
    EXPECT_EQ(st->text(1), "L'Auberge d'Or");
    EXPECT_EQ(st->real(2), 4.5);
    EXPECT_FALSE(st->text(3).has_value());
    EXPECT_TRUE(st->isNull(3));
    EXPECT_EQ(st->columnIndex("note"), 3);
    EXPECT_FALSE(st->step());

    st->reset();
    ASSERT_TRUE(st->bind(1, std::string("Robert'); DROP TABLE places;--")));
    ASSERT_TRUE(st->step());
    EXPECT_FALSE(st->real(2).has_value());
    EXPECT_EQ(st->text(3), "it's \"quoted\"");
    EXPECT_TRUE(db->tableExists("places"));

    EXPECT_FALSE(st->bind(":nope", 1));
    EXPECT_FALSE(st->bind(7, 1));
    EXPECT_TRUE(st->failed());
}

TEST_F(SqliteTest, ATransactionRollsBackUnlessCommitted) {
    insert("kept", 1.0, std::nullopt);
    {
        Transaction tx(*db);
        ASSERT_TRUE(tx.active());
        insert("dropped", 2.0, std::nullopt);
    }
    {
        Transaction tx(*db);
        insert("committed", 3.0, std::nullopt);
        std::string error;
        EXPECT_TRUE(tx.commit(&error)) << error;
        EXPECT_FALSE(tx.commit());
    }
    EXPECT_EQ(namesWhere("SELECT name FROM places WHERE name <> ?1 ORDER BY id", ""),
              (std::vector<std::string>{"kept", "committed"}));
}

TEST_F(SqliteTest, EscapeLikeMakesWildcardsMatchThemselves) {
    for (const char* name : {"100% Bio", "100 Bio", "snake_case", "snakeXcase", "back\\slash"}) {
        insert(name, std::nullopt, std::nullopt);
    }
    const char* like = "SELECT name FROM places WHERE name LIKE ?1 ESCAPE '\\' ORDER BY id";
    EXPECT_EQ(namesWhere(like, std::string("%").append(escapeLike("0%")).append("%")), std::vector<std::string>{"100% Bio"});
    EXPECT_EQ(namesWhere(like, escapeLike("snake_") + "%"), std::vector<std::string>{"snake_case"});
    EXPECT_EQ(namesWhere(like, escapeLike("back\\") + "%"), std::vector<std::string>{"back\\slash"});
    EXPECT_EQ(escapeLike("a!%b", '!'), "a!!!%b");
}

TEST_F(SqliteTest, SchemaQueriesTakeTheTableNameAsAValue) {
    EXPECT_EQ(db->columnNames("places"), (std::vector<std::string>{"id", "name", "rating", "note"}));
    EXPECT_TRUE(db->columnNames("missing").empty());
    EXPECT_FALSE(db->tableExists("places' OR '1'='1"));
    EXPECT_FALSE(db->tableExists("missing"));
    std::string error;
    EXPECT_FALSE(db->prepare("SELECT nonsense FROM", &error).has_value());
    EXPECT_FALSE(error.empty());
}
