/*
 * Runs one set of expectations about the Database class against SQLite and PostgreSQL, so that
 * callers can use either without caring which it is. Most tests open a fresh table t through the
 * fixture, run statements with bound values and read rows back, covering text encoding,
 * conversions, id allocation, error types, transactions, locks and compaction. Engine differences
 * are kept in the fixture's helpers or in a branch on the parameter. The last test is about SQLite
 * files alone.
 */
#include "store/Database.h"

#include "base/DebugLog.h"
#include "store/StoreBackends.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::store {
namespace {

using test::Backend;

class DatabaseTest : public ::testing::TestWithParam<Backend> {
protected:
    // Bare with the same name reaches the same database again, which the lock test uses to get
    // several connections to one table t.
    std::unique_ptr<Database> OpenNew() {
        auto db = place_.Bare("t.db");
        db->Exec("CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, name TEXT, n INTEGER)");
        return db;
    }
    // The bytes the database holds for a text column, as upper-case hex.
    std::string StoredHex(Database& db, std::string_view column) {
        // PostgreSQL needs the text turned into UTF-8 bytes before encoding, and upper() because
        // encode gives lower-case hex while SQLite's hex() gives upper case.
        const std::string expression =
            GetParam() == Backend::Sqlite
                ? "hex(" + std::string(column) + ")"
                : "upper(encode(convert_to(" + std::string(column) + ", 'UTF8'), 'hex'))";
        return db.QueryOne("SELECT " + expression + " AS h FROM t")->Text("h");
    }
    // What the table takes on the disk, in bytes.
    std::int64_t TableBytes(Database& db) {
        // SQLite reports the whole file as pages times page size, PostgreSQL just the table. The
        // figures are good for comparing one engine with itself, not the two with each other.
        return GetParam() == Backend::Sqlite
                   ? db.QueryOne("PRAGMA page_count")->Int("page_count") *
                         db.QueryOne("PRAGMA page_size")->Int("page_size")
                   : db.QueryOne("SELECT pg_relation_size('t') AS n")->Int("n");
    }

    test::StorePlace place_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Backends, DatabaseTest, test::kBothBackends, test::BackendName);

TEST_P(DatabaseTest, TextWithQuotesAndChineseRoundTripsAsGbkAndIsStoredAsUtf8) {
    const std::string gbkName = Utf8ToGbk("张三's \"公司\"; DROP TABLE t; -- ? $1");
    auto db = OpenNew();
    db->Exec("INSERT INTO t (id, name, n) VALUES (?, ?, ?)", {std::int64_t{1}, gbkName, nullptr});
    // The name is bound as GBK here too, so the lookup finds the row only if parameters are
    // converted the same way for searching as for inserting.
    const auto row = db->QueryOne("SELECT * FROM t WHERE name = ?", {gbkName});
    ASSERT_TRUE(row);
    // Column names are matched without regard to case, and a null reads as 0 or an empty text, so
    // IsNull is needed to tell it from a real zero.
    EXPECT_EQ(row->Text("NAME"), gbkName);
    EXPECT_TRUE(row->IsNull("n"));
    EXPECT_EQ(row->Int("n"), 0);
    EXPECT_EQ(row->Text("n"), "");
    // The database itself holds UTF-8, so its own tools show the text.
    std::string expected;
    // The bytes must be unsigned: 0xE5 gives indexes 14 and 5, so "E5", while a signed char would
    // be negative and index outside the digits.
    for (unsigned char c : GbkToUtf8(gbkName)) {
        const char* digits = "0123456789ABCDEF";
        expected += digits[c >> 4];
        expected += digits[c & 15];
    }
    EXPECT_EQ(StoredHex(*db, "name"), expected);
    // A question mark inside quotes is text, not a value to bind.
    EXPECT_EQ(db->QueryOne("SELECT '?' AS q, ? AS v", {std::int64_t{5}})->Text("q"), "?");
}

TEST_P(DatabaseTest, RowConversionsFollowTheStoredType) {
    auto db = OpenNew();
    const auto row = db->QueryOne("SELECT 42 AS i, 2.5 AS d, ' 17 ' AS s, 'x' AS bad, NULL AS z");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Text("i"), "42");
    EXPECT_EQ(row->Text("d"), "2.5");
    // Blanks around a number are ignored when a text is read as Int, whereas a text that is no
    // number throws instead of giving 0.
    EXPECT_EQ(row->Int("s"), 17);
    EXPECT_DOUBLE_EQ(row->Double("i"), 42.0);
    EXPECT_TRUE(row->Bool("i"));
    EXPECT_FALSE(row->Bool("z"));
    EXPECT_THROW(row->Int("bad"), DbError);
    EXPECT_THROW(row->At("missing"), DbError);
    // Sums and counts are whole numbers on both engines.
    db->Exec("INSERT INTO t (id, n) VALUES (1, 2), (2, 3)");
    const auto totals = db->QueryOne("SELECT SUM(n) AS s, COUNT(*) AS c FROM t");
    // Compared as text because a sum delivered as a decimal could read "5.0" and still pass a
    // numeric comparison.
    EXPECT_EQ(totals->Text("s"), "5");
    EXPECT_EQ(totals->Int("c"), 2);
}

TEST_P(DatabaseTest, NextIdIsAboveEveryStoredIdAndOneForAnEmptyTable) {
    auto db = OpenNew();
    db->ExecScript(db->AdaptSchema("CREATE TABLE w (id INTEGER PRIMARY KEY, plid INTEGER)"));
    for (const char* table : {"t", "w"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(db->NextId(table), 1);
        // The higher id goes in first, so neither the last id plus one (4) nor the row count plus
        // one (3) would pass; the highest plus one is 8.
        db->Exec("INSERT INTO " + std::string(table) + " (id) VALUES (7)");
        db->Exec("INSERT INTO " + std::string(table) + " (id) VALUES (3)");
        EXPECT_EQ(db->NextId(table, "id"), 8);
    }
    // Both rows of w have a null plid, so there is no highest value and numbering starts at 1 as
    // for an empty table.
    EXPECT_EQ(db->NextId("w", "plid"), 1);
    // A table name cannot be bound like a value, so a text that is no plain name has to be refused
    // before it becomes part of a statement.
    EXPECT_THROW(db->NextId("t; DELETE FROM t"), DbError);
    EXPECT_THROW(db->NextId("nosuchtable"), DbError);
}

TEST_P(DatabaseTest, ProbesAnswerWithoutThrowingAndLogFailures) {
    auto db = OpenNew();
    db->Exec("CREATE INDEX t_name ON t (name)");
    EXPECT_TRUE(db->TableExists("T"));
    EXPECT_FALSE(db->TableExists("nosuch"));
    EXPECT_TRUE(db->ColumnExists("t", "NAME"));
    EXPECT_FALSE(db->ColumnExists("t", "nosuch"));
    EXPECT_FALSE(db->ColumnExists("nosuch", "id"));
    EXPECT_TRUE(db->IndexExists("T_NAME"));
    EXPECT_FALSE(db->IndexExists("nosuch"));

    std::vector<std::string> lines;
    // The sink captures a local vector by reference, so the previous one is put back before the
    // assertions, one of which can leave the test early.
    const auto previous = SetDebugSink([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_FALSE(db->ExecLogged("INSERT INTO nosuch VALUES (1)"));
    SetDebugSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nosuch"), std::string::npos);
}

TEST_P(DatabaseTest, RefusesASecondStatementAndAWrongNumberOfValues) {
    auto db = OpenNew();
    // The refusal covers the whole text: the table is still empty further down, so the first
    // INSERT must not have run either.
    EXPECT_THROW(db->Exec("INSERT INTO t (id) VALUES (1); DELETE FROM t"), DbError);
    EXPECT_THROW(db->Exec("INSERT INTO t (id) VALUES (?)"), DbError);
    EXPECT_THROW(db->Exec("INSERT INTO t (id) VALUES (?)", {std::int64_t{1}, std::int64_t{2}}),
                 DbError);
    EXPECT_TRUE(db->Query("SELECT * FROM t").empty());
    // A statement after a failed one still works: no half-bound state is left.
    db->Exec("INSERT INTO t (id) VALUES (?)", {std::int64_t{5}});
    EXPECT_EQ(db->Query("SELECT * FROM t").size(), 1u);
    // The count belongs to the last changing statement; the SELECT in between does not disturb it,
    // and an UPDATE that matches nothing sets it to 0.
    EXPECT_EQ(db->ChangedRows(), 1);
    db->Exec("UPDATE t SET n = 1 WHERE id > ?", {std::int64_t{100}});
    EXPECT_EQ(db->ChangedRows(), 0);
}

TEST_P(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    auto db = OpenNew();
    {
        // Leaving the block without Commit makes the destructor roll back, so row 1 is gone and
        // row 2 alone remains at the end.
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
}

TEST_P(DatabaseTest, ARefusedRowLeavesTheTransactionUsable) {
    auto db = OpenNew();
    Transaction transaction(*db);
    db->Exec("INSERT INTO t (id) VALUES (1)");
    // PostgreSQL by itself rejects all further statements in a transaction once one has failed.
    // Both failures therefore have to be confined to their own statement, or the insert of row 2
    // and the commit would be lost. A duplicate key is reported as the narrower DbRowError.
    EXPECT_THROW(db->Exec("INSERT INTO t (id) VALUES (1)"), DbRowError);
    EXPECT_THROW(db->Query("SELECT nosuch FROM t"), DbError);
    db->Exec("INSERT INTO t (id) VALUES (2)");
    transaction.Commit();
    EXPECT_EQ(db->Query("SELECT * FROM t").size(), 2u);
}

TEST_P(DatabaseTest, ALockHeldByAnotherConnectionPastTheTimeoutIsBusy) {
    auto db = OpenNew();
    db->Exec("INSERT INTO t (id, n) VALUES (1, 0)");
    auto other = place_.Bare("t.db");
    // The uncommitted UPDATE keeps the lock until this object is destroyed, which happens before
    // its connection closes because it is declared after it.
    Transaction holding(*other);
    other->Exec("UPDATE t SET n = 1 WHERE id = 1");
    // SQLite takes the waiting time when the file is opened. PostgreSQL gets it as a session
    // setting; the false argument makes it outlast the statement that sets it.
    auto waiting = GetParam() == Backend::Sqlite
                       ? Database::Open(place_.Folder() / "t.db", Database::OpenMode::ExistingOnly,
                                        std::chrono::milliseconds(50))
                       : place_.Bare("t.db");
    if (GetParam() == Backend::Postgres) {
        waiting->Query("SELECT set_config('lock_timeout', '50ms', false)");
    }
    EXPECT_THROW(waiting->Exec("UPDATE t SET n = 2 WHERE id = 1"), DbBusyError);
}

TEST_P(DatabaseTest, CompactKeepsTheDataAndShrinksTheFile) {
    auto db = OpenNew();
    {
        Transaction transaction(*db);
        // About 400,000 bytes of text go in and 10 rows stay, so there is plenty of room to win
        // back.
        for (std::int64_t i = 1; i <= 2000; ++i) {
            db->Exec("INSERT INTO t (id, name) VALUES (?, ?)", {i, std::string(200, 'x')});
        }
        transaction.Commit();
    }
    db->Exec("DELETE FROM t WHERE id > 10");
    // Measured after the DELETE, since deleting leaves the emptied pages in the file; any drop
    // from here is the work of the compaction.
    const auto before = TableBytes(*db);
    db->CompactDatabaseFile();
    EXPECT_LT(TableBytes(*db), before);
    EXPECT_EQ(db->Query("SELECT * FROM t").size(), 10u);
}

TEST(SqliteDatabaseTest, ExistingOnlyDoesNotCreateAFileAndFilesUseTheWal) {
    test::TempDir dir;
    // The open has to fail without leaving an empty file, which a later ExistingOnly open would
    // find and accept as a database.
    EXPECT_THROW(Database::Open(dir / "missing.db", Database::OpenMode::ExistingOnly), DbError);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.db"));
    auto db = Database::Open(dir / "new.db", Database::OpenMode::CreateIfMissing);
    EXPECT_EQ(db->QueryOne("PRAGMA journal_mode")->Text("journal_mode"), "wal");
}

} // namespace
} // namespace corvane::store
