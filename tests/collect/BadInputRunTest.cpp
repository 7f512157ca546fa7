// A run over broken pages: each bad page is skipped and the run goes on.
#include "base/DebugLog.h"
#include "collect/RunFixture.h"
#include "engines/DES.h"
#include "engines/TemplateKey.h"

#include <gtest/gtest.h>

#include <mutex>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

HttpResponse Company(const std::string& name) {
    return HttpResponse::Text("<html><body><h1>" + name + "</h1></body></html>");
}

HttpResponse ListOf(const std::string& link) {
    return HttpResponse::Text("<html><body><a class=\"co\" href=\"" + link +
                              "\">x</a></body></html>");
}

// SetUp serves the bad pages and inserts engines 301 to 303. A test runs engines by id, then
// compares the stored company names, the page counts in the engine table and the debug lines the
// sink caught.
class BadInputRunTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        // The sink captures this and can be called while the run's threads work, hence the lock.
        // The sink it replaces is kept so that TearDown can put it back before logged_ and mutex_
        // are destroyed.
        previousSink_ = SetDebugSink([this](std::string_view line) {
            std::lock_guard lock(mutex_);
            logged_.emplace_back(line);
        });
        server.Route("/bad/list1.htm", ListOf("good1.htm"));
        server.Route("/bad/list2.htm", HttpResponse::Text("gone", 404));
        server.Route("/bad/list3.htm", HttpResponse::Text("<h2>failure</h2>", 500));
        // A redirect to itself never arrives at a page, so the download ends only if the client
        // gives up.
        server.Route("/bad/list4.htm", HttpResponse::Redirect("/bad/list4.htm"));
        server.Route("/bad/list5.htm", HttpResponse::Stall(3s));
        // UTF-8 bytes for a GBK engine: garbled text, but still a page.
        server.Route("/bad/list6.htm", ListOf("utf8.htm"));
        server.Route("/bad/utf8.htm", Company("\xE4\xBC\x81\xE4\xB8\x9A"));
        // The two bad links come before the good one, so "good two" is stored only if a failed
        // company page does not end the work on its list.
        server.Route("/bad/list7.htm",
                     HttpResponse::Text(
                         "<a class=\"co\" href=\"missing.htm\">x</a><a class=\"co\" "
                         "href=\"stalls.htm\">x</a><a class=\"co\" href=\"good2.htm\">x</a>"));
        server.Route("/bad/missing.htm", HttpResponse::Text("no such page", 404));
        server.Route("/bad/stalls.htm", HttpResponse::Stall(3s));
        server.Route("/bad/good1.htm", Company("good one"));
        server.Route("/bad/good2.htm", Company("good two"));
        server.Route("/bad2/list1.htm", ListOf("/bad/good1.htm"));
        // The comname column holds the name template encrypted, whereas the list template goes in
        // as plain text. The list template is a pattern, then || and an address in which (ID)
        // stands for the captured text: good1.htm on /bad/list1.htm becomes /bad/good1.htm.
        const std::string name = EncryptTemplate("<h1>(.*?)</h1>", kDefaultTemplateKey);
        const std::string list = "<a class=\"co\" href=\"([^\"]+)\">||(ID)";
        // (PAGENUM) becomes the page number, so 7 pages ask for list1.htm to list7.htm.
        Insert(301, ServerBase() + "bad/list(PAGENUM).htm", list, 7, name);
        Insert(302, ServerBase() + "bad2/list<(PAGENUM)*>.htm", list, 2, name);
        // The group and the bracket are left open, so this pattern cannot compile and even a list
        // page that loads well gives nothing.
        Insert(303, ServerBase() + "bad2/list(PAGENUM).htm", "([", 1, name);
    }

    void TearDown() override { SetDebugSink(previousSink_); }

    void Insert(int id, const std::string& url, const std::string& list, int pages,
                const std::string& name, bool referer = false) {
        Main().Exec("INSERT INTO engine(id, name, tableurl, tabletemplate, bz, pagecount, comname, "
                    "refererbz) VALUES(?, 'bad', ?, ?, 0, ?, ?, ?)",
                    {std::int64_t{id}, url, list, std::int64_t{pages}, name,
                     std::int64_t{referer ? 1 : 0}});
    }

    bool Logged(const std::string& text) {
        std::lock_guard lock(mutex_);
        return std::any_of(logged_.begin(), logged_.end(), [&text](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

    std::vector<std::string> StoredNames() {
        std::vector<std::string> names;
        for (const auto& row : Cominfo().Query("SELECT name FROM cominfo ORDER BY name")) {
            names.push_back(row.Text("name"));
        }
        return names;
    }

    std::mutex mutex_;
    std::vector<std::string> logged_;
    DebugSink previousSink_;
};

// Error pages of every kind look like a company or a list to the templates;
// their status alone tells them apart, on both download paths.
TEST_F(BadInputRunTest, PagesAnsweredWithAnErrorStatusAreFailedPagesNeverCompanies) {
    for (const std::string site : {"/err/", "/err-socket/"}) {
        server.Route(site + "list1.htm",
                     HttpResponse::Text("<a class=\"co\" href=\"ok.htm\">x</a>"
                                        "<a class=\"co\" href=\"missing.htm\">x</a>"
                                        "<a class=\"co\" href=\"broken.htm\">x</a>"));
        // A list page answered with 404 whose links would lead to a real company.
        server.Route(site + "list2.htm",
                     HttpResponse::Text(ListOf("listed-by-error.htm").body, 404));
        server.Route(site + "ok.htm", Company("kept " + site));
        server.Route(site + "listed-by-error.htm", Company("never " + site));
        server.Route(site + "missing.htm", HttpResponse::Text("<h1>Page not found</h1>", 404));
        server.Route(site + "broken.htm", HttpResponse::Text("<h1>Server error</h1>", 500));
    }
    const std::string name = EncryptTemplate("<h1>(.*?)</h1>", kDefaultTemplateKey);
    const std::string list = "<a class=\"co\" href=\"([^\"]+)\">||(ID)";
    Insert(311, ServerBase() + "err/list(PAGENUM).htm", list, 2, name);
    // The two engines differ only in their site and in refererbz, which is 1 here, so the same
    // expectations cover both ways of downloading.
    Insert(312, ServerBase() + "err-socket/list(PAGENUM).htm", list, 2, name, true);

    collect::RunSettings settings = QuickSettings();
    // Asks for the lines in outcome.debugLines checked below, which are separate from what the
    // sink collects for Logged.
    settings.debug = true;
    const Outcome outcome = Run({311, 312}, settings);
    ASSERT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.endedByItself);

    // '-' sorts before '/', so the err-socket name comes first.
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"kept /err-socket/", "kept /err/"}));
    // Three for each site: list2.htm and missing.htm with 404 and broken.htm with 500, so 2 x 3 =
    // 6.
    EXPECT_EQ(outcome.failedPages, 6);
    for (const std::string site : {"/err/", "/err-socket/"}) {
        // ServerBase() already ends in a slash, so substr(1) drops the leading one of the site:
        // /err/ becomes err/.
        EXPECT_TRUE(
            Logged("failed page (HTTP 404): " + ServerBase() + site.substr(1) + "list2.htm"));
        EXPECT_TRUE(
            Logged("failed page (HTTP 404): " + ServerBase() + site.substr(1) + "missing.htm"));
        EXPECT_TRUE(
            Logged("failed page (HTTP 500): " + ServerBase() + site.substr(1) + "broken.htm"));
        // No request at all means that the links in the body of the 404 list page were not
        // followed.
        EXPECT_TRUE(RequestsTo(site + "listed-by-error.htm").empty());
    }
    EXPECT_TRUE(std::any_of(
        outcome.debugLines.begin(), outcome.debugLines.end(), [](const std::string& line) {
            return line.starts_with("出错页面:") && line.ends_with("broken.htm (HTTP 500)");
        }));
    // Both engines went through every page all the same.
    for (const auto& row : Main().Query("SELECT zt, wcpage FROM engine WHERE id > 310")) {
        EXPECT_EQ(row.Int("zt"), 3);
        EXPECT_EQ(row.Int("wcpage"), 2);
    }
}

TEST_F(BadInputRunTest, BadPagesAreSkippedAndTheRunGoesOn) {
    const Outcome outcome = Run({301, 302, 303}, QuickSettings());
    ASSERT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.endedByItself);

    std::vector<std::string> names;
    for (const auto& row : Cominfo().Query("SELECT name FROM cominfo ORDER BY name")) {
        names.push_back(row.Text("name"));
    }
    // One company each from list1, list6 and list7 of engine 301. good1.htm is also linked from
    // /bad2/list1.htm, yet no second "good one" may appear.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "good one");
    EXPECT_EQ(names[1], "good two");
    EXPECT_EQ(names[2].size(), 6u); // the UTF-8 bytes, kept as they came

    for (const auto& row :
         Main().Query("SELECT zt, wcpage, pagecount FROM engine WHERE id > 300")) {
        EXPECT_EQ(row.Int("zt"), 3);
        // Failed and skipped pages count too: 7, 2 and 1 for the three engines.
        EXPECT_EQ(row.Int("wcpage"), row.Int("pagecount"));
    }
    // The lock stays held to the end of the test, and one thread must not lock a std::mutex twice.
    // That is why the search is repeated in a local lambda: calling Logged here could hang.
    std::lock_guard lock(mutex_);
    const auto logged = [this](const std::string& text) {
        return std::any_of(logged_.begin(), logged_.end(), [&text](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(logged("list page 1 skipped")); // the malformed expression
    EXPECT_TRUE(logged("not analysed"));
}

} // namespace
} // namespace corvane::test
