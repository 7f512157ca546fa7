/*
 * Copies a filled store from a data folder to a PostgreSQL database and back, and checks that
 * CopyStore refuses a target that already holds work. FillWithWork writes rows with awkward
 * values, and Dump turns a whole store into one text that does not depend on the backend, so two
 * stores are equal when their texts are. The text of the origin is taken before the first copy and
 * serves as the measure for both directions.
 */
#include "store/StoreCopy.h"

#include "store/StoreBackends.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvane::store {
namespace {

using test::Backend;

// cominfoFile tells which of the store's two databases holds the table.
struct Table {
    std::string_view name;
    bool cominfoFile;
};
// Dump looks at these tables only, so a table that is not listed here could lose rows in a copy
// without a test failing.
constexpr Table kTables[] = {{"engine", false}, {"fieldcaption", false}, {"dqb", false},
                             {"hyb", false},    {"dqlist", false},       {"dqdyb", false},
                             {"cominfo", true}, {"fav", true},           {"XTCS", true},
                             {"MsgMod", true},  {"LinkLog", true},       {"mailmb", true}};

// Every row of every table as sorted text; null is told from "".
std::string Dump(DataStore& store) {
    std::string text;
    for (const auto& [table, cominfoFile] : kTables) {
        Database& db = cominfoFile ? store.Cominfo() : store.Main();
        std::vector<std::string> lines;
        for (const Row& row : db.Query("SELECT * FROM " + QuotedIdentifier(table))) {
            std::vector<std::string> cells;
            for (std::size_t i = 0; i < row.Size(); ++i) {
                std::string name = row.Name(i);
                // PostgreSQL folds unquoted names to lower case while SQLite keeps them as
                // written, so PageIndex and pageindex must both end up as "pageindex=2".
                std::transform(name.begin(), name.end(), name.begin(),
                               [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
                cells.push_back(name + "=" +
                                (std::holds_alternative<std::nullptr_t>(row.At(i))
                                     ? "<null>"
                                     : ValueText(row.At(i))));
            }
            // Sorting the cells by name makes the text independent of the order of the columns,
            // which may differ between the backends.
            std::sort(cells.begin(), cells.end());
            std::string line(table);
            for (const std::string& cell : cells) {
                line += "|" + cell;
            }
            lines.push_back(line);
        }
        // A SELECT without ORDER BY promises no order, so the rows are sorted here before they are
        // joined.
        std::sort(lines.begin(), lines.end());
        for (const std::string& line : lines) {
            text += line + "\n";
        }
    }
    return text;
}

// The rows cover what a copy can easily change: NULL beside empty text, Chinese text, quotes, and
// ids with gaps that are not inserted in rising order. Columns left out of an INSERT take their
// defaults, which Dump compares as well.
void FillWithWork(DataStore& store) {
    Database& main = store.Main();
    Database& cominfo = store.Cominfo();
    main.Exec("INSERT INTO engine (id, name, tableurl, wcpage, PageIndex, cs8) VALUES "
              "(?, ?, ?, 3, 2, NULL)",
              {std::int64_t{40}, Utf8ToGbk("黄页 'A'"), std::string("http://a/{p}")});
    main.Exec("INSERT INTO engine (id, name) VALUES (?, ?)", {std::int64_t{7}, std::string("")});
    main.Exec("INSERT INTO dqdyb (engineid, dqname, dycode) VALUES (40, ?, 'gd')",
              {Utf8ToGbk("广东")});
    // 900 is far above the number of rows, so an id counter that merely counted the copied rows
    // would be found out later.
    for (std::int64_t id : {5, 900}) {
        cominfo.Exec(
            "INSERT INTO cominfo (id, name, engineid, notefrom, favid, loaddate) VALUES "
            "(?, ?, 40, ?, 1, '2026-12-01 10:00')",
            {id, Utf8ToGbk("深圳甲公司") + std::to_string(id), "http://a/" + std::to_string(id)});
    }
    cominfo.Exec("INSERT INTO fav (id, name, parentid, imageindex) VALUES (12, ?, 1, 2)",
                 {Utf8ToGbk("我的文件夹")});
    cominfo.Exec("INSERT INTO MsgMod (modCode, tag, modName) VALUES (33, 1, 'm')");
    cominfo.Exec("INSERT INTO LinkLog (code, LCusName) VALUES (8, ?)", {Utf8ToGbk("客户")});
    cominfo.Exec("INSERT INTO mailmb (title, body) VALUES ('t', NULL)");
    cominfo.Exec("INSERT INTO XTCS (CSMC, ZFCS) VALUES ('MaxThread', '3')");
}

TEST(StoreCopyTest, AFolderCopiedToTheServerAndBackKeepsEveryRowAndId) {
    test::StorePlace origin(Backend::Sqlite);
    test::StorePlace shared(Backend::Postgres);
    test::StorePlace back(Backend::Sqlite);
    OpenResult from = origin.Open();
    ASSERT_EQ(from.status, OpenStatus::Created) << from.detail;
    FillWithWork(*from.store);
    const std::string expected = Dump(*from.store);

    OpenResult server = shared.Open();
    ASSERT_EQ(server.status, OpenStatus::Created) << server.detail;
    std::vector<std::string> reported;
    const CopyOutcome there = CopyStore(*from.store, *server.store, [&](const CopyProgress& p) {
        reported.push_back(p.table + " " + std::to_string(p.done) + "/" + std::to_string(p.total));
    });
    EXPECT_EQ(there.refused, 0);
    EXPECT_EQ(Dump(*server.store), expected);
    // The last report for a table must reach its total, here the two companies.
    EXPECT_NE(std::find(reported.begin(), reported.end(), "cominfo 2/2"), reported.end());

    OpenResult home = back.Open();
    ASSERT_EQ(home.status, OpenStatus::Created) << home.detail;
    const CopyOutcome again = CopyStore(*server.store, *home.store, [](const CopyProgress&) {});
    EXPECT_EQ(again.rows, there.rows);
    EXPECT_EQ(Dump(*home.store), expected);

    // Ids the server makes go on above the copied ones.
    server.store->Cominfo().Exec("INSERT INTO cominfo (name) VALUES ('new')");
    // The highest copied id is 900, so the server's own numbering has to continue with 901. If the
    // copy left the counter where it was, new rows would get low ids and in time collide with
    // copied ones.
    EXPECT_EQ(
        server.store->Cominfo().QueryOne("SELECT id FROM cominfo WHERE name = 'new'")->Int("id"),
        901);
    // The engines have ids 40 and 7, so the next one is 40 + 1.
    EXPECT_EQ(server.store->NextId("engine"), 41);
}

TEST(StoreCopyTest, AStoreWithWorkInItIsNeverOverwritten) {
    test::StorePlace origin(Backend::Sqlite);
    test::StorePlace target(Backend::Postgres);
    OpenResult from = origin.Open();
    OpenResult to = target.Open();
    ASSERT_TRUE(from.store && to.store);
    FillWithWork(*from.store);
    // A single company is enough to make the target count as holding work.
    to.store->Cominfo().Exec("INSERT INTO cominfo (name) VALUES ('mine')");
    EXPECT_THROW(CopyStore(*from.store, *to.store, [](const CopyProgress&) {}), DbError);
    EXPECT_EQ(to.store->Cominfo().Query("SELECT * FROM cominfo").size(), 1u);
    // No engine has arrived although the origin has two, so the refused copy left nothing half
    // done in the target.
    EXPECT_EQ(to.store->Main().Query("SELECT * FROM engine").size(), 0u);
}

} // namespace
} // namespace corvane::store
