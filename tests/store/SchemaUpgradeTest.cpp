/*
 * Exercises the upgrade of an old data folder on both database engines. Helpers write such a
 * folder by hand; opening it runs the upgrade, and the tests read tables, columns, captions and
 * settings back. Two kinds of work are told apart: versioned steps, chosen by the stored SoftVer,
 * and probes, which run whatever that version says. A schema counts as current when both have been
 * done and recorded, so some tests spoil one record or the other. The last test follows stored
 * repeats through the creation of a unique index.
 */
#include "store/SchemaUpgrade.h"

#include "store/DataFolder.h"
#include "store/SettingsStore.h"
#include "store/StoreBackends.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::store {
namespace {

// A data folder as an old version left it: engine without updateDate,
// PageNorefererbz and cs1-cs8, no sortid, no MsgMod/LinkLog, no extra fields.
void WriteOldDataFolder(const test::StorePlace& place, const std::string& softVer,
                        int extraCaptionsPresent) {
    // Bare connects without upgrading, so the folder keeps its old shape until a test opens it or
    // calls the upgrade itself.
    auto main = place.Bare(kMainFile);
    // The engine ids 1 and 5 leave a gap on purpose of the checks: a value copied from the id is 5
    // for the second row, one counted by position would be 2.
    main->ExecScript(main->AdaptSchema(
        "CREATE TABLE engine (id INTEGER PRIMARY KEY, name TEXT, tableurl TEXT, comname TEXT, "
        "  hy INTEGER, dq INTEGER, bz INTEGER, zt INTEGER, refererbz INTEGER);"
        "CREATE TABLE fieldcaption (id INTEGER, tablename TEXT, fieldname TEXT, fieldcaption TEXT,"
        "  comname TEXT, keyword TEXT);"
        "CREATE TABLE dqb (id INTEGER, name TEXT, parentid INTEGER);"
        "CREATE TABLE hyb (id INTEGER, name TEXT, parentid INTEGER);"
        "CREATE TABLE dqlist (name TEXT, sortid INTEGER);"
        "CREATE TABLE dqdyb (engineid INTEGER, dqname TEXT, dycode TEXT);"
        "INSERT INTO engine (id, name) VALUES (1, 'a'), (5, 'b');"
        "INSERT INTO fieldcaption VALUES (1, 'cominfo', 'ComName', 'x', 'name', '');"));
    // The extra captions take the ids from 14 on: with 6 present they are 14 to 19 for cs1 to cs6,
    // leaving 20 and 21 for cs7 and cs8.
    for (int i = 1; i <= extraCaptionsPresent; ++i) {
        main->Exec("INSERT INTO fieldcaption (id, tablename, fieldname, fieldcaption, comname) "
                   "VALUES (?, 'cominfo', ?, ?, ?)",
                   {std::int64_t{13 + i}, "cs" + std::to_string(i),
                    Utf8ToGbk("附加") + std::to_string(i), "cs" + std::to_string(i)});
    }
    auto cominfo = place.Bare(kCominfoFile);
    cominfo->ExecScript(cominfo->AdaptSchema(
        "CREATE TABLE cominfo (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT);"
        "CREATE TABLE fav (id INTEGER, name TEXT, parentid INTEGER, "
        "  imageindex INTEGER);"
        "CREATE TABLE XTCS (CSMC TEXT, ZFCS TEXT);"
        "CREATE TABLE mailmb (title TEXT, body TEXT);"));
    // An empty version writes no row at all, which stands for a folder where the setting is
    // missing, not one where it is blank.
    if (!softVer.empty()) {
        WriteSetting(*cominfo, "SoftVer", softVer);
    }
}

// Everything an upgrade may change, as one text to compare.
std::string Snapshot(DataStore& store, test::Backend backend) {
    std::string text;
    for (Database* db : {&store.Main(), &store.Cominfo()}) {
        text += test::StorePlace::SchemaText(*db, backend);
    }
    // Without the ORDER BY the engines may return rows in a different order after an update, and
    // equal contents would compare as different.
    for (const auto& row : store.Main().Query("SELECT * FROM fieldcaption ORDER BY id")) {
        text += row.Text("id") + row.Text("fieldcaption") + "\n";
    }
    for (const auto& row : store.Main().Query("SELECT * FROM engine ORDER BY id")) {
        text += row.Text("id") + row.Text("updateDate") + row.Text("engineid") + "\n";
    }
    // The fallback "none" makes a missing version visible in the text.
    return text + ReadSetting(store.Cominfo(), "SoftVer", "none");
}

// The pattern leaves out the ordinary ComName caption on both engines, even though SQLite's LIKE
// ignores case, because its second letter differs.
std::vector<std::int64_t> ExtraCaptionIds(Database& main) {
    std::vector<std::int64_t> ids;
    for (const auto& row : main.Query("SELECT id FROM fieldcaption WHERE fieldname LIKE 'cs%' "
                                      "ORDER BY id")) {
        ids.push_back(row.Int("id"));
    }
    return ids;
}

// Holds no folder of its own, since some tests need several; each test builds its StorePlace from
// the parameter.
class SchemaUpgradeTest : public ::testing::TestWithParam<test::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, SchemaUpgradeTest, test::kBothBackends, test::BackendName);

TEST_P(SchemaUpgradeTest, OldVersionUpgradesInOrderAndASecondRunChangesNothing) {
    const test::StorePlace place(GetParam());
    WriteOldDataFolder(place, "3.4", 0);
    std::string first;
    {
        // The block closes the upgraded store before the folder is opened again, so the second run
        // starts from what was really stored. Only the snapshot is carried over.
        OpenResult result = place.Open();
        ASSERT_EQ(result.status, OpenStatus::Opened) << result.detail;
        Database& main = result.store->Main();
        Database& cominfo = result.store->Cominfo();
        const auto engines = main.Query("SELECT * FROM engine ORDER BY id");
        ASSERT_EQ(engines.size(), 2u);
        EXPECT_EQ(engines[1].Text("updateDate"), "2008-06-13");
        // Existing engines get their own id as engineid, in text form, along with a fixed
        // updateDate.
        EXPECT_EQ(engines[1].Text("engineid"), "5");
        for (const char* column : {"PageNorefererbz", "cs1", "cs6", "cs7", "cs8"}) {
            EXPECT_TRUE(main.ColumnExists("engine", column)) << column;
            // The cs columns must exist in both engine and cominfo. PageNorefererbz belongs to
            // engine alone, and the test on its first letter excuses it from the second lookup.
            EXPECT_TRUE(column[0] == 'P' || cominfo.ColumnExists("cominfo", column)) << column;
        }
        EXPECT_TRUE(main.ColumnExists("dqb", "sortid"));
        EXPECT_TRUE(main.ColumnExists("hyb", "sortid"));
        EXPECT_TRUE(cominfo.TableExists("MsgMod"));
        EXPECT_TRUE(cominfo.TableExists("LinkLog"));
        EXPECT_EQ(ReadSetting(cominfo, "SoftVer", ""), "3.7");
        EXPECT_EQ(ExtraCaptionIds(main),
                  (std::vector<std::int64_t>{14, 15, 16, 17, 18, 19, 20, 21}));
        const auto row = main.QueryOne("SELECT * FROM fieldcaption WHERE id = 21");
        EXPECT_EQ(row->Text("fieldcaption"), Utf8ToGbk("附加8"));
        EXPECT_EQ(row->Text("comname"), "cs8");
        first = Snapshot(*result.store, GetParam());
    }
    OpenResult again = place.Open();
    ASSERT_EQ(again.status, OpenStatus::Opened) << again.detail;
    // Called directly so that both functions meet an upgraded folder, whatever the open decided to
    // skip. Added rows, columns or a changed version would show in the snapshot.
    UpgradeSchema(again.store->Main(), again.store->Cominfo());
    RunSchemaProbes(again.store->Main(), again.store->Cominfo());
    EXPECT_EQ(Snapshot(*again.store, GetParam()), first);
}

TEST_P(SchemaUpgradeTest, StoredVersionDecidesWhichVersionedStepsRun) {
    // One stored version and what must be there after opening. The three flags each stand for the
    // result of a versioned step; the probes' results are the same in all cases and are checked in
    // the loop.
    struct Case {
        std::string softVer;
        bool expectUpdateDate;
        bool expectMsgMod;
        bool expectPageNoreferer;
        std::string expectSoftVer;
    };
    const Case cases[] = {
        {"", true, true, true, "3.7"},       // missing: read as 3.4
        {"abc", true, true, true, "3.7"},    // not a number: taken as 2.6
        {"3.6", false, false, true, "3.7"},  // only the PageNorefererbz step
        {"3.7", false, false, false, "3.7"}, // no versioned step at all
        {"4.0", false, false, false, "4.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("SoftVer '" + c.softVer + "'");
        const test::StorePlace place(GetParam());
        // The tables are equally old in each case, whatever version is claimed. With "3.6" stored,
        // updateDate and MsgMod therefore stay absent, which proves that their steps were skipped
        // and not merely harmless.
        WriteOldDataFolder(place, c.softVer, 0);
        OpenResult result = place.Open();
        ASSERT_EQ(result.status, OpenStatus::Opened) << result.detail;
        Database& main = result.store->Main();
        EXPECT_EQ(main.ColumnExists("engine", "updateDate"), c.expectUpdateDate);
        EXPECT_EQ(result.store->Cominfo().TableExists("MsgMod"), c.expectMsgMod);
        EXPECT_EQ(main.ColumnExists("engine", "PageNorefererbz"), c.expectPageNoreferer);
        // A version above the newest step, such as 4.0, is left as it is and not lowered to 3.7.
        EXPECT_EQ(ReadSetting(result.store->Cominfo(), "SoftVer", "none"), c.expectSoftVer);
        // The probes run whatever the version says.
        EXPECT_TRUE(main.ColumnExists("engine", "cs8"));
        EXPECT_TRUE(main.ColumnExists("dqb", "sortid"));
        EXPECT_EQ(ExtraCaptionIds(main).size(), 8u);
    }
}

TEST_P(SchemaUpgradeTest, OnlyTheMissingGroupOfExtraFieldRowsIsAdded) {
    const test::StorePlace place(GetParam());
    // Version 3.7 rules out the versioned steps, so the two missing captions can come only from a
    // probe. Adding the first six again would give more than eight ids.
    WriteOldDataFolder(place, "3.7", 6);
    OpenResult result = place.Open();
    ASSERT_EQ(result.status, OpenStatus::Opened) << result.detail;
    EXPECT_EQ(ExtraCaptionIds(result.store->Main()),
              (std::vector<std::int64_t>{14, 15, 16, 17, 18, 19, 20, 21}));
}

// Current means: nothing an upgrade or a probe would do is left.
TEST_P(SchemaUpgradeTest, CurrentOnlyAfterEveryStepAndProbeHeld) {
    {
        const test::StorePlace place(GetParam());
        WriteOldDataFolder(place, "3.4", 0);
        auto main = place.Bare(kMainFile);
        auto cominfo = place.Bare(kCominfoFile);
        EXPECT_FALSE(SchemaIsCurrent(*cominfo));
        // This brings the versioned steps up to date but records nothing about the probes, so the
        // schema is still not current.
        UpgradeSchema(*main, *cominfo);
        EXPECT_FALSE(SchemaIsCurrent(*cominfo)) << "the probes have not run";
        // The old company table lacks the columns of the source index.
        RunSchemaProbes(*main, *cominfo);
        EXPECT_FALSE(SchemaIsCurrent(*cominfo)) << "a probe failed";
    }
    // A newly created folder has the columns the source index needs, so here the probes can
    // succeed and be recorded.
    const test::StorePlace place(GetParam());
    OpenResult opened = place.Open();
    ASSERT_EQ(opened.status, OpenStatus::Created) << opened.detail;
    Database& cominfo = opened.store->Cominfo();
    RunSchemaProbes(opened.store->Main(), cominfo);
    EXPECT_TRUE(SchemaIsCurrent(cominfo));
    WriteSetting(cominfo, "SchemaProbes", "0");
    EXPECT_FALSE(SchemaIsCurrent(cominfo)) << "a program with fewer probes recorded it";
    RunSchemaProbes(opened.store->Main(), cominfo);
    EXPECT_TRUE(SchemaIsCurrent(cominfo));
    // The probes' record is still good at this point; the older version alone is enough to make
    // the schema count as outdated.
    WriteSetting(cominfo, "SoftVer", "3.6");
    EXPECT_FALSE(SchemaIsCurrent(cominfo));
}

TEST_P(SchemaUpgradeTest, AFailedStepKeepsTheVersionSoTheNextStartTriesAgain) {
    const test::StorePlace place(GetParam());
    WriteOldDataFolder(place, "3.4", 0);
    auto main = place.Bare(kMainFile);
    auto cominfo = place.Bare(kCominfoFile);
    // engineid already there makes the first step fail as a whole.
    main->Exec("ALTER TABLE engine ADD COLUMN engineid TEXT");
    // A failing step does not stop the later ones: MsgMod and PageNorefererbz arrive, while
    // updateDate is undone together with the failed engineid. The version stays at 3.4, because a
    // higher one would keep the failed step from being tried again.
    UpgradeSchema(*main, *cominfo);
    EXPECT_FALSE(main->ColumnExists("engine", "updateDate"));
    EXPECT_TRUE(cominfo->TableExists("MsgMod"));
    EXPECT_TRUE(main->ColumnExists("engine", "PageNorefererbz"));
    EXPECT_EQ(ReadSetting(*cominfo, "SoftVer", "none"), "3.4");

    // Takes the obstacle away, so the first step can now go through.
    main->Exec("ALTER TABLE engine DROP COLUMN engineid");
    UpgradeSchema(*main, *cominfo);
    EXPECT_TRUE(main->ColumnExists("engine", "updateDate"));
    // The version moves on to 3.6 and not to 3.7. From 3.6 the step left is the one for
    // PageNorefererbz, a column the first run had already added.
    EXPECT_EQ(ReadSetting(*cominfo, "SoftVer", "none"), "3.6");
}

} // namespace
} // namespace corvane::store

namespace corvane::store {
namespace {

TEST_P(SchemaUpgradeTest, RepeatsStoredBeforeTheSourceIndexGoAndTheirFavouriteFolderStays) {
    const test::StorePlace place(GetParam());
    {
        OpenResult created = place.Open();
        ASSERT_EQ(created.status, OpenStatus::Created) << created.detail;
        Database& cominfo = created.store->Cominfo();
        // As a version before the index left it.
        cominfo.Exec("DROP INDEX cominfo_source");
        // Resetting the record makes the schema count as outdated, so the next open runs the
        // probes and builds the index again. The rows can be inserted below because the index is
        // gone by then.
        WriteSetting(cominfo, "SchemaProbes", "0");
        // id: engine, source, name, favourite folder
        cominfo.ExecScript("INSERT INTO cominfo (id, engineid, notefrom, name, favid) VALUES "
                           "(1, 7, 'u1', 'a', 0), (2, 7, 'u1', 'a', 5), (3, 7, 'u1', 'a', 0),"
                           "(4, 7, 'u1', 'b', 0), (5, 8, 'u1', 'a', 0), (6, 7, 'u2', 'a', 0),"
                           "(7, 7, NULL, 'c', 0), (8, 7, NULL, 'c', 0), (9, 8, 'u1', 'a', 0);");
    }
    // The unique index cannot be built while repeats exist, so they have to be removed first
    // during this open.
    OpenResult reopened = place.Open();
    ASSERT_EQ(reopened.status, OpenStatus::Opened) << reopened.detail;
    Database& cominfo = reopened.store->Cominfo();
    EXPECT_TRUE(cominfo.IndexExists("cominfo_source"));
    // Rows 1, 2 and 3 agree in engine, source and name: 1 stays and takes folder 5 from row 2. Row
    // 9 repeats row 5 and goes. Row 4 differs from 1 in name, 5 in engine and 6 in source, so they
    // stay, as do 7 and 8 with their null source.
    std::vector<std::pair<std::int64_t, std::int64_t>> kept;
    for (const auto& row : cominfo.Query("SELECT id, favid FROM cominfo ORDER BY id")) {
        kept.emplace_back(row.Int("id"), row.Int("favid"));
    }
    // The oldest of each repeat stays, filed where a later copy was; rows
    // without a source are no repeats of each other.
    EXPECT_EQ(kept, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                        {1, 5}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}));
    // These values repeat row 6, so the rebuilt index must refuse them; the error type is the one
    // for a rejected row.
    EXPECT_THROW(
        cominfo.Exec("INSERT INTO cominfo (engineid, notefrom, name) VALUES (7, 'u2', 'a')"),
        DbRowError);
}

} // namespace
} // namespace corvane::store
