/*
 * Checks how engine progress and collected companies reach the database tables. The tests build
 * EngineItem and ResultRow values, pass them to SaveEngineProgress or InsertResultRows, then
 * compare the returned counts and read the tables back with SQL. The fixture creates two small
 * databases with hand-written schemas, and the constraints on the company table are what make a
 * row rejected or a duplicate. The last test closes the fixture's company connection and opens its
 * own, to meet a read-only file and a locked one.
 */
#include "collect/ResultSaver.h"
#include "collect/SearchHost.h"
#include "store/Database.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace corvane::collect {
namespace {

using store::Database;

class ResultSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        main = Database::Open(dir / "main.jdb", Database::OpenMode::CreateIfMissing);
        main->Exec("CREATE TABLE engine(id INTEGER PRIMARY KEY, zt INTEGER, resultcount INTEGER, "
                   "wcpage INTEGER, pagecount INTEGER, PageIndex INTEGER)");
        // Values follow the column order: engine 1 starts in state 1 with 5 results and 2 of 9
        // pages done, engine 2 in state 3 with 7 results and 4 of 4 pages done.
        main->Exec("INSERT INTO engine VALUES(1, 1, 5, 2, 9, 0), (2, 3, 7, 4, 4, 1)");
        cominfo = Database::Open(dir / "cominfo.jdb", Database::OpenMode::CreateIfMissing);
        // A width the database enforces, so that it can reject a row.
        cominfo->Exec("CREATE TABLE cominfo(id INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "name TEXT CHECK(length(name) <= 120), lxr, tel, fax, address, email, url, "
                      "jj, notefrom, engineid INTEGER, postcode, mobile, zw, jyfw, loaddate, cs1, "
                      "cs2, cs3, cs4, cs5, cs6, cs7, cs8)");
        // Rows may share any two of these columns; a row is a duplicate only when all three match.
        cominfo->Exec("CREATE UNIQUE INDEX cominfo_source ON cominfo (engineid, notefrom, name)");
    }

    // The arguments come in the column order of the engine table, so an Item can be compared by
    // eye with the rows inserted in SetUp.
    static EngineItem Item(int id, int state, int results, int pages, int pageCount, int urlIndex,
                           bool ticked = true) {
        EngineItem item;
        item.ticked = ticked;
        item.engine.id = id;
        item.engine.state = state;
        item.engine.resultCount = results;
        item.engine.pagesDone = pages;
        item.engine.pageCount = pageCount;
        item.engine.urlTemplateIndex = urlIndex;
        return item;
    }

    // Must stay above the databases: members are destroyed in reverse order, so both connections
    // close before the folder object goes.
    test::TempDir dir;
    std::unique_ptr<Database> main;
    std::unique_ptr<Database> cominfo;
};

TEST_F(ResultSaverTest, EngineProgressIsWrittenForTickedEnginesThatChanged) {
    const std::vector<EngineItem> engines = {
        Item(1, 2, 8, 3, 6, 1),         // changed: written, with PageIndex
        Item(2, 3, 7, 4, 9, 1),         // equal to the table: left alone
        Item(3, 2, 1, 1, 1, 0),         // no such engine
        Item(1, 0, 0, 0, 0, 0, false)}; // unticked
    // Engine 2 differs from its row in the page count alone (9 against 4). With the last argument
    // false that column is not compared, so just engine 1 is written and counted.
    EXPECT_EQ(SaveEngineProgress(*main, {engines[0], engines[1], engines[2]}, false), 1u);
    auto row = main->QueryOne("SELECT * FROM engine WHERE id = 1");
    EXPECT_EQ(row->Int("zt"), 2);
    EXPECT_EQ(row->Int("resultcount"), 8);
    EXPECT_EQ(row->Int("wcpage"), 3);
    EXPECT_EQ(row->Int("PageIndex"), 1);
    EXPECT_EQ(row->Int("pagecount"), 9); // category run: page count not written
    EXPECT_EQ(main->QueryOne("SELECT pagecount FROM engine WHERE id = 2")->Int("pagecount"), 4);

    // The unticked item differs from the stored row in every progress field, so a count of 0 shows
    // that the tick decides.
    EXPECT_EQ(SaveEngineProgress(*main, {engines[3]}, true), 0u);
    // With the last argument true the page count is written too, taking engine 1 from 9 to 6.
    EXPECT_EQ(SaveEngineProgress(*main, {Item(1, 1, 9, 1, 6, 0)}, true), 1u);
    EXPECT_EQ(main->QueryOne("SELECT pagecount FROM engine WHERE id = 1")->Int("pagecount"), 6);
}

TEST_F(ResultSaverTest, RowsGoInWithTheirFieldsAndARejectedRowIsSkipped) {
    ResultRow tooLong;
    tooLong.name = std::string(200, 'n'); // 150 bytes after the cut: the check rejects it
    ResultRow first;
    first.name = "first";
    first.tel = "0571";
    first.contact = "lxr";
    first.source = "http://h/a.htm";
    first.engineId = 4;
    // The array counts from 0 and the columns from 1, so index 7 lands in cs8.
    first.extras[7] = "eight";
    ResultRow last;
    last.name = std::string(100, 'x');
    // The bad row stands between two good ones: finding both stored proves that a rejection does
    // not end or undo the batch.
    const InsertOutcome outcome = InsertResultRows(*cominfo, {first, tooLong, last});
    EXPECT_EQ(outcome.inserted, 2u);
    EXPECT_EQ(outcome.rejected, 1u);
    const auto rows = cominfo->Query("SELECT * FROM cominfo ORDER BY id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Text("name"), "first");
    EXPECT_EQ(rows[0].Text("tel"), "0571");
    EXPECT_EQ(rows[0].Text("lxr"), "lxr");
    EXPECT_EQ(rows[0].Text("notefrom"), "http://h/a.htm");
    EXPECT_EQ(rows[0].Int("engineid"), 4);
    EXPECT_EQ(rows[0].Text("cs8"), "eight");
    EXPECT_EQ(rows[0].Text("loaddate").size(), 16u); // "YYYY-MM-dd HH:mm"
    EXPECT_EQ(rows[1].Text("name").size(), 100u);
}

TEST_F(ResultSaverTest, LongNamesAreCutTo150BytesWithoutSplittingACharacter) {
    // The fixture's table would reject the 149-byte name through its 120 limit, so this one has no
    // checks.
    cominfo->Exec("DROP TABLE cominfo");
    cominfo->Exec("CREATE TABLE cominfo(name, lxr, tel, fax, address, email, url, jj, notefrom, "
                  "engineid, postcode, mobile, zw, jyfw, loaddate, cs1, cs2, cs3, cs4, cs5, cs6, "
                  "cs7, cs8)");
    ResultRow row;
    // The pair B0 B0 is one GBK character, so the name is 1 + 100 * 2 = 201 bytes. 74 pairs end at
    // byte 149; a 75th would need 151.
    row.name = "a" + std::string(200, '\xB0'); // "a" then double-byte characters
    EXPECT_EQ(InsertResultRows(*cominfo, {row}).inserted, 1u);
    // "a" and 74 whole characters: the 75th would be cut in half.
    EXPECT_EQ(cominfo->QueryOne("SELECT name FROM cominfo")->Text("name").size(), 149u);
}

// Sets the three fields of the unique index, plus a phone number that is outside it and so can
// tell a first row from its repeat.
ResultRow Company(int engineId, const std::string& source, const std::string& name,
                  const std::string& tel = {}) {
    ResultRow row;
    row.engineId = engineId;
    row.source = source;
    row.name = name;
    row.tel = tel;
    return row;
}

TEST_F(ResultSaverTest, ACompanyIsStoredOncePerEngineSourcePageAndName) {
    ASSERT_EQ(InsertResultRows(*cominfo, {Company(1, "http://h/p1.htm", "a", "first")}).inserted,
              1u);
    // A resumed run brings p1's company back, next to new ones.
    const InsertOutcome outcome = InsertResultRows(
        *cominfo, {
                      Company(1, "http://h/p1.htm", "a", "again"), // repeat
                      Company(1, "http://h/p1.htm", "b"),          // same page, another company
                      Company(2, "http://h/p1.htm", "a"),          // another engine
                      Company(1, "http://h/p2.htm", "a"),          // another page
                      Company(1, "http://h/p2.htm", "a"),          // repeat in one batch
                  });
    EXPECT_EQ(outcome.inserted, 3u);
    EXPECT_EQ(outcome.duplicates, 2u);
    // Engine 1 gains "b" and the "a" of p2, engine 2 its own "a". Both repeats belong to engine 1,
    // and engine 2 has no entry in the second map.
    EXPECT_EQ(outcome.insertedByEngine, (std::map<int, int>{{1, 2}, {2, 1}}));
    EXPECT_EQ(outcome.notInsertedByEngine, (std::map<int, int>{{1, 2}}));
    // The stored row keeps its values; a repeat changes nothing.
    EXPECT_EQ(cominfo
                  ->QueryOne("SELECT tel FROM cominfo WHERE engineid = 1 AND name = 'a' "
                             "AND notefrom = 'http://h/p1.htm'")
                  ->Text("tel"),
              "first");
    EXPECT_EQ(cominfo->Query("SELECT id FROM cominfo").size(), 4u);
}

TEST_F(ResultSaverTest, AFileThatCannotBeWrittenStoresNothingAndSaysSo) {
    // Closes the fixture's connection, leaving the file to the connections opened below.
    cominfo.reset();
    auto readOnly = Database::Open(dir / "cominfo.jdb", Database::OpenMode::ReadOnly);
    // An unwritable file must throw; counting its rows as rejected would make them look like bad
    // data.
    EXPECT_THROW(InsertResultRows(*readOnly, {Company(1, "u", "a"), Company(1, "u", "b")}),
                 store::DbError);
    auto holder = Database::Open(dir / "cominfo.jdb", Database::OpenMode::ExistingOnly);
    holder->Begin(); // a second connection holds the write lock
    // The short wait for the lock lets the busy error come after about 20 ms.
    auto waiting = Database::Open(dir / "cominfo.jdb", Database::OpenMode::ExistingOnly,
                                  std::chrono::milliseconds(20));
    EXPECT_THROW(InsertResultRows(*waiting, {Company(1, "u", "a")}), store::DbBusyError);
    holder->Rollback();
    EXPECT_TRUE(holder->Query("SELECT id FROM cominfo").empty());
}

} // namespace
} // namespace corvane::collect
