/*
 * Runs the store commands through RunCli inside the test process and checks exit codes, output and
 * error text, on data folders and on shared PostgreSQL databases. Each RunCommand call names its
 * folder afresh, so what a later call reads has to come from what an earlier one stored. Where a
 * test needs a state or a check that the commands do not offer, it opens the store directly. One
 * test starts the built program instead, to cover the environment and the real exit status.
 */
#include "cli/StoreAccess.h"
#include "engines/TemplateKey.h"
#include "store/Database.h"
#include "store/StoreChoice.h"
#include "support/PgServer.h"
#include "support/ScopedNoWriteOverride.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace corvane::cli {
namespace {

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Takes the arguments by value so that the program name can be put in front, where RunCli expects
// it as in argv. Output and errors are kept apart because tests compare them separately, some of
// them exactly.
CliRun RunCommand(std::vector<std::string> args) {
    args.insert(args.begin(), "corvane-cli");
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunCli(args, out, err);
    return {exitCode, out.str(), err.str()};
}

// Steps over index line ends and returns the text up to the next one, without it: for "a\nb\n" and
// index 1, start moves to 2 and the result is "b". A last line without a line end is returned
// whole. The text must have at least index + 1 lines.
std::string Line(std::string_view text, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = text.find('\n', start) + 1;
    }
    return std::string(text.substr(start, text.find('\n', start) - start));
}

TEST(StoreCommandsTest, InitCreatesThenReportsAnUpToDateFolder) {
    corvane::test::TempDir dir;
    // This subfolder does not exist yet, so init has to make the folder as well as the two files
    // in it.
    const std::string folder = (dir / "data").string();
    const CliRun created = RunCommand({"--data", folder, "init"});
    ASSERT_EQ(created.exitCode, kExitOk) << created.err;
    EXPECT_EQ(Line(created.out, 0), "created " + folder);
    EXPECT_EQ(Line(created.out, 1), folder + "/main.jdb");
    EXPECT_EQ(Line(created.out, 2), folder + "/cominfo.jdb");

    const CliRun again = RunCommand({"--data", folder, "init"});
    ASSERT_EQ(again.exitCode, kExitOk) << again.err;
    EXPECT_EQ(Line(again.out, 0), "up to date: " + folder);
}

TEST(StoreCommandsTest, SetAndGetRoundTripTextAsTypedAndGetFallsBackToTheDefault) {
    corvane::test::TempDir dir;
    const std::string folder = dir.Path().string();
    const std::vector<std::pair<std::string, std::string>> defaults = {
        {"MaxThread", "10"},
        {"TeskAutoZone", "1,2,3,4,5,6,7,"},
        {"ExportFormat", "<邮件地址>"},
        {"PoryAddress", ""}};
    // Nothing has been set in this folder, so the values printed are the built-in defaults.
    for (const auto& [key, value] : defaults) {
        const CliRun run = RunCommand({"--data", folder, "get", key});
        EXPECT_EQ(run.exitCode, kExitOk) << run.err;
        EXPECT_EQ(run.out, value + "\n") << key;
    }
    // An unknown key is a failure, unlike PoryAddress above, a known key whose default is empty:
    // that one succeeds and prints an empty line.
    EXPECT_EQ(RunCommand({"--data", folder, "get", "NoSuchKey"}).exitCode, kExitFailure);
    // The quote and bracket would close a value pasted into an INSERT, and the rest would then
    // drop the settings table.
    const std::string typed = "O'Neil's \"机床\" 厂'); DROP TABLE XTCS; --";
    ASSERT_EQ(RunCommand({"--data", folder, "set", "glstring", typed}).exitCode, kExitOk);
    EXPECT_EQ(RunCommand({"--data", folder, "get", "glstring"}).out, typed + "\n");
    ASSERT_EQ(RunCommand({"--data", folder, "set", "MaxThread", "3"}).exitCode, kExitOk);
    // Keys are found whatever their case, and the stored 3 now hides the default of 10.
    EXPECT_EQ(RunCommand({"--data", folder, "get", "maxthread"}).out, "3\n");
}

TEST(StoreCommandsTest, UsageMistakesExitWithTwo) {
    corvane::test::TempDir dir;
    // Each list has a wrong number of arguments: a key or a value missing, or one word too many.
    // The folder itself is usable, so nothing but the arguments can cause the exit code.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"get"}, {"set", "k"}, {"init", "x"}, {"compact", "x"}}) {
        std::vector<std::string> full = {"--data", dir.Path().string()};
        full.insert(full.end(), args.begin(), args.end());
        EXPECT_EQ(RunCommand(full).exitCode, kExitUsage) << args[0];
    }
}

TEST(StoreCommandsTest, UnusableAndPendingFoldersPrintTheStartUpMessageAndExitOne) {
    corvane::test::TempDir broken;
    corvane::test::WriteFileBytes(broken / "main.jdb", "not a database");
    corvane::test::WriteFileBytes(broken / "cominfo.jdb", "not a database either");
    corvane::test::TempDir incomplete;
    // A complete store that then loses one file: the commands must report the missing file instead
    // of making an empty one in its place.
    ASSERT_EQ(RunCommand({"--data", incomplete.Path().string(), "init"}).exitCode, kExitOk);
    std::filesystem::remove(incomplete / "cominfo.jdb");
    corvane::test::TempDir pending;
    // The presence of olddata.jdb is enough to mark the folder as waiting for an upgrade; its
    // content is empty here.
    corvane::test::WriteFileBytes(pending / "olddata.jdb", "");

    struct Case {
        std::filesystem::path folder;
        std::string_view message;
        std::string detail; // the file and the reason, on the next line
    };
    const std::vector<Case> cases = {
        {broken.Path(), kDatabaseUnusableMessage, (broken / "main.jdb").string() + ")"},
        {incomplete.Path(), kDatabaseUnusableMessage,
         "(" + (incomplete / "cominfo.jdb").string() + " is missing)"},
        {pending.Path(), kUpgradePendingMessage, "dataupdate.sh"}};
    for (const Case& c : cases) {
        for (const char* command : {"init", "get", "compact"}) {
            std::vector<std::string> args = {"--data", c.folder.string(), command};
            // Without a key, get would stop as a usage mistake with exit code 2 and the state of
            // the folder would not be tested.
            if (std::string_view(command) == "get") {
                args.push_back("MaxThread");
            }
            const CliRun run = RunCommand(args);
            EXPECT_EQ(run.exitCode, kExitFailure) << c.folder << " " << command;
            EXPECT_EQ(Line(run.err, 0), c.message) << c.folder << " " << command;
            EXPECT_NE(Line(run.err, 1).find(c.detail), std::string::npos) << run.err;
            EXPECT_TRUE(run.out.empty());
        }
    }
    EXPECT_NE(RunCommand({"--data", broken.Path().string(), "get", "x"})
                  .err.find("file is not a database"),
              std::string::npos);
    // After all the refused commands the damaged file still has its bytes, and no new database was
    // started beside the old data.
    EXPECT_EQ(corvane::test::ReadFileBytes(broken / "main.jdb"), "not a database");
    EXPECT_FALSE(std::filesystem::exists(pending / "main.jdb"));
}

TEST(StoreCommandsTest, ALockedDatabaseGivesAClearMessage) {
    corvane::test::TempDir dir;
    ASSERT_EQ(RunCommand({"--data", dir.Path().string(), "set", "lastKey", "kept"}).exitCode,
              kExitOk);
    {
        auto holder =
            store::Database::Open(dir / "cominfo.jdb", store::Database::OpenMode::ExistingOnly);
        holder->Exec("PRAGMA locking_mode=EXCLUSIVE");
        holder->Exec("INSERT INTO cominfo (name) VALUES ('x')");
        const CliRun run = RunCommand({"--data", dir.Path().string(), "get", "lastKey"});
        EXPECT_EQ(run.exitCode, kExitFailure);
        EXPECT_EQ(Line(run.err, 0), kDatabaseLockedMessage);
    }
    // The holder is closed now, so the same read succeeds: the lock was a passing state and did no
    // harm to the stored value.
    EXPECT_EQ(RunCommand({"--data", dir.Path().string(), "get", "lastKey"}).out, "kept\n");
}

// Reading commands answer from a folder this process may not write (a
// backup, another user's folder, a read-only mount); writing commands fail
// naming the file, and nothing in the folder changes.
TEST(StoreCommandsTest, AFolderThatCannotBeWrittenStillAnswersReadingCommands) {
    namespace fs = std::filesystem;
    // Execute permission is needed to reach files inside the folder. Without write permission
    // SQLite cannot create its journal, log or shared-memory files beside the database, which is
    // what makes reading here a case of its own.
    constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;
    // The files are made read-only in both rounds; only the mode of the folder differs.
    const std::vector<std::pair<fs::perms, std::string>> setUps = {
        {kReadOnlyFolder, "read-only folder"}, {fs::perms::owner_all, "read-only files"}};
    for (const auto& [folderMode, setUp] : setUps) {
        corvane::test::TempDir dir;
        const std::string folder = dir.Path().string();
        ASSERT_EQ(RunCommand({"--data", folder, "set", "lastKey", "kept"}).exitCode, kExitOk);
        ASSERT_EQ(
            RunCommand({"--data", folder, "category", "add", "--region", "--parent", "0", "north"})
                .exitCode,
            kExitOk);
        const std::vector<fs::path> files = {dir / "main.jdb", dir / "cominfo.jdb"};
        std::vector<std::string> before;
        for (const fs::path& file : files) {
            // The bytes are taken after the last successful write and before the permissions
            // change, so any later difference comes from the commands under test.
            before.push_back(corvane::test::ReadFileBytes(file));
            fs::permissions(file, fs::perms::owner_read, fs::perm_options::replace);
        }
        fs::permissions(dir.Path(), folderMode, fs::perm_options::replace);
        {
            // Permission bits do not stop a process with root's rights, so without this the
            // writing commands below could succeed when the tests run as root.
            const corvane::test::ScopedNoWriteOverride asAnyUser;
            const CliRun get = RunCommand({"--data", folder, "get", "lastKey"});
            EXPECT_EQ(get.exitCode, kExitOk) << setUp << ": " << get.err;
            EXPECT_EQ(get.out, "kept\n") << setUp;
            const CliRun list = RunCommand({"--data", folder, "category", "list"});
            EXPECT_EQ(list.exitCode, kExitOk) << setUp << ": " << list.err;
            EXPECT_NE(list.out.find("\t  north\n"), std::string::npos) << setUp << ": " << list.out;
            EXPECT_EQ(RunCommand({"--data", folder, "engine", "list"}).exitCode, kExitOk) << setUp;

            const CliRun set = RunCommand({"--data", folder, "set", "lastKey", "lost"});
            EXPECT_EQ(set.exitCode, kExitFailure) << setUp;
            // Settings are kept in cominfo.jdb and categories in main.jdb, so the two failures
            // must name different files.
            EXPECT_NE(set.err.find(files[1].string()), std::string::npos) << set.err;
            const CliRun add = RunCommand(
                {"--data", folder, "category", "add", "--region", "--parent", "0", "south"});
            EXPECT_EQ(add.exitCode, kExitFailure) << setUp;
            EXPECT_NE(add.err.find(files[0].string()), std::string::npos) << add.err;
            // A search would collect for nothing: it does not start.
            const CliRun search = RunCommand({"--data", folder, "search", "--region", "1"});
            EXPECT_EQ(search.exitCode, kExitFailure) << setUp;
            EXPECT_NE(search.err.find(files[0].string() + " cannot be written"), std::string::npos)
                << search.err;
        }
        // Write permission on the folder has to come back before the temporary folder is removed,
        // since deleting a file needs it on the folder that holds the file.
        fs::permissions(dir.Path(), fs::perms::owner_all, fs::perm_options::replace);
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(corvane::test::ReadFileBytes(files[i]), before[i]) << setUp;
        }
        EXPECT_EQ(RunCommand({"--data", folder, "get", "lastKey"}).out, "kept\n") << setUp;
    }
}

// Fills a table with large rows and deletes all but one, leaving free pages.
void LeaveFreeSpace(const std::filesystem::path& file, const std::string& table,
                    const std::string& column) {
    // Table and column names cannot be bound as values, so they are joined into the SQL and must
    // come from the test itself. The connection closes on return, which leaves the file free for
    // the compact command.
    auto db = store::Database::Open(file, store::Database::OpenMode::ExistingOnly);
    {
        store::Transaction transaction(*db);
        // 3000 rows of 500 characters put about 1.5 MB into the file, far more than the empty
        // schema takes.
        for (int i = 0; i < 3000; ++i) {
            db->Exec("INSERT INTO " + table + " (name, " + column + ") VALUES (?, ?)",
                     {std::to_string(i), std::string(500, 'j')});
        }
        transaction.Commit();
    }
    // The names run from "0" to "2999", so exactly one of the inserted rows is kept.
    db->Exec("DELETE FROM " + table + " WHERE name <> '7'");
}

TEST(StoreCommandsTest, CompactShrinksBothFilesAndKeepsTheRows) {
    corvane::test::TempDir dir;
    ASSERT_EQ(RunCommand({"--data", dir.Path().string(), "init"}).exitCode, kExitOk);
    LeaveFreeSpace(dir / "cominfo.jdb", "cominfo", "jj");
    LeaveFreeSpace(dir / "main.jdb", "engine", "tabletemplate");

    const CliRun run = RunCommand({"--data", dir.Path().string(), "compact"});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    for (const char* file : {"cominfo.jdb", "main.jdb"}) {
        const std::string prefix = (dir / file).string() + ": ";
        // Searching for the path lets the two files be reported in either order.
        const auto at = run.out.find(prefix);
        ASSERT_NE(at, std::string::npos) << run.out;
        unsigned long long before = 0;
        unsigned long long after = 0;
        ASSERT_EQ(
            std::sscanf(run.out.c_str() + at + prefix.size(), "%llu -> %llu", &before, &after), 2)
            << run.out;
        // Demands that less than a quarter is left: a file of 1,600,000 bytes passes only if it
        // ends below 400,000. A compaction that frees just a few pages fails.
        EXPECT_LT(after * 4, before) << file;
    }
    auto cominfo =
        store::Database::Open(dir / "cominfo.jdb", store::Database::OpenMode::ExistingOnly);
    EXPECT_EQ(cominfo->Query("SELECT * FROM cominfo").size(), 1u);
    auto main = store::Database::Open(dir / "main.jdb", store::Database::OpenMode::ExistingOnly);
    EXPECT_EQ(main->Query("SELECT * FROM engine").size(), 1u);
}

// Both sets of tables live in one shared database: one line, its real size.
// Both sets of tables live in one shared database: it is named by its
// address (never a file in the data folder) and compacted once.
TEST(StoreCommandsTest, InitAndCompactOnASharedDatabaseNameItByItsAddressOnce) {
    corvane::test::TempDir dir;
    const std::string url = corvane::test::PgServer::Shared().NewDatabase();
    // The output shows the address in its display form, without a password, so the test must
    // compare with that form and not with url.
    const std::string name = store::UrlForDisplay(url);
    const CliRun init = RunCommand({"--data", dir.Path().string(), "--db", url, "init"});
    ASSERT_EQ(init.exitCode, kExitOk) << init.err;
    // The whole output is compared: one line for the folder and one for the database, where a data
    // folder gets a line for each of its two files.
    EXPECT_EQ(init.out, "created " + dir.Path().string() + "\n" + name + "\n");

    const CliRun run = RunCommand({"--data", dir.Path().string(), "--db", url, "compact"});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    // With 0 as the start position rfind can match only at the beginning, so this tests that the
    // output starts with the name.
    ASSERT_EQ(run.out.rfind(name + ": ", 0), 0u) << run.out;
    unsigned long long before = 0;
    unsigned long long after = 0;
    ASSERT_EQ(
        std::sscanf(run.out.c_str() + name.size() + 2, "%llu -> %llu bytes\n", &before, &after), 2)
        << run.out;
    // Nothing was deleted beforehand, so no shrinking is asked for, only sizes that are really
    // measured.
    EXPECT_GT(before, 0u);
    EXPECT_GT(after, 0u);
    // The first line end is also the last character, which means that exactly one line was
    // printed.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
}

TEST(StoreCommandsTest, EncryptAndDecryptUseTheFoldersTemplateKey) {
    corvane::test::TempDir dir;
    const std::string folder = dir.Path().string();
    const std::string plain = "<td>(.*)</td>";
    const CliRun withDefault = RunCommand({"--data", folder, "encrypt", plain});
    ASSERT_EQ(withDefault.exitCode, kExitOk) << withDefault.err;
    EXPECT_EQ(withDefault.out,
              RunCommand({"encrypt", plain, "--key", std::string(kDefaultTemplateKey)}).out);
    // Encrypting only needs the key, so it must not create a store in a folder that has none.
    EXPECT_FALSE(std::filesystem::exists(dir / "main.jdb"));

    ASSERT_EQ(RunCommand({"--data", folder, "set", "TemplateKey", "K3y0fUsr"}).exitCode, kExitOk);
    const CliRun stored = RunCommand({"--data", folder, "encrypt", plain});
    EXPECT_EQ(stored.out, RunCommand({"encrypt", plain, "--key", "K3y0fUsr"}).out);
    // A different result for the same text shows that the stored key was used and not the default
    // one.
    EXPECT_NE(stored.out, withDefault.out);
    // Cuts off the line end that the command printed, since decrypt takes the bare digits as its
    // argument.
    const std::string hex = stored.out.substr(0, stored.out.size() - 1);
    EXPECT_EQ(RunCommand({"--data", folder, "decrypt", hex}).out, plain + "\n");
}

// The real program, as a user runs it.
TEST(StoreCommandsTest, TheProgramInitialisesTheFolderFromTheEnvironment) {
    corvane::test::TempDir dir;
    // The single quotes keep paths with spaces whole when the shell splits the command.
    const std::string command = "CORVANE_HOME='" + dir.Path().string() + "' '" +
                                (corvane::test::BinDir() / "corvane-cli").string() +
                                "' init >/dev/null";
    // std::system returns a wait status and not the exit code; WEXITSTATUS has a meaning only once
    // WIFEXITED holds.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "main.jdb"));
    EXPECT_TRUE(std::filesystem::exists(dir / "cominfo.jdb"));
}

// A data folder copied into a shared database and from there into a new
// folder: the team's database and the copy back hold what the folder held.
TEST(StoreCommandsTest, DbCopyGoesToTheSharedDatabaseAndBackWithProgressAndTheSameIds) {
    corvane::test::TempDir dir;
    const std::string origin = (dir / "origin").string();
    const std::string back = (dir / "back").string();
    // Serves as the data folder of the copy commands themselves, so that both ends of the copy are
    // named by --from and --to alone.
    const std::string local = (dir / "local").string();
    ASSERT_EQ(RunCommand({"--data", origin, "init"}).exitCode, kExitOk);
    {
        // The block closes the store again before the copy command opens the same files.
        auto opened = store::OpenDataFolder(origin);
        ASSERT_TRUE(opened.store) << opened.detail;
        opened.store->Main().Exec("INSERT INTO engine (id, name) VALUES (40, 'e')");
        // Ids with gaps: a copy that numbered the rows anew would give 1 and 2 and be noticed at
        // the end.
        for (std::int64_t id : {3, 77}) {
            opened.store->Cominfo().Exec(
                "INSERT INTO cominfo (id, name, engineid, notefrom) VALUES (?, ?, 40, 'u')",
                {id, "c" + std::to_string(id)});
        }
    }
    const std::string url = corvane::test::PgServer::Shared().NewDatabase();
    const CliRun there = RunCommand({"--data", local, "db", "copy", "--from", origin, "--to", url});
    ASSERT_EQ(there.exitCode, kExitOk) << there.err;
    // Progress goes to the error stream and ends with both companies done, 2 of 2.
    EXPECT_THAT(there.err, ::testing::HasSubstr("cominfo: 2/2\n"));
    const CliRun again = RunCommand({"--data", local, "db", "copy", "--from", origin, "--to", url});
    // The first copy filled the target, so the same command must now refuse instead of adding the
    // rows twice or replacing them.
    EXPECT_EQ(again.exitCode, kExitFailure);
    EXPECT_THAT(again.err, ::testing::HasSubstr("already holds engines or companies"));

    const CliRun shared = RunCommand({"--data", local, "--db", url, "companies", "--engine", "40"});
    ASSERT_EQ(shared.exitCode, kExitOk) << shared.err;
    ASSERT_EQ(RunCommand({"--data", local, "db", "copy", "--from", url, "--to", back}).exitCode,
              kExitOk);
    // The listing from the shared database is the reference; the copy back and the untouched
    // origin must both print the same text.
    EXPECT_EQ(RunCommand({"--data", back, "companies", "--engine", "40"}).out, shared.out);
    EXPECT_EQ(RunCommand({"--data", origin, "companies", "--engine", "40"}).out, shared.out);
    auto copied = store::OpenDataFolder(back);
    ASSERT_TRUE(copied.store);
    // The rows are sorted by id, so back() is the highest one, which has to be 77 as in the
    // origin.
    EXPECT_EQ(copied.store->Cominfo().Query("SELECT id FROM cominfo ORDER BY id").back().Int("id"),
              77);
}

TEST(StoreCommandsTest, AnUnusableDatabaseChoiceStopsTheCommand) {
    corvane::test::TempDir dir;
    corvane::test::WriteFileBytes(dir / "db.conf", "postgresql://me:secret@db/team\n");
    const CliRun run = RunCommand({"--data", dir.Path().string(), "get", "MaxThread"});
    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_THAT(run.err, ::testing::HasSubstr("holds a password"));
    EXPECT_THAT(run.err, ::testing::Not(::testing::HasSubstr("secret")));
    // A refused choice must not fall back to the data folder: the user would then work in a new,
    // empty store without noticing.
    EXPECT_FALSE(std::filesystem::exists(dir / "main.jdb"));
    // The option comes before db.conf, so this failure is about the path given here and not about
    // the password in the file.
    EXPECT_EQ(RunCommand({"--data", dir.Path().string(), "--db", "/not/a/url", "get", "MaxThread"})
                  .exitCode,
              kExitFailure);
}

} // namespace
} // namespace corvane::cli
