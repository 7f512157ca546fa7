/*
 * Runs the Database wrapper against a real SQLite file: text conversion, typed row access, id
 * allocation, probes, refused statements, transactions and compaction. Every test but the last
 * opens t.db through OpenNew and works on the small table t, mostly reading results back over the
 * same connection. GoogleTest builds a new fixture for each test, so no rows carry over from one
 * to the next.
 */
#include "store/Database.h"

#include "base/DebugLog.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::store {
namespace {

class SqliteDatabaseTest : public ::testing::Test {
protected:
    std::unique_ptr<Database> OpenNew() {
        auto db = Database::Open(dir_ / "t.db", Database::OpenMode::CreateIfMissing);
        db->Exec("CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, name TEXT, n INTEGER)");
        return db;
    }

    // The connection is a local variable of the test body, so it is closed before this member is
    // destroyed.
    test::TempDir dir_;
};

TEST_F(SqliteDatabaseTest, TextWithQuotesAndChineseRoundTripsAsGbkAndIsStoredAsUtf8) {
    // Both kinds of quote, a semicolon and a comment mark would end or extend the statement if the
    // value were pasted into the SQL instead of bound.
    const std::string gbkName = Utf8ToGbk("张三's \"公司\"; DROP TABLE t; --");
    {
        auto db = OpenNew();
        db->Exec("INSERT INTO t (id, name, n) VALUES (?, ?, ?)",
                 {std::int64_t{1}, gbkName, nullptr});
        const auto row = db->QueryOne("SELECT * FROM t WHERE name = ?", {gbkName});
        ASSERT_TRUE(row);
        EXPECT_EQ(row->Text("NAME"), gbkName);
        EXPECT_TRUE(row->IsNull("n"));
        // NULL reads as 0 and as empty text, so of these three calls only IsNull tells it from a
        // stored 0 or "".
        EXPECT_EQ(row->Int("n"), 0);
        EXPECT_EQ(row->Text("n"), "");
        // The file itself holds UTF-8, so other SQLite tools show the text.
        const auto hex = db->QueryOne("SELECT hex(name) AS h FROM t");
        std::string expected;
        // Rebuilds what SQLite's hex() returns: two upper-case digits per byte, high half first,
        // so 张 (E5 BC A0 in UTF-8) gives "E5BCA0". The unsigned type matters, because a negative
        // char would index outside the digits.
        for (unsigned char c : GbkToUtf8(gbkName)) {
            const char* digits = "0123456789ABCDEF";
            expected += digits[c >> 4];
            expected += digits[c & 15];
        }
        EXPECT_EQ(hex->Text("h"), expected);
    }
}

TEST_F(SqliteDatabaseTest, RowConversionsFollowTheStoredType) {
    auto db = OpenNew();
    const auto row = db->QueryOne("SELECT 42 AS i, 2.5 AS d, ' 17 ' AS s, 'x' AS bad, NULL AS z");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Text("i"), "42");
    EXPECT_EQ(row->Text("d"), "2.5");
    // Spaces around a number stored as text are accepted, while text without a number throws
    // below.
    EXPECT_EQ(row->Int("s"), 17);
    EXPECT_DOUBLE_EQ(row->Double("i"), 42.0);
    EXPECT_TRUE(row->Bool("i"));
    EXPECT_FALSE(row->Bool("z"));
    EXPECT_THROW(row->Int("bad"), DbError);
    EXPECT_THROW(row->At("missing"), DbError);
}

TEST_F(SqliteDatabaseTest, NextIdIsMaxPlusOneAndOneForAnEmptyTable) {
    auto db = OpenNew();
    EXPECT_EQ(db->NextId("t"), 1);
    db->Exec("INSERT INTO t (id) VALUES (7)");
    db->Exec("INSERT INTO t (id) VALUES (3)");
    // The rows are 7 and then 3: the result follows the highest id, 7 + 1 = 8, and not the last
    // one inserted.
    EXPECT_EQ(db->NextId("t", "id"), 8);
    EXPECT_THROW(db->NextId("t; DELETE FROM t"), DbError);
    EXPECT_THROW(db->NextId("nosuchtable"), DbError);
}

TEST_F(SqliteDatabaseTest, ProbesAnswerWithoutThrowingAndLogFailures) {
    auto db = OpenNew();
    EXPECT_TRUE(db->TableExists("T"));
    EXPECT_FALSE(db->TableExists("nosuch"));
    EXPECT_TRUE(db->ColumnExists("t", "NAME"));
    EXPECT_FALSE(db->ColumnExists("t", "nosuch"));
    EXPECT_FALSE(db->ColumnExists("nosuch", "id"));

    std::vector<std::string> lines;
    const auto previous = SetDebugSink([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_FALSE(db->ExecLogged("INSERT INTO nosuch VALUES (1)"));
    // The sink holds a reference to lines, so it has to be replaced before lines goes out of
    // scope.
    SetDebugSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nosuch"), std::string::npos);
}

TEST_F(SqliteDatabaseTest, RefusesASecondStatementAndAWrongNumberOfValues) {
    auto db = OpenNew();
    EXPECT_THROW(db->Exec("INSERT INTO t (id) VALUES (1); DELETE FROM t"), DbError);
    EXPECT_THROW(db->Exec("INSERT INTO t (id) VALUES (?)"), DbError);
    EXPECT_THROW(db->Exec("INSERT INTO t (id) VALUES (?)", {std::int64_t{1}, std::int64_t{2}}),
                 DbError);
    // Still empty, so the first INSERT of the two-statement text was not run either, although it
    // is valid by itself.
    EXPECT_TRUE(db->Query("SELECT * FROM t").empty());
    // A statement after a failed one still works: the cache holds no half-bound state.
    db->Exec("INSERT INTO t (id) VALUES (?)", {std::int64_t{5}});
    EXPECT_EQ(db->Query("SELECT * FROM t").size(), 1u);
}

TEST_F(SqliteDatabaseTest, TransactionRollsBackUnlessCommitted) {
    auto db = OpenNew();
    {
        Transaction transaction(*db);
        db->Exec("INSERT INTO t (id) VALUES (1)");
    }
    EXPECT_TRUE(db->Query("SELECT * FROM t").empty());
    {
        Transaction transaction(*db);
        db->Exec("INSERT INTO t (id) VALUES (2)");
        transaction.Commit();
    }
    EXPECT_EQ(db->Query("SELECT * FROM t").size(), 1u);
    // OpenNew sets no journal mode, so the write-ahead log seen here comes from Database::Open.
    EXPECT_EQ(db->QueryOne("PRAGMA journal_mode")->Text("journal_mode"), "wal");
}

TEST_F(SqliteDatabaseTest, CompactKeepsTheDataAndShrinksTheFile) {
    auto db = OpenNew();
    {
        // One transaction around the 2000 inserts avoids a separate commit, with its disk work,
        // for each row.
        Transaction transaction(*db);
        for (std::int64_t i = 1; i <= 2000; ++i) {
            db->Exec("INSERT INTO t (id, name) VALUES (?, ?)", {i, std::string(200, 'x')});
        }
        transaction.Commit();
    }
    db->Exec("DELETE FROM t WHERE id > 10");
    const auto pagesBefore = db->QueryOne("PRAGMA page_count")->Int("page_count");
    db->CompactDatabaseFile();
    EXPECT_LT(db->QueryOne("PRAGMA page_count")->Int("page_count"), pagesBefore);
    EXPECT_EQ(db->Query("SELECT * FROM t").size(), 10u);
}

TEST_F(SqliteDatabaseTest, ExistingOnlyDoesNotCreateAFile) {
    EXPECT_THROW(Database::Open(dir_ / "missing.db", Database::OpenMode::ExistingOnly), DbError);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.db"));
}

} // namespace
} // namespace corvane::store
