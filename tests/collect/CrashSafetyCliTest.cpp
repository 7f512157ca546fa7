// corvane-cli search killed mid-run, and searching while another program
// holds cominfo.jdb locked: nothing is lost, nothing is stored twice.
#include "collect/GeneratedSite.h"
#include "store/DataFolder.h"
#include "support/CliProcess.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <thread>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

class CrashSafetyCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServeGeneratedSite(server);
        auto opened = store::OpenDataFolder(data.Path());
        ASSERT_TRUE(opened.store) << opened.detail;
    }

    // The store is closed when the caller's pointer goes out of scope. The tests keep it in inner
    // blocks so that their own connection is gone before the next program starts.
    std::unique_ptr<store::DataStore> Open() {
        auto opened = store::OpenDataFolder(data.Path());
        EXPECT_TRUE(opened.store) << opened.detail;
        return std::move(opened.store);
    }

    std::vector<std::string> Search(const std::string& engineId) {
        return {"--data", data.Path().string(), "search", "--engine", engineId, "--threads", "4"};
    }

    int RunToEnd(const std::vector<std::string>& args) {
        CliProcess cli(output.Path(), args);
        EXPECT_TRUE(cli.Started());
        return cli.Wait();
    }

    std::string Stdout() { return ReadFileBytes(output / "stdout.txt"); }
    std::string Stderr() { return ReadFileBytes(output / "stderr.txt"); }

    // Every company of engine 101 ("list", pages 1..pages) as stored, sorted.
    std::vector<GeneratedCompany> Stored(store::Database& cominfo) {
        std::vector<GeneratedCompany> stored;
        // There is no DISTINCT: a company stored twice must appear twice, or comparing with
        // Expected could not show it.
        for (const auto& row : cominfo.Query("SELECT name, tel, address, email FROM cominfo "
                                             "WHERE engineid = 101")) {
            stored.push_back(
                {row.Text("name"), row.Text("tel"), row.Text("address"), row.Text("email")});
        }
        // Threads store in no fixed order, so both sides of the comparison are sorted.
        std::sort(stored.begin(), stored.end());
        return stored;
    }

    // One entry for each link of each page; with 10 links a page, 3 pages give 30 companies.
    static std::vector<GeneratedCompany> Expected(int pages) {
        std::vector<GeneratedCompany> expected;
        for (int page = 1; page <= pages; ++page) {
            for (int link = 1; link <= kLinksPerPage; ++link) {
                expected.push_back(GeneratedFields(101, "list", page, link));
            }
        }
        std::sort(expected.begin(), expected.end());
        return expected;
    }

    // SQLite answers with the single row "ok" for a sound file and with descriptions of the damage
    // otherwise.
    static std::string IntegrityOf(store::Database& db) {
        return db.QueryOne("PRAGMA integrity_check")->Text("integrity_check");
    }

    LocalHttpServer server;
    TempDir data;
    TempDir output;
};

TEST_F(CrashSafetyCliTest, KilledAtRandomPointsTheSearchEndsWithEveryCompanyExactlyOnce) {
    constexpr int kPages = 30;
    {
        const auto store = Open();
        InsertGeneratedEngine(store->Main(), server.Url("/"), 101, "list", kPages);
    }
    // 30 pages of 10 companies make 300, so with 100 rows a save the search stores them in several
    // parts and a kill can fall between two of them.
    ASSERT_EQ(RunToEnd({"--data", data.Path().string(), "set", "AutoSave", "1"}), 0); // 100 rows
    server.SetResponseDelay(3ms);
    // A new seed each time varies the kill points; the trace prints it with a failure.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // A full run needs at least 330 requests, 30 lists and 300 companies, so a limit of 120 falls
    // well before the end of the first run.
    std::uniform_int_distribution<std::size_t> requestsBeforeKill(5, 120);

    int kills = 0;
    int runs = 0;
    bool complete = false;
    while (!complete && runs < 30) {
        ++runs;
        // RequestCount goes on across runs, so the target is set from its present value.
        const std::size_t killAt = server.RequestCount() + requestsBeforeKill(random);
        CliProcess cli(output.Path(), Search("101"));
        ASSERT_TRUE(cli.Started());
        std::optional<int> exit;
        // Polls every 20 ms until the request target is reached or the program ends by itself.
        // After five kills the loop is skipped, exit stays empty, and the branch below waits for a
        // normal end.
        while (kills < 5 && !(exit = cli.Ended()) && !server.WaitForRequests(killAt, 20ms)) {
        }
        if (!exit && kills < 5) {
            cli.Signal(SIGKILL);
            ++kills;
            EXPECT_EQ(cli.Wait(), -1);
        } else if (!exit) {
            exit = cli.Wait();
        }
        if (exit) {
            ASSERT_EQ(*exit, 0) << Stderr();
        }
        const auto store = Open();
        ASSERT_EQ(IntegrityOf(store->Main()), "ok") << "after run " << runs;
        ASSERT_EQ(IntegrityOf(store->Cominfo()), "ok") << "after run " << runs;
        // zt 3 marks a finished engine; the limit of 30 runs keeps a search that never gets there
        // from looping for ever.
        complete = store->Main().QueryOne("SELECT zt FROM engine WHERE id = 101")->Int("zt") == 3;
    }
    ASSERT_TRUE(complete);
    EXPECT_GE(kills, 1);
    const auto store = Open();
    EXPECT_EQ(Stored(store->Cominfo()), Expected(kPages));
    EXPECT_EQ(store->Main().QueryOne("SELECT wcpage FROM engine WHERE id = 101")->Int("wcpage"),
              kPages);
    // An empty journal shows that no companies are left waiting to be saved.
    EXPECT_TRUE(std::filesystem::is_empty(data / "journal"));
}

TEST_F(CrashSafetyCliTest, ALockedDatabaseFailsTheSearchAndTheNextStartSavesEverything) {
    {
        const auto store = Open();
        InsertGeneratedEngine(store->Main(), server.Url("/"), 101, "list", 3);
    }
    {
        // Another program holds a write transaction open for the whole search.
        auto holder = store::Database::Open(data / store::kCominfoFile,
                                            store::Database::OpenMode::ExistingOnly);
        holder->Begin();
        EXPECT_EQ(RunToEnd(Search("101")), 1) << Stderr();
        holder->Rollback();
    }
    EXPECT_THAT(Stdout(), HasSubstr("30 companies collected, 3 list pages, stopped"));
    EXPECT_THAT(Stderr(), HasSubstr("30 companies not saved"));
    EXPECT_THAT(Stderr(), HasSubstr("database is locked"));
    {
        const auto store = Open();
        // Opening the store does not bring in the unsaved companies; the next search does that.
        EXPECT_TRUE(Stored(store->Cominfo()).empty());
        const auto engine =
            store->Main().QueryOne("SELECT zt, wcpage, resultcount FROM engine WHERE id = 101");
        EXPECT_EQ(engine->Int("zt"), 2); // 搜索暂停
        // All 3 pages were read, but none counts as finished while its companies are unsaved;
        // otherwise the next start could pass over them.
        EXPECT_EQ(engine->Int("wcpage"), 0);
        EXPECT_EQ(engine->Int("resultcount"), 0);
    }

    EXPECT_EQ(RunToEnd(Search("101")), 0) << Stderr();
    EXPECT_THAT(Stderr(), HasSubstr("30 companies of an interrupted search saved"));
    EXPECT_THAT(Stdout(), HasSubstr("every engine complete"));
    const auto store = Open();
    // The 30 companies saved at the start and any page gone through again must not both leave
    // rows: Expected holds each company once.
    EXPECT_EQ(Stored(store->Cominfo()), Expected(3));
    const auto engine = store->Main().QueryOne("SELECT zt, resultcount FROM engine WHERE id = 101");
    EXPECT_EQ(engine->Int("zt"), 3);
    EXPECT_EQ(engine->Int("resultcount"), 30);
}

} // namespace
} // namespace corvane::test
