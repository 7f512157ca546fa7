// corvane-cli search as a child process against the local site.
#include "collect/GeneratedSite.h"
#include "collect/SiteEngines.h"
#include "store/DataFolder.h"
#include "support/CliProcess.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <thread>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

class SearchCliTest : public ::testing::Test {
protected:
    // The store is a local variable, so this process lets go of the data folder before a test
    // starts the child on it.
    void SetUp() override {
        server.ServeFolder("/site/", FixturesDir() / "site");
        ServeGeneratedSite(server);
        auto opened = store::OpenDataFolder(data.Path());
        ASSERT_TRUE(opened.store) << opened.detail;
        InsertSiteEngines(opened.store->Main(), server.Url("/site/"));
    }

    std::unique_ptr<store::DataStore> Open() { return store::OpenDataFolder(data.Path()).store; }

    // Uses EXPECT because the ASSERT macros return without a value and so do not compile in a
    // function that returns int.
    int RunToEnd(const std::vector<std::string>& args) {
        CliProcess cli(output.Path(), Args(args));
        EXPECT_TRUE(cli.Started());
        return cli.Wait();
    }

    // Puts the data folder option before the subcommand and the test's own arguments after it.
    std::vector<std::string> Args(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", data.Path().string(), "search"});
        return args;
    }

    std::string Stdout() { return ReadFileBytes(output / "stdout.txt"); }
    std::string Stderr() { return ReadFileBytes(output / "stderr.txt"); }

    LocalHttpServer server;
    TempDir data;
    TempDir output;
};

// Two searches are needed because the keyword engine takes part only when a keyword is given. Both
// store into the same table, which is compared as a whole, while the printed totals checked below
// are those of the keyword search.
TEST_F(SearchCliTest, CollectsEveryCompanyOfTheSiteExactly) {
    ASSERT_EQ(RunToEnd({"--region", "1", "--threads", "3", "--sites", "2"}), 0) << Stderr();
    ASSERT_EQ(RunToEnd({"--keyword-engines", "--keyword", "abc"}), 0) << Stderr();
    const auto store = Open();
    EXPECT_THAT(StoredCompanies(store->Cominfo(), server.Url("/")),
                ::testing::ElementsAreArray(SiteCompanies()));
    EXPECT_THAT(Stdout(),
                ::testing::HasSubstr("4 companies collected, 2 list pages, every engine complete"));
    EXPECT_THAT(Stderr(), ::testing::HasSubstr("engines 1/1, list pages 2, companies 4"));
    // Searching again finds every engine complete.
    ASSERT_EQ(RunToEnd({"--region", "1"}), 0);
    EXPECT_THAT(Stderr(), ::testing::HasSubstr("nothing to search"));
}

TEST_F(SearchCliTest, SigintStopsTheRunAndTheNextSearchResumesWithoutLosingARow) {
    {
        // The inner scope closes the store before the child process opens the same folder.
        const auto store = Open();
        InsertGeneratedEngine(store->Main(), server.Url("/"), 101, "list", 20);
        // The name "a^b" gives this engine two lists of 8 pages each, so it has 16 list pages
        // against 20 for engine 101.
        InsertGeneratedEngine(store->Main(), server.Url("/"), 102, "a^b", 8);
    }
    server.SetResponseDelay(5ms);
    // Both engines at once, stopped early: each is surely mid-way (about 400
    // pages in all), even on a loaded machine where the stop lands late.
    CliProcess cli(output.Path(),
                   Args({"--engine", "102", "101", "--threads", "4", "--sites", "2"}));
    ASSERT_TRUE(cli.Started());
    ASSERT_TRUE(server.WaitForRequests(60, 30s));
    cli.Signal(SIGINT);
    // An interrupted search ends in an orderly way with exit code 0, after saving its rows and
    // progress.
    ASSERT_EQ(cli.Wait(), 0) << Stderr();
    EXPECT_THAT(Stdout(), ::testing::HasSubstr("stopped"));

    std::size_t storedAfterStop = 0;
    {
        const auto store = Open();
        storedAfterStop = store->Cominfo().Query("SELECT id FROM cominfo").size();
        const auto states = store->Main().Query("SELECT zt FROM engine WHERE id > 100");
        for (const auto& row : states) {
            // State 2 is an engine stopped part-way; the resumed search below must bring both to
            // 3, complete.
            EXPECT_EQ(row.Int("zt"), 2);
        }
        // The summary shows the pages as stored, not the page last fetched.
        const auto done = store->Main().QueryOne("SELECT wcpage FROM engine WHERE id = 101");
        const std::string out = Stdout();
        const std::size_t line = out.find("101\t");
        ASSERT_NE(line, std::string::npos) << out;
        // Cuts out the engine's own line, from its id up to the line end. With 7 pages stored it
        // must end in a tab and "7/20".
        const std::string summary = out.substr(line, out.find('\n', line) - line);
        EXPECT_TRUE(summary.ends_with("\t" + std::to_string(done->Int("wcpage")) + "/20"))
            << summary;
    }
    // Without stored rows the second search would be a plain first run and would prove nothing
    // about resuming.
    EXPECT_GT(storedAfterStop, 0u);

    ASSERT_EQ(RunToEnd({"--engine", "101", "102"}), 0) << Stderr();
    const auto store = Open();
    // A multiset keeps repeated names. Comparing it as a set shows that no company is lost or
    // foreign, and comparing the sizes afterwards shows that none is stored twice.
    std::multiset<std::string> names;
    for (const auto& row : store->Cominfo().Query("SELECT name FROM cominfo")) {
        names.insert(row.Text("name"));
    }
    std::set<std::string> expected;
    for (int page = 1; page <= 20; ++page) {
        for (int link = 1; link <= kLinksPerPage; ++link) {
            expected.insert(GeneratedName(101, "list", page, link));
            // Engine 102 has pages 1 to 8 in both its lists, so the expected names come from 20 +
            // 8 + 8 = 36 list pages.
            if (page <= 8) {
                expected.insert(GeneratedName(102, "a", page, link));
                expected.insert(GeneratedName(102, "b", page, link));
            }
        }
    }
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    EXPECT_EQ(names.size(), expected.size()); // the pages fetched again stored nothing twice
    for (const auto& row : store->Main().Query("SELECT zt FROM engine WHERE id > 100")) {
        EXPECT_EQ(row.Int("zt"), 3);
    }
}

// Engine names and pages are outside text: what the run prints shows their
// control characters escaped, never as live terminal sequences.
TEST_F(SearchCliTest, TheSummaryAndDebugLinesShowControlCharactersEscaped) {
    {
        const auto store = Open();
        InsertGeneratedEngine(store->Main(), server.Url("/"), 103, "esc", 1);
        // A hex escape takes in all hex digits that follow it; here the bracket ends \x1b, so the
        // name holds the single byte 1B.
        store->Main().Exec("UPDATE engine SET name = ? WHERE id = 103",
                           {std::string("big\x1b]0;owned\x07")});
    }
    // Puts control bytes into a company page as well, since page text reaches the terminal through
    // the debug lines.
    server.Route("/big/e103/co_esc_1_1.htm",
                 HttpResponse::Text("<h1>Evil\x1b[2J Co</h1><p>tel:1\x1b[31m2</p>"));
    ASSERT_EQ(RunToEnd({"--engine", "103", "--debug"}), 0) << Stderr();
    // The doubled backslashes expect the four visible characters \x1b in the output, in place of
    // the byte itself.
    EXPECT_THAT(Stdout(), ::testing::HasSubstr("103\tbig\\x1b]0;owned\\x07\t"));
    EXPECT_THAT(Stderr(), ::testing::HasSubstr("Evil\\x1b[2J Co"));
    EXPECT_THAT(Stderr(), ::testing::HasSubstr("1\\x1b[31m2"));
    EXPECT_EQ(Stdout().find('\x1b'), std::string::npos);
    EXPECT_EQ(Stderr().find('\x1b'), std::string::npos);
}

// Exit code 2 means the arguments are wrong in themselves, such as a keyword together with a
// region. Code 1 means they are well formed but the chosen engine cannot be searched, which takes
// a look at the data folder.
TEST_F(SearchCliTest, UsageErrors) {
    EXPECT_EQ(RunToEnd({}), 2);
    EXPECT_EQ(RunToEnd({"--region", "1", "--keyword", "abc"}), 2);
    EXPECT_EQ(RunToEnd({"--keyword-engines"}), 2);
    EXPECT_EQ(RunToEnd({"--region", "1", "--threads", "0"}), 2);
    EXPECT_EQ(RunToEnd({"--engine", "8"}), 1); // a keyword engine without --keyword
    EXPECT_THAT(Stderr(), ::testing::HasSubstr("keyword engine"));
    EXPECT_EQ(RunToEnd({"--engine", "77"}), 1);
}

} // namespace
} // namespace corvane::test
