/*
 * Takes a data folder through creation, reopening, upgrading and refusal. An open yields a status
 * and, when it succeeds, a store holding two databases, main and cominfo, that belong together.
 * The first tests run on both backends through StorePlace; the DataFolderTest cases work directly
 * on files. Several of them compare file bytes before and after, because a refused folder must
 * stay as it was. Inner blocks close a store or connection before the next step looks at the
 * files.
 */
#include "store/DataFolder.h"

#include "base/DebugLog.h"
#include "store/DebugLogFile.h"
#include "store/SettingsStore.h"
#include "store/SharedDatabase.h"
#include "store/StoreBackends.h"
#include "support/ScopedUmask.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <set>

namespace corvane::store {
namespace {

namespace fs = std::filesystem;

// Stored texts are GBK while the literals here are UTF-8, so expected values have to be converted
// before they are compared or inserted.
std::string G(std::string_view utf8) {
    return Utf8ToGbk(utf8);
}

// Each test runs once per backend, and each run builds a new fixture with its own place.
class NewStoreTest : public ::testing::TestWithParam<test::Backend> {
protected:
    test::StorePlace place_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Backends, NewStoreTest, test::kBothBackends, test::BackendName);

TEST_P(NewStoreTest, FirstStartCreatesBothDatabasesWithSchemaAndInstallationData) {
    const fs::path& folder = place_.Folder();
    OpenResult result = place_.Open();
    ASSERT_EQ(result.status, OpenStatus::Created) << result.detail;
    DataStore& store = *result.store;
    Database& main = store.Main();
    Database& cominfo = store.Cominfo();

    // A sample of columns and tables, not the full schema; a missing one is named in the failure
    // message.
    for (const char* column : {"updateDate", "engineid", "PageNorefererbz", "cs1", "cs8", "zdy"}) {
        EXPECT_TRUE(main.ColumnExists("engine", column)) << column;
    }
    for (const char* table : {"fieldcaption", "dqb", "hyb", "dqlist", "dqdyb"}) {
        EXPECT_TRUE(main.TableExists(table)) << table;
    }
    for (const char* table : {"cominfo", "fav", "XTCS", "MsgMod", "LinkLog", "mailmb"}) {
        EXPECT_TRUE(cominfo.TableExists(table)) << table;
    }
    EXPECT_TRUE(cominfo.ColumnExists("cominfo", "LastExport"));

    // Regions: a tree with Guangdong above Shenzhen, listed in sortid order.
    const auto shenzhen = main.QueryOne("SELECT parentid FROM dqb WHERE name = ?", {G("深圳")});
    ASSERT_TRUE(shenzhen);
    const auto guangdong =
        main.QueryOne("SELECT id, parentid FROM dqb WHERE name = ?", {G("广东")});
    EXPECT_EQ(shenzhen->Int("parentid"), guangdong->Int("id"));
    EXPECT_EQ(guangdong->Int("parentid"), 0);
    // QueryOne gives the first row of the sorted result, so this is the region that heads the
    // list.
    const auto firstRegion = main.QueryOne("SELECT name FROM dqb ORDER BY sortid");
    EXPECT_EQ(firstRegion->Text("name"), G("北京"));
    // A lower bound, so adding more top-level rows does not break the test.
    EXPECT_GE(main.Query("SELECT * FROM hyb WHERE parentid = 0").size(), 25u);
    EXPECT_FALSE(main.Query("SELECT * FROM dqlist").empty());

    // Field rows: the company fields in id order, then the extra fields 14-21.
    const auto fields =
        main.Query("SELECT * FROM fieldcaption WHERE tablename = 'cominfo' ORDER BY id");
    // Eight extra fields with ids 14 to 21 follow twelve company fields. Position and id therefore
    // differ: the last row is at index 19 but has id 21, and it is the eighth extra field.
    ASSERT_EQ(fields.size(), 20u);
    EXPECT_EQ(fields[0].Text("fieldname"), "ComName");
    EXPECT_EQ(fields[0].Text("comname"), "name");
    EXPECT_NE(fields[0].Text("keyword").find(G("公司名称")), std::string::npos);
    EXPECT_EQ(fields[19].Int("id"), 21);
    EXPECT_EQ(fields[19].Text("fieldcaption"), G("附加8"));
    // The first entry spells out std::pair so that the element type of the list can be deduced;
    // the others are converted to it.
    for (const auto& [table, field] : {std::pair{"urlkey", "urlkey"},
                                       {"comkey", "comname"},
                                       {"comkey", "comlxr"},
                                       {"comkey", "comzw"}}) {
        const auto row =
            main.QueryOne("SELECT keyword FROM fieldcaption WHERE tablename = ? AND fieldname = ?",
                          {std::string(table), std::string(field)});
        ASSERT_TRUE(row) << table << "/" << field;
        EXPECT_FALSE(row->Text("keyword").empty());
    }

    const auto folders = cominfo.Query("SELECT * FROM fav WHERE imageindex <> 2");
    EXPECT_FALSE(folders.empty());
    // This setting marks the version of the schema. The schema lock test sets it back to 3.6 to
    // bring about an upgrade.
    EXPECT_EQ(ReadSetting(cominfo, "SoftVer", ""), "3.7");

    const std::string hints = test::ReadFileBytes(folder / kHintFile);
    EXPECT_NE(hints.find(G("开始搜索")), std::string::npos);
    // The first engine gets id 1, whereas new fav rows continue after the ones installed at
    // creation.
    EXPECT_EQ(store.NextId("engine"), 1);
    EXPECT_EQ(store.NextCominfoId("fav"), 6);
}

TEST_P(NewStoreTest, ReopeningKeepsTheDataAndAUsersTipsFile) {
    // The tips file is there before the databases are, so creating them must spare it just as
    // reopening does.
    test::WriteFileBytes(place_.Folder() / kHintFile, "my own tips\n");
    {
        OpenResult created = place_.Open();
        ASSERT_EQ(created.status, OpenStatus::Created) << created.detail;
        // The store closes at the end of this block, so the second open has to find the row in
        // storage and not in memory.
        created.store->Cominfo().Exec("INSERT INTO cominfo (name) VALUES (?)", {G("甲公司")});
    }
    OpenResult reopened = place_.Open();
    ASSERT_EQ(reopened.status, OpenStatus::Opened) << reopened.detail;
    EXPECT_EQ(reopened.store->Cominfo().Query("SELECT * FROM cominfo").size(), 1u);
    EXPECT_EQ(test::ReadFileBytes(place_.Folder() / kHintFile), "my own tips\n");
    // Ids the database makes go on after the stored ones.
    reopened.store->Cominfo().Exec("INSERT INTO cominfo (name) VALUES (?)", {G("乙公司")});
    // The first company has id 1, so the second must get 2. A counter that started over would
    // collide with the stored row.
    EXPECT_EQ(reopened.store->Cominfo().QueryOne("SELECT MAX(id) AS m FROM cominfo")->Int("m"), 2);
}

// Workers starting together wait for the schema lock only when the schema
// has to be made or upgraded.
TEST(SharedDatabaseTest, ACurrentSchemaOpensWhileAnotherProgramHoldsTheSchemaLock) {
    // Advisory locks belong to PostgreSQL, so this test has no counterpart on the other backend.
    const test::StorePlace place(test::Backend::Postgres);
    ASSERT_EQ(place.Open().status, OpenStatus::Created);
    auto holder = place.Bare(kMainFile);
    // The lock belongs to this connection's session, not to a transaction, so it stays held until
    // the unlock below.
    holder->Query("SELECT pg_advisory_lock(?)", {kSchemaLockKey});
    // The open runs on another thread so that the test can put a limit on the wait instead of
    // hanging with it.
    auto opening = std::async(std::launch::async, [&] { return place.Open(); });
    // Generous: only a wait for the lock takes this long.
    ASSERT_EQ(opening.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(opening.get().status, OpenStatus::Opened);

    // An older schema is upgraded only under the lock, after its holder.
    WriteSetting(*place.Bare(kCominfoFile), "SoftVer", "3.6");
    auto upgrading = std::async(std::launch::async, [&] { return place.Open(); });
    // A timeout is the wanted result here: the upgrade must still be waiting after half a second.
    // It can finish only once the lock is released below.
    EXPECT_EQ(upgrading.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
    holder->Query("SELECT pg_advisory_unlock(?)", {kSchemaLockKey});
    EXPECT_EQ(upgrading.get().status, OpenStatus::Opened);
}

// Collected companies, logins in the cookie store and the debug log are the
// user's alone, even under umask 000.
TEST(DataFolderTest, TheFolderAndEveryFileInItAreOwnerOnlyWhateverTheUmask) {
    // With umask 0 the system takes no permission bits away, so the modes found below are the ones
    // the code itself asked for.
    const test::ScopedUmask loosest(0);
    test::TempDir dir;
    // The folder does not exist yet, so opening has to create it and its own mode is tested too.
    const fs::path folder = dir / "Corvane";
    {
        OpenResult created = OpenDataFolder(folder);
        ASSERT_EQ(created.status, OpenStatus::Created) << created.detail;
        // The log file has to be set up before the line is written, and the store stays open
        // during the loop because SQLite normally removes its -wal and -shm files when the last
        // connection closes.
        const DebugLogFile log(folder);
        DebugLog("a line for the log");
        // The mask leaves only the owner, group and other bits, so a set-group-ID or sticky bit
        // does not disturb the comparison.
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
            // symlink_status looks at the entry itself and would not follow a link to the mode of
            // its target.
            EXPECT_EQ(entry.symlink_status().permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write)
                << entry.path();
        }
        // The journals SQLite keeps beside the databases were checked too.
        for (const char* name :
             {"main.jdb", "main.jdb-wal", "cominfo.jdb-shm", "hint.txt", "debug.log"}) {
            // Confirms that the loop really met these files; a file that was never created would
            // otherwise pass unnoticed.
            EXPECT_EQ(names.count(name), 1u) << name;
        }
    }
}

TEST(DataFolderTest, PendingUpgradeOpensAndCreatesNothing) {
    test::TempDir dir;
    // A file with the old name is enough to report a pending upgrade. New databases made beside it
    // would look like a finished start with no data.
    test::WriteFileBytes(dir / kOldDataFile, "old");
    const OpenResult result = OpenDataFolder(dir.Path());
    EXPECT_EQ(result.status, OpenStatus::UpgradePending);
    EXPECT_FALSE(result.store);
    EXPECT_FALSE(fs::exists(dir / kMainFile));
    EXPECT_FALSE(fs::exists(dir / kCominfoFile));
}

TEST(DataFolderTest, OneDatabaseMissingIsUnusableAndTheOtherIsNotTouched) {
    // The braces destroy the store at once, so both databases are closed before one is deleted and
    // the other is read.
    test::TempDir dir;
    { ASSERT_EQ(OpenDataFolder(dir.Path()).status, OpenStatus::Created); }
    fs::remove(dir / kCominfoFile);
    const std::string mainBytes = test::ReadFileBytes(dir / kMainFile);
    const OpenResult result = OpenDataFolder(dir.Path());
    EXPECT_EQ(result.status, OpenStatus::Unusable);
    // The missing database must not be replaced by an empty one, which would hide the loss from
    // the user.
    EXPECT_FALSE(fs::exists(dir / kCominfoFile));
    EXPECT_EQ(test::ReadFileBytes(dir / kMainFile), mainBytes);
}

// The bytes of an SQLite file of some other program (rollback journal).
std::string ForeignSqliteFile(const fs::path& scratch) {
    {
        auto db = Database::Open(scratch, Database::OpenMode::CreateIfMissing);
        db->Exec("CREATE TABLE notes (text TEXT)");
        db->Exec("INSERT INTO notes VALUES ('keep me')");
        // Leaves write-ahead logging, so that the whole content is in the one file. The block then
        // closes the connection before the bytes are read.
        db->Exec("PRAGMA journal_mode=DELETE");
    }
    return test::ReadFileBytes(scratch);
}

TEST(DataFolderTest, AFileThatIsNotOurDatabaseIsUnusableAndLeftByteForByte) {
    test::TempDir scratch;
    const std::string garbage = "This is a spreadsheet, not a database.\n" + std::string(5000, 'x');
    const std::string foreign = ForeignSqliteFile(scratch / "foreign.db");
    // The empty string matters as a case of its own: SQLite opens a zero-length file as a valid
    // new database, so it is not refused by itself. With two contents for the second file this
    // makes six combinations.
    for (const std::string& mainContent : {garbage, std::string(), foreign}) {
        for (const std::string& cominfoContent : {garbage, foreign}) {
            test::TempDir dir;
            test::WriteFileBytes(dir / kMainFile, mainContent);
            test::WriteFileBytes(dir / kCominfoFile, cominfoContent);
            const OpenResult result = OpenDataFolder(dir.Path());
            EXPECT_EQ(result.status, OpenStatus::Unusable);
            EXPECT_EQ(test::ReadFileBytes(dir / kMainFile), mainContent);
            EXPECT_EQ(test::ReadFileBytes(dir / kCominfoFile), cominfoContent);
            // A journal beside the file would show that it had been opened for use, even with its
            // own bytes unchanged.
            EXPECT_FALSE(fs::exists(dir / "main.jdb-wal"));
        }
    }
}

TEST(DataFolderTest, ALockedDatabaseIsReportedAsLockedAndNothingIsLost) {
    test::TempDir dir;
    { ASSERT_EQ(OpenDataFolder(dir.Path()).status, OpenStatus::Created); }
    {
        auto holder = Database::Open(dir / kCominfoFile, Database::OpenMode::ExistingOnly);
        holder->Exec("PRAGMA locking_mode=EXCLUSIVE");
        holder->Exec("INSERT INTO cominfo (name) VALUES (?)", {G("乙公司")});

        // A short wait of 50 ms lets the open give up quickly, since the holder does not let go
        // within this block.
        const OpenResult locked =
            OpenDataFolder(dir.Path(), OpenOptions{std::chrono::milliseconds(50)});
        EXPECT_EQ(locked.status, OpenStatus::Locked) << locked.detail;
        EXPECT_FALSE(locked.store);
    }
    const OpenResult result = OpenDataFolder(dir.Path());
    ASSERT_EQ(result.status, OpenStatus::Opened) << result.detail;
    // The holder's row was written before the refused open, so finding it shows that the attempt
    // did no damage.
    const auto row = result.store->Cominfo().QueryOne("SELECT name FROM cominfo");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Text("name"), G("乙公司"));
}

TEST(DataFolderTest, ResolvesTheChosenFolderThenTheEnvironment) {
    // A null value means the variable was not set before. It is removed then, since an empty
    // variable is not the same as none.
    const auto restore = [](const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    const char* oldCorvane = std::getenv("CORVANE_HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because setenv may invalidate the pointers from getenv. Afterwards the
    // old pointers serve only to tell whether a variable was set.
    const std::string savedCorvane = oldCorvane ? oldCorvane : "";
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";

    setenv("CORVANE_HOME", "/data/c", 1);
    setenv("XDG_DATA_HOME", "/xdg", 1);
    setenv("HOME", "/home/u", 1);
    // Removing one source at a time shows the order: the chosen folder, CORVANE_HOME,
    // XDG_DATA_HOME, then HOME. The first two are used as they are, while the others get Corvane
    // appended.
    EXPECT_EQ(ResolveDataFolder(fs::path("/chosen")), fs::path("/chosen"));
    EXPECT_EQ(ResolveDataFolder(std::nullopt), fs::path("/data/c"));
    unsetenv("CORVANE_HOME");
    EXPECT_EQ(ResolveDataFolder(std::nullopt), fs::path("/xdg/Corvane"));
    // A relative XDG_DATA_HOME is ignored, as it would make the folder depend on the current
    // directory.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(ResolveDataFolder(std::nullopt), fs::path("/home/u/.local/share/Corvane"));

    // The environment is shared by the whole process, so later tests would see the invented paths
    // without this.
    restore("CORVANE_HOME", oldCorvane ? savedCorvane.c_str() : nullptr);
    restore("XDG_DATA_HOME", oldXdg ? savedXdg.c_str() : nullptr);
    restore("HOME", oldHome ? savedHome.c_str() : nullptr);
}

} // namespace
} // namespace corvane::store
