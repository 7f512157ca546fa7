// Runs over the generated site: auto-save, stop and resume.
#include "collect/GeneratedSite.h"
#include "collect/RunFixture.h"
#include "store/DataFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

namespace corvane::test {
namespace {

class LargeRunTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        ServeGeneratedSite(server);
    }

    std::multiset<std::string> StoredNames() {
        std::multiset<std::string> names;
        for (const auto& row : Cominfo().Query("SELECT name FROM cominfo")) {
            names.insert(row.Text("name"));
        }
        return names;
    }

    std::set<std::string> ExpectedNames(int id, const std::string& prefixes, int pages) {
        std::set<std::string> names;
        for (const std::string& prefix :
             {std::string("list"), std::string("a"), std::string("b")}) {
            if (prefixes.find(prefix) == std::string::npos) {
                continue;
            }
            for (int page = 1; page <= pages; ++page) {
                for (int link = 1; link <= kLinksPerPage; ++link) {
                    names.insert(GeneratedName(id, prefix, page, link));
                }
            }
        }
        return names;
    }

    // The list pages of an engine requested so far, e.g. "a3".
    std::vector<std::string> ListPagesOf(int id) {
        std::vector<std::string> pages;
        const std::string prefix = "/big/e" + std::to_string(id) + "/";
        for (const HttpRequest& request : RequestsTo(prefix)) {
            std::string page = request.target.substr(prefix.size());
            if (!page.starts_with("co_")) {
                pages.push_back(page.substr(0, page.size() - 4));
            }
        }
        return pages;
    }
};

TEST_F(LargeRunTest, AutoSaveKeepsTheBufferNearItsSizeAndLosesNothing) {
    InsertGeneratedEngine(Main(), ServerBase(), 101, "list", 15);
    collect::RunSettings settings = QuickSettings();
    settings.autoSaveCount = 100;
    const Outcome outcome = Run({101}, settings);
    ASSERT_TRUE(outcome.endedByItself);
    // Companies reach the buffer in batches, each at most the company pages
    // of the list pages not yet finished.
    const auto batch = static_cast<std::size_t>((settings.listAhead + 1) * kLinksPerPage);
    EXPECT_LE(outcome.maxBufferedRows, 100u + batch);
    const std::multiset<std::string> stored = StoredNames();
    const std::set<std::string> expected = ExpectedNames(101, "list", 15);
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()), expected);
    EXPECT_EQ(stored.size(), expected.size());
}

TEST_F(LargeRunTest, StopAndResumeLoseNoCompanyAndResumeWhereTheyStopped) {
    InsertGeneratedEngine(Main(), ServerBase(), 101, "list", 12);
    InsertGeneratedEngine(Main(), ServerBase(), 102, "a^b", 6);
    server.SetResponseDelay(std::chrono::milliseconds(3));
    collect::RunSettings settings = QuickSettings();
    settings.autoSaveCount = 100;

    const Outcome first = Run({101, 102}, settings, {}, [](const collect::SearchRun& run) {
        return run.SearchedCount() >= 130;
    });
    ASSERT_TRUE(first.started);
    EXPECT_FALSE(first.endedByItself);
    const std::size_t storedAfterStop = StoredNames().size();
    EXPECT_GE(storedAfterStop, 130u); // every company handed over is saved

    struct Progress {
        std::int64_t state, pagesDone, urlIndex;
    };
    std::map<int, Progress> progress;
    for (int id : {101, 102}) {
        const auto row = Main().QueryOne("SELECT zt, wcpage, PageIndex FROM engine WHERE id = ?",
                                         {std::int64_t{id}});
        progress[id] = {row->Int("zt"), row->Int("wcpage"), row->Int("PageIndex")};
    }
    EXPECT_TRUE(progress[101].state == 2 || progress[102].state == 2);
    for (const auto& engine : first.engines) {
        if (engine.engine.state == 2) {
            EXPECT_EQ(engine.stateText, "\xCB\xD1\xCB\xF7\xD4\xDD\xCD\xA3"); // 搜索暂停
        }
    }

    server.ClearRequests();
    const Outcome second = Run({101, 102}, settings);
    ASSERT_TRUE(second.endedByItself);

    // Nothing lost and nothing twice, although the page each engine was on is fetched again.
    std::set<std::string> expected = ExpectedNames(101, "list", 12);
    expected.merge(ExpectedNames(102, "a^b", 6));
    const std::multiset<std::string> stored = StoredNames();
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()), expected);
    EXPECT_EQ(stored.size(), expected.size());
    // The engines count what they stored.
    for (int id : {101, 102}) {
        EXPECT_EQ(Main()
                      .QueryOne("SELECT resultcount FROM engine WHERE id = ?", {std::int64_t{id}})
                      ->Int("resultcount"),
                  static_cast<std::int64_t>(
                      Cominfo()
                          .Query("SELECT id FROM cominfo WHERE engineid = ?", {std::int64_t{id}})
                          .size()));
    }

    // Each engine resumed at the page after its pages done, under its URL
    // template; every page of the first template done leads to the second.
    const auto resumeOf = [&progress](int id, const std::string& prefixes, int pageCount) {
        const Progress& p = progress[id];
        if (prefixes == "list") {
            return "list" + std::to_string(p.pagesDone + 1);
        }
        if (p.urlIndex == 0 && p.pagesDone >= pageCount) {
            return std::string("b1");
        }
        return (p.urlIndex == 0 ? "a" : "b") + std::to_string(p.pagesDone + 1);
    };
    if (progress[101].state == 2) {
        const auto pages = ListPagesOf(101);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages.front(), resumeOf(101, "list", 12));
    }
    if (progress[102].state == 2) {
        const auto pages = ListPagesOf(102);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages.front(), resumeOf(102, "a^b", 6));
        if (pages.front()[0] == 'b') {
            EXPECT_TRUE(std::none_of(pages.begin(), pages.end(),
                                     [](const std::string& page) { return page[0] == 'a'; }));
        }
    }
}

// Time-outs far longer than the test: a lost wake-up leaves a thread asleep
// and the run unfinished rather than slower. A stop, a resume, auto-saves,
// list pages one at a time and ahead, and an engine taking a freed slot.
TEST_F(LargeRunTest, WakeUpsAloneCarryARunToItsEnd) {
    InsertGeneratedEngine(Main(), ServerBase(), 101, "list", 6);
    InsertGeneratedEngine(Main(), ServerBase(), 102, "a^b", 3);
    InsertGeneratedEngine(Main(), ServerBase(), 103, "list", 4);
    collect::RunSettings settings = QuickSettings();
    settings.autoSaveCount = 25;
    settings.idleWait = std::chrono::hours(1);
    // Only a watchdog: a run still going by then is stopped and fails below.
    const auto start = std::chrono::steady_clock::now();
    const auto hung = [start] {
        return std::chrono::steady_clock::now() - start > std::chrono::minutes(2);
    };

    settings.listAhead = 0;
    const Outcome stopped = Run({101, 102, 103}, settings, {}, [&](const collect::SearchRun& run) {
        return run.SearchedCount() >= 60 || hung();
    });
    ASSERT_TRUE(stopped.started);
    settings.listAhead = 2;
    const Outcome resumed =
        Run({101, 102, 103}, settings, {}, [&](const collect::SearchRun&) { return hung(); });
    EXPECT_FALSE(hung());
    EXPECT_TRUE(resumed.endedByItself);

    std::set<std::string> expected = ExpectedNames(101, "list", 6);
    expected.merge(ExpectedNames(102, "a^b", 3));
    expected.merge(ExpectedNames(103, "list", 4));
    const std::multiset<std::string> stored = StoredNames();
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()), expected);
    EXPECT_EQ(stored.size(), expected.size());
}

TEST_F(LargeRunTest, WithoutListAheadTheNextListPageWaitsForEveryCompanyOfThePageBefore) {
    InsertGeneratedEngine(Main(), ServerBase(), 101, "list", 4);
    server.SetResponseDelay(std::chrono::milliseconds(2));
    collect::RunSettings settings = QuickSettings();
    settings.listAhead = 0;
    ASSERT_TRUE(Run({101}, settings).endedByItself);
    // In arrival order: list page P comes after every company page of P - 1.
    int companiesOfPrevious = 0;
    int listPage = 0;
    for (const HttpRequest& request : RequestsTo("/big/e101/")) {
        if (request.target.find("co_") == std::string::npos) {
            if (listPage > 0) {
                EXPECT_EQ(companiesOfPrevious, kLinksPerPage) << request.target;
            }
            ++listPage;
            companiesOfPrevious = 0;
        } else {
            EXPECT_NE(request.target.find("_list_" + std::to_string(listPage) + "_"),
                      std::string::npos)
                << request.target << " while on list page " << listPage;
            ++companiesOfPrevious;
        }
    }
    EXPECT_EQ(listPage, 4);
}

TEST_F(LargeRunTest, ListPagesAheadAreBoundedAndProgressCountsOnlyPagesFinishedInOrder) {
    InsertGeneratedEngine(Main(), ServerBase(), 101, "list", 8);
    // One company of page 2 answers only when the run stops (its download is cancelled).
    server.Route("/big/e101/co_list_2_1.htm", [](const HttpRequest& request) {
        HttpResponse response = GeneratedSitePage(request);
        response.delay = std::chrono::seconds(60);
        return response;
    });
    FetchOptions patient;
    patient.timeoutSeconds = 300;
    session = std::make_unique<FetchSession>(patient);
    collect::RunSettings settings = QuickSettings();
    settings.listAhead = 2;
    // Pages 1, 3 and 4 and the rest of page 2: everything the crawler may reach.
    const Outcome first = Run({101}, settings, {}, [this](const collect::SearchRun& run) {
        if (run.SearchedCount() < 39) {
            return false;
        }
        session->Cancel();
        return true;
    });
    ASSERT_FALSE(first.endedByItself);
    // Two pages ahead of page 2, never a third.
    EXPECT_EQ(ListPagesOf(101), (std::vector<std::string>{"list1", "list2", "list3", "list4"}));
    const auto engine = Main().QueryOne("SELECT zt, wcpage FROM engine WHERE id = 101");
    EXPECT_EQ(engine->Int("zt"), 2);
    EXPECT_EQ(engine->Int("wcpage"), 1);
    EXPECT_EQ(first.engines[0].pagesText, "1/8");
    EXPECT_EQ(StoredNames().size(), 39u);

    // The next run starts again at page 2 and stores every company once.
    session = std::make_unique<FetchSession>(FetchOptions{});
    server.Route("/big/e101/co_list_2_1.htm", GeneratedSitePage);
    server.ClearRequests();
    ASSERT_TRUE(Run({101}, settings).endedByItself);
    EXPECT_EQ(ListPagesOf(101).front(), "list2");
    const std::multiset<std::string> stored = StoredNames();
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()), ExpectedNames(101, "list", 8));
    EXPECT_EQ(stored.size(), 80u);
}

TEST_F(LargeRunTest, ASecondStopIsHarmless) {
    InsertGeneratedEngine(Main(), ServerBase(), 101, "list", 5);
    const Outcome outcome = Run({101}, QuickSettings(), {}, [](collect::SearchRun& run) {
        if (run.SearchedCount() < 10) {
            return false;
        }
        run.S4Click(); // the host stops it a second time
        return true;
    });
    EXPECT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.endedByItself);
    const auto engine = Main().QueryOne("SELECT zt FROM engine WHERE id = 101");
    EXPECT_EQ(engine->Int("zt"), 2);
}

TEST_F(LargeRunTest, AReloadedEngineListIsLeftAloneAndTheRunStillEnds) {
    InsertGeneratedEngine(Main(), ServerBase(), 101, "list", 6);
    int searchedAtReload = -1;
    const Outcome outcome = Run({101}, QuickSettings(), {}, [&](collect::SearchRun& run) {
        if (searchedAtReload < 0 && run.SearchedCount() >= 5) {
            searchedAtReload = run.SearchedCount();
            run.ListReloaded();
        }
        return false;
    });
    ASSERT_TRUE(outcome.endedByItself);
    ASSERT_GE(searchedAtReload, 5);
    // No company is handed over, and no row touched, once the rows belong to another list.
    EXPECT_EQ(StoredNames().size(), static_cast<std::size_t>(searchedAtReload));
    EXPECT_NE(outcome.engines[0].engine.state, 3);
    EXPECT_EQ(Main().QueryOne("SELECT zt FROM engine WHERE id = 101")->Int("zt"), 0);
}

TEST_F(LargeRunTest, RowsThatCannotBeSavedStayInTheJournalAndThePagesStayNotDone) {
    InsertGeneratedEngine(Main(), ServerBase(), 101, "list", 3);
    auto readOnly =
        store::Database::Open(dir / store::kCominfoFile, store::Database::OpenMode::ReadOnly);
    cominfoForRuns = readOnly.get();
    collect::RunSettings settings = QuickSettings();
    settings.autoSaveCount = 10; // auto-saves fail too, and are not retried on every loop
    const Outcome failed = Run({101}, settings);
    cominfoForRuns = nullptr;
    ASSERT_TRUE(failed.started);
    EXPECT_EQ(failed.unsavedRows, 30u);
    EXPECT_NE(failed.saveProblem.find("readonly"), std::string::npos) << failed.saveProblem;
    EXPECT_TRUE(StoredNames().empty());
    // Not complete and no page done: the next run fetches them all again.
    const auto engine =
        Main().QueryOne("SELECT zt, wcpage, resultcount FROM engine WHERE id = 101");
    EXPECT_EQ(engine->Int("zt"), 2);
    EXPECT_EQ(engine->Int("wcpage"), 0);
    EXPECT_EQ(engine->Int("resultcount"), 0);
    EXPECT_EQ(failed.engines[0].engine.state, 2);
    EXPECT_EQ(failed.engines[0].pagesText, "0/3");

    // The next run stores the kept rows first, then finds every company again
    // without storing one twice.
    server.ClearRequests();
    const Outcome second = Run({101}, QuickSettings());
    ASSERT_TRUE(second.endedByItself);
    EXPECT_EQ(second.unsavedRows, 0u);
    EXPECT_EQ(second.saveProblem, "");
    const std::multiset<std::string> stored = StoredNames();
    const std::set<std::string> expected = ExpectedNames(101, "list", 3);
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()), expected);
    EXPECT_EQ(stored.size(), expected.size());
    EXPECT_EQ(ListPagesOf(101), (std::vector<std::string>{"list1", "list2", "list3"}));
    const auto done = Main().QueryOne("SELECT zt, wcpage, resultcount FROM engine WHERE id = 101");
    EXPECT_EQ(done->Int("zt"), 3);
    EXPECT_EQ(done->Int("resultcount"), 30);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "journal"));
}

} // namespace
} // namespace corvane::test
